// Sine table, matrix building and products, styles and the light block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "gfx/light_table.hpp"
#include "gfx/matrix.hpp"
#include "gfx/sine_table.hpp"
#include "gfx/style.hpp"

namespace {

// Compares the sixteen elements row by row, so elements 12 to 14 are the translation row. A
// tolerance of 0 asks for equal values, yet still lets -0 match 0.
void expect_rows(const CMatrix& m, const float (&want)[16], float tol, const char* what) {
    for (int i = 0; i < 16; i++) EXPECT_NEAR(m.matrix[i], want[i], tol) << what << " element " << i;
}

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// True when the 64 bytes at matrix start on a 16-byte boundary and lie wholly within this object's
// own storage. A copy still pointing into its source's storage fails the range check.
bool aligned_inside(const CMatrix& m) {
    auto p = reinterpret_cast<uintptr_t>(m.matrix);
    auto s = reinterpret_cast<uintptr_t>(m.storage);
    return p % 16 == 0 && p >= s && p + 64 <= s + sizeof(m.storage);
}

} // namespace

TEST(SineTable, KnownEntries) {
    const float* s = sine_table();
    // Indices count 65536ths of a turn: 8192 is 45 degrees, 16384 a quarter turn, 49152 three
    // quarters.
    struct {
        int index;
        float value;
    } const known[] = {{0, 0.0f},     {8192, 0.70710677f}, {16384, 1.0f},
                       {32768, 0.0f}, {49152, -1.0f},      {1, 9.5873799e-05f}};
    for (auto k : known) EXPECT_NEAR(s[k.index], k.value, 1e-7f) << k.index;
    // 97 shares no factor with 65536, so the samples do not keep to round angles.
    for (int i = 0; i < kSineTableSize; i += 97) {
        EXPECT_NEAR(s[i], std::sin(2.0 * M_PI * i / 65536.0), 1e-7) << i;
        // The mask folds the mirror of entry 0, which is 65536, back to 0. Entry 97 is held
        // against entry 65439.
        EXPECT_EQ(s[(65536 - i) & 0xFFFF], -s[i]) << i; // exactly odd
    }
    EXPECT_EQ(cosine_entry(0), 1.0f);
    // Angles outside one turn wrap: -16384 reads entry 49152, and 81920 reads entry 16384.
    EXPECT_EQ(sine_entry(-16384), -1.0f);
    EXPECT_EQ(sine_entry(65536 + 16384), 1.0f);
}

