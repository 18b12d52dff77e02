// Area shapes: every action names one (0..67, 0 none). A shape says which side the action targets, how its pattern
// is laid on the grid (its class) and which offsets the pattern holds. In an offset dx is the forward axis and dy
// the sideways one.
#pragma once
#include <cstdint>

// An action's area shape id (skl_area_kind), 0..67, 0 none.
using BTL_AREA_SHAPE = int32_t;
constexpr BTL_AREA_SHAPE BTL_SHAPE_LAST = 67;

// The side an action of the shape targets.
enum BtlShapeSide : int32_t { kShapeSideNone = 0, kShapeSideFoes = 1, kShapeSideOwn = 2, kShapeSideEither = 3 };

// How a shape's offsets are laid: 0 nothing; 1-3 the whole field; 4 and 5 around cells within reach (5 the plain
// offsets, 4 their differences); 6 from the unit's cell; 7 turned toward the aim around the unit; 8 and 9 turned
// toward the aim and laid at it (9 also sweeps along the reach); 10 the unit's own cell.
enum BtlShapeClass : int32_t {
    kShapeNone = 0,
    kShapeField1 = 1,
    kShapeField2 = 2,
    kShapeField3 = 3,
    kShapeDiffs = 4,
    kShapeAround = 5,
    kShapeFromUnit = 6,
    kShapeTurned = 7,
    kShapeAtAim = 8,
    kShapeSweep = 9,
    kShapeSelf = 10,
};

// Both answer 0 for ids outside 0..67.
int32_t btl_shape_reach_kind(BTL_AREA_SHAPE shape);
int32_t btl_shape_class(BTL_AREA_SHAPE shape);

// The offsets of the shape built last.
constexpr int32_t BTL_SHAPE_OFS_MAX = 512;
struct BTL_SHAPE_OFS {
    int32_t count;
    int32_t dx[BTL_SHAPE_OFS_MAX];
    int32_t dy[BTL_SHAPE_OFS_MAX];
};
extern BTL_SHAPE_OFS btl_shape_ofs;
// Appends the pair unless it is listed already (or the list is full).
void btl_shape_ofs_add(int32_t dx, int32_t dy);
// Empties the list and writes the shape's offsets in their order.
void btl_shape_build(BTL_AREA_SHAPE shape);

// The differences of a shape's offsets as (dx, dy) pairs: offset j less offset i, for each i and then each j, every
// difference once where it first comes. Laid once for every shape; none for ids outside 0..67.
struct BTL_SHAPE_PAIRS {
    int32_t count;
    const int8_t (*xy)[2];
};
BTL_SHAPE_PAIRS btl_shape_differences(BTL_AREA_SHAPE shape);
