// Matrices of an object's placement.
#include "gfx/style.hpp"

#include <cstring>

#include "gfx/sine_table.hpp"

void CStyle::Init() {
    rotation.Identity();
    inverseRotation.Identity();
    world.Identity();
    view.Identity();
    // Rows in the order up, right, front, position, scale: the axes of an unturned object at the
    // origin.
    const float init[5][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}};
    std::memcpy(up, init[0], sizeof(up));
    std::memcpy(right, init[1], sizeof(right));
    std::memcpy(front, init[2], sizeof(front));
    std::memcpy(position, init[3], sizeof(position));
    std::memcpy(scale, init[4], sizeof(scale));
}

void CStyle::Set(const CStyle& source) {
    // The source must be a different object, as Init would wipe it before the copy. The matrices
    // are copied as they stand, not rebuilt from the axes.
    Init();
    rotation = source.rotation;
    inverseRotation = source.inverseRotation;
    world = source.world;
    view = source.view;
    std::memcpy(up, source.up, sizeof(up));
    std::memcpy(right, source.right, sizeof(right));
    std::memcpy(front, source.front, sizeof(front));
    std::memcpy(position, source.position, sizeof(position));
    std::memcpy(scale, source.scale, sizeof(scale));
}

void CStyle::Get(CStyle& destination) const {
    destination.Set(*this);
}

void CStyle::BuildMatrix() {
    const float* R = right;
    const float* U = up;
    const float* F = front;
    const float* P = position;
    // The axes are rows because points are multiplied as row vectors: x runs along right, y along
    // up, z along front.
    const float rot[16] = {R[0], R[1], R[2], 0, U[0], U[1], U[2], 0, F[0], F[1], F[2], 0, 0, 0, 0, 1};
    std::memcpy(rotation.matrix, rot, sizeof(rot));

    const float w[16] = {R[0], R[1], R[2], 0, U[0], U[1], U[2], 0, F[0], F[1], F[2], 0, P[0], P[1], P[2], 1};
    std::memcpy(world.matrix, w, sizeof(w));
    CMatrix s;
    s.Scaling(scale[0], scale[1], scale[2]);
    // Scaling comes first, along the object's own axes, so the position is not scaled.
    s.Multiply(&world, &world);

    // The transpose undoes the rotation only while the axes are of unit length and at right
    // angles. Scale plays no part in it or in the view.
    const float inv[16] = {R[0], U[0], F[0], 0, R[1], U[1], F[1], 0, R[2], U[2], F[2], 0, 0, 0, 0, 1};
    std::memcpy(inverseRotation.matrix, inv, sizeof(inv));

    // The last row holds minus the position's dot product with each axis, which brings the
    // position itself to the origin. With default axes and position (0, 0, -10) it is (0, 0, 10),
    // so the world origin lies 10 in front.
    const float v[16] = {R[0],
                         U[0],
                         F[0],
                         0,
                         R[1],
                         U[1],
                         F[1],
                         0,
                         R[2],
                         U[2],
                         F[2],
                         0,
                         -((P[0] * R[0] + P[1] * R[1]) + P[2] * R[2]),
                         -((P[0] * U[0] + P[1] * U[1]) + P[2] * U[2]),
                         -((P[0] * F[0] + P[1] * F[1]) + P[2] * F[2]),
                         1};
    std::memcpy(view.matrix, v, sizeof(v));
}

void CStyle::TurnAround() {
    // The table has 65,536 steps to a turn. The cosine is read a quarter turn (16,384) further on,
    // so half a turn gives sine 0 and cosine -1, and both axes change sign.
    float sn = sine_table()[32768];
    float cs = sine_table()[49152];
    for (int k = 0; k < 3; k++) {
        // Both old values are kept, since each new component needs the two of them.
        float r = right[k];
        float f = front[k];
        right[k] = -(sn * f) + cs * r;
        front[k] = r * sn + f * cs;
    }
}
