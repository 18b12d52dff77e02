// The command bar and the system bar of the scene "main": the buttons of each mode in their places, what is greyed
// and what a greyed item does, the hover highlights, the counters and the objective's lines.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../mainscene/main_scene_fixture.hpp"
#include "castle/castle_services.hpp"
#include "data/growth/enemy_make.hpp"
#include "gfx/game.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "platform/gpu/null_device.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace main_test {
namespace {

class Bars : public MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        if (HasFatalFailure()) return;
        into_field();
    }
    // The bar built for a mode, as the battle commands do: the mode stored around the build.
    void build_for(int32_t mode) {
        const int32_t real = main_mode_cur;
        main_mode_cur = mode;
        comk_build();
        main_mode_cur = real;
    }
    static std::vector<int32_t> list() { return std::vector<int32_t>(comk_bar.list, comk_bar.list + comk_bar.count); }
    static std::vector<int32_t> sysbar_ids() {
        std::vector<int32_t> out;
        for (int32_t i = 0; sysbar_win && i < sysbar_win->hit->count; i++)
            out.push_back(sysbar_win->hit->items[i].value1);
        return out;
    }
    static int32_t sysbar_on(int32_t position) { return sysbar_win->hit->items[position].value2; }

    // A number drawn from a digit row of the bar's sheet: its characters, its left and right ends on the screen,
    // the screen row and the sheet row.
    struct Number {
        std::string text;
        float left, right;
        int32_t y, sy;
        float centre() const { return (left + right) / 2; }
    };
    // The numbers the counters drew since the draws were last cleared: each character is one quad, drawn from the
    // right, the next one ending where the last began.
    static std::vector<Number> numbers() {
        std::vector<Number> out;
        const float tw = static_cast<float>(btl_tex_para_map_kaz->width);
        const float th = static_cast<float>(btl_tex_para_map_kaz->height);
        bool open = false;
        for (const plat::gpu::DrawRecord& d : nd()->draws()) {
            if (d.vertices.size() < 2 * sizeof(ScreenVertex)) {
                open = false;
                continue;
            }
            ScreenVertex v0, v1;
            std::memcpy(&v0, d.vertices.data(), sizeof(v0));
            std::memcpy(&v1, d.vertices.data() + sizeof(v0), sizeof(v1));
            const bool smooth = d.sampler0[plat::gpu::SAMP_MAGFILTER] == plat::gpu::TEXF_LINEAR;
            const float half = smooth ? 0.5f : 0.0f; // smoothing samples half a texel inside the cell
            const int32_t sx = static_cast<int32_t>(std::lround(v0.uv[0][0] * tw - half));
            const int32_t sy = static_cast<int32_t>(std::lround(v0.uv[0][1] * th - half));
            const int32_t step = sy < 64 ? 32 : 16;
            if (sy != 0 && sy != 32 && sy != 64 && sy != 80) {
                open = false;
                continue;
            }
            const int32_t cell = sx / step;
            const char c = cell == 10 ? '-' : static_cast<char>('0' + cell);
            const float left = v0.x + 0.5f, right = v1.x + 0.5f;
            const int32_t y = static_cast<int32_t>(std::lround(v0.y + 0.5f));
            if (open && out.back().y == y && out.back().sy == sy && std::fabs(out.back().left - right) < 0.01f) {
                out.back().text.insert(out.back().text.begin(), c);
                out.back().left = left;
            } else {
                out.push_back({std::string(1, c), left, right, y, sy});
            }
            open = true;
        }
        nd()->clear_draws();
        return out;
    }
    static const Number* find(const std::vector<Number>& in, const std::string& text, int32_t y, int32_t sy) {
        for (const Number& n : in)
            if (n.text == text && n.y == y && n.sy == sy) return &n;
        return nullptr;
    }
};

