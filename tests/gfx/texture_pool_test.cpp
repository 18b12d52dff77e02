// The texture pool: slots handed out from a moving cursor and given back, both parts full, pictures by label with
// the "_DL" and "_M" rules, the seen-picture list, deferred pictures, render targets and damaged data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "gfx/device_caps_layout.hpp"
#include "gfx/tga_image.hpp"
#include "platform/bytes.hpp"
#include "pool_fixture.hpp"
#include "shell/common/archive_presence.hpp"
#include "shell/common/memory.hpp"
#include "shell/main/frame_loop.hpp"

namespace {

using TexturePool = PoolFixture;

// Fills the image part and then the render target part, chosen by the argument of tex_alloc, and
// shows that a full image part leaves the other one free to hand out slots.
TEST_F(TexturePool, SlotsComeFromAMovingCursorAndEachPartHasItsOwnIdsAndLimit) {
    std::vector<TEX_DATA*> taken;
    for (int i = 0; i < 5; i++) taken.push_back(tex_alloc(0));
    EXPECT_EQ(taken[0]->id, 1);
    EXPECT_EQ(taken[0], &tex_table[1]);
    EXPECT_STREQ(taken[0]->name, "create");
    tex_release(taken[2]);
    // Slots 1 to 5 were taken, so the cursor stands past 3 and moves on to 6 instead of going back
    // to the gap. The count is 5 again: five taken, one released, one taken.
    EXPECT_EQ(tex_alloc(0)->id, 6); // slot 3 is reused last
    EXPECT_EQ(tex_count, 5);
    tex_release(taken[2]); // a second release does nothing
    tex_release(nullptr);
    EXPECT_EQ(tex_count, 5);

    // Counts what is left after the five slots in use, until the part answers null.
    int more = 0;
    while (tex_alloc(0)) more++;
    // Five slots are held before the count, so 1,626 more must follow to reach 1,631.
    EXPECT_EQ(more + 5, kTexImageSlots - 1); // 1,631 usable: the wrap found slot 3 again, index 0 never
    EXPECT_FALSE(tex_table[0].used);

    TEX_DATA* first_target = tex_alloc(1);
    ASSERT_NE(first_target, nullptr);
    // Ids go on across the parts: the first target has 1633, and 191 targets run up to 1823
    // without a gap.
    EXPECT_EQ(first_target->id, 1633);
    int targets = 1;
    // Follows the newest slot, because the loop ends with a null that can't be asked for its id.
    TEX_DATA* last = first_target;
    while (TEX_DATA* t = tex_alloc(1)) last = t, targets++;
    EXPECT_EQ(targets, 191);
    EXPECT_EQ(last->id, 1823);
    EXPECT_EQ(tex_load("ANY"), nullptr); // a full part answers null
    tex_release_all();
    EXPECT_EQ(tex_count, 0);
}

TEST_F(TexturePool, ALoadExpandsPackedDataMakesTheTextureAndRecordsTheLabel) {
    // CID_BAD is a valid picture cut off after 60 bytes: its label is found in the archive, but
    // its data can't be expanded.
    mount({{"CID_RED", solid_packed(8, 4, 0xFFFF0000)}, {"CID_BAD", solid_packed(8, 4, 0).substr(0, 60)}});
    // Set to 0 first, so the 10 read after the load can only have been written by it.
    frame_resync = 0;
    TEX_DATA* t = tex_load("CID_RED");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(frame_resync, 10);
    EXPECT_STREQ(t->name, "CID_RED");
    EXPECT_EQ(t->width, 8);
    EXPECT_EQ(t->height, 4);
    // The packed size comes from the picture itself; it equals the width here because 8x4 is
    // already a power of two with no origin.
    EXPECT_EQ(t->packed_width, 8);
    ASSERT_NE(t->texture, nullptr);
    EXPECT_EQ(texel(t, 3, 2), 0xFFFF0000u);
    EXPECT_EQ(fileok_find("CID_RED"), 1);

    // Taken while CID_RED still holds its slot, so an unchanged count shows that neither failed
    // load kept one.
    const int before = tex_count;
    EXPECT_EQ(tex_load("CID_MISSING"), nullptr);
    RecordedBoxes quiet;
    EXPECT_EQ(tex_load("CID_BAD"), nullptr); // a damaged picture gives its slot back
    EXPECT_EQ(tex_count, before);
    // A label is recorded only by a load that worked: CID_RED is in the list, CID_BAD is not.
    EXPECT_EQ(fileok_find("CID_BAD"), 0);
    tex_release(t);
    EXPECT_EQ(tex_count, before - 1);
}

// A cache that keeps its slot across screens gets its own picture back, whatever became of the slot meanwhile.
TEST_F(TexturePool, AKeptSlotIsUsedWhileItHoldsItsPictureAndLoadedAgainOtherwise) {
    mount({{"CID_FRAME", solid_packed(4, 4, 0xFFFFFF00)}, {"CID_OTHER", solid_packed(4, 4, 0xFF203020)}});
    // Each case does something to the pool between two loads of the same label. same_slot tells
    // whether the second load may return the first slot untouched.
    struct Case {
        const char* name;
        void (*meanwhile)(TEX_DATA* kept);
        bool same_slot;
    } cases[] = {
        {"left alone", [](TEX_DATA*) {}, true},
        {"given back", [](TEX_DATA* t) { tex_release(t); }, false},
        {"the pool emptied", [](TEX_DATA*) { tex_release_all(); }, false},
        {"the pool emptied and the slot taken by another picture",
         [](TEX_DATA*) {
             // Afterwards the kept pointer can lead to a slot that is in use again but holds
             // CID_OTHER. Checking only that the slot is in use would return the wrong picture.
             tex_release_all();
             tex_pool_clear();
             tex_load("CID_OTHER");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an emptied pool, so slots left by the case before can't affect
        // which one is handed out.
        tex_release_all();
        tex_pool_clear();
        TEX_DATA* kept = nullptr;
        // Takes the address of the kept pointer because a reload must replace it; the test later
        // requires the returned slot and the kept one to be equal.
        TEX_DATA* first = tex_load_kept(&kept, "CID_FRAME");
        ASSERT_NE(first, nullptr);
        c.meanwhile(kept);
        // Read after the change, not before it, so the difference is exactly what the second load
        // takes: nothing for a slot still valid, one for a reload.
        const int before = tex_count;
        TEX_DATA* again = tex_load_kept(&kept, "CID_FRAME");
        ASSERT_EQ(again, kept);
        EXPECT_STREQ(again->name, "CID_FRAME");
        EXPECT_EQ(texel(again, 1, 1), 0xFFFFFF00u);
        // Even a slot simply given back isn't returned at once: the cursor has moved past it, so
        // the picture lands in another slot.
        EXPECT_EQ(again == first, c.same_slot);
        EXPECT_EQ(tex_count, before + (c.same_slot ? 0 : 1));
    }
}

// The first three flags choose which entries the archive holds, and overlay_off sets the global
// switch. The two expected texels lie on either side of the overlay's alpha border.
struct VariantCase {
    const char* name;
    bool dl, m, dl_edition, overlay_off;
    uint32_t expect_left, expect_right; // texel (0, 0) and (7, 0)
    // Shows which base picture was loaded: an overlay changes pixels but doesn't give the slot its
    // name.
    const char* slot_name;
};

// X is red, X_DL green; X_M is blue with alpha 255 on its left half and alpha 254 on its right half.
const VariantCase kVariantCases[] = {
    {"plain", false, false, false, false, 0xFFFF0000, 0xFFFF0000, "X"},
    {"dl", true, false, false, false, 0xFF00FF00, 0xFF00FF00, "X_DL"},
    {"overlay", false, true, false, false, 0xFF0000FF, 0xFFFF0000, "X"},
    {"dl and overlay", true, true, false, false, 0xFF0000FF, 0xFF00FF00, "X_DL"},
    {"overlay off", false, true, false, true, 0xFFFF0000, 0xFFFF0000, "X"},
    {"download edition", false, true, true, false, 0xFFFF0000, 0xFFFF0000, "X"},
};

// X_DL, when present, replaces X as the base, and the overlay goes on top of whichever was chosen.
// The overlay is left out when switched off or when the archive has FID_DL.
TEST_F(TexturePool, VariantRules) {
    for (const VariantCase& c : kVariantCases) {
        SCOPED_TRACE(c.name);
        // Right half alpha 254: the alpha plane is the fourth; rebuild it by hand.
        PackedImage img;
        // Eight columns make the halves 0 to 3 and 4 to 7, so texels 0 and 7 each lie clearly
        // inside one of them.
        img.width = 8, img.height = 4;
        const uint32_t ids[4] = {TEXFILE_CHANNEL_RED, TEXFILE_CHANNEL_GREEN, TEXFILE_CHANNEL_BLUE,
                                 TEXFILE_CHANNEL_ALPHA};
        const uint8_t value[4] = {0, 0, 255, 0};
        for (int p = 0; p < 4; p++) {
            Bytes row(8, value[p]);
            // 254 is just below full alpha. The expected right half is the exact base colour, such
            // as 0xFFFF0000, so the overlay replaces a pixel or leaves it and does not blend.
            if (p == 3)
                for (int x = 0; x < 8; x++) row[x] = x < 4 ? 255 : 254;
            img.planes.push_back({ids[p], packed_plane(std::vector<Bytes>(4, literal_row(row)))});
        }
        Bytes ob = img.bytes();
        std::vector<ArcEntry> entries = {{"X", solid_packed(8, 4, 0xFFFF0000)}};
        if (c.dl) entries.push_back({"X_DL", solid_packed(8, 4, 0xFF00FF00)});
        if (c.m) entries.push_back({"X_M", std::string(ob.begin(), ob.end())});
        if (c.dl_edition) entries.push_back({"FID_DL", "1"});
        mount(entries);
        tex_m_overlay_off = c.overlay_off;
        fileok_init();
        const int before = tex_count;
        TEX_DATA* t = tex_load_variant("X");
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->name, c.slot_name);
        EXPECT_EQ(texel(t, 0, 0), c.expect_left);
        EXPECT_EQ(texel(t, 7, 0), c.expect_right);
        // The list records the label that was asked for, so X is found and X_DL is not, even when
        // the picture came from X_DL.
        EXPECT_EQ(fileok_find("X"), 1);
        EXPECT_EQ(fileok_find("X_DL"), 0);
        EXPECT_EQ(tex_count, before + 1); // the overlay's slot was given back
        tex_release(t);
    }
    // The switch is a global that outlives this test, so the value of the last case must not stay
    // behind for other loads.
    tex_m_overlay_off = 0;
}

TEST_F(TexturePool, DeferredPicturesKeepTheirImageAndRestoreMakesTheTexture) {
    mount({{"MAP_COL", solid_packed(4, 4, 0xFF123456)}, {"RAW", "not packed"}});
    TEX_DATA* t = tex_load_deferred("MAP_COL");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->texture, nullptr);
    // Marks a slot that holds its expanded image in memory instead of a texture until tex_restore
    // is called.
    EXPECT_EQ(t->image_kept, 1);
    ASSERT_NE(t->kept_image, nullptr);
    // The kept image is the whole expanded file: 46 bytes beside the pixels plus 64 for 4x4 pixels
    // of four bytes, 110 in total.
    EXPECT_EQ(t->kept_image_size, 46u + 4 * 4 * 4);
    tex_restore(t);
    ASSERT_NE(t->texture, nullptr);
    EXPECT_EQ(texel(t, 1, 1), 0xFF123456u);
    CTexture* first = t->texture;
    tex_restore(t); // replaced each time
    EXPECT_NE(t->texture, nullptr);
    (void)first;

    // Data that isn't packed still gets a slot and an entry in the seen list, unlike tex_load with
    // CID_BAD, which answers null.
    TEX_DATA* raw = tex_load_deferred("RAW");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->kept_image, nullptr);
    tex_restore(raw); // no image: the slot keeps no texture
    EXPECT_EQ(raw->texture, nullptr);
    EXPECT_TRUE(fileok_find("RAW"));
}

