// Posing, propagating, drawing, listing and dumping a frame tree.
#include "model3d/frame.hpp"

#include <cstring>

#include "gfx/ascii_case.hpp"
#include "model3d/animation.hpp"
#include "model3d/pose_parts.hpp"
#include "platform/gpu/xmath.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

// Poses, positions and draws a tree of frames by recursion. Animate writes localMatrix from the
// bound animations or the rest pose, UpdateMatrix then turns it into worldMatrix from the root
// down, and Render draws the meshes. None of these calls another, so the caller runs them in that
// order for a new pose to show. The rest pose and its decomposed parts are kept together by
// SetLocalMatrix, because Animate hands the parts to the animations. A frame holds references to
// its children, mesh and animations and releases them in its destructor.
char ModelTypeId::AnimationSet[32] = "LibModel::AnimasionSet";
char ModelTypeId::BaseMesh[32] = "LibModel::CBaseMesh";
char ModelTypeId::Frame[32] = "LibModel::CFrame";
char ModelTypeId::Material[32] = "LibModel::CMaterial";

int32_t model_dump_depth = 0;

// --- CBaseFrame ----------------------------------------------------------------------------------------------------

CBaseFrame::CBaseFrame() {
    baseMatrix.Identity();
    localMatrix.Identity();
    worldMatrix.Identity();
    // The matrix must be set first, as the parts are computed from it; identity gives zero
    // translation and row lengths of 1.
    decompose_base();
}

void CBaseFrame::decompose_base() {
    pose_decompose(baseMatrix, baseTranslation, baseScale, &baseRotation);
}

// --- CFrame --------------------------------------------------------------------------------------------------------

CFrame::CFrame()
    : mesh(nullptr), animationCount(0), animations(nullptr), blendIndexA(0), blendIndexB(0), blendWeight(0.0f) {}

CFrame::~CFrame() {
    for (uint32_t i = 0; i < animationCount; i++)
        if (animations[i]) animations[i]->Release();
    EngineFree(animations);
    // The next link is read before the release, which may destroy the child and its link with it.
    for (CBaseObject* c = children.head; c;) {
        CBaseObject* next = c->listNext;
        c->Release();
        c = next;
    }
    if (mesh) mesh->Release();
}

void CFrame::UpdateMatrix(const CMatrix* parentWorld, const CMatrix* model) {
    // Local comes first because vectors are rows here: a local offset of 2 on x under an
    // unrotated, unscaled parent at 5 ends at 7. It must precede the recursion, since children and
    // mesh take this worldMatrix as their parent.
    gpu::matrix_multiply(worldMatrix.matrix, localMatrix.matrix, parentWorld->matrix);
    for (CBaseObject* c = children.head; c; c = c->listNext) static_cast<CFrame*>(c)->UpdateMatrix(&worldMatrix, model);
    if (mesh) mesh->UpdateMatrix(&worldMatrix, model);
}

// Blends translation, scale and rotation separately, since a weighted mix of whole matrices would
// skew the axes. At weight 0.25, scales of 1 and 3 give 1 + (3 - 1) * 0.25 = 1.5.
void CFrame::blend(CAnimation* a, CAnimation* b, float timeA, float timeB, uint32_t mode) {
    float ta[3], sa[3], qa[4], tb[3], sb[3], qb[4], q[4];
    a->EvaluateParts(ta, sa, qa, timeA, mode, baseTranslation, baseScale, &baseRotation);
    b->EvaluateParts(tb, sb, qb, timeB, mode, baseTranslation, baseScale, &baseRotation);
    const float w = blendWeight;
    gpu::quat_slerp(q, qa, qb, w);
    float r[16];
    gpu::matrix_from_quat(r, q);
    float* m = localMatrix.matrix;
    gpu::matrix_scaling(m, sa[0] + (sb[0] - sa[0]) * w, sa[1] + (sb[1] - sa[1]) * w, sa[2] + (sb[2] - sa[2]) * w);
    gpu::matrix_multiply(m, m, r);
    // The translation goes in after the product, so it is neither scaled nor rotated.
    for (int i = 0; i < 3; i++) m[12 + i] = ta[i] + (tb[i] - ta[i]) * w;
    m[15] = 1.0f;
}

void CFrame::Animate(float timeA, float timeB, uint32_t mode) {
    // A frame without a bindings array ends the walk here: its children and mesh are not animated
    // either.
    if (!animations) return;
    CAnimation* a = selected(blendIndexA);
    CAnimation* b = selected(blendIndexB);
    const float w = blendWeight;
    // A weight wholly on a missing side gives the rest pose, even if the other side is bound. In
    // between, a lone animation plays at full strength: with a missing, weight 0 gives the rest
    // pose but 0.4 plays b unblended. Only two present animations and a weight strictly between 0
    // and 1 pay for a blend.
    if ((w <= 0.0f && !a) || (w >= 1.0f && !b) || (!a && !b))
        localMatrix = baseMatrix;
    else if (!a)
        b->Evaluate(&localMatrix, timeB, mode, baseTranslation, baseScale, &baseRotation);
    else if (!b || w <= 0.0f)
        a->Evaluate(&localMatrix, timeA, mode, baseTranslation, baseScale, &baseRotation);
    else if (w >= 1.0f)
        b->Evaluate(&localMatrix, timeB, mode, baseTranslation, baseScale, &baseRotation);
    else
        blend(a, b, timeA, timeB, mode);
    for (CBaseObject* c = children.head; c; c = c->listNext) static_cast<CFrame*>(c)->Animate(timeA, timeB, mode);
    if (mesh) mesh->Animate(timeA, timeB, mode);
}

