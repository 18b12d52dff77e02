// The expedition banners on the null device: the start banner slides in out of black, holds two seconds (or until
// a click), slides out into black and leaves the screen held black; the faces of its party stand centred; the
// return banner shows the outcome picture and the members that still exist.
#include <string>
#include <vector>

#include "../../ui/ui_fixture.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save_tizu.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "drawn_quads.hpp"
#include "gfx/fade.hpp"
#include "gfx/game.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "quest/screens/haken_banner.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "shell/common/frame_clock.hpp"

namespace {

constexpr int32_t kFaceKind = 600;

class Banners : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        world_clear();
        md.kind_of(kFaceKind, "ゆうしゃ");
        ASSERT_TRUE(md.bind());
        save_tizu_unpack();
        mount({{"CID_HAKEN_ST", solid_packed(1280, 720, 0xFF305080)},
               {"CID_TANSAKU_ST", solid_packed(1280, 720, 0xFF308050)},
               {"CID_HAKEN_ED_CLR", solid_packed(1280, 720, 0xFF80C080)},
               {"CID_HAKEN_ED_MISS", solid_packed(1280, 720, 0xFF806060)},
               {"CID_MON_SD_K0600", solid_packed(80, 80, 0xFFE0C040)}});
        waku_init_all();
        fade_work.mode = 0;
        measured_fps = 0; // frame_step 16
        key_trg = 0;
    }
    void TearDown() override {
        haken_banner_close();
        chr_gfx_release_all();
        fade_work.mode = 0;
        UiFixture::TearDown();
    }
    // A map of the block with a party of `size` units 300, 301 ... of the face kind (only the first `made` exist).
    int32_t map_with_party(int32_t size, int32_t made, int32_t stored_size) {
        uint8_t* m = tizu_alloc();
        for (int32_t i = 0; i < size; i++) {
            if (i < made) unit_make(300 + i, kFaceKind, "たいいん", 245 + i);
            plat::wr_i32(m, TIZU::OFF_PARTY + 4 * i, 300 + i);
        }
        plat::wr_i32(m, TIZU::OFF_PARTY_SIZE, stored_size);
        return plat::rd_i32(m, TIZU::OFF_ID);
    }
    // One frame: the banner's update (the set-up screen's), then the windows and sprites drawn; the draws into the
    // windows are kept.
    int32_t frame(int32_t (*update)()) {
        const int32_t done = update ? update() : 0;
        nd()->clear_draws();
        EXPECT_TRUE(Game3D::BeginScene());
        win_update_all();
        window_draws = nd()->draws();
        spr_draw_all();
        Game3D::EndScene();
        return done;
    }
    // The quads drawn into the banner's window.
    std::vector<Drawn> quads2() const { return drawn_quads(window_draws); }
    // The banner picture's x and the black overlay's alpha of the frame drawn last (-1 when not drawn).
    std::pair<float, int32_t> slide() const {
        std::pair<float, int32_t> out{-9999, -1};
        for (const Drawn& q : quads2()) {
            if (q.w != 1280 || q.h != 720 || q.y != 0) continue;
            if (q.tex)
                out.first = q.x;
            else
                out.second = static_cast<int32_t>(q.colour >> 24);
        }
        return out;
    }
    // The label of the picture drawn over the whole window ("" when none).
    std::string picture_label() const {
        for (const Drawn& q : quads2()) {
            if (q.w != 1280 || q.h != 720 || !q.tex) continue;
            for (TEX_DATA& t : tex_table) {
                plat::gpu::Texture* g = t.used && t.texture ? t.texture->GetTexture() : nullptr;
                if (g) g->Release(); // GetTexture counted a reference
                if (g && g == q.tex) return t.name;
            }
        }
        return "";
    }
    static int32_t face_x(const std::vector<Drawn>& q) {
        for (const Drawn& d : q)
            if (d.w == 80 && d.h == 80) return static_cast<int32_t>(d.x);
        return -1;
    }
    MasterData md;
    std::vector<plat::gpu::DrawRecord> window_draws;
};

