// Area shapes: the side, class and offsets of all 68 shape ids, and the cells each covers when a unit at (5, 3)
// aims it right, down, left and up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_shapes.hpp"
#include "data/para_layout.hpp"
#include "platform/bytes.hpp"
#include "rules_world.hpp"

namespace shapes_test {

struct Offset {
    int32_t dx, dy;
    bool operator==(const Offset&) const = default;
};

// The offsets in the notation of the shape table: "dx,dy" pairs; "D<r>" a diamond; "B<w>x<h>:<a>,<b>" a block;
// "X<n>" the diagonals; "C<x0>..<x1>:<dy list or lo..hi>" columns.
std::vector<Offset> offsets_of(const std::string& text) {
    std::vector<Offset> out;
    auto add = [&](int32_t dx, int32_t dy) {
        for (const Offset& o : out)
            if (o.dx == dx && o.dy == dy) return;
        out.push_back({dx, dy});
    };
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        const std::string t = text.substr(pos, end - pos);
        pos = end + 1;
        if (t.empty()) continue;
        int a, b, c, d;
        if (t[0] == 'D') {
            const int r = std::atoi(t.c_str() + 1);
            for (int dy = -r; dy <= r; dy++)
                for (int dx = -r; dx <= r; dx++)
                    if (std::abs(dx) + std::abs(dy) <= r) add(dx, dy);
        } else if (t[0] == 'B' && std::sscanf(t.c_str(), "B%dx%d:%d,%d", &a, &b, &c, &d) == 4) {
            for (int dy = d; dy < d + b; dy++)
                for (int dx = c; dx < c + a; dx++) add(dx, dy);
        } else if (t[0] == 'X') {
            add(0, 0);
            for (int k = 1; k <= std::atoi(t.c_str() + 1); k++) {
                add(k, -k);
                add(k, k);
                add(-k, -k);
                add(-k, k);
            }
        } else if (t[0] == 'C') {
            const size_t colon = t.find(':');
            std::sscanf(t.c_str(), "C%d..%d", &a, &b);
            const std::string dys = t.substr(colon + 1);
            std::vector<int> ys;
            if (std::sscanf(dys.c_str(), "%d..%d", &c, &d) == 2 && dys.find("..") != std::string::npos) {
                for (int y = c; y <= d; y++) ys.push_back(y);
            } else {
                for (size_t p = 0; p < dys.size();) {
                    ys.push_back(std::atoi(dys.c_str() + p));
                    p = dys.find(',', p);
                    p = p == std::string::npos ? dys.size() : p + 1;
                }
            }
            for (int x = a; x <= b; x++)
                for (int y : ys) add(x, y);
        } else if (std::sscanf(t.c_str(), "%d,%d", &a, &b) == 2) {
            add(a, b);
        } else {
            ADD_FAILURE() << "bad offset token " << t;
        }
    }
    return out;
}

constexpr const char* kEight = "1,0 1,1 0,1 -1,1 -1,0 -1,-1 0,-1 1,-1";
constexpr const char* kCross = "1,0 0,1 -1,0 0,-1";

struct ShapeRow {
    int32_t shape, side, cls;
    std::string offsets;
};
// The shape table: target side (0 none, 1 foes, 2 own side, 3 either), class and offsets in writing order.
const std::vector<ShapeRow> kShapes = {
    {0, 0, 0, ""},
    {1, 2, 10, ""},
    {2, 1, 9, "1,-1 1,0 1,1"},
    {3, 1, 7, "2,0 3,0 4,0"},
    {4, 1, 6, kCross},
    {5, 1, 4, "0,0"},
    {6, 1, 4, "0,0"},
    {7, 1, 4, "0,0"},
    {8, 1, 6, "0,0"},
    {9, 2, 10, ""},
    {10, 2, 4, "B1x1:0,0"},
    {11, 2, 4, "B2x2:0,0"},
    {12, 2, 5, "D1"},
    {13, 2, 5, "D2"},
    {14, 2, 6, kCross},
    {15, 2, 6, std::string("0,0 ") + kCross},
    {16, 2, 6, kEight},
    {17, 2, 6, std::string("0,0 ") + kEight},
    {18, 2, 2, ""},
    {19, 1, 4, "B1x1:0,0"},
    {20, 1, 4, "B2x2:0,0"},
    {21, 1, 4, "B3x3:-1,-1"},
    {22, 1, 4, "B4x4:-1,-1"},
    {23, 1, 4, "B5x5:-2,-2"},
    {24, 1, 4, "B6x6:-2,-2"},
    {25, 1, 4, "B7x7:-3,-3"},
    {26, 1, 4, "B8x8:-4,-4"},
    {27, 1, 5, "X1"},
    {28, 1, 5, "X2"},
    {29, 1, 5, "X3"},
    {30, 1, 5, "X4"},
    {31, 1, 5, "X5"},
    {32, 1, 7, "1,0 2,0 3,0"},
    {33, 1, 7, "1,0 2,0 3,0 4,0"},
    {34, 1, 7, "C1..5:0"},
    {35, 1, 7, "C1..6:0 4,1 5,1 6,1 4,-1 5,-1 6,-1"},
    {36, 1, 7, "1,0 2,0 2,1 2,-1 C3..7:0,1,2,-1,-2"},
    {37, 1, 5, "D1"},
    {38, 1, 5, "D2"},
    {39, 1, 5, "D3"},
    {40, 1, 5, "D4"},
    {41, 1, 5, "D5"},
    {42, 1, 4, "0,-1 0,0 0,1"},
    {43, 1, 4, "C0..1:-2..2"},
    {44, 1, 4, "C0..0:-3..3 C1..1:-3..3 C-1..-1:-3..3"},
    {45, 1, 6, kCross},
    {46, 1, 6, kCross},
    {47, 1, 6, kEight},
    {48, 1, 6, kEight},
    {49, 1, 7, "C1..19:0"},
    {50, 1, 7, "C1..19:-1..1"},
    {51, 1, 7, "C1..19:-2..2"},
    {52, 1, 7, "1,-1 1,0 1,1"},
    {53, 0, 0, ""},
    {54, 1, 7, "1,0 2,0 3,0"},
    {55, 0, 0, ""},
    {56, 1, 3, ""},
    {57, 3, 1, ""},
    {58, 1, 4, "B1x3:0,-1"},
    {59, 1, 4, "B2x3:0,-1"},
    {60, 1, 4, "B4x3:-1,-1"},
    {61, 1, 4, "B1x5:0,-2"},
    {62, 1, 4, ""},
    {63, 1, 4, "B2x7:0,-2"},
    {64, 1, 5, "B3x3:-1,-1"},
    {65, 1, 5, "B5x5:-2,-2"},
    {66, 1, 4, "B6x3:-1,-1"},
    {67, 1, 4, "B3x9:0,-4"},
};

