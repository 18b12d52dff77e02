// The 3D kit's vector, plane, quaternion and matrix operations, in 32-bit floats.
#include "platform/gpu/xmath.hpp"

#include <cmath>
#include <cstring>

namespace plat::gpu {

// Reads three floats from each side, so a plane can be passed as well and just its normal takes
// part, as plane_intersect_line does.
float vec3_dot(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The results wait in locals so that out may be the same array as a or b. The order of the
// arguments sets the sign: x cross y gives (0, 0, 1), y cross x gives (0, 0, -1).
void vec3_cross(float* out, const float* a, const float* b) {
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

void vec3_normalize(float* out, const float* v) {
    const float len = std::sqrt(vec3_dot(v, v));
    // A zero vector stays zero instead of being divided by zero. The factor is fixed before the
    // first write, so normalizing in place works, as plane_from_points does.
    const float k = len > 0.0f ? 1.0f / len : 0.0f;
    for (int i = 0; i < 3; i++) out[i] = v[i] * k;
}

void vec3_transform_point(float* out, const float* v, const float* m) {
    float r[3];
    // The vector is a row on the left of the matrix, so the translation sits in m[12] to m[14].
    // The fourth column is ignored here; vec3_transform_coord takes it into account.
    for (int c = 0; c < 3; c++) r[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + m[12 + c];
    std::memcpy(out, r, sizeof(r));
}

void vec3_transform_coord(float* out, const float* v, const float* m) {
    float r[3];
    vec3_transform_point(r, v, m);
    // Must be computed before out is written, since out may be v itself. A w of zero leaves the
    // point undivided.
    const float w = v[0] * m[3] + v[1] * m[7] + v[2] * m[11] + m[15];
    const float k = w != 0.0f ? 1.0f / w : 1.0f;
    for (int i = 0; i < 3; i++) out[i] = r[i] * k;
}

void plane_from_points(float* plane, const float* a, const float* b, const float* c) {
    float e1[3], e2[3], n[3];
    for (int i = 0; i < 3; i++) {
        e1[i] = b[i] - a[i];
        e2[i] = c[i] - a[i];
    }
    // The order of the points sets the side the normal faces. For (0, 0, 5), (1, 0, 5) and (0, 1,
    // 5) the normal is (0, 0, 1) and the last term -5. Points on one line give a zero normal and
    // so a plane of zeros.
    vec3_cross(n, e1, e2);
    vec3_normalize(n, n);
    plane[0] = n[0];
    plane[1] = n[1];
    plane[2] = n[2];
    plane[3] = -vec3_dot(n, a);
}

// With a normal of length one this is the signed distance, positive on the side the normal points
// to: for the plane z = 5, the point (0, 0, 7) gives 2.
float plane_dot_coord(const float* plane, const float* p) {
    return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3];
}

bool plane_intersect_line(float* out, const float* plane, const float* p0, const float* p1) {
    const float dir[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const float along = vec3_dot(plane, dir);
    // A line parallel to the plane, or two equal points, gives no crossing, and out is left as it
    // was.
    if (along == 0.0f) return false;
    // For the plane z = 5 and a line from z = 0 to z = 10, t is 5 / 10 = 0.5. It is not limited to
    // 0..1, so the crossing may lie beyond either point.
    const float t = -plane_dot_coord(plane, p0) / along;
    for (int i = 0; i < 3; i++) out[i] = p0[i] + t * dir[i];
    return true;
}

void matrix_identity(float* m) {
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void matrix_scaling(float* m, float x, float y, float z) {
    matrix_identity(m);
    m[0] = x;
    m[5] = y;
    m[10] = z;
}

void matrix_multiply(float* out, const float* a, const float* b) {
    // Built apart from the inputs so that out may be a or b. With row vectors the product applies
    // a first and then b.
    float r[16];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            r[i * 4 + j] =
                a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] + a[i * 4 + 3] * b[12 + j];
    std::memcpy(out, r, sizeof(r));
}

bool matrix_inverse(float* out, const float* m) {
    // Cofactors in double so that near-singular view volumes keep their precision.
    double inv[16];
    // The sixteen terms are the cofactors already transposed, so inv[4] belongs to m[1]. Signs and
    // places depend on each other; a change to one term must keep that pattern.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
    // Expands along the first row of m with terms already made. A scaling by 2, 4 and 5 has inv[0]
    // = 20 and a determinant of 40, giving 0.5 as the first element.
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Refuses an exactly singular matrix as well as overflow and NaN, and leaves out untouched;
    // out may also be m, as it is written after this point.
    if (det == 0.0 || !std::isfinite(det)) return false;
    for (int i = 0; i < 16; i++) out[i] = static_cast<float>(inv[i] / det);
    return true;
}

// Expects a quaternion of length one, as nothing is normalized here. A quarter turn about z, (0,
// 0, 0.7071, 0.7071), gives m[0] = 0, m[1] = 1 and m[4] = -1, which takes the x axis to y.
void matrix_from_quat(float* m, const float* q) {
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    matrix_identity(m);
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y + z * w);
    m[2] = 2.0f * (x * z - y * w);
    m[4] = 2.0f * (x * y - z * w);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (y * z + x * w);
    m[8] = 2.0f * (x * z + y * w);
    m[9] = 2.0f * (y * z - x * w);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
}

void quat_from_matrix(float* q, const float* m) {
    // For a pure rotation the trace is 4 w * w - 1. A positive trace means w is large enough to
    // divide by; the other branches divide by the largest of x, y and z instead, so s stays well
    // away from zero. Scaling in the matrix would spoil these relations.
    const float trace = m[0] + m[5] + m[10];
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f; // 4 w
        q[3] = 0.25f * s;
        q[0] = (m[6] - m[9]) / s;
        q[1] = (m[8] - m[2]) / s;
        q[2] = (m[1] - m[4]) / s;
    } else if (m[0] > m[5] && m[0] > m[10]) {
        // A half turn about x has the diagonal 1, -1, -1 and w = 0, so the first branch could not
        // divide by it. Here s is 4 and x comes out as 1.
        const float s = std::sqrt(1.0f + m[0] - m[5] - m[10]) * 2.0f; // 4 x
        q[3] = (m[6] - m[9]) / s;
        q[0] = 0.25f * s;
        q[1] = (m[1] + m[4]) / s;
        q[2] = (m[8] + m[2]) / s;
    } else if (m[5] > m[10]) {
        const float s = std::sqrt(1.0f + m[5] - m[0] - m[10]) * 2.0f; // 4 y
        q[3] = (m[8] - m[2]) / s;
        q[0] = (m[1] + m[4]) / s;
        q[1] = 0.25f * s;
        q[2] = (m[6] + m[9]) / s;
    } else {
        const float s = std::sqrt(1.0f + m[10] - m[0] - m[5]) * 2.0f; // 4 z
        q[3] = (m[1] - m[4]) / s;
        q[0] = (m[8] + m[2]) / s;
        q[1] = (m[6] + m[9]) / s;
        q[2] = 0.25f * s;
    }
}

void quat_slerp(float* out, const float* a, const float* b, float t) {
    float cosom = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    float sign = 1.0f;
    // A quaternion and its negative are the same rotation, so a negative cosine means the other
    // sign of b is nearer. Turning it round takes the shorter way; at t = 1 the result may then be
    // -b.
    if (cosom < 0.0f) {
        cosom = -cosom;
        sign = -1.0f;
    }
    float ka = 1.0f - t, kb = t;
    // Below about 0.8 degrees between the two, the sine nears zero and the plain linear weights
    // are used. This also keeps a cosine rounded above 1 away from acos.
    if (cosom < 0.9999f) {
        const float omega = std::acos(cosom);
        const float sinom = std::sin(omega);
        ka = std::sin((1.0f - t) * omega) / sinom;
        kb = std::sin(t * omega) / sinom;
    }
    kb *= sign;
    for (int i = 0; i < 4; i++) out[i] = ka * a[i] + kb * b[i];
}

} // namespace plat::gpu
