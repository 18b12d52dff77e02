// Field information notices: painting the column from the fog layer's draw, resting units last by turns left.
#include <algorithm>

#include "castle/castle_services.hpp"
#include "data/bag.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/jobs.hpp"
#include "data/growth/unit_state.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "mainscene/game_settings.hpp"
#include "platform/bytes.hpp"
#include "quest/haken_clock.hpp"
#include "quest/haken_party.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "quest/siren.hpp"
#include "ui/notices/field_info.hpp"
#include "ui/toolkit/sprite_cut.hpp"

namespace {

// These index field_info_tex in the order its textures are listed in the header, so the two must
// change together.
constexpr int32_t kTexPara = 0, kTexStat = 1, kTexSiren = 2, kTexParu = 3;
constexpr int32_t kLeftSideSetting = 57;
// Indexed by the notice kind itself, so only kinds 0 to 2 may look here; field_info_paint checks
// kind <= 2 first.
constexpr int32_t kFaceKinds[3] = {277, 35, 268};
constexpr int32_t kTrialFace = 1330;
constexpr int32_t kFace = 22;
constexpr int32_t kLabelTurns = 1;

// field_info_paint sets it before calling the helpers; part and face read it instead of taking it
// as a parameter.
SPR_DATA* style = nullptr; // the fog layer's draw record, for the notice being painted

void part(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y) {
    sprite_draw_part(field_info_tex[kTexPara], sx, sy, w, h, x, y, style);
}

// Starts at 1 so that 0 still takes one digit; 305 goes to 30, then 3, and gives 3.
int32_t digit_count(int64_t v) {
    int32_t n = 1;
    for (; v >= 10; v /= 10) n++;
    return n;
}

// Digits from a column of 14 x 16 cells at sheet x `col`, each `step` further; the x after the last.
int32_t digits(int64_t v, int32_t col, int32_t step, int32_t x, int32_t y) {
    // A negative value is drawn as 0; its remainder would otherwise be negative and pick a row
    // above the digit cells.
    v = std::max<int64_t>(v, 0);
    const int32_t n = digit_count(v);
    for (int32_t i = n - 1; i >= 0; i--) {
        // The digit rows start at the ninth 24-pixel row: 0 is at y 192, 7 at y 360. The lowest
        // digit comes first and lands rightmost, so 305 at x 116 with step 11 puts 5 at 138, 0 at
        // 127 and 3 at 116, and 149 is returned.
        part(col, static_cast<int32_t>(v % 10 + 8) * 24, 14, 16, x + step * i, y);
        v /= 10;
    }
    return x + step * n;
}

// The prefix label, the digits and the unit label.
void number(int64_t v, int32_t label, int32_t x, int32_t y) {
    part(144, 0, 40, 22, x, y + 3);
    const int32_t end = digits(v, 160, 11, x + 40, y + 6);
    part(144, 24 * label, 40, 22, end, y + 3);
}

// Draws nothing when the kind has no graphics or no main texture. With a unit whose first face
// byte is set, the second byte picks the x: 1 gives 132, 2 gives 68, others 36. Without a unit the
// face stays at 4.
void face(int32_t kind, const uint8_t* unit, int32_t y) {
    const CHR_GFX* g = chr_gfx_get(kind);
    if (!g || !g->main) return;
    int32_t x = 4;
    if (unit && unit[CHR::OFF_FACE_OFFSET] != 0) {
        const uint8_t k = unit[CHR::OFF_FACE_OFFSET + 1];
        x = k == 1 ? 132 : k == 2 ? 68 : 36;
    }
    SPR_DATA s{};
    spr_reset(&s);
    spr_set_texture(&s, g->main);
    spr_fit_texture(&s);
    // Written after spr_fit_texture so that the 22-pixel box set here is the size drawn.
    s.x = x, s.y = y + 2, s.w = s.h = kFace;
    s.style = style;
    spr_draw(&s);
}

// Pages 0, 1 and 2 give labels 1, 2 and 3. trip_left picks its value by the same page, so the
// order of both must stay matched or a number gets the wrong unit.
int32_t page_label() {
    return kLabelTurns + field_info_page;
}

// Kind 7 asks the haken functions and any other kind the tansaku ones, so callers pass only 7 or
// 8. The unit is first turned into its map, as the time left is kept per map.
int64_t trip_left(int32_t kind, int32_t unit_id) {
    const bool haken = kind == 7;
    const int32_t map = haken ? haken_map_of_unit(unit_id) : tansaku_map_of_unit(unit_id);
    switch (field_info_page) {
    case 0:
        return haken ? haken_turns_left(map) : tansaku_turns_left(map);
    case 1:
        return haken ? haken_advances_left(map) : tansaku_advances_left(map);
    default:
        return haken ? haken_minutes_left(map) : tansaku_minutes_left(map);
    }
}

void trial_panel(int32_t y) {
    const uint8_t* q = quest_find(sys_para ? plat::rd_i32(sys_para, SP::OFF_QUEST_CURRENT) : 0);
    face(kTrialFace, nullptr, y);
    // The face is already drawn, so a trial whose record is not found still shows a panel with a
    // face.
    if (!q) return;
    // The clamp keeps the rank to two digits: 42 at x 142 with step 8 ends at 158.
    const int32_t rank = static_cast<int32_t>(std::clamp<int64_t>(plat::rd_i64(q, QUEST::OFF_LEVEL), 0, 99));
    const int32_t cls = plat::rd_i32(q, QUEST::OFF_BONUS_KIND);
    // The 52-pixel badge ends exactly where the rank digits begin; kinds outside 1 to 3 have no
    // badge.
    if (cls >= 1 && cls <= 3) part(200, 16 * cls, 52, 12, 142 - 52, y + 11);
    digits(rank, 160, 8, 142, y + 11);
    const int32_t restriction = plat::rd_i32(q, QUEST::OFF_TRIAL_KIND);
    if (restriction < 1) return;
    part(64, (restriction - 1) * 24, 66, 20, 4, y + 28);
    const int64_t goal = siren_goal(), done = siren_progress();
    const int32_t x = 76, ry = y + 26;
    if (restriction == 1 || restriction == 3) {
        // Counts down: goal 10 with 4 done shows 6. Going past the goal shows 0, because digits
        // clamps negatives.
        number(goal - done, kLabelTurns, x, ry);
    } else if (restriction == 2) {
        // Shows done and goal with a 16-pixel piece between: for 3 of 10 the 3 is at 76, the piece
        // at 87 and the goal starts at 103.
        const int32_t end = digits(done, 160, 11, x, ry + 6);
        part(64, 160, 16, 16, end, ry + 3);
        digits(goal, 160, 11, end + 16, ry + 6);
    } else if (restriction == 4) {
        digits(goal, 160, 11, x, ry + 6);
    } else if (restriction <= 7) {
        number(done, 3, x, ry);
    } else if (restriction == 8) {
        number(done, 2, x, ry);
    } else {
        // Restrictions from 9 up take their unit label from the quest's measure: 2 gives label 5,
        // 3 gives label 2, others label 1.
        const int32_t rule = plat::rd_i32(q, QUEST::OFF_MEASURE);
        number(done, rule == 2 ? 5 : rule == 3 ? 2 : 1, x, ry);
    }
}

void unit_values(const FIELD_NOTICE* n, const uint8_t* unit, int32_t y) {
    switch (n->kind) {
    case 3:
        number(unit ? chr_rest_left(unit) : 0, kLabelTurns, 76, y);
        break;
    case 4:
        number(unit ? job_points_missing(unit) : 0, kLabelTurns, 76, y);
        break;
    case 5:
        number(unit ? tamago_turns_left(unit) : 0, kLabelTurns, 76, y);
        break;
    case 7:
    case 8:
        number(trip_left(n->kind, n->unit_id), page_label(), 76, y);
        break;
    default: // 6 and 9
        number(0, page_label(), 76, y);
        break;
    }
}

bool unit_notice(int32_t kind) {
    return kind >= 3 && kind <= 9;
}
bool shown(int32_t kind) {
    if (unit_notice(kind) || kind == 17 || kind == 18 || kind == 19) return etc_config_value(kLeftSideSetting) != 0;
    return true;
}

} // namespace

