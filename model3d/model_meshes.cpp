// What the model passes on to its meshes and their materials: effects, textures, colours, drawing values, flags and
// device states, each to the picked mesh (or every mesh) and the picked material (or every material).
#include <cstdint>
#include <iterator>

#include "gfx/game.hpp"
#include "model3d/base_mesh.hpp"
#include "model3d/material.hpp"
#include "model3d/model.hpp"
#include "model3d/shader.hpp"
#include "model3d/shader_options.hpp"

namespace {

// The options each kind of drawing adds to the mesh's own vertex kind.
constexpr uint32_t kShaderKinds[] = {
    ShaderOption::kModelUV | ShaderOption::kUnlit,   // model coordinates, material colour
    ShaderOption::kReflect | ShaderOption::kUnlit,   // reflection in texture 1
    ShaderOption::kModelUV | ShaderOption::kLight4,  // model coordinates, four lights
    ShaderOption::kReflect | ShaderOption::kLight4,  // reflection, four lights
    ShaderOption::kScreenUV | ShaderOption::kLight4, // screen coordinates along the normal, four lights
    ShaderOption::kToon | ShaderOption::kUnlit,      // toon shading coordinate in texture 1
};

} // namespace

// An index inside the model picks that mesh; a negative one or one past the end means every mesh.
// With three meshes, 2 reaches the last, while 3 and -1 reach all three. Most setters below go
// through here and so share this rule; those that need another test the index themselves first. A
// model without meshes makes no call.
template <class Call> void CModel::for_meshes(int32_t mesh, Call call) {
    if (mesh >= 0 && static_cast<uint32_t>(mesh) < meshCount) {
        call(meshes[mesh]);
        return;
    }
    for (uint32_t i = 0; i < meshCount; i++) call(meshes[i]);
}

// The mesh rule again, one level down, and judged by each mesh's own subset count. Material 2 is
// the third material in a mesh with four subsets, but means all materials in a mesh that has two.
// One call over several meshes can therefore set a single material here and every material there.
template <class Call> void CModel::for_materials(int32_t mesh, int32_t material, Call call) {
    for_meshes(mesh, [&](CBaseMesh* m) {
        const uint32_t n = m->GetSubsetCount();
        const bool one = material >= 0 && static_cast<uint32_t>(material) < n;
        // The half-open range to visit: material 2 of 4 gives 2 to 3, material -1 of 4 gives 0 to
        // 4.
        const uint32_t first = one ? static_cast<uint32_t>(material) : 0, end = one ? first + 1 : n;
        for (uint32_t j = first; j < end; j++) {
            CBaseObject* found = nullptr;
            // A subset index without a material child is passed over, and the loop goes on with
            // the next.
            if (!m->GetChildOfType(static_cast<int32_t>(j), ModelTypeId::Material, &found)) continue;
            call(static_cast<CMaterial*>(found));
            // GetChildOfType hands out a reference, given back once the call is done. A call that
            // keeps the pointer needs a reference of its own.
            found->Release();
        }
    });
}

void CModel::SetDrawEditFlag(uint8_t value, int32_t mesh, int32_t material) {
    for_materials(mesh, material, [&](CMaterial* m) { m->SetDrawEditFlag(value); });
}

// Makes a separate effect for each picked mesh, because the options and limits depend on that
// mesh: its vertex kind, its influences per vertex and its palette size.
void CModel::CreateShaders(int32_t kind, int32_t mesh) {
    for_meshes(mesh, [&](CBaseMesh* m) {
        // The bone question comes first, so a mesh that answered yes to both would be drawn as
        // skinned.
        uint32_t options = m->IsBoneMesh()    ? ShaderOption::kSkin
                           : m->IsMorphMesh() ? ShaderOption::kMorph
                                              : ShaderOption::kStatic;
        // A kind outside the table adds nothing and leaves the bare vertex kind. Kind 2 on a bone
        // mesh gives kSkin, kModelUV and kLight4 together.
        if (kind >= 0 && static_cast<size_t>(kind) < std::size(kShaderKinds)) options |= kShaderKinds[kind];
        uint32_t flags = 0;
        CShader* fx = VelaShaderFx::Create(options, m->GetMaxInfluences(), m->GetPaletteSize(), &flags);
        m->SetShader(fx, flags); // none made: the mesh lets its old one go
        // Gives back the reference from Create. This must follow SetShader, so that the mesh has
        // the effect before this hold on it ends.
        VelaShaderFx::Release(fx);
    });
}

void CModel::SetShader(CShader* effect, int32_t mesh, uint32_t flags) {
    // A null effect changes nothing here, unlike in CreateShaders, where a failed creation is
    // passed on to the mesh.
    if (!effect) return;
    for_meshes(mesh, [&](CBaseMesh* m) { m->SetShader(effect, flags); });
}

// The material index goes to the mesh as it is. In this and the next few setters the mesh decides
// what an index out of range means, not for_materials.
void CModel::SetMeshTexture(uint32_t stage, CTexture* texture, int32_t mesh, int32_t material) {
    for_meshes(mesh, [&](CBaseMesh* m) { m->SetTexture(stage, texture, material); });
}

void CModel::AttachTexture(uint32_t stage, CTexture* texture, int32_t mesh, int32_t material) {
    for_meshes(mesh, [&](CBaseMesh* m) { m->AttachTexture(stage, texture, material); });
}

