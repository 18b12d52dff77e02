// The sprite pool on the null device: taking and giving back from the rotating cursor, the frame's order by layer
// and priority, the destination and source of each quad (scale about the centre, clipping with proportional
// source trimming), the fill colour, the draw modes, and the letterbox bars of a window that is not 1280 x 720.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/critical_section.hpp"
#include "gfx/sprite_pool.hpp"
#include "platform/bytes.hpp"
#include "platform/gpu/null_device.hpp"
#include "pool_fixture.hpp"

namespace sprite_pool_test {

namespace gpu = plat::gpu;

// One draw read back as two opposite corners. It also serves as the expected value in kGeometry,
// where only the corners and the source range are filled in and the colour and fog keep their zero
// defaults.
struct Quad {
    float x0, y0, x1, y1; // top-left and bottom-right corners as drawn (screen transform undone)
    float u0, v0, u1, v1; // in picture pixels of a 256 x 256 texture
    uint32_t colour = 0;
    uint32_t fog = 0, fog_colour = 0;
};

// Each test starts from an emptied pool and an empty draw list, so the first sprite made is table
// entry 1 and quads() holds only what the test itself drew.
struct SpritePool : PoolFixture {
    void SetUp() override {
        PoolFixture::SetUp();
        spr_pool_clear();
        null_device()->clear_draws();
    }
    void TearDown() override {
        spr_release_all();
        PoolFixture::TearDown();
    }
    static gpu::NullDevice* null_device() { return gpu::as_null_device(Game3D::device); }
    // Reads one float of a recorded vertex at a byte offset. The vertices are raw bytes, so memcpy
    // is used instead of a cast pointer, which would break aliasing and alignment rules.
    static float f(const gpu::DrawRecord& d, uint32_t vertex, uint32_t offset) {
        float v;
        std::memcpy(&v, d.vertices.data() + vertex * d.stride + offset, 4);
        return v;
    }
    // Decodes the draws recorded since the last clear and then empties the list, so a second call
    // returns only later draws. A test that wants to discard a frame calls it and ignores the
    // result.
    static std::vector<Quad> quads() {
        std::vector<Quad> out;
        for (const gpu::DrawRecord& d : null_device()->draws()) {
            Quad q{};
            // Vertices 0 and 2 are diagonal corners. Adding 0.5 undoes the half-pixel shift in the
            // recorded positions, so expectations can be whole pixels.
            q.x0 = f(d, 0, 0) + 0.5f, q.y0 = f(d, 0, 4) + 0.5f;
            q.x1 = f(d, 2, 0) + 0.5f, q.y1 = f(d, 2, 4) + 0.5f;
            // Only the 52-byte vertex is read for colour (offset 16) and texture coordinates (20
            // and 24). With another stride these fields stay 0.
            if (d.stride == 52) {
                q.u0 = f(d, 0, 20) * 256, q.v0 = f(d, 0, 24) * 256;
                q.u1 = f(d, 2, 20) * 256, q.v1 = f(d, 2, 24) * 256;
                q.colour = plat::rd_u32(d.vertices.data(), 16);
            }
            // Taken from the state stored with the draw: the fill's fog is switched off again
            // afterwards, so the current render state would no longer show it.
            q.fog = d.render_states[gpu::RS_FOGENABLE];
            q.fog_colour = d.render_states[gpu::RS_FOGCOLOR];
            out.push_back(q);
        }
        null_device()->clear_draws();
        return out;
    }
    // An image slot with a 256 x 256 texture.
    static TEX_DATA* picture() {
        TEX_DATA* t = tex_alloc(0);
        CSectionLock guard(texture_lock);
        t->texture = texture_mgr->Create(256, 256, 12);
        t->width = t->height = 256;
        return t;
    }
};

TEST_F(SpritePool, SpritesComeFromTheRotatingCursorWithTheirDefaults) {
    std::vector<SPR_DATA*> s;
    for (int i = 0; i < 9; i++) s.push_back(spr_create());
    // After a clear the cursor hands out entry 1 first; entry 0 comes only after 2047.
    EXPECT_EQ(s[0], &spr_table[1]);
    EXPECT_EQ(s[8]->index, 9);
    EXPECT_EQ(s[0]->blend, 1);
    EXPECT_EQ(s[0]->scale_x_pct, 100);
    EXPECT_EQ(s[0]->a, 255);
    EXPECT_EQ(s[0]->visible, 0);
    spr_release(s[4]);
    spr_release(s[4]); // nothing the second time
    EXPECT_EQ(spr_count, 8);
    // Entry 5 is free again, but the cursor moves on to 10 and reaches 5 only after wrapping
    // round.
    EXPECT_EQ(spr_create()->index, 10);
    int more = 0;
    while (SPR_DATA* t = spr_create()) {
        more++;
        if (t->index == 5) break;
    }
    EXPECT_EQ(more, 2037 + 1 + 1); // 11..2047, 0, then 5 after 1-4 were passed over
    // Entry 5 was the last free one, so the table is already full and the first call here returns
    // null.
    while (spr_create()) {}
    EXPECT_EQ(spr_count, 2048);

    // A sprite outside the table can be reset too: its index is kept and it is marked used.
    SPR_DATA own{};
    own.index = 77;
    spr_reset(&own);
    EXPECT_EQ(own.index, 77);
    EXPECT_EQ(own.used, 1);
    spr_set_name(&own, "ABCDEFGHIJ");
    EXPECT_STREQ(own.name, "ABCDEFG");
    TEX_DATA big{};
    // A width of 4096 is cut to 2046 for both source and destination, while the height of 100
    // passes unchanged. A non-zero origin_y alone is enough for use_origin to be 1.
    big.used = 1, big.width = 4096, big.height = 100, big.origin_y = 3;
    spr_set_texture(&own, &big);
    spr_fit_texture(&own);
    EXPECT_EQ(own.use_origin, 1);
    EXPECT_EQ(own.src_w, 2046);
    EXPECT_EQ(own.w, 2046);
    EXPECT_EQ(own.h, 100);
}

int32_t probe_calls;
void probe(SPR_DATA*) {
    probe_calls++;
}

TEST_F(SpritePool, TheFrameDrawsByLayerThenPriorityThenTableOrder) {
    // (layer, priority) of the sprites in table order; the colour's red byte tells the sprite.
    const int32_t order[][2] = {{1, 0}, {0, 255}, {0, 5}, {0, 5}, {7, 0}, {0, 0}};
    for (int i = 0; i < 6; i++) {
        SPR_DATA* s = spr_create();
        s->visible = 1;
        s->layer = order[i][0], s->priority = order[i][1];
        s->w = s->h = 10;
        s->r = static_cast<uint8_t>(i + 1);
    }
    // Three sprites that must add no quad: one left invisible, one whose image was released after
    // it was set, and one drawn by its own procedure.
    SPR_DATA* hidden = spr_create();
    hidden->w = 10;
    TEX_DATA* gone = picture();
    SPR_DATA* released = spr_create();
    released->visible = 1;
    spr_set_texture(released, gone);
    tex_release(gone);
    SPR_DATA* custom = spr_create();
    custom->visible = 1;
    custom->draw_proc = probe;
    probe_calls = 0;

    spr_draw_all();
    std::vector<int> seen;
    for (const Quad& q : quads()) seen.push_back((q.colour >> 16) & 0xFF);
    // Layer 0 comes first: priority 0 (sprite 6), the tie at 5 in table order (3, 4), then 255
    // (2). Layers 1 (sprite 1) and 7 (sprite 5) follow, whatever their priority.
    EXPECT_EQ(seen, (std::vector<int>{6, 3, 4, 2, 1, 5}));
    EXPECT_EQ(probe_calls, 1);

    // The flag covers a single frame: spr_draw_all draws nothing and resets it to 0.
    spr_frame_skip = 1; // the frame after a display switch shows nothing
    spr_draw_all();
    EXPECT_TRUE(quads().empty());
    EXPECT_EQ(spr_frame_skip, 0);
}

struct GeometryCase {
    const char* name;
    int32_t x, y, w, h, src_x, src_w, scale_x, scale_y;
    // Left, top, right, bottom; the right and bottom edges are exclusive, so a right edge of 1280
    // lets the quad end at 1280.
    int32_t clip[4]; // all zero: none
    bool drawn;
    Quad expect; // corners and source x range
};

// Half size keeps the centre: 10..110 has its centre at 60, so 50 pixels give 35..85. Clipping
// trims the source in proportion: 1200..1300 cut at 1280 keeps 80 of 100 pixels, hence 160 of 200
// source pixels. The clip left row expects the unscaled box -20..80 cut at 0, losing 20 of 100
// pixels and so 40 of 200 source pixels.
const GeometryCase kGeometry[] = {
    {"plain", 10, 10, 100, 40, 0, 100, 100, 100, {}, true, {10, 10, 110, 50, 0, 0, 100, 40}},
    {"half about the centre", 10, 10, 100, 40, 0, 100, 50, 50, {}, true, {35, 20, 85, 40, 0, 0, 100, 40}},
    {"double wide", 10, 10, 100, 40, 0, 100, 200, 100, {}, true, {-40, 10, 160, 50, 0, 0, 100, 40}},
    {"clip left trims the source",
     -20,
     10,
     100,
     40,
     0,
     200,
     50,
     50,
     {0, 0, 1279, 719},
     true,
     {0, 10, 80, 50, 40, 0, 200, 40}},
    {"clip right", 1200, 0, 100, 40, 0, 200, 100, 100, {0, 0, 1280, 719}, true, {1200, 0, 1280, 40, 0, 0, 160, 40}},
    {"clip bottom", 0, 700, 100, 40, 0, 100, 100, 100, {0, 0, 1279, 720}, true, {0, 700, 100, 720, 0, 0, 100, 20}},
    {"clip top", 0, -10, 100, 40, 0, 100, 100, 100, {0, 0, 1279, 720}, true, {0, 0, 100, 30, 0, 10, 100, 40}},
    {"wholly outside", 0, 800, 100, 40, 0, 100, 100, 100, {0, 0, 1279, 719}, false, {}},
};

TEST_F(SpritePool, DestinationAndSourceOfEachQuad) {
    TEX_DATA* t = picture();
    for (const GeometryCase& c : kGeometry) {
        SCOPED_TRACE(c.name);
        SPR_DATA s{};
        spr_reset(&s);
        spr_set_texture(&s, t);
        s.x = c.x, s.y = c.y, s.w = c.w, s.h = c.h;
        s.src_x = c.src_x, s.src_w = c.src_w, s.src_h = 40;
        s.scale_x_pct = c.scale_x, s.scale_y_pct = c.scale_y;
        // The sprite holds a pointer to the rectangle, so this copy must live until spr_draw has
        // run.
        int32_t clip[4] = {c.clip[0], c.clip[1], c.clip[2], c.clip[3]};
        // A right edge of 0 means no clip, and the pointer then stays as spr_reset left it.
        if (clip[2]) s.clip = clip;
        spr_draw(&s);
        std::vector<Quad> q = quads();
        ASSERT_EQ(q.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        EXPECT_FLOAT_EQ(q[0].x0, c.expect.x0);
        EXPECT_FLOAT_EQ(q[0].y0, c.expect.y0);
        EXPECT_FLOAT_EQ(q[0].x1, c.expect.x1);
        EXPECT_FLOAT_EQ(q[0].y1, c.expect.y1);
        EXPECT_FLOAT_EQ(q[0].u0, c.expect.u0);
        EXPECT_FLOAT_EQ(q[0].v0, c.expect.v0);
        EXPECT_FLOAT_EQ(q[0].u1, c.expect.u1);
        EXPECT_FLOAT_EQ(q[0].v1, c.expect.v1);
    }
}

TEST_F(SpritePool, FillColourStyleSourceAndOrigin) {
    TEX_DATA* t = picture();
    t->origin_x = 5, t->origin_y = 7;
    SPR_DATA s{};
    spr_reset(&s);
    spr_set_texture(&s, t);
    s.w = s.h = s.src_w = s.src_h = 10;
    s.r = 0x11, s.g = 0x22, s.b = 0x33, s.a = 0x44;
    s.fill = 1;
    s.fill_r = 0xAA, s.fill_g = 0xBB, s.fill_b = 0xCC, s.fill_a = 0xDD;
    spr_draw(&s);
    std::vector<Quad> q = quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].colour, 0x44112233u);
    EXPECT_EQ(q[0].fog, 1u);
    // The fill colour travels as the fog colour; the mask leaves its top byte, and so fill_a,
    // unchecked.
    EXPECT_EQ(q[0].fog_colour & 0xFFFFFFu, 0xAABBCCu);
    EXPECT_FLOAT_EQ(q[0].x0, 5); // the origin is added
    EXPECT_FLOAT_EQ(q[0].y0, 7);
    EXPECT_EQ(Game3D::renderStates[gpu::RS_FOGENABLE], 0u); // off again after the draw

