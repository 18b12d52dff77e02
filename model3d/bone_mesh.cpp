// The skinned mesh: conversion to indexed blending, binding to the frames, drawing combination by combination.
#include "model3d/bone_mesh.hpp"

#include <cstring>

#include "gfx/ascii_case.hpp"
#include "gfx/game3d.hpp"
#include "model3d/collision_math.hpp"
#include "model3d/effect_flags.hpp"
#include "model3d/mesh_index.hpp"
#include "model3d/shader.hpp"
#include "model3d/vertex_buffer.hpp"
#include "platform/gpu/xmath.hpp"
#include "platform/xfile/mesh.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;
namespace xf = plat::xfile;

// Turns a skinned source mesh into device buffers plus a list of bone combinations, then draws one
// combination at a time. LoadMesh converts the source, copies the bone offsets and hands the
// result to ConvertMesh. BindBones has to come after it, since the bones are counted and named
// from skinInfo. At draw time Render joins the two sets of matrices in the static palette, which
// keeps its contents from one combination and one mesh to the next.
float CBoneMesh::palette[kMaxPalette * 16] = {};

CBoneMesh::~CBoneMesh() {
    delete[] boneOffsets;
    EngineFree(boneMatrices);
}

bool CBoneMesh::LoadMesh(xf::Mesh* mesh, const std::shared_ptr<xf::SkinInfo>& skin, const uint32_t*) {
    skinInfo = skin;
    const uint32_t bones = skin ? skin->GetNumBones() : 0;
    // A skin of 50 bones gets a palette of 32, one of 20 bones a palette of 20. The cap keeps
    // Render's writes inside the static array.
    paletteSize = bones < kMaxPalette ? bones : kMaxPalette;
    LogPrintf("LoadMesh -> Bone [ %d ]", static_cast<int>(paletteSize));
    LogBreak();
    std::unique_ptr<xf::Mesh> blended;
    gpu::Result r =
        skin ? skin->ConvertToIndexedBlendedMesh(*mesh, paletteSize, &maxInfluences, &boneCombinations, &blended)
             : gpu::ERR_INVALIDCALL;
    if (gpu::failed(r)) {
        LogRed("インデックスブレンディングメッシュへの変換に失敗 [ %s ]", Game3D::GetErrorText(r));
        LogBreak();
        return false;
    }
    boneCombinationCount = static_cast<uint32_t>(boneCombinations.size());
    if (!optimise(blended.get())) return false;
    // Our conversion keeps the source's normals, and the clone below adds them where the source had none.
    delete[] boneOffsets;
    // Sized by the skin's bones, not by the palette: Render indexes it with the skin's own bone
    // number, which can be above 31.
    boneOffsets = new CMatrix[bones];
    for (uint32_t b = 0; b < bones; b++) std::memcpy(boneOffsets[b].matrix, skin->GetBoneOffsetMatrix(b), 64);
    vertexKind = maxInfluences <= 2 ? 2 : maxInfluences == 3 ? 3 : 4;
    return ConvertMesh(*blended);
}

bool CBoneMesh::ConvertMesh(const xf::Mesh& mesh) {
    return convert_from(mesh, true);
}

// Stores pointers into the frames, not copies, so a frame that moves is followed without binding
// again, but the frames must stay alive while the mesh draws.
void CBoneMesh::BindBones(CFrame** frames, uint32_t count) {
    const uint32_t bones = skinInfo ? skinInfo->GetNumBones() : 0;
    EngineFree(boneMatrices);
    // The search below tests an entry before writing it, so it counts on the new array starting
    // out null.
    boneMatrices = bones ? static_cast<const float**>(EngineAlloc(bones * sizeof(float*))) : nullptr;
    if (!boneMatrices) return;
    for (uint32_t b = 0; b < bones; b++) {
        const char* bone = skinInfo->GetBoneName(b);
        for (uint32_t f = 0; f < count && !boneMatrices[b]; f++)
            if (frames[f] && ascii_equals_nocase(frames[f]->name, bone))
                boneMatrices[b] = frames[f]->GetMatrix()->matrix;
        if (!boneMatrices[b]) {
            LogRed("ボーン [ %s ] に合うフレームがありません", bone);
            LogBreak();
        }
    }
}

void CBoneMesh::UpdateMatrix(const CMatrix*, const CMatrix* model) {
    worldMatrix = *model;
    // Must follow the assignment above, because BuildBox reads worldMatrix through this.
    CollisionMath::BuildBox(worldBox, boxMin, boxMax, this);
}

void CBoneMesh::SetShaderParameters() {
    set_parameters(nullptr);
}

uint32_t CBoneMesh::Render() {
    if (flags || !vertexBuffer || !indexBuffer) return 0;
    vertexBuffer->Bind();
    indexBuffer->Bind();
    Game3D::SelectVertexProcessing(vsMajor, vsMinor);
    SetShaderParameters();
    uint32_t passes = 0;
    if (!begin_effect(&passes)) return 0;
    const uint32_t bones = skinInfo ? skinInfo->GetNumBones() : 0;
    uint32_t drawn = 0;
    for (const xf::BoneCombination& c : boneCombinations) {
        if (paramFlags & EffectParam::kBones) {
            for (uint32_t k = 0; k < paletteSize && k < c.bones.size(); k++) {
                // The combination maps palette slots to skin bones: with bones[0] = 40, bone 40's
                // matrix goes into the first 16 floats.
                const uint32_t b = c.bones[k];
                if (b == xf::kNoBone || b >= bones) continue; // the entry keeps what it held
                if (boneMatrices && boneMatrices[b])
                    gpu::matrix_multiply(palette + 16 * k, boneOffsets[b].matrix, boneMatrices[b]);
                else
                    std::memcpy(palette + 16 * k, worldMatrix.matrix, 64); // at rest with the model
            }
            shader->SetMatrixArray("mBoneMatrixArray", palette, paletteSize);
            // One less than the influences, so 4 gives 3: the last bone's weight is what the
            // others leave of 1.
            shader->SetInt("BoneWeightCount", static_cast<int32_t>(maxInfluences) - 1);
        }
        for (uint32_t p = 0; p < passes; p++) {
            shader->BeginPass(p);
            drawn += draw_range(c.attribId, c.faceStart, c.faceCount, c.vertexStart, c.vertexCount);
            shader->EndPass();
        }
    }
    end_effect();
    return drawn;
}
