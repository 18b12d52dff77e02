// The parameter flags of a mesh's effect: which groups of effect parameters it has, so that each part of the
// drawing sets exactly those before a draw. The generated effects report theirs; an effect from a file comes with
// the flags its owner gives.
#pragma once
#include <cstdint>

namespace EffectParam {
constexpr uint32_t kTransform = 0x0001;     // mTransform
constexpr uint32_t kWorld = 0x0002;         // mWorld
constexpr uint32_t kWorldView = 0x0004;     // mWorldView
constexpr uint32_t kBones = 0x0008;         // mBoneMatrixArray, BoneWeightCount
constexpr uint32_t kLights = 0x0010;        // the Light* parameters
constexpr uint32_t kMaterial = 0x0020;      // MaterialDiffuse, MaterialAmbient
constexpr uint32_t kSlide = 0x0040;         // SlideTextureU, SlideTextureV
constexpr uint32_t kExtrusion = 0x0080;     // VertexExtrusion
constexpr uint32_t kMorph = 0x0100;         // MorphWeight
constexpr uint32_t kCameraPos = 0x0200;     // vCameraPos
constexpr uint32_t kTextureStages = 0x0400; // TextureStage0 to TextureStage3 in place of the device stages
constexpr uint32_t kFog = 0x0800;           // FogParameter, FogTransform
constexpr uint32_t kEdit = 0x1000;          // AddPos, UvPara, MatrixEdit, DrawEditFlag and the blend states
} // namespace EffectParam