TEST_F(Bars, TheFieldWithoutAMissionHasItsButtonsInTheirPlaces) {
    EXPECT_EQ(list(), (std::vector<int32_t>{5, 11, 52, 12, 13, 14, 7, 15}));
    // Id 5 is drawn but never clickable: seven items, at positions 1 to 7.
    ASSERT_NE(comk_bar.hit, nullptr);
    ASSERT_EQ(comk_bar.hit->count, 7);
    struct Place {
        int32_t id, position, x, y, w, h;
    } places[] = {{11, 1, 538, 590, 89, 90},   {52, 2, 318, 590, 89, 90}, {12, 3, 648, 590, 89, 90},
                  {13, 4, 758, 590, 284, 90},  {14, 5, 428, 590, 89, 90}, {7, 6, 208, 590, 89, 90},
                  {15, 7, 1094, 586, 186, 102}};
    for (int32_t i = 0; i < 7; i++) {
        const HIT_DATA& it = comk_bar.hit->items[i];
        const Place& p = places[i];
        EXPECT_EQ(it.value1, p.id);
        EXPECT_EQ(it.value, p.position);
        EXPECT_EQ(it.row, p.position);
        EXPECT_EQ(it.x, p.x) << p.id;
        EXPECT_EQ(it.y, p.y) << p.id;
        EXPECT_EQ(it.w, p.w) << p.id;
        EXPECT_EQ(it.h, p.h) << p.id;
        EXPECT_STREQ(it.name, ("NCO_0_" + std::to_string(p.position)).c_str());
    }
    // The sprites show their cells of the sheet; the base under them; the advance, withdraw-all and hold
    // buttons greyed while they have nothing to do.
    frame();
    const SPR_DATA* s5 = comk_bar.buttons[5];
    EXPECT_EQ(s5->visible, 1);
    EXPECT_EQ(s5->x, 4);
    EXPECT_EQ(s5->y, 586);
    EXPECT_EQ(s5->src_x, 140);
    EXPECT_EQ(s5->src_y, 110);
    EXPECT_EQ(s5->tex, btl_tex_bg_com);
    EXPECT_EQ(comk_bar.base->y, 585);
    EXPECT_EQ(comk_bar.base->priority, 15);
    EXPECT_EQ(comk_bar.buttons[6]->visible, 0);
    for (int32_t id : {7, 11, 12}) EXPECT_EQ(comk_bar.buttons[id]->r, 128) << id;
    for (int32_t id : {5, 13, 14, 15, 52}) EXPECT_EQ(comk_bar.buttons[id]->r, 255) << id;
}

TEST_F(Bars, TheSystemBarOfTheField) {
    EXPECT_EQ(sysbar_ids(), (std::vector<int32_t>{1, 3, 9, 5, 4, 6, 2, 7, 8, 10}));
    EXPECT_EQ(sysbar_win->x, 0);
    EXPECT_EQ(sysbar_win->y, 689);
    EXPECT_EQ(sysbar_win->hit->items[0].x, 4);
    EXPECT_EQ(sysbar_win->hit->items[9].x, 760);
    EXPECT_EQ(sysbar_win->hit->items[9].y, 692);
    // The field's own button is selected; alchemy, castle, quest board and maps wait for their unlocks.
    const int32_t enabled[] = {1, 1, 1, 0, 1, 0, 0, 0, 1, 1};
    for (int32_t p = 0; p < 10; p++) EXPECT_EQ(sysbar_on(p), enabled[p]) << p;
    EXPECT_EQ(sysbar_enabled[5], 0);
    const SPR_DATA* field = sysbar_win->item_sprites[1];
    EXPECT_EQ(field->src_x, 100); // the selected look
    EXPECT_EQ(field->src_y, 3 * 28);
    EXPECT_EQ(sysbar_win->item_sprites[3]->r, 128);
    // The highlight (placed by the field tick, a frame after the pointer came): yellow on an enabled button, red on
    // a disabled one.
    point(sysbar_x(0), kSysbarY);
    frame();
    EXPECT_EQ(btl_spr_sysbar_cursor->visible, 1);
    EXPECT_EQ(btl_spr_sysbar_cursor->g, 255);
    point(sysbar_x(3), kSysbarY);
    frame();
    EXPECT_EQ(btl_spr_sysbar_cursor->x, 4 + 84 * 3);
    EXPECT_EQ(btl_spr_sysbar_cursor->g, 0);
    // A disabled button does nothing in the field.
    frame(KEY_LBUTTON);
    EXPECT_EQ(main_mode_req, -1);
}

TEST_F(Bars, TheSystemBarDuringBattleStages) {
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    sysbar_build();
    EXPECT_EQ(sysbar_ids(), (std::vector<int32_t>{1}));
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, 1);
    sysbar_build();
    EXPECT_EQ(sysbar_ids(), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(sysbar_on(0) + sysbar_on(1) + sysbar_on(2), 3); // the field's own button selected, so on
    // During another stage only the camp menu's button is on.
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, 0);
    main_mode_cur = MAIN_MODE_EXPSEL;
    sysbar_build();
    EXPECT_EQ(sysbar_on(0), 1);
    main_mode_cur = MAIN_MODE_FIELD;
}

TEST_F(Bars, ButtonsOfTheSquadModeAndTheCurrentMode) {
    for (int32_t mode : {4, 22}) {
        main_mode_cur = mode;
        sysbar_build();
        // The squad button is selected (and so on) in both squad modes.
        EXPECT_EQ(sysbar_on(4), 1) << mode;
        EXPECT_EQ(sysbar_win->item_sprites[4]->src_x, 100) << mode;
    }
    main_mode_cur = 14; // a command-bar layout of the battle commands
    sysbar_build();
    EXPECT_EQ(sysbar_on(4), 0);
    main_mode_cur = MAIN_MODE_FIELD;
}

