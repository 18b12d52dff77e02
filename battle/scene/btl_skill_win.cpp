// The skill explanation window and the action sound.
#include "battle/scene/btl_skill_win.hpp"

#include <cstring>

#include "battle/rules/btl_costs.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/skill.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/waku_window.hpp"

WAKU_WINDOW* btl_skill_win = nullptr;

namespace {

constexpr int32_t kW = 1280, kH = 32, kX = 0, kY = 689, kPriority = 44;
constexpr int32_t kTextBytes = 33408;
constexpr int32_t kFont = 16, kLineChars = 54;
constexpr int32_t kValueChars = 3, kShareChars = 2;

// The action's sound: a spell's by its effect class, none for the types that make no sound, else by whom it is
// used on.
constexpr int32_t kSpellType = 2, kSilentTypes[2] = {6, 7};
struct ClassSound {
    int32_t cls, sound;
};
// A class missing from this table gets kSpellOtherSound: class 5 plays 55, while class 9 has no
// entry and plays 66.
constexpr ClassSound kSpellSounds[] = {{2, 57}, {3, 57}, {4, 57}, {10, 57}, {11, 57}, {12, 57}, {5, 55},  {13, 55},
                                       {6, 52}, {7, 56}, {8, 54}, {14, 54}, {15, 49}, {16, 49}, {17, 49}, {18, 49}};
constexpr int32_t kSpellOtherSound = 66, kOnEnemySound = 95, kOnOtherSound = 94;

struct Colour {
    uint8_t r, g, b;
};
constexpr Colour kWhite{255, 255, 255}, kRed{255, 0, 0}, kLabel{192, 255, 255};

// Fitting is switched on for this one text and off again, so the width limit does not carry over
// to later texts. A null text is put as an empty one.
void put(WAKU_WINDOW* w, int32_t x, int32_t fit, Colour c, const char* text) {
    waku_text_fit_on(fit);
    waku_text_put(w, x, 5, c.r, c.g, c.b, 255, text ? text : "", kFont);
    waku_text_fit_off();
}

// A value right-aligned in full-width characters, then what follows it.
void put_value(WAKU_WINDOW* w, int32_t x, int32_t fit, Colour c, int64_t v, int32_t chars, const char* after = "") {
    // Both calls below append, so the buffer has to start as an empty string. At two bytes a
    // character, a 20-character number takes 40 bytes, which leaves room for the suffix and the
    // terminator.
    char buf[64] = "";
    sjis_cat_num64(buf, v, chars);
    std::strcat(buf, after);
    put(w, x, fit, c, buf);
}

} // namespace

// The old window is closed before the unit is tested, so a null unit just closes it. The new one
// is stored in btl_skill_win at once, so btl_skill_win_close can find it from then on.
void btl_skill_win_open(const uint8_t* unit) {
    btl_skill_win_close();
    if (!unit) return;
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    btl_skill_win = w;
    waku_set_width(w, kW);
    waku_set_height(w, kH);
    waku_layout_grid(w, kFont, 1, 1, 0, 0, 20);
    waku_text_alloc(w, kTextBytes);
    waku_text_reset(w);
    w->margin_l = 5, w->margin_t = 28;
    waku_frame_off(w);
    w->cursor_off = 1;
    waku_set_picture(w, "CID_BTL_SKL_SETU_WIN2");
    waku_set_pos(w, kX, kY);
    waku_set_priority(w, kPriority);

    const int32_t skill = chr_active_skill(unit);
    // The name and the cost figures share this colour, red when the skill cannot be used; the
    // labels and the description keep their own.
    const Colour value = btl_skill_usable(unit, skill) ? kWhite : kRed;
    put(w, 5, 160, value, skl_name(skill));
    // The first test that holds decides which cost is shown: courage, then the number of the
    // needed item in the bag, and otherwise HP and MP.
    if (skl_is_hissatsu(skill)) {
        put(w, 308, 48, kLabel, "消費勇気");
        put_value(w, 356, 36, value, btl_skill_courage_cost(unit, skill), kValueChars);
    } else if (skl_needs_item(skill)) {
        put(w, 308, 48, kLabel, "個数");
        put_value(w, 356, 36, value, bag_stack_count(skl_item_of(skill)), kValueChars);
    } else {
        const int64_t hp = btl_skill_hp_cost(unit, skill);
        // The HP part is left out when the cost is 0, while the MP part is shown even then. HP
        // appears as a percentage and MP as a plain amount.
        if (hp != 0) {
            put(w, 208, 48, kLabel, "消費ＨＰ");
            // A share of 100 or more keeps all its digits, squeezed into the same room.
            put_value(w, 256, 36, value, btl_hp_cost_pct(hp, plat::rd_i64(unit, CHR::OFF_FINAL)), kShareChars, "％");
        }
        put(w, 308, 48, kLabel, "消費ＭＰ");
        put_value(w, 356, 36, value, btl_skill_mp_cost(unit, skill), kValueChars);
    }
    // Each buffer holds 54 characters of two bytes and the terminator, 109 bytes. skl_desc_lines
    // fills three lines, but the window has room for the first only.
    char l1[2 * kLineChars + 1], l2[2 * kLineChars + 1], l3[2 * kLineChars + 1];
    skl_desc_lines(skill, kLineChars, l1, l2, l3);
    put(w, 404, 864, kWhite, l1);
    waku_show(w);
}

// Nulling the pointer makes a second call do nothing, which btl_skill_win_open relies on when no
// window is open.
void btl_skill_win_close() {
    if (!btl_skill_win) return;
    waku_hide(btl_skill_win);
    waku_destroy(btl_skill_win);
    btl_skill_win = nullptr;
}

// Goes by the skill stored at OFF_SEL_SKILL, whereas the window asks chr_active_skill. The target
// matters only for skills that are not spells, and a null target counts as not being an enemy.
void skl_play_sound(const uint8_t* actor, const uint8_t* target) {
    if (!actor) return;
    const int32_t skill = plat::rd_i32(actor, CHR::OFF_SEL_SKILL);
    const int32_t type = skl_type(skill);
    if (type == kSilentTypes[0] || type == kSilentTypes[1]) return;
    if (type != kSpellType) {
        const bool enemy = target && plat::rd_u32(target, CHR::OFF_ROLE) == CHR::ROLE_STAGE;
        se_play(static_cast<SE_ID>(enemy ? kOnEnemySound : kOnOtherSound));
        return;
    }
    const int32_t cls = skl_sfx_kind(skill);
    // The fallback is set first and stays when no entry matches. No class appears twice in the
    // table, so the order of its entries does not matter.
    int32_t sound = kSpellOtherSound;
    for (const ClassSound& c : kSpellSounds)
        if (c.cls == cls) sound = c.sound;
    se_play(static_cast<SE_ID>(sound));
}
