// The model manager's two ways of making a model, and the textures its materials name.
#include "model3d/model_mgr.hpp"

#include <cstdint>

#include "gfx/critical_section.hpp"
#include "gfx/texture.hpp"
#include "model3d/base_mesh.hpp"
#include "model3d/frame.hpp"
#include "model3d/material.hpp"
#include "model3d/model.hpp"
#include "model3d/model_loader.hpp"
#include "model3d/texture_names.hpp"
#include "shell/common/log.hpp"

namespace {

// Makes a model in two stages: a local CModelLoader reads the bytes or the file, then finish takes
// the model out of it and has load_textures walk meshes, materials and stages for named textures.
// A failed read gives null, but a texture that cannot be loaded does not stop the model.
// References taken along the walk are given back, those of textures through drop. The address
// helper keeps the low 32 bits of a pointer for the log line.
uint32_t address(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

// Releases with texture_lock held; for null the lock is not taken at all.
void drop(CTexture* texture) {
    if (!texture) return;
    CSectionLock guard(texture_lock);
    texture->Release();
}

// One named texture of a material. From memory the name is found in the game folder, a drive path by its last part;
// from a file in the file's folder first. A name that could reach outside is never opened.
void load_texture(CMaterial* material, uint32_t stage, const char* name, const char* folder, bool fromFile,
                  uint32_t formatClass, uint32_t colorKey) {
    char path[260];
    if (!fromFile) {
        LogPrintf("　　");
        // The first character is tested before the second, so an empty name is not read past its
        // end. A name like c:\art\wood.bmp is looked up as wood.bmp.
        const char* use = name[0] && name[1] == ':' ? texture_name_after_backslash(name) : name;
        CTexture* texture =
            texture_name_resolve("", use, path) ? LoadTextureFileLocked(path, formatClass, colorKey) : nullptr;
        // From memory a failed load still sets the stage, to null; from a file the early returns
        // below leave the stage as it was.
        material->SetTexture(stage, texture);
        drop(texture);
        return;
    }
    if (!texture_name_resolve(folder, name, path)) return;
    CTexture* texture = LoadTextureFileLocked(path, formatClass, colorKey);
    if (!texture) return;
    LogPrintf("　MATERIAL [%d] [0x%08X] -> [0x%08X]", static_cast<int>(stage), address(material), address(texture));
    LogBreak();
    material->SetTexture(stage, texture);
    // Dropped after SetTexture, so the texture is with the material before this reference goes.
    drop(texture);
}

void load_textures(CModel* model, const char* folder, bool fromFile, uint32_t formatClass, uint32_t colorKey) {
    for (uint32_t i = 0; i < model->GetMeshCount(); i++) {
        CBaseObject* found = nullptr;
        if (!model->GetChildOfType(static_cast<int32_t>(i), ModelTypeId::BaseMesh, &found)) continue;
        CBaseMesh* mesh = static_cast<CBaseMesh*>(found);
        for (uint32_t j = 0; j < mesh->GetSubsetCount(); j++) {
            CBaseObject* m = nullptr;
            if (!mesh->GetChildOfType(static_cast<int32_t>(j), ModelTypeId::Material, &m)) continue;
            CMaterial* material = static_cast<CMaterial*>(m);
            for (uint32_t s = 0; s < kMaterialStages; s++) {
                char name[kTextureNameBytes];
                material->GetTextureName(s, name);
                // An empty name marks a stage without a texture.
                if (name[0]) load_texture(material, s, name, folder, fromFile, formatClass, colorKey);
            }
            material->Release();
        }
        // Released after the inner loop, which still asks the mesh for its materials.
        mesh->Release();
    }
}

// The steps both create operations share once the loader has read the data.
CModel* finish(CModelLoader& loader, bool read, const char* folder, bool fromFile, uint32_t formatClass,
               uint32_t colorKey) {
    CModel* model = nullptr;
    // The loader is not asked for a model when the read failed.
    if (!read || !loader.GetModel(&model)) return nullptr;
    LogPrintf("} : Load Textures : {");
    LogBreak();
    load_textures(model, folder, fromFile, formatClass, colorKey);
    LogPrintf("} : ");
    LogGreen("Success!");
    LogBreak();
    return model;
}

} // namespace

CModel* CModelMgr::CreateFromMemory(const void* data, uint32_t size, uint16_t vsMajor, uint16_t vsMinor,
                                    uint32_t formatClass, uint32_t colorKey) {
    CModelLoader loader;
    LogBlue("VelaModelEx::CreateFromMemory");
    LogPrintf(" : {");
    LogBreak();
    const bool read = loader.CreateXFile(data, size, vsMajor, vsMinor, this);
    // No folder is passed, since bytes in memory have none. The loader must live until finish has
    // taken the model from it.
    return finish(loader, read, "", false, formatClass, colorKey);
}

CModel* CModelMgr::CreateFromFile(const char* fileName, uint16_t vsMajor, uint16_t vsMinor, uint32_t formatClass,
                                  uint32_t colorKey) {
    CModelLoader loader;
    LogBlue("VelaModelEx::CreateFromFile");
    LogPrintf(" : [ %s ] : {", fileName);
    LogBreak();
    const bool read = loader.ReadFile(fileName, vsMajor, vsMinor, this);
    char folder[260];
    texture_name_folder(fileName, folder);
    // The folder is worked out before the result of the read is looked at; after a failed read
    // finish returns null without using it.
    return finish(loader, read, folder, true, formatClass, colorKey);
}
