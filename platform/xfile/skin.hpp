// A mesh's skin: its bones (the frame each follows by name, the offset from mesh space into the bone's space, the
// vertices it moves and by how much), and the conversion into an indexed-blended mesh: faces grouped into bone
// combinations, each drawn with a palette of at most so many bone matrices, every vertex carrying up to four bone
// indices into its combination's palette and three weights (the fourth is what the three leave).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/xfile/mesh.hpp"

namespace plat::xfile {

struct Bone {
    std::string name;
    float offset[16];
    std::vector<uint32_t> vertices;
    std::vector<float> weights;
};

constexpr uint32_t kNoBone = 0xFFFFFFFFu;
constexpr uint32_t kMaxInfluences = 4;

// A range of the converted mesh (attribute id = the material) and its palette: bone ids, kNoBone where unused.
struct BoneCombination {
    uint32_t attribId, faceStart, faceCount, vertexStart, vertexCount;
    std::vector<uint32_t> bones;
};

class SkinInfo {
public:
    explicit SkinInfo(uint32_t vertexCount) : vertexCount_(vertexCount) {}
    uint32_t GetNumBones() const { return static_cast<uint32_t>(bones_.size()); }
    const char* GetBoneName(uint32_t bone) const { return bone < bones_.size() ? bones_[bone].name.c_str() : nullptr; }
    const float* GetBoneOffsetMatrix(uint32_t bone) const {
        return bone < bones_.size() ? bones_[bone].offset : nullptr;
    }
    uint32_t GetNumVertices() const { return vertexCount_; }
    // False when a vertex index is outside the mesh.
    bool AddBone(Bone bone);

    // mesh: the mesh the skin was read with (same vertices). The converted mesh has the source's format with the
    // blend fields, its faces ordered by combination, each face's attribute id its combination's number, and the
    // vertices a combination uses copied into its own range. A vertex keeps its four largest influences, weights
    // scaled to sum to 1; a vertex no bone moves follows the first bone of its combination's palette. Refused when
    // a face needs more bones than the palette holds.
    gpu::Result ConvertToIndexedBlendedMesh(const Mesh& mesh, uint32_t paletteSize, uint32_t* maxInfluences,
                                            std::vector<BoneCombination>* combinations,
                                            std::unique_ptr<Mesh>* out) const;

private:
    uint32_t vertexCount_;
    std::vector<Bone> bones_;
};

} // namespace plat::xfile