TEST_F(TexturePool, RenderTargetsSizesAndScreenCopies) {
    TEX_DATA* rt = tex_create_target(300, 100, "win");
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->render_target, 1);
    EXPECT_STREQ(rt->name, "win");
    // The slot reports the size that was asked for, not a power of two.
    EXPECT_EQ(rt->width, 300);
    ASSERT_NE(rt->texture, nullptr);

    // The caps are shared by the whole engine, so the byte is saved here and put back right after
    // the one call that needs it changed.
    const uint8_t saved = Game3D::caps[OFF_CAPS_TEXTURE_FLAGS + 4];
    Game3D::caps[OFF_CAPS_TEXTURE_FLAGS + 4] = 1; // only square textures
    TEX_DATA* sq = tex_create_target(300, 100, "square");
    // Both sides follow the larger one: 300 rounds up to 512, and the height of 100 becomes 512 as
    // well.
    EXPECT_EQ(sq->width, 512);
    EXPECT_EQ(sq->height, 512);
    Game3D::caps[OFF_CAPS_TEXTURE_FLAGS + 4] = saved;

    // Works on the same slot: rt stays valid, but its name and size are replaced.
    tex_make_size(rt, 64, 32);
    EXPECT_STREQ(rt->name, "make_size");
    EXPECT_EQ(rt->width, 64);
    EXPECT_EQ(rt->height, 32);

    TEX_DATA* copy = tex_capture_screen();
    ASSERT_NE(copy, nullptr);
    // Id 1 shows that a screen copy comes from the image part; the two targets made before it used
    // up no image ids.
    EXPECT_EQ(copy->id, 1);
    EXPECT_EQ(copy->width, 1280);
    EXPECT_EQ(copy->height, 720);

    EXPECT_EQ(tex_create_from_memory(nullptr, 10), nullptr);
    // Sixteen bytes of pixels are enough for 2x2 at 32 bits; the other 46 hold the header and the
    // extra bytes.
    uint8_t tga[46 + 16] = {};
    // A minimal TGA header: type 2 is uncompressed true colour, then width 2, height 2, 32 bits
    // per pixel, and descriptor 0x20 for rows stored from the top down.
    tga[2] = 2, tga[12] = 2, tga[14] = 2, tga[16] = 32, tga[17] = 0x20;
    TEX_DATA* mem = tex_create_from_memory(tga, sizeof(tga));
    ASSERT_NE(mem, nullptr);
    EXPECT_STREQ(mem->name, "create");
    EXPECT_EQ(mem->width, 2);
}

} // namespace

