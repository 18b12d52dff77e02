// The stage strip as the field draws it, on the engine's null device, which still runs every sprite's draw callback:
// a 16-column map with its back and front pictures mounted, a unit picture for a few kinds, the label sheet, and
// a frame that runs as the game's does (the effects' dispatch, then the sprite pass through the fog sprite's
// callback). The draws the device recorded are read back as quads with their pictures.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../gfx/pool_fixture.hpp"
#include "../stage_world.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_ui.hpp"
#include "battle_fixtures.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "drawn_quads.hpp"
#include "gfx/game.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "platform/gpu/null_device.hpp"
#include "quest/map_col_cache.hpp"
#include "quest/map_kiri.hpp"
#include "quest/screens/map_draw.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"

namespace strip_test {

using namespace stage_test;

constexpr int32_t kStage = 1; // map 1: sixteen columns
constexpr int32_t kEnemyKind = 683, kHeroKind = 600, kFlyerKind = 610;
// Map cells (column, map row) where the front picture has something; every other cell of it is clear.
constexpr int32_t kFrontCells[][2] = {{3, 3}, {5, 3}, {6, 4}};

// A 1280 x 800 front picture, opaque in the listed cells only.
inline std::string front_picture() {
    PackedImage img;
    img.width = 1280, img.height = 800;
    const uint32_t ids[4] = {TEXFILE_CHANNEL_RED, TEXFILE_CHANNEL_GREEN, TEXFILE_CHANNEL_BLUE, TEXFILE_CHANNEL_ALPHA};
    const uint8_t colour[3] = {0x30, 0xA0, 0x30};
    for (int p = 0; p < 4; p++) {
        std::vector<Bytes> rows;
        for (uint32_t y = 0; y < img.height; y++) {
            Bytes row(img.width, p < 3 ? colour[p] : 0);
            if (p == 3)
                for (const auto& c : kFrontCells)
                    if (y / 80 == static_cast<uint32_t>(c[1]))
                        for (uint32_t x = 80 * c[0]; x < 80u * (c[0] + 1); x++) row[x] = 255;
            rows.push_back(literal_row(row));
        }
        img.planes.push_back({ids[p], packed_plane(rows)});
    }
    Bytes b = img.bytes();
    return std::string(b.begin(), b.end());
}

class StripWorld : public PoolFixture {
protected:
    StripWorld() : md(stage_counts()) {}
    void SetUp() override {
        PoolFixture::SetUp();
        spr_pool_clear();
        battle_world_clear();
        ASSERT_TRUE(stage_world_bind(md));
        set_map(md, 1, 0, 1, 2); // back "E_D_01", front "E_U_01"
        set_kind(md, kEnemyKind, 0);
        set_kind(md, kHeroKind, 0);
        mount(pictures());
        for (TEX_DATA*& t : btl_eff_tex) t = nullptr;
        for (TEX_DATA*& t : btl_ui_tex) t = nullptr;
        btl_ui_tex[kBtlTexBgBtlPara] = tex_load("CID_BG_BTL_PARA");
        btl_ui_tex[kBtlTexSelWaku] = tex_load("CID_SEL_WAKU");
        btl_map_ofs_x = btl_map_ofs_y = 0;
        map_draw_ofs_x = 0;
        map_draw_ofs_y = -60; // as the scene's start sets them
        map_detail_on = 0;
        btl_hover_unit = -100;
        measured_fps = 0; // frame_step 16
        logic_ticks = 1;
        sys_save[OFF_SYS_SAVE_OPT_FAST_ACTIONS] = 0;
        sys_save[OFF_SYS_SAVE_OPT_TALK_AUTO] = 0;
        sys_save[OFF_SYS_SAVE_OPT_GRID] = 0;
        map_setup(kStage);
        ASSERT_TRUE(map_strip_active);
        ASSERT_NE(map_kiri.sprite, nullptr);
        nd()->clear_draws();
    }
    void TearDown() override {
        btl_eff_clear_all();
        map_teardown();
        chr_gfx_release_all();
        for (TEX_DATA*& t : btl_ui_tex) {
            tex_release(t);
            t = nullptr;
        }
        logic_ticks = 0;
        PoolFixture::TearDown();
    }

    // Packed once for the whole program: the large pictures take a while.
    static const std::vector<ArcEntry>& pictures() {
        static const std::vector<ArcEntry> entries = {
            {"CID_MAP_E_D_01", solid_packed(1280, 800, 0xFF203050)},
            {"CID_MAP_E_U_01", front_picture()},
            {"CID_MON_SD_K0683", solid_packed(80, 80, 0xFFC03030)},
            {"CID_MON_SD_K0600", solid_packed(80, 80, 0xFFE0C040)},
            {"CID_MON_SD_K0610", solid_packed(80, 80, 0xFF4080E0)},
            {"CID_BG_BTL_PARA", solid_packed(80, 536, 0xFFFFFFFF)},
            {"CID_SEL_WAKU", solid_packed(80, 480, 0xFFFFFF00)},
            {"CID_KIRI_BG", solid_packed(1024, 720, 0xFFFFFFFF)},
        };
        return entries;
    }
    static plat::gpu::NullDevice* nd() { return plat::gpu::as_null_device(Game3D::device); }
    // The device texture of a slot, to be told apart among the draws (the slot keeps it alive).
    static const plat::gpu::Texture* gpu_of(const TEX_DATA* t) {
        plat::gpu::Texture* g = t && t->texture ? t->texture->GetTexture() : nullptr;
        if (g) g->Release(); // GetTexture counted a reference
        return g;
    }
    static const plat::gpu::Texture* unit_picture(int32_t kind) {
        const CHR_GFX* g = chr_gfx_find(kind);
        return g ? gpu_of(g->main) : nullptr;
    }
    static const plat::gpu::Texture* back_picture() { return gpu_of(map_col_find(1, 0)->back); }
    static const plat::gpu::Texture* front_picture_tex() { return gpu_of(map_col_find(1, 0)->front); }
    static const plat::gpu::Texture* label_sheet() { return gpu_of(btl_ui_tex[kBtlTexBgBtlPara]); }

    // One frame of the field as the game runs it: the field tick's dispatch, then the sprite pass.
    static void frame() {
        btl_ui_mark_clear();
        btl_eff_update();
        nd()->clear_draws();
        ASSERT_TRUE(Game3D::BeginScene());
        spr_draw_all();
        Game3D::EndScene();
    }
    // The quads of the last frame, screen transform undone.
    static std::vector<Drawn> drawn() { return drawn_quads(nd()->draws()); }
    // Index of the first quad of the picture at (x, y), -1 when none.
    static int32_t find(const std::vector<Drawn>& q, const plat::gpu::Texture* tex, float x, float y) {
        for (size_t i = 0; i < q.size(); i++)
            if (q[i].tex == tex && q[i].x == x && q[i].y == y) return static_cast<int32_t>(i);
        return -1;
    }
    static int32_t count(const std::vector<Drawn>& q, const plat::gpu::Texture* tex) {
        int32_t n = 0;
        for (const Drawn& d : q) n += d.tex == tex ? 1 : 0;
        return n;
    }
    static int32_t id(const uint8_t* u) { return plat::rd_i32(u, CHR::OFF_UNIT_ID); }

    MasterData md;
};

} // namespace strip_test
