/*
 * Turns an area shape id into a target side, a class and a list of cell offsets. Side and class
 * come from a table of id ranges, offsets from a table of compact ops that lay and write expand
 * through add, which drops repeats. The first request for offsets or differences expands all 68
 * ids into one static table, and later requests read it. btl_shape_build copies a shape into the
 * shared list btl_shape_ofs, so a later build replaces it, while btl_shape_differences hands out a
 * pointer into the static table.
 */
#include "battle/rules/btl_shapes.hpp"

#include <initializer_list>

BTL_SHAPE_OFS btl_shape_ofs;

namespace {

// Target side and class by ranges of shape ids.
struct ShapeKind {
    // Both ends are inclusive, and no two ranges overlap, so the order of the rows does not affect
    // the answer.
    int8_t first, last;
    BtlShapeSide side;
    BtlShapeClass cls;
};
constexpr ShapeKind kShapeKinds[] = {
    {1, 1, kShapeSideOwn, kShapeSelf},       {9, 9, kShapeSideOwn, kShapeSelf},
    {2, 2, kShapeSideFoes, kShapeSweep},     {3, 3, kShapeSideFoes, kShapeTurned},
    {32, 36, kShapeSideFoes, kShapeTurned},  {49, 52, kShapeSideFoes, kShapeTurned},
    {54, 54, kShapeSideFoes, kShapeTurned},  {4, 4, kShapeSideFoes, kShapeFromUnit},
    {8, 8, kShapeSideFoes, kShapeFromUnit},  {45, 48, kShapeSideFoes, kShapeFromUnit},
    {14, 17, kShapeSideOwn, kShapeFromUnit}, {5, 7, kShapeSideFoes, kShapeDiffs},
    {19, 26, kShapeSideFoes, kShapeDiffs},   {42, 44, kShapeSideFoes, kShapeDiffs},
    {58, 63, kShapeSideFoes, kShapeDiffs},   {66, 67, kShapeSideFoes, kShapeDiffs},
    {10, 11, kShapeSideOwn, kShapeDiffs},    {27, 31, kShapeSideFoes, kShapeAround},
    {37, 41, kShapeSideFoes, kShapeAround},  {64, 65, kShapeSideFoes, kShapeAround},
    {12, 13, kShapeSideOwn, kShapeAround},   {18, 18, kShapeSideOwn, kShapeField2},
    {56, 56, kShapeSideFoes, kShapeField3},  {57, 57, kShapeSideEither, kShapeField1},
};

const ShapeKind* kind_of(BTL_AREA_SHAPE shape) {
    for (const ShapeKind& k : kShapeKinds)
        if (shape >= k.first && shape <= k.last) return &k;
    return nullptr; // 0, 53, 55 and ids beyond 67: no side, no class
}

// How the offsets of a shape are written.
enum OpKind : int8_t {
    kOpNone,
    kOpPairs,     // the listed (dx, dy) pairs
    kOpBlock,     // w x h from (x0, y0): for each row dy, each column dx
    kOpDiamond,   // |dx| + |dy| <= r: for dy = -r..r, dx = -r..r
    kOpDiagonals, // (0,0), then for k = 1..n: (k,-k), (k,k), (-k,-k), (-k,k)
    kOpColumns,   // for dx = x0..x1, each listed dy
};
// The kind decides what a to d mean: a block has width, height, x0 and y0, a diamond or diagonals
// only a size in a, columns x0 and x1 in a and b. The first n bytes of v are in use; eight pairs
// fill it, as in kEight.
struct Op {
    OpKind kind = kOpNone;
    int8_t a = 0, b = 0, c = 0, d = 0;
    int8_t n = 0;
    int8_t v[16] = {};
};
constexpr Op pairs(std::initializer_list<int8_t> xy) {
    Op o{kOpPairs};
    for (int8_t x : xy) o.v[o.n++] = x;
    return o;
}
constexpr Op block(int8_t w, int8_t h, int8_t x0, int8_t y0) {
    return Op{kOpBlock, w, h, x0, y0};
}
constexpr Op diamond(int8_t r) {
    return Op{kOpDiamond, r};
}
constexpr Op diagonals(int8_t n) {
    return Op{kOpDiagonals, n};
}
constexpr Op columns(int8_t x0, int8_t x1, std::initializer_list<int8_t> dys) {
    Op o{kOpColumns, x0, x1};
    for (int8_t y : dys) o.v[o.n++] = y;
    return o;
}

// The shapes that write these offsets (0 ends the list: shape 0 writes none).
struct ShapeOffsets {
    // Rows name at most four ids, so zeros fill the rest; lay turns shape 0 away first, so the
    // filler matches nothing.
    int8_t shapes[5];
    Op ops[3];
};
constexpr Op kEight = pairs({1, 0, 1, 1, 0, 1, -1, 1, -1, 0, -1, -1, 0, -1, 1, -1});
constexpr ShapeOffsets kShapeOffsets[] = {
    {{2, 52}, {pairs({1, -1, 1, 0, 1, 1})}},
    {{3}, {columns(2, 4, {0})}},
    {{4, 14, 45, 46}, {pairs({1, 0, 0, 1, -1, 0, 0, -1})}},
    {{5, 6, 7, 8}, {pairs({0, 0})}},
    {{10, 19}, {block(1, 1, 0, 0)}},
    {{11, 20}, {block(2, 2, 0, 0)}},
    {{12, 37}, {diamond(1)}},
    {{13, 38}, {diamond(2)}},
    {{39}, {diamond(3)}},
    {{40}, {diamond(4)}},
    {{41}, {diamond(5)}},
    {{15}, {pairs({0, 0, 1, 0, 0, 1, -1, 0, 0, -1})}},
    {{16, 47, 48}, {kEight}},
    {{17}, {pairs({0, 0}), kEight}},
    {{21, 64}, {block(3, 3, -1, -1)}},
    {{22}, {block(4, 4, -1, -1)}},
    {{23, 65}, {block(5, 5, -2, -2)}},
    {{24}, {block(6, 6, -2, -2)}},
    {{25}, {block(7, 7, -3, -3)}},
    {{26}, {block(8, 8, -4, -4)}},
    {{27}, {diagonals(1)}},
    {{28}, {diagonals(2)}},
    {{29}, {diagonals(3)}},
    {{30}, {diagonals(4)}},
    {{31}, {diagonals(5)}},
    {{32, 54}, {columns(1, 3, {0})}},
    {{33}, {columns(1, 4, {0})}},
    {{34}, {columns(1, 5, {0})}},
    {{35}, {columns(1, 6, {0}), pairs({4, 1, 5, 1, 6, 1, 4, -1, 5, -1, 6, -1})}},
    {{36}, {pairs({1, 0, 2, 0, 2, 1, 2, -1}), columns(3, 7, {0, 1, 2, -1, -2})}},
    {{42}, {columns(0, 0, {-1, 0, 1})}},
    {{43}, {columns(0, 1, {-2, -1, 0, 1, 2})}},
    {{44},
     {columns(0, 0, {-3, -2, -1, 0, 1, 2, 3}), columns(1, 1, {-3, -2, -1, 0, 1, 2, 3}),
      columns(-1, -1, {-3, -2, -1, 0, 1, 2, 3})}},
    {{49}, {columns(1, 19, {0})}},
    {{50}, {columns(1, 19, {-1, 0, 1})}},
    {{51}, {columns(1, 19, {-2, -1, 0, 1, 2})}},
    {{58}, {block(1, 3, 0, -1)}},
    {{59}, {block(2, 3, 0, -1)}},
    {{60}, {block(4, 3, -1, -1)}},
    {{61}, {block(1, 5, 0, -2)}},
    {{63}, {block(2, 7, 0, -2)}},
    {{66}, {block(6, 3, -1, -1)}},
    {{67}, {block(3, 9, 0, -4)}},
};

// Appends the pair unless it is listed already (or the list is full).
void add(BTL_SHAPE_OFS& s, int32_t dx, int32_t dy) {
    for (int32_t i = 0; i < s.count; i++)
        if (s.dx[i] == dx && s.dy[i] == dy) return;
    if (s.count >= BTL_SHAPE_OFS_MAX) return;
    s.dx[s.count] = dx;
    s.dy[s.count] = dy;
    s.count++;
}

void write(BTL_SHAPE_OFS& s, const Op& op) {
    switch (op.kind) {
    case kOpPairs:
        for (int32_t i = 0; i + 1 < op.n; i += 2) add(s, op.v[i], op.v[i + 1]);
        break;
    case kOpBlock:
        // A block of even size is not centred on (0, 0): block(4, 4, -1, -1) runs from -1 to 2 on
        // both axes, 16 cells.
        for (int32_t dy = op.d; dy < op.d + op.b; dy++)
            for (int32_t dx = op.c; dx < op.c + op.a; dx++) add(s, dx, dy);
        break;
    case kOpDiamond:
        // Cuts the square down to the diamond: r = 2 keeps 13 of its 25 cells.
        for (int32_t dy = -op.a; dy <= op.a; dy++)
            for (int32_t dx = -op.a; dx <= op.a; dx++)
                if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= op.a) add(s, dx, dy);
        break;
    case kOpDiagonals:
        add(s, 0, 0);
        // Each step adds four corners, so diagonals(2) lists 9 cells.
        for (int32_t k = 1; k <= op.a; k++) {
            add(s, k, -k);
            add(s, k, k);
            add(s, -k, -k);
            add(s, -k, k);
        }
        break;
    case kOpColumns:
        for (int32_t dx = op.a; dx <= op.b; dx++)
            for (int32_t i = 0; i < op.n; i++) add(s, dx, op.v[i]);
        break;
    case kOpNone:
        break;
    }
}

