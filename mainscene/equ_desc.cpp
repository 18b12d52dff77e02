// The description window of the equipment page: one frameless window under the panel, built for the hovered item
// (name, cost, awakenings, description) or the hovered skill (name, cost, what using it costs the shown character,
// its bonus, description).
#include "mainscene/equ_desc.hpp"

#include <cstring>

#include "battle/rules/btl_costs.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/skill.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sjis_text.hpp"
#include "ui/toolkit/waku_window.hpp"

// Builds the small window that explains one item or one skill in text. The caller stores the
// subject in equ_desc_item or equ_desc_skill and then calls the matching open function, which
// reads it, gets an empty window from open_window and writes its texts at fixed pixel positions
// before showing it. The remembered ids stay set while the window is up, so the page can compare
// them with what is hovered and rebuild on a change. equ_desc_close clears window and ids
// together.
uint32_t equ_desc_item = 0;
int32_t equ_desc_skill = 0;
WAKU_WINDOW* equ_desc_window = nullptr;

namespace {

constexpr int32_t kX = 916, kY = 584, kW = 364, kH = 105, kPriority = 53;
constexpr int32_t kTextBytes = 33408;
constexpr int32_t kLineChars = 22;
constexpr size_t kLineBytes = kItemTextLine;

struct Colour {
    uint8_t r, g, b;
};
constexpr Colour kWhite{255, 255, 255}, kGreen{64, 255, 64}, kLightGreen{192, 255, 192}, kGrey{192, 192, 192},
    kLightCyan{192, 255, 255};

void put(WAKU_WINDOW* w, int32_t x, int32_t y, int32_t fit, Colour c, const char* text) {
    // The fit setting belongs to the text toolkit, not to this call, so it is switched off again
    // right after the one text it is meant for.
    waku_text_fit_on(fit);
    waku_text_put(w, x, y, c.r, c.g, c.b, 255, text ? text : "", 16);
    waku_text_fit_off();
}

// A number in full-width digits, padded on the left to `width` characters.
void put_num(WAKU_WINDOW* w, int32_t x, int32_t y, int32_t fit, Colour c, int64_t v, int32_t width,
             const char* after = "") {
    // The buffer must start as an empty string, because the number is appended to it.
    char buf[64] = "";
    sjis_cat_num64(buf, v, width);
    std::strcat(buf, after);
    put(w, x, y, fit, c, buf);
}

// The frameless window with its background picture; null when no window is free.
WAKU_WINDOW* open_window() {
    etc_window_free(equ_desc_window);
    WAKU_WINDOW* w = waku_create();
    if (!w) return nullptr;
    equ_desc_window = w;
    waku_set_width(w, kW);
    waku_set_height(w, kH);
    waku_layout_grid(w, 16, 1, 1, 0, 0, 20);
    w->margin_l = 5, w->margin_t = 28;
    waku_text_alloc(w, kTextBytes);
    waku_text_reset(w);
    waku_frame_off(w);
    w->cursor_off = 1;
    waku_set_pos(w, kX, kY);
    waku_set_priority(w, kPriority);
    waku_set_picture(w, "CID_ITEM_SETU_WIN");
    return w;
}

// Up to three description lines: the first wide, the others beside the awakening line's room.
void put_lines(WAKU_WINDOW* w, int32_t n, const char* l1, const char* l2, const char* l3, int32_t rest_fit) {
    // With n at 2 the third line is drawn as well, so l3 must then hold a valid string, even if an
    // empty one.
    put(w, 5, 30, 440, kWhite, l1);
    if (n <= 1) return;
    put(w, 5, 47, rest_fit, kWhite, l2);
    put(w, 5, 64, rest_fit, kWhite, l3);
}

} // namespace