constexpr int32_t kX = 5, kY = 3;
// Aims one cell away: right, down, left, up.
constexpr int32_t kAim[4][2] = {{6, 3}, {5, 4}, {4, 3}, {5, 2}};

// An offset laid toward a direction: right (x + dx, y + dy), down (x + dy, y + dx), left (x - dx, y + dy),
// up (x + dy, y - dx).
Offset toward(int dir, Offset o) {
    const Offset t[4] = {{o.dx, o.dy}, {o.dy, o.dx}, {-o.dx, o.dy}, {o.dy, -o.dx}};
    return t[dir];
}

void put(std::vector<int32_t>& cells, int32_t col, int32_t row, int32_t rows = 7) {
    if (col < 0 || col > 15 || row < 0 || row >= rows) return;
    const int32_t c = row * 22 + col;
    for (int32_t x : cells)
        if (x == c) return;
    cells.push_back(c);
}

// The cells a shape of the class covers from (5, 3) aimed in the direction.
std::vector<int32_t> expected_area(int32_t cls, const std::vector<Offset>& offs, int dir) {
    std::vector<int32_t> cells;
    const int32_t ax = kAim[dir][0], ay = kAim[dir][1];
    switch (cls) {
    case 1:
    case 2:
    case 3:
        for (int32_t row = 0; row < 8; row++)
            for (int32_t col = 0; col < 16; col++) put(cells, col, row, 8);
        break;
    case 10:
        put(cells, kX, kY);
        break;
    case 6:
        for (const Offset& o : offs) put(cells, kX + o.dx, kY + o.dy);
        break;
    case 7:
        for (const Offset& o : offs) put(cells, kX + toward(dir, o).dx, kY + toward(dir, o).dy);
        break;
    case 8:
    case 9:
        for (const Offset& o : offs) put(cells, ax + toward(dir, o).dx, ay + toward(dir, o).dy);
        break;
    case 4:
    case 5:
        for (const Offset& o : offs) put(cells, ax + o.dx, ay + o.dy);
        break;
    default:
        break;
    }
    return cells;
}

std::vector<int32_t> listed_cells() {
    return {btl_target_cells.cells, btl_target_cells.cells + btl_target_cells.count};
}

class Shapes : public RulesWorld {
protected:
    // A skill of the shape (ids 700 and up, which no rule treats apart), reaching by the unit's first reach value.
    int32_t skill_of_shape(int32_t shape, uint8_t target_kind = 3) {
        const int32_t id = 700 + shape;
        uint8_t* r = md.skill(id);
        r[SKL::OFF_TARGET_KIND] = target_kind;
        plat::wr_i32(r, SKL::OFF_AREA_KIND, shape);
        return id;
    }
};