void lay(BTL_SHAPE_OFS& s, BTL_AREA_SHAPE shape) {
    s.count = 0;
    if (shape <= 0) return;
    for (const ShapeOffsets& so : kShapeOffsets)
        for (int8_t id : so.shapes)
            if (id == shape) {
                // The ops run in order and add keeps first places, so the order of the ops is the
                // order of the finished list.
                for (const Op& op : so.ops) write(s, op);
                return;
            }
}

// Every shape's offsets and their differences, laid the first time any is asked. Offsets lie within 19 cells and
// differences within 38, so a byte holds each.
struct ShapePairs {
    int16_t offsets, differences;
    int8_t ofs[BTL_SHAPE_OFS_MAX][2];
    int8_t diff[BTL_SHAPE_OFS_MAX][2];
};
// Adding 38 maps a difference of -38..38 to an index 0..76, which is why a side has 77 entries.
constexpr int32_t kDiffReach = 38, kDiffSide = 2 * kDiffReach + 1;

void lay_pairs(ShapePairs& p, BTL_AREA_SHAPE shape) {
    static BTL_SHAPE_OFS laid;
    lay(laid, shape);
    p.offsets = static_cast<int16_t>(laid.count);
    for (int32_t i = 0; i < laid.count; i++) {
        p.ofs[i][0] = static_cast<int8_t>(laid.dx[i]);
        p.ofs[i][1] = static_cast<int8_t>(laid.dy[i]);
    }
    static bool seen[kDiffSide][kDiffSide];
    // The marks are static and still hold the previous shape's, which would hide differences of
    // this one.
    for (auto& row : seen)
        for (bool& b : row) b = false;
    int32_t n = 0;
    // i == j gives (0, 0), so it comes first for a shape with offsets. Shape 2 has (1,-1), (1,0),
    // (1,1): its nine pairings leave the five differences (0,0), (0,1), (0,2), (0,-1), (0,-2).
    for (int32_t i = 0; i < laid.count; i++)
        for (int32_t j = 0; j < laid.count; j++) {
            const int32_t dx = laid.dx[j] - laid.dx[i], dy = laid.dy[j] - laid.dy[i];
            bool& b = seen[dy + kDiffReach][dx + kDiffReach];
            // The largest set, shape 51 with 95 offsets, has 37 x 9 = 333 differences, so the
            // present tables stay under the limit of 512.
            if (b || n >= BTL_SHAPE_OFS_MAX) continue;
            b = true;
            p.diff[n][0] = static_cast<int8_t>(dx);
            p.diff[n][1] = static_cast<int8_t>(dy);
            n++;
        }
    p.differences = static_cast<int16_t>(n);
}

