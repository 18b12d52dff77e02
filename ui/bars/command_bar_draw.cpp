// What the command bar draws besides its buttons: the counters (gold, stored experience, adventure level and
// deployment, or the stage level and turns during a battle stage), the courage gauge, and the text panel with the
// map or quest name and the objective.
#include <cstring>

#include "battle/scene/btl_scene_services.hpp"
#include "data/growth/enemy_make.hpp"
#include "data/num_draw.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_texts.hpp"
#include "quest/tizu_names.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/common/text_cut.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/toolkit/font_text.hpp"

namespace {

// Digit rows of "CID_PARA_MAP_KAZ": money, large, and small in two colours.
struct Digits {
    int32_t w, h, step, sy;
};
// The last value is the row's y in the sheet: the two small rows are 16 pixels apart and differ in
// colour.
constexpr Digits kMoney{15, 27, 32, 0}, kLarge{21, 26, 32, 32}, kSmall{12, 15, 16, 64}, kSmall2{12, 15, 16, 80};
constexpr int32_t kRight = 0, kCentre = 1, kLeft = 2; // alignments of the digit drawer

constexpr int32_t kFontSize = 20;
constexpr int32_t kTextLineStep = 20, kTextTop = 24;

// Without sys_para the value is 0, so the counters can be drawn before a game is loaded.
int64_t world64(uint32_t off) {
    return sys_para ? plat::rd_i64(sys_para, off) : 0;
}
bool world_flag(uint32_t off) {
    return sys_para && plat::rd_u32(sys_para, off) != 0;
}

// Lets the counters follow the list made by choose_list instead of testing the mode a second time.
bool on_bar(int32_t id) {
    for (int32_t i = 0; i < comk_bar.count; i++)
        if (comk_bar.list[i] == id) return true;
    return false;
}

void number(const Digits& d, int32_t align, int64_t value, int32_t x, int32_t y, int32_t max_w) {
    num_draw_fit_b(0, align, value, btl_tex_para_map_kaz, d.w, d.h, d.step, d.sy, x, y, max_w);
}

// A piece of a sheet drawn at once; nothing without the sheet.
void part(TEX_DATA* tex, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y) {
    if (!tex) return;
    SPR_DATA s;
    // The sprite is a local variable with no place in the pool, hence the index of -1.
    s.index = -1;
    spr_reset(&s);
    spr_set_texture(&s, tex);
    s.src_x = sx, s.src_y = sy;
    // Source and target sizes are equal, so the piece is drawn unscaled.
    s.src_w = s.w = w;
    s.src_h = s.h = h;
    s.x = x, s.y = y;
    spr_draw(&s);
}

// "first / limit" at the row's height: the first number in the second small colour ending at x 124, the slash,
// the limit from x 132 in the first colour. A limit below -100 has none: only its mark shows. A negative number
// shows a dash in its place.
void count_row(int64_t first, int64_t limit, int32_t y) {
    // The limit has three ranges: below -100 the mark replaces the whole row, from -100 to -1 a
    // dash stands for the limit, and from 0 up it is drawn as a number.
    if (limit < -100) {
        part(btl_tex_para_map_kaz, 64, 192, 16, 15, 119, y);
        return;
    }
    if (first < 0)
        part(btl_tex_para_map_kaz, 64, 176, 12, 15, 112, y);
    else
        number(kSmall2, kRight, first, 124, y, 0);
    part(btl_tex_para_map_kaz, 64, 160, 12, 15, 124, y);
    if (limit < 0)
        part(btl_tex_para_map_kaz, 64, 176, 12, 15, 132, y);
    else
        number(kSmall, kLeft, limit, 132, y, 0);
}

void courage_gauge() {
    part(btl_tex_bg_com, 152, 330, 160, 13, 1106, 662);
    int64_t progress = sys_para ? plat::rd_u32(sys_para, SP::OFF_COURAGE_PROGRESS) : 0;
    if (progress > 10000) progress = 10000;
    // 10000 fills the bar's 154 pixels and 5000 fills 77. The division rounds down, so below 65
    // nothing is drawn.
    const int32_t fill = static_cast<int32_t>(progress * 154 / 10000);
    if (fill > 0) part(btl_tex_bg_com, 152, 346, fill, 13, 1106, 662);
    const int32_t max = yuki_max_refresh();
    const int32_t held = sys_para ? plat::rd_i32(sys_para, SP::OFF_COURAGE_POINTS) : 0;
    // The marks are 24 pixels wide and the row is centred on x 1184: three of them start at 1148
    // and end at 1220. The first ones, up to the points held, use the other picture.
    for (int32_t i = 0; i < max; i++)
        part(btl_tex_bg_com, i < held ? 188 : 153, 362, 24, 24, 1184 - 12 * max + 24 * i, 637);
}

void stage_counters() {
    const bool defence = world_flag(SP::OFF_DEFENCE_FLAG);
    // The panel's window is drawn from here as a plain picture; comk_draw_text has filled its
    // target.
    if (comk_bar.text_win && comk_bar.text_win->target) part(comk_bar.text_win->target, 0, 0, 512, 128, 8, 590);
    const int64_t level = world64(SP::OFF_STAGE_LEVEL);
    const int32_t digits = digits_i64(level);
    const bool long_level = digits >= 7;
    // In a defence battle the level sits 5 pixels higher, because two count rows follow below it
    // instead of one.
    number(kLarge, kCentre, level, 110, defence ? 618 : 623, long_level ? 136 : 164);
    // The mark moves left by 11 pixels, about half a digit's width, for each digit of the centred
    // level: 3 digits put it at x 49. From 7 digits on it stays at x 8 and the number gets a
    // narrower space.
    part(btl_tex_para_map_kaz, 16, 320, 28, 18, long_level ? 8 : 82 - 11 * digits, defence ? 625 : 630);
    const int64_t turn = world64(SP::OFF_TURN_COUNTER), turns = world64(SP::OFF_TURN_LIMIT);
    if (defence) {
        count_row(turn, turns, 650);
        count_row(deploy_count_fwd(), deploy_cap_fwd(), 666);
    } else {
        count_row(turn, turns, 666);
    }
}

} // namespace

