// Turning a frame's key tracks into its local transform, whole or in parts.
#include "model3d/animation.hpp"

#include "model3d/animation_table.hpp"
#include "platform/gpu/xmath.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

// Turns the key tracks of one frame into a local transform at time t. Evaluate() gives a finished
// matrix, EvaluateParts() gives translation, scale and quaternion separately, and both use the
// caller's bind values where tracks are absent. Rotation goes through sample_rotation(), whose
// track holds positions in the quaternion array. A new object has no tracks and no rotations, so
// it yields the bind pose.
CAnimation::CAnimation() : rotations(nullptr) {
    for (uint32_t& h : tracks) h = AnimationTable::kNoTrack;
}

// The object owns its track handles and its quaternion array; both end here.
CAnimation::~CAnimation() {
    for (uint32_t h : tracks)
        if (h != AnimationTable::kNoTrack) AnimationTable::Free(h);
    EngineFree(rotations);
}

void CAnimation::sample_rotation(float* q, float t, uint32_t mode) const {
    float v = AnimationTable::Interpolate(tracks[kRotation], mode, t, 0.0f);
    // The Hermite mode overshoots on uneven key times; the index must stay on the quaternions there are.
    const uint32_t keys = AnimationTable::KeyCount(tracks[kRotation]);
    const float last = keys ? static_cast<float>(keys - 1) : 0.0f;
    // Written as a negated test so that a NaN also becomes 0 before the cast to an index.
    if (!(v >= 0.0f)) v = 0.0f;
    if (v > last) v = last;
    const uint32_t i = static_cast<uint32_t>(v);
    // A value of 2.25 blends quaternions 2 and 3 with weight 0.25.
    gpu::quat_slerp(q, rotations[i], rotations[i + 1], v - static_cast<float>(i));
}

void CAnimation::Evaluate(CMatrix* out, float t, uint32_t mode, const float* bT, const float* bS,
                          const CMatrix* bR) const {
    float s[3] = {bS[0], bS[1], bS[2]};
    // All three axes need a track; if one is missing, all three keep the bind scale.
    if (tracks[kSx] != AnimationTable::kNoTrack && tracks[kSy] != AnimationTable::kNoTrack &&
        tracks[kSz] != AnimationTable::kNoTrack)
        for (int i = 0; i < 3; i++) s[i] = AnimationTable::Interpolate(tracks[kSx + i], mode, t, 1.0f);
    gpu::matrix_scaling(out->matrix, s[0], s[1], s[2]);

    float r[16];
    if (rotations) {
        float q[4];
        sample_rotation(q, t, mode);
        gpu::matrix_from_quat(r, q);
    } else {
        for (int i = 0; i < 16; i++) r[i] = bR->matrix[i];
    }
    // Scale stands on the left, so it acts before the rotation.
    gpu::matrix_multiply(out->matrix, out->matrix, r);

    float tr[3] = {bT[0], bT[1], bT[2]};
    if (tracks[kTx] != AnimationTable::kNoTrack && tracks[kTy] != AnimationTable::kNoTrack &&
        tracks[kTz] != AnimationTable::kNoTrack)
        for (int i = 0; i < 3; i++) tr[i] = AnimationTable::Interpolate(tracks[kTx + i], mode, t, 0.0f);
    // Written straight into the last row after the product, so neither scale nor rotation alters
    // the translation.
    for (int i = 0; i < 3; i++) out->matrix[12 + i] = tr[i];
    out->matrix[15] = 1.0f;
}

void CAnimation::EvaluateParts(float* translation, float* scale, float* rotation, float t, uint32_t mode,
                               const float* bT, const float* bS, const CMatrix* bR) const {
    const bool scaled = tracks[kSx] != AnimationTable::kNoTrack && tracks[kSy] != AnimationTable::kNoTrack &&
                        tracks[kSz] != AnimationTable::kNoTrack;
    for (int i = 0; i < 3; i++) scale[i] = scaled ? AnimationTable::Interpolate(tracks[kSx + i], mode, t, 1.0f) : bS[i];
    // Gives a quaternion in either case; the bind matrix is converted when there are no keys.
    if (rotations)
        sample_rotation(rotation, t, mode);
    else
        gpu::quat_from_matrix(rotation, bR->matrix);
    const bool moved = tracks[kTx] != AnimationTable::kNoTrack && tracks[kTy] != AnimationTable::kNoTrack &&
                       tracks[kTz] != AnimationTable::kNoTrack;
    for (int i = 0; i < 3; i++)
        translation[i] = moved ? AnimationTable::Interpolate(tracks[kTx + i], mode, t, 0.0f) : bT[i];
}