    SPR_DATA style{};
    spr_reset(&style);
    style.r = 1, style.g = 2, style.b = 3, style.a = 4;
    // From here the colour and the fill switch come from the style. s.fill is still 1, yet no fog
    // is expected, and mode 2, which draws nothing in DrawModes, still gives a quad.
    s.style = &style;
    s.draw_mode = 2; // ignored under a style source
    spr_draw(&s);
    q = quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].colour, 0x04010203u);
    EXPECT_EQ(q[0].fog, 0u); // the style's fill switch counts
}

// Modes 2 and 3 draw nothing, mode 4 draws through an effect technique, and 9 stands for an
// unlisted mode that draws plainly.
TEST_F(SpritePool, DrawModes) {
    TEX_DATA* t = picture();
    struct ModeCase {
        uint8_t mode;
        size_t draws;
        bool effect;
    };
    for (ModeCase c : {ModeCase{0, 1, false}, ModeCase{1, 1, false}, ModeCase{2, 0, false}, ModeCase{3, 0, false},
                       ModeCase{4, 1, true}, ModeCase{9, 1, false}}) {
        SCOPED_TRACE(int(c.mode));
        SPR_DATA s{};
        spr_reset(&s);
        spr_set_texture(&s, t);
        s.w = s.h = s.src_w = s.src_h = 64;
        s.draw_mode = c.mode;
        // Fill is on in each mode, so the fog check below also covers the modes that return
        // without drawing.
        s.fill = 1;
        const float corners[4][2] = {{100, 100}, {300, 120}, {280, 300}, {90, 260}};
        for (int i = 0; i < 4; i++) std::memcpy(s.corners[i], corners[i], 8);
        spr_draw(&s);
        // A reference to the device's live list, which quads() empties, so the technique has to be
        // checked before the corners.
        const auto& d = null_device()->draws();
        ASSERT_EQ(d.size(), c.draws);
        EXPECT_EQ(Game3D::renderStates[gpu::RS_FOGENABLE], 0u);
        if (c.draws) {
            EXPECT_EQ(!d[0].technique.empty(), c.effect);
        }
        if (c.mode == 1) {
            std::vector<Quad> q = quads();
            // Mode 1 takes the corners as given: x0 comes from corner 0 (100, 100) and y1 from
            // corner 2 (280, 300).
            EXPECT_FLOAT_EQ(q[0].x0, 100);
            EXPECT_FLOAT_EQ(q[0].y1, 300);
        }
        null_device()->clear_draws();
    }
}

