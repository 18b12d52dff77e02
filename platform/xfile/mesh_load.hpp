// A mesh read from a `Mesh` data object with everything it holds: faces (polygons cut into triangle fans),
// normals (vertices split so that each has one), texture coordinates, vertex colours, the material list and its
// materials, and the skin weights. Vertices keep their numbers; the copies that other normals need come after them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/gpu_types.hpp"
#include "platform/xfile/mesh.hpp"
#include "platform/xfile/skin.hpp"
#include "platform/xfile/xfile_data.hpp"

namespace plat::xfile {

struct MaterialRecord {
    gpu::Material material; // ambient left 0
    std::string texture;    // the texture file's name as the file gives it, empty for none
};

struct LoadedMesh {
    std::unique_ptr<Mesh> mesh;
    std::vector<uint32_t> adjacency;
    std::vector<MaterialRecord> materials;
    std::shared_ptr<SkinInfo> skin; // null when the mesh has no skin weights; a skinned mesh keeps a share
};

// ERR_INVALIDCALL for data that does not make a mesh (an index outside its list, a face of fewer than three
// corners, a material the list lacks), E_OUTOFMEMORY for a mesh too large.
gpu::Result load_skin_mesh(const Data& mesh, LoadedMesh* out);

} // namespace plat::xfile