void CModel::SetAlpha(float alpha, int32_t mesh, int32_t material) {
    for_meshes(mesh, [&](CBaseMesh* m) { m->SetAlpha(alpha, material); });
}

void CModel::SetDiffuseRGBA(float r, float g, float b, float a, int32_t mesh, int32_t material) {
    for_meshes(mesh, [&](CBaseMesh* m) { m->SetDiffuseRGBA(r, g, b, a, material); });
}

void CModel::SetColor(const float* diffuse, const float* uv, uint32_t editBits, int32_t mesh, int32_t material) {
    for_meshes(mesh, [&](CBaseMesh* m) { m->SetColor(diffuse, uv, editBits, material); });
}

void CModel::SetVertexExtrusion(float value, int32_t mesh) {
    for_meshes(mesh, [&](CBaseMesh* m) { m->SetVertexExtrusion(value); });
}

void CModel::SetSlideTextureU(float value, int32_t mesh) {
    for_meshes(mesh, [&](CBaseMesh* m) { m->SetSlideTextureU(value); });
}

void CModel::SetSlideTextureV(float value, int32_t mesh) {
    for_meshes(mesh, [&](CBaseMesh* m) { m->SetSlideTextureV(value); });
}

void CModel::SetAddPos(const float* add, int32_t mesh) {
    for_meshes(mesh, [&](CBaseMesh* m) { m->SetAddPos(add); });
}

void CModel::SetUvParameters(const float* add, const float* uv, uint32_t a, uint32_t b, int32_t mesh) {
    for_meshes(mesh, [&](CBaseMesh* m) { m->SetUvParameters(add, uv, a, b); });
}

void CModel::SetSubsetMaterial(uint32_t range, uint32_t material, int32_t mesh) {
    for_meshes(mesh, [&](CBaseMesh* m) { m->SetSubsetMaterial(range, material); });
}

// The meshes are handed the address of the model's own copy, so the caller's matrix need not
// outlive the call. Null is passed on as null, and editMatrix then keeps its last value.
void CModel::SetMatrixEdit(const CMatrix* matrix) {
    if (matrix) editMatrix = *matrix;
    for (uint32_t i = 0; i < meshCount; i++) meshes[i]->SetMatrixEdit(matrix ? &editMatrix : nullptr);
}

void CModel::SetMorphWeight(float value, int32_t mesh) {
    for_meshes(mesh, [&](CBaseMesh* m) { m->SetMorphWeight(value); });
}

// Pairs one mesh with one mesh, so both indices must be exact: -1 does not mean every mesh here,
// and a bad index or a null model changes nothing.
void CModel::SetMorphTarget(int32_t meshA, CModel* other, int32_t meshB) {
    if (!other || meshA < 0 || static_cast<uint32_t>(meshA) >= meshCount || meshB < 0 ||
        static_cast<uint32_t>(meshB) >= other->meshCount)
        return;
    meshes[meshA]->SetMorphTarget(other->meshes[meshB]);
}

void CModel::SetMeshFlags(uint8_t value, uint8_t mask, int32_t mesh) {
    // An index past the end is refused before for_meshes could take it for every mesh; a negative
    // one still means every mesh. With three meshes, 3 changes none and -1 changes all.
    if (mesh >= 0 && static_cast<uint32_t>(mesh) >= meshCount) return;
    for_meshes(mesh, [&](CBaseMesh* m) { m->SetFlags(value, mask); });
}

uint8_t CModel::GetMeshFlags(int32_t mesh) {
    // There is no single answer for every mesh, so a negative index gives 0 too, the same as a
    // mesh with no flag set.
    if (mesh < 0 || static_cast<uint32_t>(mesh) >= meshCount) return 0;
    return meshes[mesh]->GetFlag();
}

// From here on the values are set on the materials themselves, so the material index follows the
// rule of for_materials, mesh by mesh.
void CModel::SetStageState(uint32_t stage, uint32_t state, uint32_t value, int32_t mesh, int32_t material) {
    for_materials(mesh, material, [&](CMaterial* m) { m->SetStageState(stage, state, value); });
}

void CModel::SetStageParameter(uint32_t stage, uint32_t index, uint32_t value, int32_t mesh, int32_t material) {
    for_materials(mesh, material, [&](CMaterial* m) { m->SetStageParameter(stage, index, value); });
}

void CModel::SetBlendMode(uint32_t value, int32_t mesh, int32_t material) {
    for_materials(mesh, material, [&](CMaterial* m) { m->SetBlendMode(value); });
}

void CModel::SetFilter(uint8_t value, int32_t mesh, int32_t material) {
    for_materials(mesh, material, [&](CMaterial* m) { m->SetFilter(value); });
}

void CModel::SetAlphaTest(uint8_t value, int32_t mesh, int32_t material) {
    for_materials(mesh, material, [&](CMaterial* m) { m->SetAlphaTest(value); });
}

void CModel::SetZEnable(uint8_t value, int32_t mesh, int32_t material) {
    for_materials(mesh, material, [&](CMaterial* m) { m->SetZEnable(value); });
}

void CModel::SetZWrite(uint8_t value, int32_t mesh, int32_t material) {
    for_materials(mesh, material, [&](CMaterial* m) { m->SetZWrite(value); });
}