TEST_F(Bars, ButtonListsOfTheModes) {
    struct Case {
        int32_t mode, stage, defence;
        std::vector<int32_t> ids;
    } cases[] = {
        {3, 1, 0, {6, 8, 53, 12, 13, 15}},
        {3, 1, 1, {54, 11, 52, 12, 13, 14, 15}},
        {4, 0, 0, {5, 16, 17, 18, 19, 20, 21, 22}},
        {22, 1, 1, {54, 16, 17, 18, 19, 20, 21, 22}},
        {6, 0, 0, {31, 32, 34, 36, 37, 38, 35}},
        {7, 0, 0, {5, 39, 40, 41, 42, 55, 56}},
        {8, 0, 0, {5, 43, 44, 45, 46}},
        {14, 1, 0, {6, 9, 27, 28}},
        {18, 1, 0, {6, 15}},
        {18, 0, 0, {5, 10, 29, 30, 15}},
        {28, 0, 0, {5, 48, 47}},
        {63, 0, 0, {5, 16, 17, 18, 19, 20, 21, 22}},
        {9, 0, 0, {5}},
        {1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, static_cast<uint32_t>(c.stage));
        plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, static_cast<uint32_t>(c.defence));
        build_for(c.mode);
        EXPECT_EQ(list(), c.ids) << c.mode;
    }
    // The camp menu hides the base too.
    EXPECT_EQ(comk_bar.base->visible, 0);
}

TEST_F(Bars, GreyedTabsTakeNoHoverTheCurrentTabShowsItsSelectedLook) {
    main_mode_request(MAIN_MODE_MAMONO);
    frame();
    // Breeding is not unlocked: its tab is greyed and the pointer over it finds nothing.
    const COMK_LAYOUT& breed = comk_layout[43];
    point(breed.x + 10, breed.y + kComkBarY + 10);
    EXPECT_EQ(hit_current_item(comk_bar.hit), nullptr);
    EXPECT_EQ(comk_bar.buttons[43]->r, 128);
    EXPECT_EQ(comk_bar.highlight->visible, 0);
    // The monster house's current tab (inheritance) shows its selected look; hovering it lights it yellow.
    mamono_tab = 60;
    const COMK_LAYOUT& inherit = comk_layout[44];
    point(inherit.x + 10, inherit.y + kComkBarY + 10);
    frame();
    ASSERT_NE(hit_current_item(comk_bar.hit), nullptr);
    EXPECT_EQ(comk_bar.buttons[44]->src_y, 128);
    EXPECT_EQ(comk_bar.buttons[45]->src_y, 0);
    EXPECT_EQ(comk_bar.highlight->visible, 1);
    EXPECT_EQ(comk_bar.highlight->x, inherit.x);
    EXPECT_EQ(comk_bar.highlight->b, 0);
    EXPECT_EQ(comk_bar.highlight->g, 255);
    EXPECT_EQ(comk_bar.highlight->r, 255);
    mamono_tab = 59;
    // Squad buttons light green (the squad screen's first visit over).
    sys_para[SP::OFF_EVENT_SEEN + 155] = 1;
    main_mode_request(MAIN_MODE_BUTAI);
    frame();
    const COMK_LAYOUT& squad = comk_layout[17];
    point(squad.x + 10, squad.y + kComkBarY + 10);
    frame();
    EXPECT_EQ(comk_bar.highlight->r, 0);
    EXPECT_EQ(comk_bar.highlight->g, 255);
}

TEST_F(Bars, InputOffKeepsTheBarsStillAndTheHiddenBarComesBackWithItsBuild) {
    comk_input_off();
    const COMK_LAYOUT& end = comk_layout[13];
    point(end.x + 10, end.y + kComkBarY + 10);
    EXPECT_EQ(hit_current_item(comk_bar.hit), nullptr);
    comk_input_on();
    point(end.x + 12, end.y + kComkBarY + 10);
    EXPECT_NE(hit_current_item(comk_bar.hit), nullptr);
    comk_hide();
    EXPECT_EQ(comk_bar.base->visible, 0);
    EXPECT_EQ(comk_bar.hit, nullptr);
    comk_input_on(); // builds it again
    EXPECT_NE(comk_bar.hit, nullptr);
    EXPECT_EQ(comk_bar.base->visible, 1);
}