void equ_item_desc_open() {
    const uint32_t handle = equ_desc_item;
    if (!bag_handle_resolve(handle)) return;
    // A copy taken by value. The handle check above has to come first, since the returned pointer
    // is dereferenced without a null test.
    const ITEM_PARAM p = *item_param_of_inst(handle, 0);
    WAKU_WINDOW* w = open_window();
    if (!w) return;
    put(w, 5, 5, 260, kWhite, bag_item_name(handle));
    put(w, 285, 5, 36, kGreen, "コスト");
    put_num(w, 321, 5, 36, kGreen, item_forge_value(handle), 3);
    put(w, 5, 81, 48, kLightGreen, "覚醒：");
    constexpr int32_t kAwakeX[3] = {53, 157, 261};
    for (int32_t k = 0; k < 3; k++) {
        // The first STAR_RANK slots are lit: with a rank of 2, slots 0 and 1 are light green and
        // slot 2 is grey. A slot's skill and value sit 3 entries after the previous slot's.
        const Colour c = k < p.v[IP::STAR_RANK] ? kLightGreen : kGrey;
        // The separator fills the 16 pixels before a slot: slot 0 ends at 53 + 88 = 141, which is
        // 157 - 16.
        if (k > 0) put(w, kAwakeX[k] - 16, 81, 16, kGrey, "／");
        put(w, kAwakeX[k], 81, 88, c, skl_name_with_value(p.v[IP::FEATURES + 3 * k], p.v[IP::FEATURES + 3 * k + 1]));
    }
    char l1[kLineBytes], l2[kLineBytes], l3[kLineBytes];
    const int32_t n = item_text_describe_copy(handle, kLineChars, l1, l2, l3);
    put_lines(w, n, l1, l2, l3, 352);
    waku_show(w);
}

void equ_skl_desc_open() {
    const int32_t id = equ_desc_skill;
    if (id <= 0) return;
    WAKU_WINDOW* w = open_window();
    if (!w) return;
    const uint8_t* chr = equ_win_chr();
    put(w, 5, 5, 160, kWhite, skl_name(id));
    put(w, 285, 5, 36, kGreen, "コスト");
    put_num(w, 321, 5, 36, kGreen, skl_value_e(id), 3);
    // The first matching case decides which cost is shown: courage, then the number held of the
    // needed item, then HP and MP.
    if (skl_is_hissatsu(id)) {
        put(w, 180, 5, 48, kLightCyan, "消費勇気");
        put_num(w, 228, 5, 36, kLightCyan, btl_skill_courage_cost(chr, id), 3);
    } else if (skl_needs_item(id)) {
        put(w, 180, 5, 48, kLightCyan, "個数");
        put_num(w, 228, 5, 36, kLightCyan, bag_stack_count(skl_item_of(id)), 3);
    } else {
        const int64_t hp = btl_skill_hp_cost(chr, id);
        if (hp != 0) {
            // With no unit shown, 0 is passed on instead of reading through a null pointer.
            const int64_t max_hp = chr ? plat::rd_i64(chr, CHR::OFF_FINAL) : 0;
            put(w, 80, 5, 48, kLightCyan, "消費ＨＰ");
            put_num(w, 128, 5, 36, kLightCyan, btl_hp_cost_pct(hp, max_hp), 2, "％");
        }
        put(w, 180, 5, 48, kLightCyan, "消費ＭＰ");
        put_num(w, 228, 5, 36, kLightCyan, btl_skill_mp_cost(chr, id), 3);
    }
    if (!diff_is_hard_any()) {
        // The bonus text reads the chosen skill.
        skill_sel_id = static_cast<uint32_t>(id);
        put(w, 5, 81, 160, kLightGreen, skl_bonus_text());
    }
    // Room for 22 characters of two bytes and the terminator, 45 bytes a line.
    char l1[2 * kLineChars + 1], l2[2 * kLineChars + 1], l3[2 * kLineChars + 1];
    const int32_t n = skl_desc_lines(id, kLineChars, l1, l2, l3);
    put_lines(w, n, l1, l2, l3, 440);
    waku_show(w);
}

void equ_desc_close() {
    etc_window_free(equ_desc_window);
    // With both ids at 0, hovering the same thing again counts as a change and builds its window
    // anew.
    equ_desc_item = 0;
    equ_desc_skill = 0;
}
