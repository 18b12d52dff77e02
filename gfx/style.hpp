// The placement of a 3D object (axes, position, scale) and the four matrices derived from it. Changing a value
// does not move the matrices: the owner calls BuildMatrix when they should follow.
#pragma once
#include "gfx/matrix.hpp"

class CStyle {
public:
    CStyle() { Init(); }

    void Init();
    void Set(const CStyle& source);
    void Get(CStyle& destination) const;
    void BuildMatrix();
    // Right and front turned half a turn about the up axis; the matrices stay as they were.
    void TurnAround();

    CMatrix rotation;        // rows: right, up, front
    CMatrix inverseRotation; // its transpose
    CMatrix world;           // scale, then rotation, then translation to the position
    CMatrix view;            // looking from the position along the axes
    float up[3];
    float right[3];
    float front[3];
    float position[3];
    float scale[3];
};
