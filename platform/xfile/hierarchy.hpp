// A model's frame hierarchy as records that an allocator of the caller's makes and destroys: frames (name, transform,
// mesh containers, first child, next sibling) and mesh containers (name, mesh, materials, adjacency, skin, next
// container). A caller's records may carry more after these: the allocator makes and frees them whole.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/gpu/gpu_types.hpp"
#include "platform/xfile/mesh.hpp"
#include "platform/xfile/mesh_load.hpp"
#include "platform/xfile/skin.hpp"

namespace plat::xfile {

// The kind of mesh data a container holds; plain meshes are the only kind.
constexpr uint32_t kMeshDataMesh = 1;

struct MeshData {
    uint32_t type = kMeshDataMesh;
    std::shared_ptr<Mesh> mesh; // holders share it
};

struct MeshContainer {
    virtual ~MeshContainer() = default;
    char* name = nullptr;
    MeshData meshData;
    MaterialRecord* materials = nullptr;
    const void* effects = nullptr; // effect instances: none are read from model files
    uint32_t materialCount = 0;
    uint32_t* adjacency = nullptr; // three entries a face
    std::shared_ptr<SkinInfo> skinInfo;
    MeshContainer* next = nullptr;
};

struct Frame {
    virtual ~Frame() = default;
    char* name = nullptr;
    float transformation[16] = {};
    MeshContainer* meshContainer = nullptr;
    Frame* sibling = nullptr;
    Frame* firstChild = nullptr;
};

// What the hierarchy's maker and destroyer call back for each record.
class AllocateHierarchy {
public:
    virtual gpu::Result CreateFrame(const char* name, Frame** out) = 0;
    virtual gpu::Result CreateMeshContainer(const char* name, const MeshData& data, const MaterialRecord* materials,
                                            const void* effects, uint32_t materialCount, const uint32_t* adjacency,
                                            const std::shared_ptr<SkinInfo>& skin, MeshContainer** out) = 0;
    virtual gpu::Result DestroyFrame(Frame* frame) = 0;
    virtual gpu::Result DestroyMeshContainer(MeshContainer* container) = 0;
    virtual ~AllocateHierarchy() = default;
};

// Every record below the frame (the frame, its siblings and their subtrees) goes back to the allocator: each frame's
// containers first, then the frame, children before their parents. OK, or the first failure the allocator answered
// (the walk still destroys everything).
gpu::Result frame_destroy(Frame* frame, AllocateHierarchy* alloc);

} // namespace plat::xfile