const ShapePairs* pairs_of(BTL_AREA_SHAPE shape) {
    static ShapePairs all[BTL_SHAPE_LAST + 1];
    // The initializer runs once, on the first call, and fills entries 0..67 whatever id was asked
    // for; the language makes other threads wait for it.
    static const bool laid = [] {
        for (BTL_AREA_SHAPE s = 0; s <= BTL_SHAPE_LAST; s++) lay_pairs(all[s], s);
        return true;
    }();
    (void)laid;
    return shape >= 0 && shape <= BTL_SHAPE_LAST ? &all[shape] : nullptr;
}

} // namespace

int32_t btl_shape_reach_kind(BTL_AREA_SHAPE shape) {
    const ShapeKind* k = kind_of(shape);
    return k ? k->side : kShapeSideNone;
}

int32_t btl_shape_class(BTL_AREA_SHAPE shape) {
    const ShapeKind* k = kind_of(shape);
    return k ? k->cls : kShapeNone;
}

void btl_shape_ofs_add(int32_t dx, int32_t dy) {
    add(btl_shape_ofs, dx, dy);
}

void btl_shape_build(BTL_AREA_SHAPE shape) {
    const ShapePairs* p = pairs_of(shape);
    btl_shape_ofs.count = p ? p->offsets : 0;
    // Entries from count on keep what earlier builds left there, so a reader must stop at count.
    for (int32_t i = 0; i < btl_shape_ofs.count; i++) {
        btl_shape_ofs.dx[i] = p->ofs[i][0];
        btl_shape_ofs.dy[i] = p->ofs[i][1];
    }
}

BTL_SHAPE_PAIRS btl_shape_differences(BTL_AREA_SHAPE shape) {
    const ShapePairs* p = pairs_of(shape);
    // The pointer stays valid for the rest of the run. An id in range without offsets, such as 53,
    // gives count 0 with a pointer that is not null.
    return p ? BTL_SHAPE_PAIRS{p->differences, p->diff} : BTL_SHAPE_PAIRS{0, nullptr};
}