// At 60 and at 30 frames a second: in from black in 128 units, then two seconds held (1,920 units), then out into
// black in 128 units; the update then answers 1 and leaves the screen held black.
TEST_F(Banners, TheStartBannerSlidesInHoldsTwoSecondsAndEndsOnBlack) {
    for (int32_t fps : {60, 30}) {
        measured_fps = fps == 60 ? 0 : 30;
        const int32_t step = frame_step();
        const int32_t id = map_with_party(1, 1, 1);
        plat::wr_i32(sys_para, SP::OFF_RUN_MAP, id);
        haken_banner_start();
        ASSERT_NE(haken_banner_win, nullptr);
        std::vector<int32_t> states;
        int32_t done_frame = 0, hold_frames = 0;
        for (int32_t f = 1; f <= 400 && !done_frame; f++) {
            if (frame(haken_banner_update)) done_frame = f;
            const auto [x, alpha] = slide();
            if (f == 1) {
                EXPECT_EQ(haken_banner_rec.state, 0) << fps;
                const int32_t a = 2 * step;
                EXPECT_EQ(x, (a - 255) / 2) << fps;
                EXPECT_EQ(alpha, 255 - a) << fps;
            }
            if (haken_banner_rec.state == 1) hold_frames++;
            states.push_back(haken_banner_rec.state);
        }
        const int32_t in_frames = (128 + step - 1) / step;
        EXPECT_EQ(std::count(states.begin(), states.end(), 0), in_frames - 1) << fps; // state 1 from its last draw
        EXPECT_EQ(hold_frames, 1920 / step + 1) << fps;
        EXPECT_EQ(done_frame, in_frames + 1920 / step + 1 + in_frames + 1) << fps;
        EXPECT_EQ(haken_banner_rec.state, 3);
        EXPECT_EQ(fade_work.mode, 3);
        EXPECT_EQ(fade_work.colour[0], 0);
        EXPECT_EQ(fade_work.duration, 1000000);
        haken_banner_close();
        fade_work.mode = 0;
    }
}

// A click during the hold starts the slide out at once; the last draw of the slide stands 127 pixels right under
// a black overlay.
TEST_F(Banners, AClickSkipsTheHold) {
    const int32_t id = map_with_party(1, 1, 1);
    plat::wr_i32(sys_para, SP::OFF_RUN_MAP, id);
    tansaku_banner_start();
    for (int32_t f = 0; f < 9; f++) frame(tansaku_banner_update);
    ASSERT_EQ(tansaku_banner_rec.state, 1);
    key_trg = KEY_CONFIRM;
    frame(tansaku_banner_update);
    key_trg = 0;
    EXPECT_EQ(tansaku_banner_rec.state, 2);
    EXPECT_EQ(tansaku_banner_rec.fade, 0);
    int32_t f = 0;
    while (!frame(tansaku_banner_update) && f++ < 20) {}
    EXPECT_EQ(f, 8); // eight frames of 16 to slide out, the ninth answers
    frame(nullptr);
    // Nothing asked for a redraw since: the window holds the last picture drawn.
    haken_banner_tick();
    frame(nullptr);
    const auto [x, alpha] = slide();
    EXPECT_EQ(x, 127);
    EXPECT_EQ(alpha, 255);
}

// One member stands centred at 640 on the start banner and at 960 on the return banner; a party whose size was
// broken shows the members that still exist; the return banner's picture tells success from failure.
TEST_F(Banners, FacesStandCentredAndABrokenPartyShowsWhoExists) {
    const int32_t one = map_with_party(1, 1, 1);
    plat::wr_i32(sys_para, SP::OFF_RUN_MAP, one);
    haken_banner_start();
    for (int32_t f = 0; f < 9; f++) frame(haken_banner_update); // slid in: offset 0
    EXPECT_EQ(face_x(quads2()), 640 - 40);
    EXPECT_EQ(picture_label(), "CID_HAKEN_ST");

    haken_banner_end(one);
    frame(nullptr);
    EXPECT_EQ(haken_banner_rec.state, 1) << "the return banner shows without a fade";
    EXPECT_EQ(face_x(quads2()), 960 - 40);
    EXPECT_EQ(picture_label(), "CID_HAKEN_ED_MISS") << "the trip did not succeed";

    const int32_t broken = map_with_party(4, 2, 0); // two of four exist
    tizu_find(broken)[TIZU::OFF_STATE] |= TIZU::S_TRIP_OK;
    haken_banner_end(broken);
    frame(nullptr);
    int32_t faces = 0;
    for (const Drawn& q : quads2()) faces += q.w == 80 && q.h == 80 ? 1 : 0;
    EXPECT_EQ(faces, 2);
    const int32_t s = 80; // min(600 / 2, 80)
    EXPECT_EQ(face_x(quads2()), 960 + 2 * s / 2 - s);
    EXPECT_EQ(picture_label(), "CID_HAKEN_ED_CLR");
}

} // namespace
