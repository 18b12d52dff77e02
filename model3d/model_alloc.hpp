// The allocator of the model table's hierarchies: it makes and destroys the frames and mesh containers that a
// hierarchy is built from. Its frames carry a combined transform; its containers keep, beside the mesh, the textures
// of their materials, a skinned mesh's source and bones, and the mesh's bounds.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/xfile/hierarchy.hpp"

class CTexture;

struct ModelFrame : plat::xfile::Frame {
    float combined[16] = {};
};

struct ModelMeshContainer : plat::xfile::MeshContainer {
    std::shared_ptr<plat::xfile::Mesh> sourceMesh; // skinned meshes: the mesh as handed in, beside the working copy
    plat::xfile::AttributeRange* attributeTable = nullptr;
    uint32_t attributeCount = 0;
    float** boneMatrixPointers = nullptr;
    float (*boneMatrices)[16] = nullptr;
    float (*boneOffsets)[16] = nullptr;
    uint32_t boneCount = 0;
    CTexture** textures = nullptr; // one a material, null where it has none
    float sphereRadius = 0.0f;
    float sphereCenter[3] = {};
    float boxMin[3] = {};
    float boxMax[3] = {};
    uint32_t vertexCount = 0;
    uint32_t faceCount = 0;
};

class CModelAlloc : public plat::xfile::AllocateHierarchy {
public:
    // Named, with the identity transform.
    plat::gpu::Result CreateFrame(const char* name, plat::xfile::Frame** out) override;
    // A container of the mesh (with normals added when it has none), its materials (one grey one when none is given,
    // ambient a quarter of the diffuse), their textures loaded from the game folder, its skin and bounds.
    plat::gpu::Result CreateMeshContainer(const char* name, const plat::xfile::MeshData& data,
                                          const plat::xfile::MaterialRecord* materials, const void* effects,
                                          uint32_t materialCount, const uint32_t* adjacency,
                                          const std::shared_ptr<plat::xfile::SkinInfo>& skin,
                                          plat::xfile::MeshContainer** out) override;
    plat::gpu::Result DestroyFrame(plat::xfile::Frame* frame) override;
    plat::gpu::Result DestroyMeshContainer(plat::xfile::MeshContainer* container) override;

    uint32_t frameCount = 0;
    uint32_t meshContainerCount = 0;
    uint32_t textureParamA = 0; // format class of every texture load
    uint32_t textureParamB = 0; // colour key of every texture load
};