TEST_F(SpritePool, AWindowOf1280By800GetsTwoBarsOf40) {
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_W, 1280);
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_H, 720);
    disp_height = 800;
    spr_draw_all();
    std::vector<Quad> q = quads();
    ASSERT_EQ(q.size(), 2u);
    // The spare 800 - 720 = 80 rows are split into two bars of 40. Their positions count from the
    // picture's top, so the upper bar lies at -40..0 and the lower at 720..760.
    EXPECT_FLOAT_EQ(q[0].y0, -40);
    EXPECT_FLOAT_EQ(q[0].y1, 0);
    EXPECT_FLOAT_EQ(q[1].y0, 720);
    EXPECT_FLOAT_EQ(q[1].y1, 760);
    EXPECT_FLOAT_EQ(q[1].x1, 1280);
    EXPECT_EQ(q[1].colour, 0xFF000000u);
    EXPECT_EQ(virtual_height, 800);

    disp_height = 720; // exactly the picture: nothing more
    spr_draw_all();
    EXPECT_TRUE(quads().empty());
}

TEST_F(SpritePool, TheStretchPathDrawsTheCopyAndItsBarsAndNoWhiteScreenWithoutACopy) {
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_W, 1280);
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_H, 720);
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_SCALED, 1);
    disp_height = 800;
    spr_draw_all();
    std::vector<Quad> q = quads();
    ASSERT_EQ(q.size(), 3u); // the copy, then the bars above and below
    // On this path positions count from the window's top: the picture starts at 40, below the
    // upper bar, and the lower bar starts at 760.
    EXPECT_FLOAT_EQ(q[0].y0, 40);
    EXPECT_FLOAT_EQ(q[0].x1, 1280 * 2048 / 1280);
    EXPECT_FLOAT_EQ(q[1].y1, 40);
    EXPECT_FLOAT_EQ(q[2].y0, 760);
    EXPECT_EQ(virtual_width, 1280);
    const int copies = tex_count;
    spr_draw_all();
    quads();
    // The second frame takes a new copy and releases the previous one, so the image count stays
    // level instead of growing by one a frame.
    EXPECT_EQ(tex_count, copies); // last frame's copy was given back

    spr_pool_clear(); // forgets the copy, which keeps its slot: the image part is then filled
    // With no image slot left the capture cannot get a texture; the frame must then leave out the
    // copy's quad but still draw both bars.
    while (tex_alloc(0)) {}
    spr_draw_all();
    EXPECT_EQ(quads().size(), 2u); // only the bars
    disp_height = 720;
}

} // namespace sprite_pool_test
