// The mesh base: materials, effect, flags and the operations its slots forward.
#include "model3d/base_mesh.hpp"

#include <cstring>

#include "gfx/ascii_case.hpp"
#include "gfx/game.hpp"
#include "model3d/collision_buffer.hpp"
#include "model3d/material.hpp"
#include "model3d/mesh_index.hpp"
#include "model3d/shader.hpp"
#include "model3d/vertex_buffer.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

// Holds the state that the other mesh code works on and hands calls down to the buffers, the
// effect and the materials. The material table sits at the centre: CollectMaterials builds it from
// the children, and lookups, the per-material setters and draw_range then index it. convert_from
// builds the buffers, the collision buffer and that table in one go, so these methods find little
// to act on before it. Drawing runs begin_effect, then set_parameters and draw_range, then
// end_effect. HitTest fills the collision buffer that GetHit and GetHitCount read.
CBaseMesh::CBaseMesh(uint16_t major, uint16_t minor) : vsMajor(major), vsMinor(minor) {}

CBaseMesh::~CBaseMesh() {
    // Only the pointer array is freed here, because the materials themselves are children and go
    // with them.
    EngineFree(materials);
    VelaShaderFx::Release(shader);
    if (vertexBuffer) vertexBuffer->Release();
    if (indexBuffer) indexBuffer->Release();
    if (collision) collision->Release();
}

void CBaseMesh::Dump() {
    for (int32_t i = 0; i < model_dump_depth; i++) LogPrintf("　");
    LogBold("[ %s ]", name);
    LogBreak();
}

void CBaseMesh::CreateCollisionBuffer() {
    if (collision) collision->Release();
    // The argument is a tenth of the index count: a mesh of 1,000 triangles has 3,000 indices and
    // passes 300. Without indices it passes 0.
    collision = new CCollisionBuffer(indexBuffer ? indexBuffer->GetCount() / 10 : 0);
}

bool CBaseMesh::GetChildOfType(int32_t index, const char* type, CBaseObject** out) {
    // The sign is tested before the cast, as -1 would turn into a huge unsigned index. On failure
    // the caller's pointer is left untouched.
    if (type != ModelTypeId::Material || index < 0 || static_cast<uint32_t>(index) >= materialCount) return false;
    materials[index]->AddRef();
    *out = materials[index];
    return true;
}

bool CBaseMesh::GetChildOfTypeByName(const char* text, const char* type, CBaseObject** out) {
    // An unknown name gives -1 from FindMaterial, which GetChildOfType rejects.
    return GetChildOfType(FindMaterial(text), type, out);
}

void CBaseMesh::OnLostDevice() {
    if (vertexBuffer) vertexBuffer->OnLostDevice();
    if (indexBuffer) indexBuffer->OnLostDevice();
}

void CBaseMesh::OnResetDevice() {
    if (vertexBuffer) vertexBuffer->OnResetDevice();
    if (indexBuffer) indexBuffer->OnResetDevice();
}

// The table borrows its pointers, so it must be rebuilt whenever the children change. The cast is
// unchecked: each child has to be a CMaterial.
void CBaseMesh::CollectMaterials() {
    EngineFree(materials);
    materials = nullptr;
    // Cleared before the early returns, so a mesh without children or a failed allocation leaves
    // an empty list and not a stale count.
    materialCount = 0;
    if (childCount <= 0) return;
    materials = static_cast<CMaterial**>(EngineAlloc(static_cast<uint32_t>(childCount) * sizeof(CMaterial*)));
    if (!materials) return;
    for (CBaseObject* c = firstChild; c; c = c->nextSibling) materials[materialCount++] = static_cast<CMaterial*>(c);
}

void CBaseMesh::SetShader(CShader* effect, uint32_t newFlags) {
    paramFlags = newFlags;
    if (effect) effect->AddRef(); // before the release: the same effect may be given again
    VelaShaderFx::Release(shader);
    shader = effect;
}

void CBaseMesh::SetUvParameters(const float* add, const float* uv, uint32_t, uint32_t) {
    std::memcpy(addPos, add, sizeof(addPos));
    std::memcpy(uvPara, uv, sizeof(uvPara));
}

void CBaseMesh::SetAddPos(const float* add) {
    std::memcpy(addPos, add, sizeof(addPos));
}

// With three materials, index 1 reaches one of them, while -1 or 3 reaches all three.
template <class Call> void CBaseMesh::for_materials(int32_t material, Call call) {
    if (material >= 0 && static_cast<uint32_t>(material) < materialCount) {
        call(materials[material]);
        return;
    }
    for (uint32_t i = 0; i < materialCount; i++) call(materials[i]);
}

