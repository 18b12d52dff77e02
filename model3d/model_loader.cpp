// The loader's reading of the X data and its walk over frames: a model built from what the file holds, posed at
// time 0.
#include "model3d/model_loader.hpp"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "gfx/game3d.hpp"
#include "model3d/animation.hpp"
#include "model3d/base_mesh.hpp"
#include "model3d/frame.hpp"
#include "model3d/model.hpp"
#include "model3d/model_mgr.hpp"
#include "platform/xfile/xfile.hpp"
#include "shell/common/engine_files.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace xf = plat::xfile;

void CModelLoader::log_no_memory() {
    LogRed("メモリの確保に失敗");
    LogBreak();
}

void CModelLoader::name_object(CBaseObject* object, const std::string& name, const char* unnamed) {
    object->SetName(unnamed);
    if (!name.empty()) object->SetName(name.c_str()); // a name too long for the object leaves it unnamed
}

CModelLoader::~CModelLoader() {
    if (model) model->Release();
}

bool CModelLoader::ReadFile(const char* fileName, uint16_t major, uint16_t minor, CModelMgr* manager) {
    ENGINE_FILE* file = FileOpen(fileName);
    if (!file) {
        LogPrintf("} : ");
        LogRed("ファイルが読み込めませんでした");
        LogBreak();
        return false;
    }
    uint8_t* bytes = static_cast<uint8_t*>(EngineAlloc(file->size));
    if (!bytes) {
        FileClose(file);
        log_no_memory();
        return false;
    }
    // The number of bytes read is what gets parsed, not the file's stated size, so a short read
    // never exposes the unfilled end of the block.
    const uint32_t size = FileRead(file, file->size, bytes);
    FileClose(file);
    const bool made = CreateXFile(bytes, size, major, minor, manager);
    // The parsed document lives inside CreateXFile and is gone by now, so nothing of it can still
    // look into these bytes.
    EngineFree(bytes);
    char resolved[260];
    if (model && FileResolvePath(resolved, fileName)) model->SetName(resolved);
    return made;
}

bool CModelLoader::CreateXFile(const void* data, uint32_t size, uint16_t major, uint16_t minor, CModelMgr* manager) {
    vsMajor = major;
    vsMinor = minor;
    xf::Templates templates;
    // The templates must be registered before read_file, which is given them to read the data by.
    if (!templates.RegisterStandard()) {
        LogRed("D3DRMテンプレートの登録に失敗 [ %s ]", Game3D::GetErrorText(plat::gpu::E_FAIL));
        LogBreak();
        return false;
    }
    if (!templates.RegisterSkinning()) {
        LogRed("D3D8テンプレートの登録に失敗 [ %s ]", Game3D::GetErrorText(plat::gpu::E_FAIL));
        LogBreak();
        return false;
    }
    xf::Document doc;
    // Null data skips read_file altogether, so the reason logged is then this starting text.
    std::string why = "no data";
    if (!data || !xf::read_file(static_cast<const uint8_t*>(data), size, templates, &doc, &why)) {
        LogRed("列挙オブジェクトの作成に失敗 / ファイルがないか無効な可能性があります [ %s ]", why.c_str());
        LogBreak();
        return false;
    }
    // An earlier model is dropped only once the new data has been read; a failed read leaves it in
    // place.
    if (model) model->Release();
    model = new (std::nothrow) CModel(manager);
    if (!model) {
        log_no_memory();
        return false;
    }
    // Reset with each call, so that an earlier file's root and counts do not carry over.
    frameCount = meshCount = 0;
    hasRoot = false;
    const bool read = LoadFrame(doc);
    if (read && model->GetRootFrame()) {
        model->GetRootFrame()->Dump();
        // The order matters: binding the sets walks both the frame table and the sets, and binding
        // bones needs the frame and mesh tables. Only then is the tree posed at time 0 and its
        // matrices worked out from the identity.
        model->AllocateFrames(frameCount);
        model->AllocateMeshes(meshCount);
        model->TakeAnimationSets(&animationSets);
        model->BindAnimationSets();
        BindBones();
        model->Animate(0.0f, 0.0f, 1);
        CMatrix identity;
        identity.Identity();
        model->UpdateMatrix(&identity);
    } else {
        for (CBaseObject* o = animationSets.head; o;) { // nothing to bind them to
            CBaseObject* next = o->listNext;
            o->Release();
            o = next;
        }
    }
    // The list forgets its sets without releasing them: on either path above their references were
    // already handed to the model or let go, and a second release would be one too many.
    animationSets.head = animationSets.tail = nullptr;
    animationSets.count = 0;
    // LoadFrame returns true whatever it finds, so a file with no frame or mesh still succeeds,
    // with a model that has no root.
    return read;
}

