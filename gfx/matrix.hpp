// The engine's 4 x 4 matrix holder: row-major floats used with row vectors (p' = p M, translation in row 3),
// kept 16-byte aligned inside the holder itself. Rotations take 16-bit angles and read the sine table.
#pragma once
#include <cstdint>

class CMatrix {
public:
    CMatrix();
    // Copies carry the sixteen values; each holder's pointer stays on its own storage.
    CMatrix(const CMatrix& other);
    CMatrix& operator=(const CMatrix& other);

    void Identity();
    void Rotation(int32_t ax, int32_t ay, int32_t az);
    void Scaling(float x, float y, float z);
    // result = this x other
    CMatrix* Multiply(CMatrix* result, const CMatrix* other) const;
    // The scale out holds the reciprocals of the axis lengths (0 for an axis of length 0).
    void Decompose(float* translation, float* scale, CMatrix* rotation) const;

    float& at(int row, int col) { return matrix[row * 4 + col]; }
    float at(int row, int col) const { return matrix[row * 4 + col]; }

    alignas(16) float storage[20]; // 80 bytes: room for the matrix at a 16-byte boundary
    float* matrix;

private:
    void set_pointer();
};

// out = a x b for row-major 4 x 4 float matrices; out may be a or b.
void D3DXMatrixMultiply(float* out, const float* a, const float* b);