uint32_t CFrame::Render() {
    uint32_t sum = 0;
    for (CBaseObject* c = children.head; c; c = c->listNext) sum += static_cast<CFrame*>(c)->Render();
    if (mesh) sum += mesh->Render();
    return sum;
}

void CFrame::Dump() {
    for (int32_t i = 0; i < model_dump_depth; i++) LogPrintf("　");
    LogPrintf("[ %s ]", name);
    LogBreak();
    // Raised for the mesh and the children and lowered after them, so siblings print at the same
    // indent.
    model_dump_depth++;
    if (mesh) mesh->Dump();
    for (CBaseObject* c = children.head; c; c = c->listNext) static_cast<CFrame*>(c)->Dump();
    model_dump_depth--;
}

void CFrame::CollectFrames(CFrame** frames, uint32_t* count) {
    // The count is both write position and result, so it must hold the first free index on entry.
    // Parents land before their descendants.
    frames[(*count)++] = this;
    for (CBaseObject* c = children.head; c; c = c->listNext) static_cast<CFrame*>(c)->CollectFrames(frames, count);
}

void CFrame::CollectMeshes(CBaseFrame** meshes, uint32_t* count) {
    if (mesh) meshes[(*count)++] = mesh;
    for (CBaseObject* c = children.head; c; c = c->listNext) static_cast<CFrame*>(c)->CollectMeshes(meshes, count);
}

bool CFrame::GetChildOfType(int32_t index, const char* type, CBaseObject** out) {
    // The negative test comes before the cast, which would turn -1 into a huge unsigned index.
    if (type != ModelTypeId::AnimationSet || index < 0 || static_cast<uint32_t>(index) >= animationCount ||
        !animations[index])
        return false;
    animations[index]->AddRef();
    *out = animations[index];
    return true;
}

bool CFrame::GetChildOfTypeByName(const char* text, const char* type, CBaseObject** out) {
    if (type != ModelTypeId::AnimationSet) return false;
    // A name that is not found arrives as index -1, which GetChildOfType refuses.
    return GetChildOfType(FindAnimation(text), type, out);
}

int32_t CFrame::FindAnimation(const char* text) {
    for (uint32_t i = 0; i < animationCount; i++)
        if (animations[i] && ascii_equals_nocase(animations[i]->name, text)) return static_cast<int32_t>(i);
    return -1;
}

void CFrame::SetAnimationBlend(uint32_t indexA, uint32_t indexB, float weight) {
    // Indices are stored unchecked; selected() yields null for one out of range, which Animate
    // treats as a missing animation.
    blendIndexA = indexA;
    blendIndexB = indexB;
    blendWeight = weight;
}

void CFrame::AddChild(CFrame* child) {
    children.InsertTail(child);
}

void CFrame::SetMesh(CBaseFrame* newMesh) {
    if (!mesh) mesh = newMesh;
}

void CFrame::SetLocalMatrix(const float* values) {
    std::memcpy(baseMatrix.matrix, values, 16 * sizeof(float));
    // The local matrix follows at once, so a frame that is never animated still stands in its new
    // rest pose.
    localMatrix = baseMatrix;
    decompose_base();
}

void CFrame::AllocateAnimations(uint32_t count) {
    if (count == 0) return;
    // A second call replaces the bindings; the old ones are let go rather than lost.
    for (uint32_t i = 0; i < animationCount; i++)
        if (animations[i]) animations[i]->Release();
    EngineFree(animations);
    animations = static_cast<CAnimation**>(EngineAlloc(count * static_cast<uint32_t>(sizeof(CAnimation*))));
    // A failed allocation leaves a count of 0, which keeps the loops and index checks off the null
    // array.
    animationCount = animations ? count : 0;
}

void CFrame::SetAnimation(uint32_t index, CAnimationSet* set) {
    if (index >= animationCount) return;
    // Looks only at the set's direct children and binds the first whose name matches, ignoring
    // case.
    for (CBaseObject* c = set->firstChild; c; c = c->nextSibling) {
        if (!ascii_equals_nocase(c->name, name)) continue;
        if (animations[index]) animations[index]->Release(); // rebinding must not leak the old one
        animations[index] = static_cast<CAnimation*>(c);
        c->AddRef();
        return;
    }
}