namespace {

TEST_F(TexturePool, TheDemoPicturesLoadWithTheirVariants) {
    const char* game = std::getenv("QX_GAME_DIR");
    // The test needs real game data: without the variable it fails here instead of being skipped.
    ASSERT_NE(game, nullptr);
    std::ifstream in(std::string(game) + "/QX_BASE.DAT", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    std::vector<unsigned char> base((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(base.empty());
    folder.write("QX_BASE.DAT", base);
    // The boot file names the archive to open, so both must be in the folder before the file
    // control is started.
    folder.write("QX_BOOT.DAT", "QX_BASE.DAT\r\n");
    cls_filectrl_init();
    // Captures what opening the archives prints, so it stays out of the test output; the text is
    // dropped.
    testing::internal::CaptureStdout();
    ASSERT_GE(cls_filectrl_open_boot(), 0);
    testing::internal::GetCapturedStdout();

    TEX_DATA* logo = tex_load("CID_LOGO");
    ASSERT_NE(logo, nullptr);
    // 1280x720 is rounded up to 2048x1024, while packed_width and packed_height keep the real
    // picture size.
    EXPECT_EQ(logo->width, 2048); // the expanded canvas
    EXPECT_EQ(logo->height, 1024);
    EXPECT_EQ(logo->packed_width, 1280);
    EXPECT_EQ(logo->packed_height, 720);

    // Loaded by its full label, this is the reference: the DL picture without an overlay.
    TEX_DATA* dl = tex_load("CID_EV_SAMPLE_DL");
    // Off only for the next load. The one after it runs with overlays on, so the two differ in
    // nothing but the overlay.
    tex_m_overlay_off = 1;
    TEX_DATA* plain = tex_load_variant("CID_EV_SAMPLE");
    tex_m_overlay_off = 0;
    TEX_DATA* merged = tex_load_variant("CID_EV_SAMPLE");
    ASSERT_TRUE(dl && plain && merged);
    EXPECT_STREQ(merged->name, "CID_EV_SAMPLE_DL");
    // With the overlay off, the variant load must already give the DL picture, which proves the
    // choice of base apart from the overlay.
    EXPECT_EQ(texel(plain, 30, 20), texel(dl, 30, 20));
    EXPECT_NE(texel(merged, 30, 20), texel(dl, 30, 20)); // under the overlay
    // A point the overlay doesn't cover, so the base must show through unchanged.
    EXPECT_EQ(texel(merged, 200, 100), texel(dl, 200, 100));
    EXPECT_TRUE(fileok_find("CID_EV_SAMPLE"));
}

} // namespace