TEST_F(Bars, TheCountersOfTheHomeField) {
    plat::wr_i64(sys_para, SP::OFF_GOLD, 1234);
    plat::wr_i64(sys_para, SP::OFF_EXP_POOL, 500);
    plat::wr_i64(sys_para, SP::OFF_LEVEL_GAUGE, 120);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 77);
    nd()->clear_draws();
    comk_draw(comk_bar.counter);
    const std::vector<Number> n = numbers();
    // Gold and the pool less what is being drawn into a purchase, in money digits centred on their places; the
    // adventure level in large digits; the deployment count ending at its "/".
    const Number* gold = find(n, "1234", 694, 0);
    ASSERT_NE(gold, nullptr);
    EXPECT_NEAR(gold->centre(), 1206, 1); // a half pixel is dropped
    const Number* pool = find(n, "380", 694, 0);
    ASSERT_NE(pool, nullptr);
    EXPECT_NEAR(pool->centre(), 1015, 1);
    const Number* level = find(n, "77", 631, 32);
    ASSERT_NE(level, nullptr);
    EXPECT_NEAR(level->centre(), 96, 1);
    const Number* deployed = find(n, "0", 666, 64) ? find(n, "0", 666, 64) : find(n, "1", 666, 64);
    ASSERT_NE(deployed, nullptr);
    EXPECT_FLOAT_EQ(deployed->right, 124);
}

TEST_F(Bars, TheCountersOfBattleStages) {
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    plat::wr_i64(sys_para, SP::OFF_STAGE_LEVEL, 1234567); // seven digits: squeezed into 136 pixels
    plat::wr_i64(sys_para, SP::OFF_TURN_COUNTER, 3);
    plat::wr_i64(sys_para, SP::OFF_TURN_LIMIT, 20);
    build_for(MAIN_MODE_FIELD);
    nd()->clear_draws();
    comk_draw(comk_bar.counter);
    std::vector<Number> n = numbers();
    const Number* stage = find(n, "1234567", 623, 32);
    ASSERT_NE(stage, nullptr);
    EXPECT_NEAR(stage->centre(), 110, 1);
    EXPECT_NEAR(stage->right - stage->left, 136, 1); // squeezed into its place
    const Number* turn = find(n, "3", 666, 80);      // the turn, in the second small colour
    ASSERT_NE(turn, nullptr);
    EXPECT_FLOAT_EQ(turn->right, 124);
    const Number* limit = find(n, "20", 666, 64); // its limit
    ASSERT_NE(limit, nullptr);
    EXPECT_FLOAT_EQ(limit->left, 132);
    for (const Number& k : n) EXPECT_NE(k.y, 631) << k.text; // no adventure level during a stage
    // A defence battle: the turns a row higher, the deployment under them; a stage without a turn limit shows
    // only its mark.
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, 1);
    plat::wr_i64(sys_para, SP::OFF_STAGE_LEVEL, 12);
    plat::wr_i64(sys_para, SP::OFF_TURN_LIMIT, -101);
    build_for(MAIN_MODE_FIELD);
    nd()->clear_draws();
    comk_draw(comk_bar.counter);
    n = numbers();
    const Number* defence = find(n, "12", 618, 32);
    ASSERT_NE(defence, nullptr);
    EXPECT_NEAR(defence->centre(), 110, 1);
    EXPECT_EQ(find(n, "3", 650, 80), nullptr);
    const Number* cap = find(n, std::to_string(deploy_cap_fwd()), 666, 64);
    ASSERT_NE(cap, nullptr);
    EXPECT_FLOAT_EQ(cap->left, 132);
}

TEST_F(Bars, TheObjectiveIsCutIntoThreeLinesAtCharacterBoundaries) {
    char l1[kComkLineSize], l2[kComkLineSize], l3[kComkLineSize];
    struct Case {
        const char* text;
        int32_t lines;
        const char *first, *second, *third;
    } cases[] = {
        {"制限ターン内に敵を全滅させる", 2, "制限ターン内に敵を全滅さ", "せる", ""},
        {"１００体の敵を倒せ！！　１２／１００", 2, "１００体の敵を倒せ！！　", "１２／１００", ""},
        {"", 1, "", "", ""},
        // 80 bytes: what does not fit in three lines is dropped.
        {"ああああああああああああいいいいいいいいいいいいううううううううううううええええ", 3,
         "ああああああああああああ", "いいいいいいいいいいいい", "うううううううううううう"},
        // A half-width character moves the cut: the double-byte character that would be split starts the next line.
        {"Aああああああああああああいい", 2, "Aあああああああああああ", "あいい", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(comk_wrap_text(c.text, l1, l2, l3), c.lines) << c.text;
        EXPECT_STREQ(l1, c.first);
        EXPECT_STREQ(l2, c.second);
        EXPECT_STREQ(l3, c.third);
    }
}

} // namespace
} // namespace main_test
