// The skinned mesh: its vertices follow the frames of the model's skeleton. Converted into an indexed-blended mesh
// whose faces are grouped into bone combinations, each drawn with a palette of at most 32 bone matrices (a bone's
// offset times the world matrix of the frame it names), up to four bones a vertex.
#pragma once
#include <memory>
#include <vector>

#include "model3d/base_mesh.hpp"
#include "platform/xfile/skin.hpp"

constexpr uint32_t kMaxPalette = 32;

class CBoneMesh : public CBaseMesh {
public:
    CBoneMesh(uint16_t vsMajor, uint16_t vsMinor) : CBaseMesh(vsMajor, vsMinor) {}
    ~CBoneMesh() override;

    // World matrix = the model matrix: the bones carry the frames' transforms.
    void UpdateMatrix(const CMatrix* parentWorld, const CMatrix* model) override;
    uint32_t Render() override;
    // Each bone takes the world matrix of the first frame of its name (case ignored). A bone no frame names stays
    // at its rest pose with the model (its palette entry is the mesh's world matrix), and is named in the log.
    void BindBones(CFrame** frames, uint32_t count) override;
    bool LoadMesh(plat::xfile::Mesh* mesh, const std::shared_ptr<plat::xfile::SkinInfo>& skin,
                  const uint32_t* adjacency) override;
    bool IsBoneMesh() override { return true; }
    uint32_t GetMaxInfluences() override { return maxInfluences; }
    uint32_t GetPaletteSize() override { return paletteSize; }
    virtual bool ConvertMesh(const plat::xfile::Mesh& mesh);
    virtual void SetShaderParameters();
    virtual void ReservedMesh(uint32_t) {}

    CMatrix* boneOffsets = nullptr; // one a bone of the skin
    uint32_t paletteSize = 0;
    uint32_t maxInfluences = 0;
    uint32_t boneCombinationCount = 0;
    std::vector<plat::xfile::BoneCombination> boneCombinations;
    std::shared_ptr<plat::xfile::SkinInfo> skinInfo;
    const float** boneMatrices = nullptr; // the frames' world matrices, null where no frame was found

    // The palette all skinned meshes share.
    static float palette[kMaxPalette * 16];
};
