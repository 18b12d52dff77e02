// The model's tables, its life, its searches and typed queries, and posing and drawing it.
#include "model3d/model.hpp"

#include <vector>

#include "gfx/ascii_case.hpp"
#include "gfx/game3d.hpp"
#include "model3d/animation.hpp"
#include "model3d/base_mesh.hpp"
#include "model3d/frame.hpp"
#include "shell/common/memory.hpp"

namespace {

// The frames of the tree below f, f among them (each frame holds one mesh at most: also a bound on its meshes).
uint32_t tree_frames(CFrame* f) {
    // The count starts at 1 for f itself and each child adds its own subtree, so a root with two
    // leaf children gives 3. f must not be null, and its children list must hold only frames, as
    // the cast is unchecked.
    uint32_t n = 1;
    for (CBaseObject* c = f->children.head; c; c = c->listNext) n += tree_frames(static_cast<CFrame*>(c));
    return n;
}

template <class T> int32_t find_named(T* const* table, uint32_t count, const char* text) {
    // The search runs in table order and stops at the first match, so with two entries of one name
    // the later one cannot be reached by name. Null entries are stepped over and still count
    // towards the index.
    for (uint32_t i = 0; i < count; i++)
        if (table[i] && ascii_equals_nocase(table[i]->name, text)) return static_cast<int32_t>(i);
    return -1;
}

} // namespace

CModel::CModel(CBaseMgr* manager) : CDeviceObject(manager) {}

CModel::~CModel() {
    // Sets carry a reference each and are released before their table goes. The frame and mesh
    // tables are only borrowed pointers, so their blocks are freed without touching the entries.
    for (uint32_t i = 0; i < animationSetCount; i++) animationSets[i]->Release();
    EngineFree(animationSets);
    EngineFree(frames);
    EngineFree(meshes);
    for (CBaseObject* o = roots.head; o;) {
        // The link is read before the release, which may destroy the object that holds it.
        CBaseObject* next = o->listNext;
        o->Release();
        o = next;
    }
}

void CModel::OnLostDevice() {
    for (uint32_t i = 0; i < meshCount; i++) meshes[i]->OnLostDevice();
}

void CModel::OnResetDevice() {
    for (uint32_t i = 0; i < meshCount; i++) meshes[i]->OnResetDevice();
}

CFrame* CModel::GetRootFrame() {
    return static_cast<CFrame*>(roots.head);
}

void CModel::AllocateFrames(uint32_t) {
    // The old table goes first and the count drops to 0 with it, so a missing root or a refused
    // block leaves null and 0 together and every loop over the table does nothing.
    EngineFree(frames);
    frames = nullptr;
    frameCount = 0;
    CFrame* root = GetRootFrame();
    if (!root) return;
    // Sized by the tree itself, whatever the loader counted: no entry is left empty, none is written past the end.
    frames = static_cast<CFrame**>(EngineAlloc(tree_frames(root) * static_cast<uint32_t>(sizeof(CFrame*))));
    // frameCount is 0 here and serves as the write position, so afterwards it is the number of
    // entries filled.
    if (frames) root->CollectFrames(frames, &frameCount);
}

void CModel::AllocateMeshes(uint32_t) {
    EngineFree(meshes);
    meshes = nullptr;
    meshCount = 0;
    CFrame* root = GetRootFrame();
    if (!root) return;
    // The scratch array has a slot for every frame, the most meshes the tree can hold; the lasting
    // table is cut to the number found. With 5 frames and 2 meshes, 5 slots are searched into and
    // 2 pointers are kept.
    std::vector<CBaseFrame*> found(tree_frames(root));
    uint32_t n = 0;
    root->CollectMeshes(found.data(), &n);
    if (n == 0) return;
    meshes = static_cast<CBaseMesh**>(EngineAlloc(n * static_cast<uint32_t>(sizeof(CBaseMesh*))));
    if (!meshes) return;
    // Entries are converted one by one, not copied as a block, since a downcast may change the
    // pointer's value. meshCount is set only once the table is full.
    for (uint32_t i = 0; i < n; i++) meshes[i] = static_cast<CBaseMesh*>(found[i]);
    meshCount = n;
}

