#include <cstdint>

#include "data/para_layout.hpp"
#include "drawn_quads.hpp"
#include "gfx/texture.hpp"
#include "scene_world.hpp"
#include "shell/common/numbers.hpp"

namespace {

class Popups : public SceneWorld {
protected:
    // The quads of one sprite pass on the null device.
    static std::vector<Drawn> drawn() {
        plat::gpu::NullDevice* nd = plat::gpu::as_null_device(Game3D::device);
        nd->clear_draws();
        EXPECT_TRUE(Game3D::BeginScene());
        spr_draw_all();
        Game3D::EndScene();
        return drawn_quads(nd->draws());
    }
    // The device's picture of a slot (the slot keeps it alive).
    static const plat::gpu::Texture* gpu_of(const TEX_DATA* t) {
        plat::gpu::Texture* g = t && t->texture ? t->texture->GetTexture() : nullptr;
        if (g) g->Release();
        return g;
    }
    // The glyphs drawn: x and the digit (source row / 32) of each visible glyph sprite, right to left.
    static std::vector<std::pair<int32_t, int32_t>> glyphs(const BTL_POPUP& p) {
        std::vector<std::pair<int32_t, int32_t>> out;
        auto add = [&](const SPR_DATA* s) {
            if (s && s->visible) out.emplace_back(s->x, s->src_y / 32);
        };
        for (int32_t i = 1; i < kPopupSprites; i++) add(p.sprites[i]);
        for (const SPR_DATA* s : p.extra) add(s);
        return out;
    }
};

// Numbers on one unit stack 27 pixels apart with the newest lowest; when the oldest expires, the next number
// closes the gap.
TEST_F(Popups, NumbersOnOneUnitStackNewestLowest) {
    uint8_t* u = BattleUnit(683).side(2).cell(3, 2).make();
    for (int64_t v : {10, 20, 30}) btl_popup_hp_damage(u, v);
    const int32_t top = 160;
    for (int32_t k = 0; k < 3; k++) { // k = 0 the newest
        const BTL_POPUP& p = btl_popup_pool[2 - k];
        EXPECT_EQ(p.y, top - 7 - 27 * (k + 1)) << k;
        EXPECT_EQ(p.x, 240 - 56);
        EXPECT_EQ(p.line, static_cast<uint32_t>(2 - k));
    }
    btl_popup_free(&btl_popup_pool[0]);
    btl_popup_hp_damage(u, 40);
    EXPECT_EQ(btl_popup_pool[0].value, 40); // the first free record
    EXPECT_EQ(btl_popup_pool[0].y, top - 7 - 27);
    EXPECT_EQ(btl_popup_pool[2].y, top - 7 - 27 * 2);
    EXPECT_EQ(btl_popup_pool[1].y, top - 7 - 27 * 3);
    // Status marks stand on the cell and leave the numbers alone.
    btl_popup_status10(u, 1);
    EXPECT_EQ(btl_popup_pool[3].x, 240);
    EXPECT_EQ(btl_popup_pool[3].y, top);
    EXPECT_EQ(btl_popup_pool[0].y, top - 7 - 27);
}

// Plain numbers: spacing 16 up to four characters, 15 from five, right-aligned on x + 112 + (s / 2) n - 14.
TEST_F(Popups, PlainDigitPlacement) {
    struct Case {
        int64_t value;
        std::vector<std::pair<int32_t, int32_t>> want; // from the units
    };
    const int32_t x = 240 - 56;
    auto at = [&](int32_t n, int32_t s, int32_t k) { return x + 112 + (s / 2) * n - 14 - s * (k + 1); };
    const Case cases[] = {
        {0, {{at(1, 16, 0), 0}}},
        {42, {{at(2, 16, 0), 2}, {at(2, 16, 1), 4}}},
        {1234, {{at(4, 16, 0), 4}, {at(4, 16, 1), 3}, {at(4, 16, 2), 2}, {at(4, 16, 3), 1}}},
        {12345, {{at(5, 15, 0), 5}, {at(5, 15, 1), 4}, {at(5, 15, 2), 3}, {at(5, 15, 3), 2}, {at(5, 15, 4), 1}}},
        {-5, {{at(2, 16, 0), 5}}}, // the minus counts in the length; the sheet has no glyph for it
    };
    for (const Case& c : cases) {
        battle_world_clear();
        uint8_t* u = BattleUnit(683).side(2).cell(3, 2).make();
        btl_popup_hp_damage(u, c.value);
        btl_popup_update();
        EXPECT_EQ(glyphs(btl_popup_pool[0]), c.want) << c.value;
        const SPR_DATA* bg = btl_popup_pool[0].sprites[0];
        EXPECT_EQ(bg->x, x + 40);
        EXPECT_EQ(bg->priority, 55);
        EXPECT_EQ(btl_popup_pool[0].sprites[1]->priority, 56);
        EXPECT_EQ(btl_popup_pool[0].sprites[1]->src_x, 8); // the damage colour
    }
}

// Scaled percentages read ddd.dd%; a three-digit value is shifted 13 pixels left.
TEST_F(Popups, ScaledPercentages) {
    struct Case {
        int32_t value;
        int32_t shift;
        std::vector<std::pair<int32_t, int32_t>> rest; // hundreds, thousands, ten-thousands
    };
    const int32_t x = 240 - 56;
    const Case cases[] = {
        {99999, 0, {{-67, 9}, {-82, 9}, {-97, 9}}},
        {123, 13, {{-67, 1}}},
        {50, 0, {{-67, 0}}},
        {12345, 0, {{-67, 3}, {-82, 2}, {-97, 1}}},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        uint8_t* u = BattleUnit(683).side(2).cell(3, 2).make();
        btl_popup_hp_heal_scaled(u, c.value);
        btl_popup_update();
        const int32_t q = x + 136 - c.shift;
        std::vector<std::pair<int32_t, int32_t>> want = {
            {q - 18, 352 / 32}, {q - 29, c.value % 10}, {q - 44, c.value / 10 % 10}, {q - 56, 320 / 32}};
        for (auto [dx, d] : c.rest) want.emplace_back(q + dx, d);
        EXPECT_EQ(glyphs(btl_popup_pool[0]), want) << c.value;
        EXPECT_EQ(btl_popup_pool[0].sprites[1]->src_x, 32); // the recovery colour's percent sign
    }
}

// Long numbers take an extra sprite for every character beyond seven and every digit shows: the largest amount the
// game keeps, below zero (17 characters), and the longest 64-bit number (20).
TEST_F(Popups, LongNegativeNumbersFitTheirSprites) {
    struct Case {
        int64_t value;
        int32_t extra, digits, units, top;
    };
    const Case cases[] = {{-SAT_CAP, 10, 16, 9, 9}, {INT64_MIN, 13, 19, 8, 9}};
    for (const Case& c : cases) {
        battle_world_clear();
        uint8_t* u = BattleUnit(683).side(2).cell(3, 2).make();
        const int32_t before = spr_count;
        btl_popup_mp_damage(u, c.value);
        EXPECT_EQ(spr_count - before, kPopupSprites + c.extra) << c.value;
        btl_popup_update();
        const auto g = glyphs(btl_popup_pool[0]);
        ASSERT_EQ(g.size(), static_cast<size_t>(c.digits)) << c.value;
        EXPECT_EQ(g.front().second, c.units) << c.value;
        EXPECT_EQ(g.back().second, c.top) << c.value;
        btl_popup_free(&btl_popup_pool[0]);
        EXPECT_EQ(spr_count, before);
    }
}

// Status marks take their colour sheet from the status the skill gives and scroll down the sheet as they age; the
// second form shows the same part of the sheet upside down. Read back from what the device drew.
TEST_F(Popups, StatusMarkSheets) {
    const std::pair<int32_t, int32_t> cases[] = {{9, 14},  {70, 14},  {11, 12}, {39, 12}, {12, 11}, {153, 11},
                                                 {24, 13}, {158, 13}, {35, 15}, {36, 15}, {1, 10},  {0, 10}};
    uint8_t* u = BattleUnit(683).side(2).cell(3, 2).make();
    const int32_t top = 16 * 75 / 100; // two steps of 16
    for (auto [status, sheet] : cases) {
        for (int32_t type : {kPopupStatus, kPopupStatus2}) {
            SCOPED_TRACE(std::to_string(status) + " type " + std::to_string(type));
            btl_popup_clear_all(); // the sheets go with the pop-ups
            for (int32_t i = 10; i < 16; i++) {
                btl_eff_tex[i] = tex_alloc(0);
                tex_make_size(btl_eff_tex[i], 128, 256);
            }
            const int32_t skill = 700;
            plat::wr_i32(md.skill(skill), SKL::OFF_POWER_KIND, status);
            if (type == kPopupStatus)
                btl_popup_status10(u, skill);
            else
                btl_popup_status11(u, skill);
            btl_popup_update();
            btl_popup_update();
            const std::vector<Drawn> q = drawn();
            ASSERT_EQ(q.size(), 1u);
            CTexture* t = btl_eff_tex[sheet]->texture;
            ASSERT_EQ(q[0].tex, gpu_of(btl_eff_tex[sheet]));
            EXPECT_EQ(q[0].x, 240);
            EXPECT_EQ(q[0].y, 160);
            EXPECT_EQ(q[0].w, 80);
            EXPECT_EQ(q[0].h, 80);
            const SourceRect want =
                type == kPopupStatus ? SourceRect{0, top, 128, 80} : SourceRect{0, top + 80, 128, -80};
            EXPECT_EQ(source_rect(q[0], static_cast<float>(t->GetWidth()), static_cast<float>(t->GetHeight())), want);
        }
    }
}

// Pop-ups expire after 480 frame_step units; the frame sequences stay loaded while any lives.
TEST_F(Popups, ExpiryAndTheReleaseOfTheEffectPictures) {
    uint8_t* u = BattleUnit(683).side(2).cell(3, 2).make();
    btl_eff_tex[20] = tex_alloc(0);
    ASSERT_NE(btl_eff_tex[20], nullptr);
    btl_popup_hp_damage(u, 5);
    for (int32_t f = 0; f < 29; f++) btl_popup_update();
    EXPECT_EQ(btl_popup_idle_release(), 0);
    EXPECT_NE(btl_eff_tex[20], nullptr);
    btl_popup_update(); // the 30th frame
    EXPECT_EQ(btl_popup_pool[0].in_use, 0u);
    EXPECT_EQ(btl_eff_idle(), 1);
    EXPECT_EQ(btl_eff_tex[20], nullptr);
    EXPECT_EQ(tex_count, 0);
}

TEST_F(Popups, AFullPoolAddsNothing) {
    uint8_t* u = BattleUnit(683).side(2).cell(3, 2).make();
    for (BTL_POPUP& p : btl_popup_pool) p.in_use = 1;
    btl_popup_hp_damage(u, 1);
    for (BTL_POPUP& p : btl_popup_pool) p = BTL_POPUP{};
    EXPECT_EQ(spr_count, 0);
}

} // namespace
