// A transform split into the parts that poses are built from and blended in: the translation (fourth row), the
// axis lengths (lengths of the first three rows: a scaling matrix of them, times the rotation, gives the transform
// back) and the rotation (those rows made unit). The matrix's own Decompose hands out the lengths' reciprocals,
// which is what dividing the rows takes; a pose needs the lengths themselves.
#pragma once
#include "gfx/matrix.hpp"

void pose_decompose(const CMatrix& m, float* translation, float* axisLengths, CMatrix* rotation);