TEST_F(Shapes, EveryShapeIdItsSideClassOffsetsAndTheCellsItCoversAimedEachWay) {
    ASSERT_EQ(kShapes.size(), 68u);
    uint8_t* unit = BattleUnit(8).side(1).cell(kX, kY).stat(13, 2).make();
    const char* dirs[4] = {"right", "down", "left", "up"};
    for (const ShapeRow& row : kShapes) {
        SCOPED_TRACE("shape " + std::to_string(row.shape));
        EXPECT_EQ(btl_shape_reach_kind(row.shape), row.side);
        EXPECT_EQ(btl_shape_class(row.shape), row.cls);
        const std::vector<Offset> offs = offsets_of(row.offsets);
        btl_shape_build(row.shape);
        std::vector<Offset> built;
        for (int32_t i = 0; i < btl_shape_ofs.count; i++) built.push_back({btl_shape_ofs.dx[i], btl_shape_ofs.dy[i]});
        EXPECT_EQ(built, offs);
        const int32_t skill = skill_of_shape(row.shape);
        for (int dir = 0; dir < 4; dir++) {
            btl_area_cells_build(unit, skill, kAim[dir][1] * 22 + kAim[dir][0], 0);
            EXPECT_EQ(listed_cells(), expected_area(row.cls, offs, dir)) << "aimed " << dirs[dir];
        }
    }
    EXPECT_EQ(btl_shape_reach_kind(68), 0);
    EXPECT_EQ(btl_shape_class(68), 0);
    EXPECT_EQ(btl_shape_class(-1), 0);
}

// A few of the table's cells written out by hand, so the table's own placement is checked as well.
TEST_F(Shapes, HandWrittenCells) {
    uint8_t* unit = BattleUnit(8).side(1).cell(kX, kY).stat(13, 2).make();
    struct Case {
        int32_t shape, aim_col, aim_row;
        std::vector<int32_t> cells;
    } cases[] = {
        // Turned up: the fan of shape 36 runs off the top row after two columns.
        {36, 5, 2, {49, 27, 28, 26, 5, 6, 7, 4, 3}},
        // Two cells to one side, four to the other, the last row dropped.
        {63, 6, 3, {28, 29, 50, 51, 72, 73, 94, 95, 116, 117, 138, 139}},
        // Laid at the aim, turned left.
        {2, 4, 3, {47, 69, 91}},
        // Turned down from the unit; row 7 is outside the view.
        {3, 5, 4, {115, 137}},
        {17, 9, 9, {71, 72, 94, 93, 92, 70, 48, 49, 50}},
        {62, 6, 3, {}},
        // Aimed at the unit's own cell, a shape laid at the aim covers nothing.
        {2, 5, 3, {}},
    };
    for (const Case& c : cases) {
        btl_area_cells_build(unit, skill_of_shape(c.shape), c.aim_row * 22 + c.aim_col, 0);
        EXPECT_EQ(listed_cells(), c.cells) << "shape " << c.shape;
    }
    btl_area_cells_build(unit, skill_of_shape(57), 71, 0);
    ASSERT_EQ(btl_target_cells.count, 128);
    EXPECT_EQ(btl_target_cells.cells[0], 0);
    EXPECT_EQ(btl_target_cells.cells[16], 22);
    EXPECT_EQ(btl_target_cells.cells[127], 7 * 22 + 15);
}

// The differences of every shape's offsets, laid once, are those of all the pairs of its built offsets, offset j less
// offset i for each i and then each j, each once in the order it first comes.
TEST_F(Shapes, TheDifferencesOfEveryShapeAreThoseOfAllItsPairs) {
    for (BTL_AREA_SHAPE shape = -1; shape <= BTL_SHAPE_LAST + 1; shape++) {
        btl_shape_build(shape);
        std::vector<Offset> want;
        for (int32_t i = 0; i < btl_shape_ofs.count; i++)
            for (int32_t j = 0; j < btl_shape_ofs.count; j++) {
                const Offset d{btl_shape_ofs.dx[j] - btl_shape_ofs.dx[i], btl_shape_ofs.dy[j] - btl_shape_ofs.dy[i]};
                if (std::find(want.begin(), want.end(), d) == want.end()) want.push_back(d);
            }
        const BTL_SHAPE_PAIRS got = btl_shape_differences(shape);
        std::vector<Offset> laid;
        for (int32_t k = 0; k < got.count; k++) laid.push_back({got.xy[k][0], got.xy[k][1]});
        EXPECT_EQ(laid, want) << "shape " << shape;
    }
    // The block of 8 x 8 differs by up to 7 cells each way: 15 x 15 differences.
    EXPECT_EQ(btl_shape_differences(26).count, 225);
}

TEST_F(Shapes, TheOffsetListTakesEachPairOnceUpToItsCapacity) {
    btl_shape_build(0);
    EXPECT_EQ(btl_shape_ofs.count, 0);
    btl_shape_ofs_add(1, 2);
    btl_shape_ofs_add(1, 2);
    EXPECT_EQ(btl_shape_ofs.count, 1);
    for (int32_t i = 0; i < 600; i++) btl_shape_ofs_add(i, -i);
    EXPECT_EQ(btl_shape_ofs.count, BTL_SHAPE_OFS_MAX);
    EXPECT_EQ(btl_shape_ofs.dx[BTL_SHAPE_OFS_MAX - 1], BTL_SHAPE_OFS_MAX - 2);
    btl_shape_build(2); // a build starts from an empty list
    EXPECT_EQ(btl_shape_ofs.count, 3);
}

} // namespace shapes_test