void CBaseMesh::SetTexture(uint32_t stage, CTexture* texture, int32_t material) {
    for_materials(material, [&](CMaterial* m) { m->SetTexture(stage, texture); });
}

void CBaseMesh::AttachTexture(uint32_t stage, CTexture* texture, int32_t material) {
    for_materials(material, [&](CMaterial* m) { m->AttachTexture(stage, texture); });
}

void CBaseMesh::SetAlpha(float alpha, int32_t material) {
    for_materials(material, [&](CMaterial* m) { m->SetAlpha(alpha); });
}

void CBaseMesh::SetDiffuseRGBA(float r, float g, float b, float a, int32_t material) {
    for_materials(material, [&](CMaterial* m) { m->SetDiffuseRGBA(r, g, b, a); });
}

void CBaseMesh::SetColor(const float* diffuse, const float* uv, uint32_t editBits, int32_t material) {
    for_materials(material, [&](CMaterial* m) { m->SetColor(diffuse, uv, editBits); });
}

void CBaseMesh::SetMorphTarget(CBaseMesh* other) {
    // Vertices are paired by index, so both meshes need the same count and the same vertex order;
    // only the count is checked.
    if (!other || !vertexBuffer || !other->vertexBuffer || vertexBuffer->GetCount() != other->vertexBuffer->GetCount())
        return;
    MeshVertex* mine = vertexBuffer->GetVertices();
    const MeshVertex* theirs = other->vertexBuffer->GetVertices();
    for (uint32_t v = 0; v < vertexBuffer->GetCount(); v++) {
        std::memcpy(mine[v].position2, theirs[v].position, sizeof(mine[v].position2));
        std::memcpy(mine[v].normal2, theirs[v].normal, sizeof(mine[v].normal2));
    }
    // Indexed by the current kind: 0 becomes 1, and 2, 3, 4 become 5, 6, 7. The kinds 1, 5, 6 and
    // 7 map to themselves, so a second morph target keeps the kind. The test below keeps
    // kNoVertexKind (8) from reading past the array.
    constexpr uint32_t kMorphed[kNoVertexKind] = {1, 1, 5, 6, 7, 5, 6, 7};
    if (vertexKind < kNoVertexKind) vertexKind = kMorphed[vertexKind];
    // The edits above touch only the vertex array, so the buffer is created again with the new
    // kind.
    vertexBuffer->Create(vsMajor, vsMinor, vertexKind);
}

void CBaseMesh::GetBoundingSphere(float* centre, float* radius) {
    if (centre) std::memcpy(centre, sphereCenter, sizeof(sphereCenter));
    if (radius) *radius = sphereRadius;
}

void CBaseMesh::GetBoundingBox(float* minimum, float* maximum, float* box) {
    if (minimum) std::memcpy(minimum, boxMin, sizeof(boxMin));
    if (maximum) std::memcpy(maximum, boxMax, sizeof(boxMax));
    if (box) std::memcpy(box, worldBox, sizeof(worldBox));
}

void CBaseMesh::GetWorldMatrix(CMatrix* out) {
    *out = worldMatrix;
}

bool CBaseMesh::GetHit(uint32_t index, float* v0, float* v1, float* v2, float* v3) {
    return collision && collision->Get(index, v0, v1, v2, v3);
}

// Counts the hits of the latest HitTest, which empties the buffer before it starts.
uint32_t CBaseMesh::GetHitCount() {
    return collision ? collision->GetCount() : 0;
}

int32_t CBaseMesh::FindMaterial(const char* text) {
    for (uint32_t i = 0; i < materialCount; i++)
        if (ascii_equals_nocase(materials[i]->name, text)) return static_cast<int32_t>(i);
    return -1;
}

void CBaseMesh::BindBones(CFrame**, uint32_t) {}

bool CBaseMesh::begin_effect(uint32_t* passes) {
    return shader && shader->Begin(passes, 2);
}

// Call only after begin_effect returned true, since shader is used here without a null test.
// Clearing both shaders leaves none of the effect's bound for whatever draws next.
void CBaseMesh::end_effect() {
    shader->End();
    Game3D::device->SetPixelShader(nullptr);
    Game3D::device->SetVertexShader(nullptr);
}

uint32_t CBaseMesh::draw_range(uint32_t attribId, uint32_t faceStart, uint32_t faceCount, uint32_t vertexStart,
                               uint32_t vertexCount) {
    // An attribute id is used directly as an index into the material table, so the order of the
    // children decides which material draws which range.
    if (attribId >= materialCount) return 0;
    return materials[attribId]->Apply(paramFlags, shader,
                                      AttributeRange{attribId, faceStart, faceCount, vertexStart, vertexCount});
}
