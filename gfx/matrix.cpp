// Matrix building and splitting for the engine's 3D side.
#include "gfx/matrix.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "gfx/sine_table.hpp"

// Multiplies, builds and splits row-major 4 x 4 matrices. A CMatrix reaches its values through a
// pointer into its own storage, which set_pointer works out at construction and again before
// several of the writes. Products are collected in a local array and copied out last, so a result
// may overwrite one of its inputs. Decompose builds on the copy constructor, Scaling and Multiply.
void D3DXMatrixMultiply(float* out, const float* a, const float* b) {
    float r[16];
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++) {
            r[i * 4 + j] = a[i * 4 + 0] * b[0 * 4 + j] + a[i * 4 + 1] * b[1 * 4 + j] + a[i * 4 + 2] * b[2 * 4 + j] +
                           a[i * 4 + 3] * b[3 * 4 + j];
        }
    }
    std::memcpy(out, r, sizeof(r));
}

void CMatrix::set_pointer() {
    uintptr_t p = reinterpret_cast<uintptr_t>(storage);
    // Skips to the next 16-byte boundary: an address ending in 4 needs 12 bytes, or 3 floats. That
    // is the largest skip for float-aligned storage, and 3 + 16 = 19 still fits the 20 floats.
    matrix = storage + ((16 - (p & 15)) & 15) / sizeof(float);
}

CMatrix::CMatrix() : storage{} {
    set_pointer();
}

CMatrix::CMatrix(const CMatrix& other) : storage{} {
    set_pointer();
    std::memcpy(matrix, other.matrix, 16 * sizeof(float));
}

CMatrix& CMatrix::operator=(const CMatrix& other) {
    set_pointer();
    if (this != &other) std::memmove(matrix, other.matrix, 16 * sizeof(float));
    return *this;
}

void CMatrix::Identity() {
    set_pointer();
    for (int i = 0; i < 16; i++) matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void CMatrix::Rotation(int32_t ax, int32_t ay, int32_t az) {
    auto half = [](int32_t a, float* s, float* c) {
        // The quaternion below needs half of each angle; the shift drops the lowest bit, so 0x4001
        // gives 0x2000.
        int32_t h = a >> 1;
        *s = sine_entry(h);
        *c = cosine_entry(h);
    };
    float sx, cx, sy, cy, sz, cz;
    half(ax, &sx, &cx);
    half(ay, &sy, &cy);
    half(az, &sz, &cz);
    // The three half-angle pairs combine into one quaternion, which is then expanded into the
    // rows. With ax and ay 0, x and y are 0, z = sz and w = cz, so row 0 becomes cos(az),
    // -sin(az), 0.
    float x = cy * sx * cz - cx * sy * sz;
    float y = cx * sy * cz + cy * sx * sz;
    float z = cx * cy * sz - sx * sy * cz;
    float w = cx * cy * cz + sx * sy * sz;
    const float rows[16] = {
        1 - 2 * (y * y + z * z),
        2 * (x * y - w * z),
        2 * (x * z + w * y),
        0,
        2 * (x * y + w * z),
        1 - 2 * (x * x + z * z),
        2 * (y * z - w * x),
        0,
        2 * (x * z - w * y),
        2 * (y * z + w * x),
        1 - 2 * (x * x + y * y),
        0,
        0,
        0,
        0,
        1,
    };
    std::memcpy(matrix, rows, sizeof(rows));
}

void CMatrix::Scaling(float x, float y, float z) {
    for (int i = 0; i < 16; i++) matrix[i] = 0.0f;
    matrix[0] = x;
    matrix[5] = y;
    matrix[10] = z;
    matrix[15] = 1.0f;
}

CMatrix* CMatrix::Multiply(CMatrix* result, const CMatrix* other) const {
    result->set_pointer();
    D3DXMatrixMultiply(result->matrix, matrix, other->matrix);
    return result;
}

void CMatrix::Decompose(float* translation, float* scale, CMatrix* rotation) const {
    CMatrix copy(*this);
    for (int i = 0; i < 3; i++) {
        translation[i] = copy.at(3, i);
        // Cleared in the copy so that the rotation comes out without translation.
        copy.at(3, i) = 0.0f;
    }
    for (int i = 0; i < 3; i++) {
        float len =
            std::sqrt(copy.at(i, 0) * copy.at(i, 0) + copy.at(i, 1) * copy.at(i, 1) + copy.at(i, 2) * copy.at(i, 2));
        // An axis of length 2 gives 0.5; the test avoids a division by zero.
        scale[i] = len > 0.0f ? 1.0f / len : 0.0f;
    }
    CMatrix diag;
    diag.Scaling(scale[0], scale[1], scale[2]);
    // The diagonal matrix must stand on the left, where it scales rows and brings each axis of
    // non-zero length to length 1; on the right it would scale columns.
    diag.Multiply(rotation, &copy);
}