TEST(Matrix, RotationAndScaling) {
    CMatrix m;
    m.Rotation(0, 0, 0);
    expect_rows(m, kIdentity, 0.0f, "no turn");

    // A quarter turn about z: (1, 0, 0) becomes (0, -1, 0).
    m.Rotation(0, 0, 16384);
    const float quarter_z[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expect_rows(m, quarter_z, 1e-6f, "quarter z");

    // Row 1 is where (0, 1, 0) goes, here (0, 0, -1).
    const float quarter_x[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    m.Rotation(16384, 0, 0);
    expect_rows(m, quarter_x, 1e-6f, "quarter x");

    // A negative angle and the same angle a full turn on give the same matrix, exactly.
    CMatrix a, b;
    // Doubling -40000 gives -80000, which is still negative after a full turn is added (-14464),
    // so the wrap has to work more than one turn below zero. Both angles reach the same table
    // entry, which is why the bytes can be compared.
    for (int32_t angle : {-1000, -16384, -40000}) {
        a.Rotation(angle, 2 * angle, -angle);
        b.Rotation(angle + 65536, 2 * angle + 65536, -angle + 65536);
        EXPECT_EQ(std::memcmp(a.matrix, b.matrix, 64), 0) << angle;
    }

    m.Scaling(2, 3, 4);
    const float scaled[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    expect_rows(m, scaled, 0.0f, "scaling");
}

TEST(Matrix, MultiplyUsesRowVectors) {
    CMatrix s, t, r;
    s.Scaling(2, 3, 4);
    t.Identity();
    t.at(3, 0) = 5;
    t.at(3, 1) = 6;
    t.at(3, 2) = 7;
    // Scale first, then translate: the translation is not scaled.
    EXPECT_EQ(s.Multiply(&r, &t), &r);
    const float st[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
    expect_rows(r, st, 0.0f, "s x t");
    // The other order scales it.
    t.Multiply(&r, &s);
    // The translation row passes through the scale: 5 x 2, 6 x 3, 7 x 4.
    const float ts[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 10, 18, 28, 1};
    expect_rows(r, ts, 0.0f, "t x s");

    // A general product against values worked by hand, and with the result aliasing an operand.
    CMatrix a, b;
    for (int i = 0; i < 16; i++) {
        a.matrix[i] = static_cast<float>(i + 1);
        b.matrix[i] = static_cast<float>(16 - i);
    }
    const float ab[16] = {80, 70, 60, 50, 240, 214, 188, 162, 400, 358, 316, 274, 560, 502, 444, 386};
    // The product must not read elements it has already replaced. Element 0 becomes 1x16 + 2x12 +
    // 3x8 + 4x4 = 80, but element 1 still needs the old 1 there to reach 70.
    a.Multiply(&a, &b);
    expect_rows(a, ab, 0.0f, "a x b in place");
}

TEST(Matrix, DecomposeAndCopies) {
    CMatrix m, rot;
    const float rows[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    std::memcpy(m.matrix, rows, 64);
    float t[3], s[3];
    m.Decompose(t, s, &rot);
    EXPECT_EQ(t[0], 5);
    EXPECT_EQ(t[1], 6);
    EXPECT_EQ(t[2], 7);
    // The scale comes back as the reciprocal of each row's length: 2 gives 0.5 and 4 gives 0.25.
    // Multiplying a row by it leaves the unit row expected in rot.
    EXPECT_EQ(s[0], 0.5f);
    EXPECT_EQ(s[1], 0.25f);
    EXPECT_EQ(s[2], 1.0f);
    expect_rows(rot, kIdentity, 0.0f, "rotation");

    // An axis of length 0 gives scale 0 and a zero row, not a division by zero.
    const float flat[16] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(m.matrix, flat, 64);
    m.Decompose(t, s, &rot);
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_EQ(rot.matrix[0], 0.0f);

    CMatrix copy(m);
    EXPECT_TRUE(aligned_inside(copy));
    EXPECT_EQ(std::memcmp(copy.matrix, m.matrix, 64), 0);
    CMatrix assigned;
    assigned = m;
    EXPECT_TRUE(aligned_inside(assigned));
    EXPECT_EQ(std::memcmp(assigned.matrix, m.matrix, 64), 0);
}

TEST(Style, BuildMatrix) {
    CStyle st;
    st.BuildMatrix();
    for (const CMatrix* m : {&st.rotation, &st.inverseRotation, &st.world, &st.view})
        expect_rows(*m, kIdentity, 0.0f, "initial");

    st.position[0] = 1, st.position[1] = 2, st.position[2] = 3;
    st.scale[0] = 2, st.scale[1] = 3, st.scale[2] = 4;
    st.BuildMatrix();
    const float world[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
    // The view takes the negated position and leaves the scale out.
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1};
    expect_rows(st.world, world, 0.0f, "world");
    expect_rows(st.view, view, 0.0f, "view");

    // Tilted axes: the rotation holds them as rows, the inverse as columns, and the view undoes the placement.
    const float r[3] = {0.6f, 0.8f, 0}, u[3] = {-0.8f, 0.6f, 0}, f[3] = {0, 0, 1};
    std::memcpy(st.right, r, 12);
    std::memcpy(st.up, u, 12);
    std::memcpy(st.front, f, 12);
    // With the scale still at 2, 3, 4 the world x view product would keep it and not be the
    // identity, as the view does not undo scaling.
    st.scale[0] = st.scale[1] = st.scale[2] = 1;
    st.BuildMatrix();
    CMatrix product;
    st.world.Multiply(&product, &st.view);
    expect_rows(product, kIdentity, 1e-6f, "world x view");
    st.rotation.Multiply(&product, &st.inverseRotation);
    expect_rows(product, kIdentity, 1e-6f, "rotation x inverse");
}

TEST(Style, TurnAroundAndCopies) {
    CStyle st;
    // A marker put straight into the matrix: rebuilding from the style's unit scale would replace
    // the 5.
    st.world.Scaling(5, 5, 5);
    st.TurnAround();
    EXPECT_NEAR(st.right[0], -1, 1e-7);
    EXPECT_NEAR(st.front[2], -1, 1e-7);
    EXPECT_EQ(st.up[1], 1);
    EXPECT_EQ(st.world.matrix[0], 5); // matrices wait for BuildMatrix

    CStyle copy;
    // Set copies from its argument, while Get below writes into its argument.
    copy.Set(st);
    EXPECT_EQ(std::memcmp(copy.world.matrix, st.world.matrix, 64), 0);
    EXPECT_EQ(copy.right[0], st.right[0]);
    for (const CMatrix* m : {&copy.rotation, &copy.inverseRotation, &copy.world, &copy.view}) {
        EXPECT_TRUE(aligned_inside(*m));
    }
    CStyle out;
    st.Get(out);
    EXPECT_EQ(std::memcmp(out.world.matrix, st.world.matrix, 64), 0);
}

TEST(LightTable, InitializeAndPack) {
    LightTable t;
    // The 0x5A filling exposes fields that Initialize leaves alone. The ambient is zeroed by hand,
    // so this test does not show whether Initialize sets it.
    std::memset(&t, 0x5A, sizeof(t));
    std::memset(t.ambient, 0, sizeof(t.ambient));
    EXPECT_TRUE(t.Initialize());
    EXPECT_EQ(t.lights[2].Range, 100.0f);
    EXPECT_EQ(t.lights[2].Attenuation1, 0.1f);
    EXPECT_EQ(t.lights[2].Ambient[0], 1.0f);
    EXPECT_EQ(t.lights[2].Ambient[3], 0.0f);
    EXPECT_EQ(t.lights[2].Type, 0u);

    uint8_t block[LIGHT_BLOCK_SIZE];
    // Pack has to overwrite every 0xEE byte. With all lights off the block is zero, although the
    // table itself holds values such as attenuation 0.1.
    std::memset(block, 0xEE, sizeof(block));
    t.Pack(block);
    for (uint8_t b : block) ASSERT_EQ(b, 0);

    // An enabled directional slot 1 fills its entries; slot 0's specular always goes in.
    t.lightOn[1] = 1;
    t.lights[1].Type = kLightDirectional;
    t.lights[1].Position[0] = 7;
    t.lights[1].Direction[2] = -1;
    t.lights[1].Diffuse[1] = 0.5f;
    t.lights[0].Specular[3] = 0.25f;
    t.Pack(block);
    float f;
    auto rd = [&](uint32_t off) {
        // The block is plain bytes, so the float is copied out rather than read through a cast
        // pointer.
        std::memcpy(&f, block + off, 4);
        return f;
    };
    // Flags and attenuations take 4 bytes a slot and vectors 16, so slot 1 sits at +4 or +16.
    EXPECT_EQ(block[LIGHT_BLOCK_ENABLED + 4], 1);
    EXPECT_EQ(block[LIGHT_BLOCK_ENABLED], 0);
    EXPECT_EQ(block[LIGHT_BLOCK_DIRECTIONAL + 4], 1);
    EXPECT_EQ(rd(LIGHT_BLOCK_ATTENUATION + 4), 0.1f);
    EXPECT_EQ(rd(LIGHT_BLOCK_POSITION + 16), 7.0f);
    // The fourth float is 1 for both position and direction, though the test sets neither.
    EXPECT_EQ(rd(LIGHT_BLOCK_POSITION + 16 + 12), 1.0f);
    EXPECT_EQ(rd(LIGHT_BLOCK_DIRECTION + 16 + 8), -1.0f);
    EXPECT_EQ(rd(LIGHT_BLOCK_DIRECTION + 16 + 12), 1.0f);
    EXPECT_EQ(rd(LIGHT_BLOCK_DIFFUSE + 16 + 4), 0.5f);
    EXPECT_EQ(rd(LIGHT_BLOCK_SPECULAR + 12), 0.25f);
    EXPECT_EQ(rd(LIGHT_BLOCK_POSITION), 0.0f); // slot 0 is off
}
