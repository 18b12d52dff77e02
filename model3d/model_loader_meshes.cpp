// The loader's meshes: a static or skinned mesh by its skin's bones, its materials as children, and where it hangs.
#include <cstring>
#include <new>

#include "gfx/game3d.hpp"
#include "model3d/bone_mesh.hpp"
#include "model3d/frame.hpp"
#include "model3d/material.hpp"
#include "model3d/model_loader.hpp"
#include "model3d/static_mesh.hpp"
#include "model3d/texture_names.hpp"
#include "platform/xfile/mesh_load.hpp"
#include "shell/common/log.hpp"

namespace gpu = plat::gpu;
namespace xf = plat::xfile;

namespace {

// Turns a mesh object of the file into an engine mesh and hangs it in the frame tree. LoadMesh has
// the platform loader unpack the object, picks the mesh class by the bone count, adds the
// materials as children and then hands over geometry, skin and adjacency. The frame is touched
// last, so a failure on the way leaves it as it was; LoadMesh returns nothing, and its caller is
// not told. ConvertMesh gives normals to a mesh that has none.
constexpr uint32_t kMaxBones = 48;

} // namespace

void CModelLoader::LoadMesh(const xf::Data& object, CFrame* frame) {
    const std::string name = object.name.empty() ? "NO_NAME" : object.name;
    LogBlue("<--- メッシュのロード [ %s ]", name.c_str());
    LogBreak();
    xf::LoadedMesh loaded;
    const gpu::Result r = xf::load_skin_mesh(object, &loaded);
    if (gpu::failed(r)) {
        LogRed("メッシュのロードに失敗 [ %s ]", Game3D::GetErrorText(r));
        LogBreak();
        return;
    }
    // No skin and a skin without bones both count as 0 and lead to the static mesh. 48 bones still
    // pass, 49 are refused.
    const uint32_t bones = loaded.skin ? loaded.skin->GetNumBones() : 0;
    if (bones > kMaxBones) {
        LogRed("１つのメッシュに使えるボーン数は %d までです", static_cast<int>(kMaxBones));
        LogBreak();
        return;
    }
    CBaseMesh* mesh = bones ? static_cast<CBaseMesh*>(new (std::nothrow) CBoneMesh(vsMajor, vsMinor))
                            : static_cast<CBaseMesh*>(new (std::nothrow) CMesh(vsMajor, vsMinor));
    if (!mesh) {
        log_no_memory();
        return;
    }
    name_object(mesh, object.name, "NO_NAME");
    // The geometry is loaded after the materials are in place, and not at all when one of them
    // failed.
    if (!LoadMaterial(mesh, static_cast<uint32_t>(loaded.materials.size()), loaded.materials.data()) ||
        !mesh->LoadMesh(loaded.mesh.get(), loaded.skin, loaded.adjacency.data())) {
        mesh->Release();
        return;
    }
    if (!frame->mesh) {
        frame->SetMesh(mesh);
    } else {
        // A frame holds one mesh: a further one gets a frame of its own, at the same place, named after it.
        CFrame* holder = new (std::nothrow) CFrame();
        if (!holder) {
            log_no_memory();
            mesh->Release();
            return;
        }
        // Counted once the holder exists, so a failed allocation leaves the count right.
        frameCount++;
        holder->SetName(mesh->name);
        holder->SetMesh(mesh);
        frame->AddChild(holder);
    }
    LogGreen("Complete --->");
    LogBreak();
}

// On failure the materials already added stay with the mesh; LoadMesh then releases the mesh.
bool CModelLoader::LoadMaterial(CBaseMesh* mesh, uint32_t count, const xf::MaterialRecord* materials) {
    for (uint32_t i = 0; i < count; i++) {
        CMaterial* m = new (std::nothrow) CMaterial();
        if (!m) {
            log_no_memory();
            return false;
        }
        gpu::Material record = materials[i].material;
        if (!materials[i].texture.empty()) {
            const char* file = texture_name_after_backslash(materials[i].texture.c_str());
            // Strictly less, which leaves a byte for the terminating zero.
            if (std::strlen(file) < kTextureNameBytes) {
                m->SetTextureName(0, file);
            } else {
                texture_name_refuse(file); // cut short it would name another file
            }
            // A material that names a texture gets a white diffuse colour and keeps its alpha.
            record.Diffuse.r = record.Diffuse.g = record.Diffuse.b = 1.0f;
        }
        // Taken after the change to white: a textured material gets ambient 0.3, an untextured one
        // with diffuse 0.5 gets 0.15.
        record.Ambient.r = record.Diffuse.r * 0.3f;
        record.Ambient.g = record.Diffuse.g * 0.3f;
        record.Ambient.b = record.Diffuse.b * 0.3f;
        m->SetMaterial(record);
        mesh->AddChild(m);
    }
    return true;
}

// On failure the caller's mesh is still the old one; it is replaced after the clone succeeded.
bool CModelLoader::ConvertMesh(std::unique_ptr<xf::Mesh>* mesh) {
    if ((*mesh)->GetFVF() & xf::Fvf::kNormal) return true;
    std::unique_ptr<xf::Mesh> clone;
    const gpu::Result r = (*mesh)->CloneFVF((*mesh)->GetFVF() | xf::Fvf::kNormal, &clone);
    if (gpu::failed(r)) {
        LogRed("メッシュのコンバートに失敗 [ %s ]", Game3D::GetErrorText(r));
        LogBreak();
        return false;
    }
    *mesh = std::move(clone);
    (*mesh)->ComputeNormals();
    return true;
}
