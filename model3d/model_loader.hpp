// The model manager's loader, alive for one create call: reads the X data, builds the frame tree, the meshes with
// their materials and the animation sets with their key tracks, and hands them all to a new model. Every step writes
// the debug log.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/object_model.hpp"

class CAnimation;
class CAnimationSet;
class CBaseMesh;
class CFrame;
class CModel;
class CModelMgr;

namespace plat::xfile {
struct Data;
struct Document;
struct MaterialRecord;
class Mesh;
} // namespace plat::xfile

class CModelLoader : public CBaseObject {
public:
    CModelLoader() = default;
    // Drops its model reference; the sets of its list belong to the model by then.
    ~CModelLoader() override;

    // The top-level objects of the file in order. Always true.
    virtual bool LoadFrame(const plat::xfile::Document& doc);
    virtual bool LoadChildFrame(const plat::xfile::Data& object, CFrame* frame);
    // Only a matrix of exactly 16 floats becomes the frame's rest pose. Always true.
    virtual bool LoadTransformMatrix(const plat::xfile::Data& object, CFrame* frame);
    // The mesh goes to the frame; a frame that already has one gets a child frame of the mesh's name to hold it.
    virtual void LoadMesh(const plat::xfile::Data& object, CFrame* frame);
    virtual bool LoadAnimationSet(const plat::xfile::Data& object, CAnimationSet* set);
    // Key blocks without keys, or with fewer bytes or other value counts than their kind of key takes, are passed
    // over. Always true.
    virtual bool LoadAnimationKeys(const plat::xfile::Data& object, CAnimation* animation, CAnimationSet* set);
    virtual bool LoadMaterial(CBaseMesh* mesh, uint32_t count, const plat::xfile::MaterialRecord* materials);
    // Adds normals to a mesh without them (the meshes convert themselves; the walk does not call this).
    virtual bool ConvertMesh(std::unique_ptr<plat::xfile::Mesh>* mesh);
    virtual void BindBones();
    virtual bool ReadFile(const char* fileName, uint16_t major, uint16_t minor, CModelMgr* manager);
    virtual bool CreateXFile(const void* data, uint32_t size, uint16_t major, uint16_t minor, CModelMgr* manager);
    virtual bool GetModel(CModel** out);

    uint16_t vsMajor = 0;
    uint16_t vsMinor = 0;
    CModel* model = nullptr;
    CBaseList animationSets;
    uint32_t frameCount = 0;
    uint32_t meshCount = 0;

private:
    // The object's name, or the stand-in when it has none (or one too long to keep).
    static void name_object(CBaseObject* object, const std::string& name, const char* unnamed);
    static void log_no_memory();

    bool hasRoot = false;
};