void field_info_paint(const FIELD_NOTICE* n, SPR_DATA* sprite, int32_t y) {
    if (!n) return;
    style = sprite;
    const int32_t kind = n->kind;
    const int32_t bg = kind == 10 ? kTexSiren : kind == 11 ? kTexParu : kTexStat;
    TEX_DATA* back = field_info_tex[bg];
    if (back) sprite_draw_part(back, 0, 0, back->width, back->height, 2, y, style);
    if (kind == 10) {
        trial_panel(y);
    } else if (kind == 12) {
        part(0, 264, 60, 22, 24, y + 3);
        number(sys_para ? plat::rd_i32(sys_para, SP::OFF_BONUS_TURNS) : 0, kLabelTurns, 74, y);
    } else if (kind >= 13 && kind <= 16) {
        // Indexed by kind - 13, and the rows are not in kind order: 14 reads row 480 while 15
        // reads 432.
        constexpr int32_t kRows[4] = {408, 480, 432, 456};
        part(0, kRows[kind - 13], 92, 22, 24, y + 3);
    } else if (kind == 18 || kind == 19) {
        part(128, kind == 18 ? 456 : 480, 124, 22, 24, y + 3);
    } else if (kind == 17) {
        const int64_t inst = sys_para ? plat::rd_u32(sys_para, SP::OFF_INST_COUNT_CACHE) : 0;
        // A bag holding more than its limit shows 0 places left: limit 100 with 103 items would
        // otherwise give -3.
        const int64_t room = std::max<int64_t>(bag_limit() - inst, 0);
        part(0, 312, 64, 22, 26, y + 3);
        const int32_t end = digits(room, 144, 12, 82, y + 6);
        part(144, 432, 16, 16, end, y + 6);
    } else if (kind <= 2 || unit_notice(kind)) {
        const uint8_t* unit = unit_notice(kind) ? chr_get_by_id(n->unit_id) : nullptr;
        if (unit_notice(kind) && !unit) return; // no unit: no face, no values
        face(kind <= 2 ? kFaceKinds[kind] : n->unit_word, unit, y);
        // At the job point cap nothing is missing, so one wide text replaces both the label and
        // the count.
        if (kind == 4 && unit && plat::rd_i64(unit, CHR::OFF_JOB_POINTS) >= diff_job_point_cap()) {
            part(0, 432, 92, 22, 26, y + 3);
        } else {
            // The label rows follow the kind, 24 pixels each: kind 5 reads from y 120.
            part(0, kind * 24, 50, 22, 26, y + 3);
            if (unit_notice(kind)) unit_values(n, unit, y);
            if (kind == 0 || kind == 2) part(0, 384, 56, 22, 76, y + 3);
        }
    }
    style = nullptr;
}