bool CModelLoader::LoadFrame(const xf::Document& doc) {
    for (const xf::Data* d : doc.top) {
        if (!d->known) continue;
        if (d->type == "Frame") {
            CFrame* frame = new (std::nothrow) CFrame();
            if (!frame) {
                log_no_memory();
                continue;
            }
            frameCount++;
            if (LoadChildFrame(*d, frame)) {
                // The reference from new passes to the model, so there is no release on this path.
                model->AddFrame(frame);
                hasRoot = true;
            } else {
                frame->Release();
            }
        } else if (d->type == "Mesh") {
            // A top-level mesh needs a frame to hang on. In a file with two such meshes and no
            // frames, the first makes FRAME_ROOT and the second finds it there; where frames came
            // earlier, the mesh goes to the first of them.
            if (!hasRoot) {
                CFrame* frame = new (std::nothrow) CFrame();
                if (!frame) {
                    log_no_memory();
                    continue;
                }
                frameCount++;
                model->AddFrame(frame);
                frame->SetName("FRAME_ROOT");
                hasRoot = true;
            }
            meshCount++;
            LoadMesh(*d, model->GetRootFrame());
        } else if (d->type == "AnimationSet") {
            CAnimationSet* set = new (std::nothrow) CAnimationSet();
            if (!set) {
                log_no_memory();
                continue;
            }
            // Listed before its keys are read, so the list owns the set whatever LoadAnimationSet
            // returns.
            animationSets.InsertTail(set);
            LoadAnimationSet(*d, set);
        }
    }
    return true;
}

bool CModelLoader::LoadChildFrame(const xf::Data& object, CFrame* frame) {
    // Goes depth first through the object's children, adding to the same frame and mesh counts at
    // every level. A child frame that cannot be allocated is logged and passed over with all below
    // it, and its siblings are still read.
    name_object(frame, object.name, "NO_NAME");
    for (const xf::Child& c : object.children) {
        const xf::Data* d = c.object;
        if (!d || !d->known) continue;
        // A reference is followed only to a mesh: a frame that names a frame could name itself.
        if (c.reference && d->type != "Mesh") continue;
        if (d->type == "FrameTransformMatrix") {
            LoadTransformMatrix(*d, frame);
        } else if (d->type == "Frame") {
            CFrame* child = new (std::nothrow) CFrame();
            if (!child) {
                log_no_memory();
                continue;
            }
            frameCount++;
            // The child's whole subtree is read before the child is linked to its parent.
            LoadChildFrame(*d, child);
            frame->AddChild(child);
        } else if (d->type == "Mesh") {
            meshCount++;
            LoadMesh(*d, frame);
        }
    }
    return true;
}

bool CModelLoader::LoadTransformMatrix(const xf::Data& object, CFrame* frame) {
    if (object.view.size() == 16 * sizeof(float)) {
        float m[16];
        // Copied out byte by byte because the view need not be aligned for floats. The size test
        // asks for exactly 64 bytes; otherwise the frame's matrix is left alone.
        std::memcpy(m, object.view.data(), sizeof(m));
        frame->SetLocalMatrix(m);
    }
    return true;
}

void CModelLoader::BindBones() {
    // Each mesh is given the whole frame table, since its bones may be frames anywhere in the
    // tree. Both tables must be filled by now.
    for (uint32_t i = 0; i < model->GetMeshCount(); i++)
        model->GetMeshes()[i]->BindBones(model->frames, model->frameCount);
}

bool CModelLoader::GetModel(CModel** out) {
    if (!model) return false;
    // The caller gets a reference of its own, so the model outlives the loader, whose destructor
    // drops only the loader's.
    model->AddRef();
    *out = model;
    return true;
}
