// The battle HUD on the null device with the demo's pictures and fonts: a bound world for the units, the field's
// mark sheets and digits and the party screens' panel pictures loaded, the panels and the overlay made; every draw
// read back as (picture, part of it, place, alpha).
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../../../ui/ui_fixture.hpp"
#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/scene/btl_overlay.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_skill_win.hpp"
#include "battle/scene/btl_ui.hpp"
#include "battle_fixtures.hpp"
#include "call_record.hpp"
#include "data_fixtures.hpp"
#include "drawn_quads.hpp"
#include "gfx/game3d.hpp"
#include "gfx/texture.hpp"
#include "mainscene/go_win/go_win.hpp"

namespace hud_test {

// One draw: the picture's label, the part of it, where it went and its alpha.
struct Draw {
    std::string sheet;
    SourceRect src;
    int32_t x, y, w, h;
    uint32_t alpha;
    bool operator==(const Draw&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Draw& d) {
    return o << d.sheet << " (" << d.src.x << "," << d.src.y << " " << d.src.w << "x" << d.src.h << ") at (" << d.x
             << "," << d.y << " " << d.w << "x" << d.h << ") alpha " << d.alpha;
}

class HudWorld : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(md.bind());
        battle_world_clear();
        mount_demo();
        if (HasFatalFailure()) return;
        for (const Slot& s : kSlots) btl_ui_tex[s.slot] = tex_load(s.label);
        for (int32_t i = 0; i < kGoImgCount; i++) go_win.tex[i] = tex_load(go_win_image_labels[i]);
        btl_map_ofs_x = btl_map_ofs_y = 0;
        go_win_purpose = 0;
        go_win_hover_id = go_win_hover_part = -1;
        btl_panels_reset();
        btl_overlay_create();
        btl_log_used_clear();
    }
    void TearDown() override {
        btl_skill_win_close();
        btl_panels_release();
        btl_overlay_release();
        for (TEX_DATA*& t : btl_ui_tex) {
            tex_release(t);
            t = nullptr;
        }
        for (TEX_DATA*& t : go_win.tex) {
            tex_release(t);
            t = nullptr;
        }
        UiFixture::TearDown();
    }

    // The device's picture of a slot (the slot keeps it alive) and its canvas size.
    static const plat::gpu::Texture* gpu_of(const TEX_DATA* t) {
        plat::gpu::Texture* g = t && t->texture ? t->texture->GetTexture() : nullptr;
        if (g) g->Release();
        return g;
    }
    // The draws of the last recording, each named by the picture it took from ("?" for any other).
    static std::vector<Draw> draws() {
        std::vector<Draw> out;
        for (const Drawn& d : drawn_quads(nd()->draws())) {
            Draw row{"?",
                     {},
                     static_cast<int32_t>(d.x),
                     static_cast<int32_t>(d.y),
                     static_cast<int32_t>(d.w),
                     static_cast<int32_t>(d.h),
                     d.colour >> 24};
            for (const Slot& s : kSlots)
                if (d.tex && d.tex == gpu_of(btl_ui_tex[s.slot])) {
                    row.sheet = s.label;
                    CTexture* t = btl_ui_tex[s.slot]->texture;
                    row.src = source_rect(d, static_cast<float>(t->GetWidth()), static_cast<float>(t->GetHeight()));
                }
            out.push_back(row);
        }
        return out;
    }
    // Records what `draw` draws into the screen.
    template <typename F> static void record(F draw) {
        nd()->clear_draws();
        ASSERT_TRUE(Game3D::BeginScene());
        draw();
        Game3D::EndScene();
    }
    // One frame of the panels: the field tick's refresh, then the windows drawn, their draws recorded.
    static void draw_panel() {
        btl_panels_refresh();
        record([] { win_update_all(); });
    }

    struct Slot {
        BtlUiTex slot;
        const char* label;
    };
    static constexpr Slot kSlots[] = {
        {kBtlTexSelWaku, "CID_SEL_WAKU"},          {kBtlTexHantei, "CID_HANTEI"},
        {kBtlTexActSelOff, "CID_BTL_ACT_SEL_OFF"}, {kBtlTexActSelOn, "CID_BTL_ACT_SEL_ON"},
        {kBtlTexBgBtlPara, "CID_BG_BTL_PARA"},     {kBtlTexParaKaz, "CID_PARA_KAZ"},
    };
    MasterData md;
};

} // namespace hud_test
