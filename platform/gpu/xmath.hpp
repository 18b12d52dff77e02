// Vector, plane, quaternion and matrix operations of the 3D kit the model engine is written against. Matrices are
// 16 row-major floats used with row vectors (p' = p M, translation in the fourth row); quaternions are x, y, z, w;
// planes are (nx, ny, nz, d) with n . p + d = 0 on the plane.
#pragma once

namespace plat::gpu {

float vec3_dot(const float* a, const float* b);
void vec3_cross(float* out, const float* a, const float* b);
// out = v / |v|; a zero vector stays zero.
void vec3_normalize(float* out, const float* v);
// The point transformed by m and divided by its w (not divided when w is 0).
void vec3_transform_coord(float* out, const float* v, const float* m);
// The point transformed by m as (x, y, z, 1), without division.
void vec3_transform_point(float* out, const float* v, const float* m);

// The plane through three points: normal (b - a) x (c - a) normalised, d from a.
void plane_from_points(float* plane, const float* a, const float* b, const float* c);
float plane_dot_coord(const float* plane, const float* p);
// Where the line through p0 and p1 meets the plane; false (out untouched) when the line runs parallel to it.
bool plane_intersect_line(float* out, const float* plane, const float* p0, const float* p1);

void matrix_identity(float* m);
void matrix_scaling(float* m, float x, float y, float z);
// out = a x b; out may be a or b.
void matrix_multiply(float* out, const float* a, const float* b);
// false (out untouched) when m has no inverse.
bool matrix_inverse(float* out, const float* m);
// The rotation matrix of a unit quaternion.
void matrix_from_quat(float* m, const float* q);
// The unit quaternion of the rotation in the upper 3 x 3 block of m (rows of unit length).
void quat_from_matrix(float* q, const float* m);
// Spherical interpolation from a to b by t along the shorter arc.
void quat_slerp(float* out, const float* a, const float* b, float t);

} // namespace plat::gpu
