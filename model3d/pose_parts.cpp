// Translation, axis lengths and rotation of a pose transform.
#include "model3d/pose_parts.hpp"

void pose_decompose(const CMatrix& m, float* translation, float* axisLengths, CMatrix* rotation) {
    float reciprocal[3];
    m.Decompose(translation, reciprocal, rotation);
    // An axis of length 0 stays 0 (its row of the rotation is zero too).
    for (int i = 0; i < 3; i++) axisLengths[i] = reciprocal[i] > 0.0f ? 1.0f / reciprocal[i] : 0.0f;
}