// Gold and stored experience are drawn even when the list is empty, as in the menu. The rest
// depends on the battle flag and on which buttons are on the bar.
void comk_draw(SPR_DATA*) {
    const int64_t gold = world64(SP::OFF_GOLD);
    const int64_t pool = world64(SP::OFF_EXP_POOL), drawn = world64(SP::OFF_LEVEL_GAUGE);
    number(kMoney, kCentre, gold, 1206, 694, 132);
    // Subtracts drawn from pool by adding its negative. INT64_MIN has no positive counterpart in
    // 64 bits, so INT64_MAX takes its place.
    number(kMoney, kCentre, add_clamp64(pool, drawn == INT64_MIN ? INT64_MAX : -drawn), 1015, 694, 132);
    if (comk_bar.count == 0) return;
    if (world_flag(SP::OFF_MISSION_FLAG)) {
        stage_counters();
    } else if (on_bar(5)) {
        number(kLarge, kCentre, world64(SP::OFF_ADVENTURE_LEVEL), 96, 631, 164);
        number(kSmall, kRight, deploy_count_fwd(), 124, 666, 0);
        part(btl_tex_para_map_kaz, 64, 160, 12, 15, 124, 666);
        number(kSmall, kLeft, deploy_cap_fwd(), 132, 666, 0);
    }
    // Tested apart from the branches above, so the gauge also appears during a battle stage whose
    // list holds 15.
    if (on_bar(15)) courage_gauge();
}

// Each cut starts where the one before ended. All three buffers are written, so each needs room
// for 25 bytes. Null or empty text gives three empty lines and a count of 1.
int32_t comk_wrap_text(const char* text, char* line1, char* line2, char* line3) {
    char* lines[3] = {line1, line2, line3};
    const char* p = text ? text : "";
    int32_t n = 0;
    for (int32_t i = 0; i < 3; i++) {
        const size_t len = text_cut_len(p, 24);
        std::memcpy(lines[i], p, len);
        lines[i][len] = 0;
        if (len > 0) n = i + 1;
        p += len;
    }
    return n > 0 ? n : 1;
}

void comk_draw_text(WIN_DATA* win) {
    if (!win) return;
    // Clearing comes before the battle test, so the old text disappears once the stage is over.
    if (!win->direct_sprite && win->target && win->target->texture) win->target->texture->Fill(0);
    // Also covers a null sys_para, for which world_flag is false; the reads below rely on that.
    if (!world_flag(SP::OFF_MISSION_FLAG)) return;
    const uint32_t kind = plat::rd_u32(sys_para, SP::OFF_RUN_KIND);
    if (kind == 1) {
        const char* name = tizu_name_by_id(plat::rd_i32(sys_para, SP::OFF_RUN_MAP));
        // A black copy one pixel down and to the right goes first, and the white text over it
        // leaves a shadow.
        font_draw_text(win, kFontSize, 3, 3, 172, 0, 0, 0, 255, name, 1);
        font_draw_text(win, kFontSize, 2, 2, 172, 255, 255, 255, 255, name, 1);
    } else if (kind == 2) {
        font_draw_text(win, kFontSize, 0, 0, 164, 255, 255, 255, 255,
                       quest_title(plat::rd_i32(sys_para, SP::OFF_RUN_QUEST)), 1);
    }
    // A defence battle shows its fixed label and returns, so no objective is written.
    if (world_flag(SP::OFF_DEFENCE_FLAG)) {
        font_draw_text(win, kFontSize, 3, 3, 172, 0, 0, 0, 255, "防衛戦", 1);
        font_draw_text(win, kFontSize, 2, 2, 172, 255, 255, 255, 255, "防衛戦", 1);
        return;
    }
    char goal[256] = "制限ターン内に敵を全滅させる";
    if (plat::rd_u32(sys_para, SP::OFF_GOAL_KIND) == 2) {
        // The calls below append, so the default objective has to be emptied first.
        goal[0] = 0;
        sjis_cat_pad(goal, "１００体の敵を倒せ！！　", 1);
        sjis_cat_num(goal, plat::rd_i32(sys_para, SP::OFF_GOAL_DEFEATS), 1);
        sjis_cat_pad(goal, "／", 1);
        sjis_cat_pad(goal, "１００", 1);
    }
    char lines[3][kComkLineSize];
    const int32_t n = comk_wrap_text(goal, lines[0], lines[1], lines[2]);
    for (int32_t i = 0; i < n; i++) {
        // The lines start at y 24, 44 and 64.
        const int32_t y = kTextTop + kTextLineStep * i;
        font_draw_text(win, kFontSize, 211, y + 1, 280, 0, 0, 0, 255, lines[i], 0);
        font_draw_text(win, kFontSize, 210, y, 280, 255, 255, 255, 255, lines[i], 0);
    }
}
