// One frame's animation (seven key tracks and the rotation quaternions) and the named set that groups the
// animations of one model animation.
#pragma once
#include <cstdint>

#include "gfx/matrix.hpp"
#include "gfx/object_model.hpp"

class CAnimation : public CBaseObject {
public:
    enum Track { kTx, kTy, kTz, kSx, kSy, kSz, kRotation, kTrackCount };

    CAnimation();
    ~CAnimation() override;

    // The pose at time t; the base parts stand in for missing tracks (a partial triple counts as missing).
    void Evaluate(CMatrix* out, float t, uint32_t mode, const float* baseTranslation, const float* baseScale,
                  const CMatrix* baseRotation) const;
    // The same pose as translation, scale and rotation quaternion (x, y, z, w), for blending.
    void EvaluateParts(float* translation, float* scale, float* rotation, float t, uint32_t mode,
                       const float* baseTranslation, const float* baseScale, const CMatrix* baseRotation) const;

    uint32_t tracks[kTrackCount];
    // The rotation keys' quaternions in key order and one more copy of the last; EngineAlloc'd, owned here.
    float (*rotations)[4];

private:
    void sample_rotation(float* q, float t, uint32_t mode) const;
};

class CAnimationSet : public CBaseObject {
public:
    // Its animations are its children (AddChild), released with it.
    virtual void SetLength(uint32_t value) { length = value; }
    virtual uint32_t GetLength() { return length; }

    uint32_t length = 0;
};
