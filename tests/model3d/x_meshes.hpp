// Meshes of the model engine made from model files as the loader makes them: the kit reads the first `Mesh`, the
// mesh class follows its skin, the materials become its children, and the mesh loads itself.
#pragma once
#include <string>

#include "model3d/bone_mesh.hpp"
#include "model3d/material.hpp"
#include "model3d/static_mesh.hpp"
#include "model_files.hpp"
#include "platform/xfile/mesh_load.hpp"

// Null when the file or its mesh cannot be read, or the mesh refuses to load.
inline CBaseMesh* mesh_from_bytes(const std::vector<uint8_t>& bytes) {
    namespace xf = plat::xfile;
    const xf::Document doc = model_files::read_model(bytes);
    const xf::Data* d = model_files::find_type(doc, "Mesh");
    xf::LoadedMesh loaded;
    if (!d || xf::load_skin_mesh(*d, &loaded) != plat::gpu::OK) return nullptr;
    CBaseMesh* mesh = loaded.skin && loaded.skin->GetNumBones() ? static_cast<CBaseMesh*>(new CBoneMesh(3, 0))
                                                                : static_cast<CBaseMesh*>(new CMesh(3, 0));
    mesh->SetName(d->name.c_str());
    for (const xf::MaterialRecord& r : loaded.materials) {
        auto* m = new CMaterial();
        m->SetMaterial(r.material);
        mesh->AddChild(m);
    }
    if (!mesh->LoadMesh(loaded.mesh.get(), loaded.skin, loaded.adjacency.data())) {
        mesh->Release();
        return nullptr;
    }
    return mesh;
}

inline CBaseMesh* mesh_from_model(const std::string& file) {
    return mesh_from_bytes(model_files::demo_model(file));
}

inline CBaseMesh* mesh_from_text(const std::string& text) {
    return mesh_from_bytes(std::vector<uint8_t>(text.begin(), text.end()));
}
