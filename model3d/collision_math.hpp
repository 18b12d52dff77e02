// Segment, box and frustum tests of the model engine. A box (min, max) has corners numbered by bits (bit 0 takes
// max x, bit 1 max y, bit 2 max z) and six face planes (z-min, z-max, x-min, x-max, y-max, y-min) whose inner side
// is the box's inside. A world box is 48 floats: the eight corners, then the six planes (nx, ny, nz, d).
#pragma once
#include "gfx/matrix.hpp"

class CBaseFrame;

namespace CollisionMath {
constexpr int kBoxCorners = 0;
constexpr int kBoxPlanes = 24;
constexpr int kBoxFloats = 48;

// The frustum of the current camera, in world space; all zero until first built (then every box is inside).
extern float frustum[kBoxFloats];
// The transform the collision tests start from; the model table loads the identity into it.
extern CMatrix transform;

// The local box's corners through the frame's world matrix (no division by w), then its planes.
void BuildBox(float* box, const float* minimum, const float* maximum, const CBaseFrame* frame);
// The box's corners through the camera's inverse view-projection (with division by w), into the frustum.
void BuildFrustumPlanes(const float* minimum, const float* maximum);
bool BoxInFrustum(const float* box);
// quad: four corners (12 floats) in order around it; plane: its plane.
bool SegmentQuad(const float* p0, const float* p1, const float* quad, const float* plane);
// Two-sided: t is the distance from p0 along the segment's direction, unbounded; u, v barycentric.
bool SegmentTriangle(const float* p0, const float* p1, const float* v0, const float* v1, const float* v2, float* t,
                     float* u, float* v);
} // namespace CollisionMath