// Paints the groups other than 3 in list order, then the group 3 notices below them, paired anew
// with the resting units on every call. A set mission flag hides the whole column.
void field_info_paint_panel(SPR_DATA* sprite) {
    if (sys_para && plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG) != 0) return;
    FIELD_INFO_LIST& l = field_info_list;
    int32_t y = 2;
    FIELD_NOTICE* resting[kFieldNotices];
    int32_t rest_count = 0;
    for (int32_t i = 0; i < l.count; i++) {
        FIELD_NOTICE& n = l.notice[i];
        if (!n.in_use) continue;
        if (n.group == 3) {
            resting[rest_count++] = &n;
            continue;
        }
        if (shown(n.kind)) field_info_paint(&n, sprite, y);
        // The height is added even when the setting hides the notice, so hidden notices leave a
        // gap and the others keep their places.
        y += n.height;
    }
    // The resting notices follow the units that rest longest.
    struct Rest {
        int64_t left;
        const uint8_t* unit;
    };
    Rest units[kFieldNotices];
    int32_t unit_count = 0;
    for (int32_t s = 0; s < static_cast<int32_t>(SAVE::CHR_COUNT) && unit_count < kFieldNotices; s++) {
        const uint8_t* u = chr_get_by_slot(s);
        if (!u || plat::rd_u32(u, CHR::OFF_IN_USE) == 0 || plat::rd_u32(u, CHR::OFF_ROLE) != CHR::ROLE_PLAYER) continue;
        if (chr_disp_state(u) == CHR::STATE_RESTING) units[unit_count++] = {chr_rest_left(u), u};
    }
    // A stable sort keeps units with equal time left in slot order, so they do not swap places
    // between frames.
    std::stable_sort(units, units + unit_count, [](const Rest& a, const Rest& b) { return a.left > b.left; });
    for (int32_t i = 0; i < rest_count; i++) {
        FIELD_NOTICE* n = resting[i];
        // The list's own notice is rewritten, so later searches by unit find the new owner. With
        // three notices and two resting units, the third keeps the unit it had.
        if (i < unit_count) {
            n->unit_id = plat::rd_i32(units[i].unit, CHR::OFF_UNIT_ID);
            n->unit_word = plat::rd_i32(units[i].unit, CHR::OFF_KIND);
        }
        if (shown(n->kind)) field_info_paint(n, sprite, y);
        y += n->height;
    }
}