void CModel::TakeAnimationSets(CBaseList* list) {
    for (uint32_t i = 0; i < animationSetCount; i++) animationSets[i]->Release();
    EngineFree(animationSets);
    animationSets = nullptr;
    animationSetCount = 0;
    if (!list || list->count <= 0) return;
    animationSets =
        static_cast<CAnimationSet**>(EngineAlloc(static_cast<uint32_t>(list->count) * sizeof(CAnimationSet*)));
    if (!animationSets) {
        // The references were handed over: they are let go rather than lost.
        for (CBaseObject* o = list->head; o;) {
            CBaseObject* next = o->listNext;
            o->Release();
            o = next;
        }
        return;
    }
    // Table order is list order, so a set's index is its place in the file's list. No reference is
    // added: the list's own are now the model's.
    for (CBaseObject* o = list->head; o; o = o->listNext)
        animationSets[animationSetCount++] = static_cast<CAnimationSet*>(o);
}

void CModel::BindAnimationSets() {
    // Needs the frame table and the sets in place. Every frame gets room for all sets first; slot
    // s of each frame then answers to animationSets[s].
    for (uint32_t f = 0; f < frameCount; f++) frames[f]->AllocateAnimations(animationSetCount);
    for (uint32_t s = 0; s < animationSetCount; s++)
        for (uint32_t f = 0; f < frameCount; f++) frames[f]->SetAnimation(s, animationSets[s]);
}

void CModel::AddFrame(CFrame* frame) {
    roots.InsertTail(frame);
}

bool CModel::IsBoneMesh(int32_t mesh) {
    if (mesh < 0 || static_cast<uint32_t>(mesh) >= meshCount) return true;
    return meshes[mesh]->IsBoneMesh();
}

uint32_t CModel::GetAnimationLength(int32_t set) {
    if (set < 0 || static_cast<uint32_t>(set) >= animationSetCount) return 0;
    return animationSets[set]->GetLength();
}

int32_t CModel::FindFrame(const char* text) {
    return find_named(frames, frameCount, text);
}

int32_t CModel::FindMesh(const char* text) {
    return find_named(meshes, meshCount, text);
}

int32_t CModel::FindAnimationSet(const char* text) {
    return find_named(animationSets, animationSetCount, text);
}

void CModel::UpdateMatrix(const CMatrix* matrix) {
    if (CFrame* root = GetRootFrame()) root->UpdateMatrix(matrix, matrix);
}

void CModel::Animate(float timeA, float timeB, uint32_t mode) {
    if (CFrame* root = GetRootFrame()) root->Animate(timeA, timeB, mode);
}

uint32_t CModel::Render() {
    uint32_t drawn = 0;
    for (uint32_t i = 0; i < meshCount; i++) drawn += meshes[i]->Render();
    Game3D::primitive3DCount += drawn;
    return drawn;
}

bool CModel::GetChildOfType(int32_t index, const char* type, CBaseObject** out) {
    CBaseObject* found = nullptr;
    // type is compared by address, not by text, so callers must pass the ModelTypeId constants
    // themselves.
    if (index >= 0 && type == ModelTypeId::BaseMesh && static_cast<uint32_t>(index) < meshCount)
        found = meshes[index];
    else if (index >= 0 && type == ModelTypeId::Frame && static_cast<uint32_t>(index) < frameCount)
        found = frames[index];
    if (!found) return false;
    // The caller must release what it gets. On false, out is left untouched.
    found->AddRef();
    *out = found;
    return true;
}

bool CModel::GetChildOfTypeByName(const char* text, const char* type, CBaseObject** out) {
    // A name that is not found comes through as -1, which the index test in GetChildOfType turns
    // into false.
    if (type == ModelTypeId::BaseMesh) return GetChildOfType(FindMesh(text), type, out);
    if (type == ModelTypeId::Frame) return GetChildOfType(FindFrame(text), type, out);
    return false;
}
