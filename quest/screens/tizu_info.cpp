// The treasure-map screen's side windows: the information window of the hovered or selected map, the fusion
// preview, the sale window with the running total and the sell button; and the closing of every window.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/item.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/etc_list.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_services.hpp"
#include "quest/screens/tizu_screen.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "quest/tizu_merge.hpp"
#include "quest/tizu_names.hpp"
#include "quest/tizu_regen.hpp"
#include "quest/tizu_values.hpp"
#include "quest/tizu_view.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/random.hpp"
#include "shell/common/sjis_text.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

TIZU_SCREEN& T = tizu_screen;

constexpr int32_t kInfoX = 912, kInfoY = 0, kInfoW = 360, kInfoH = 460, kInfoPriority = 37;
constexpr int32_t kFont = 16, kLine = 18, kTextX = 12, kTextY = 10;
constexpr int32_t kPreviewX = 600, kPreviewY = 60, kPreviewW = 280, kPreviewH = 200, kPreviewPriority = 38;
constexpr int32_t kSaleX = 600, kSaleY = 470, kSaleW = 280, kSaleH = 60, kSalePriority = 38;
constexpr int32_t kSellX = 600, kSellY = 540, kSellW = 152, kSellH = 48, kSellPriority = 39;
constexpr const char* kStatLabels[10] = {"ＨＰ", "ＭＰ", "攻撃", "守備", "攻魔",
                                         "回魔", "魔防", "素早", "器用", "魅力"};
constexpr const char* kClassLabels[5] = {"　武器：", "　防具：", "装飾品：", "　素材：", "　レア："};
constexpr const char* kUnknown = "？？？？？？";

std::string num(int64_t v, int width = 1) {
    char text[64] = "";
    sjis_cat_num64(text, v, width);
    return text;
}

WAKU_WINDOW* text_window(WAKU_WINDOW*& slot, int32_t x, int32_t y, int32_t w, int32_t h, int32_t priority,
                         const char* picture) {
    if (slot) {
        waku_hide(slot);
        waku_destroy(slot);
    }
    slot = waku_create();
    WAKU_WINDOW* win = slot;
    if (!win) return nullptr;
    win->cursor_off = 1;
    waku_set_width(win, w);
    waku_set_height(win, h);
    waku_layout_text(win, kFont, w / kFont, h / kLine);
    waku_text_alloc(win, 16384);
    waku_text_reset(win);
    waku_frame_off(win);
    waku_set_pos(win, x, y);
    waku_set_priority(win, priority);
    if (picture) waku_set_picture(win, picture);
    waku_items_begin(win);
    waku_items_end(win);
    return win;
}

void close_window(WAKU_WINDOW*& w) {
    if (!w) return;
    waku_hide(w);
    waku_destroy(w);
    w = nullptr;
}

// What a window works out only to show a map runs on the game's random generator, whose state is then put back:
// running the pointer over the list uses up none of its numbers.
template <class Work> void without_drawing(Work work) {
    const RND_STATE kept = rnd_state;
    work();
    rnd_state = kept;
}

// One line of the information window, and the stats an expedition asks for.
struct Lines {
    WAKU_WINDOW* w;
    int32_t y;
    void add(const std::string& text) {
        waku_text_put(w, kTextX, y, 255, 255, 255, 255, text.c_str(), kFont);
        y += kLine;
    }
};

std::string stats(const uint8_t* r, uint32_t off) {
    std::string text;
    for (uint32_t i = 0; i < TIZU::STAT_PICKS; i++) {
        const int32_t s = static_cast<int8_t>(r[off + i]);
        if (s < 0 || s >= 10) continue;
        if (!text.empty()) text += "／";
        text += kStatLabels[s];
    }
    return text;
}

std::string ranks(const uint8_t* r) {
    int32_t lo = 99, hi = 0;
    for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++) {
        const int32_t rank = r[TIZU::class_rank(k)];
        if (rank == 0 || r[TIZU::class_chance(k)] == 0) continue;
        lo = std::min(lo, rank), hi = std::max(hi, rank);
    }
    if (hi == 0) return "";
    if (diff_is_hard_any()) lo = 1;
    return lo == hi ? num(lo) : num(lo) + "～" + num(hi);
}

void info_lines(WAKU_WINDOW* w, const uint8_t* r, int32_t id) {
    Lines l{w, kTextY};
    std::string name = tizu_name(r);
    if (tizu_row_cleared(r, tizu_tab)) name += "　クリア済";
    l.add(name);
    l.add("冒険Ｌｖ　" + num(add_clamp64(tizu_adventure_level(), plat::rd_i64(r, TIZU::OFF_PLUS))));
    l.add("出撃最大数　" + num(r[TIZU::OFF_PARTY_MAX]) + "人　最大ターン数　" + num(r[TIZU::OFF_TURN_LIMIT]));
    l.add("再生時間" + num(tizu_regen_minutes(id)) + "分／" + num(tizu_regen_turns(id)) + "ターン／" +
          num(tizu_regen_advances(id)) + "歩");
    l.add("アイテムランク" + ranks(r));
    l.add("ドロップ傾向");
    for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++)
        l.add(std::string(kClassLabels[k]) + tizu_drop_grade(r[TIZU::class_chance(k)]));
    l.add("敵の種類");
    for (uint32_t i = 0; i < TIZU::ENEMY_SLOTS; i++) {
        const int32_t kind = plat::rd_u16(r, TIZU::enemy(i));
        if (kind != 0) l.add(std::string("　") + (r[TIZU::OFF_ENEMY_MET + i] ? etc_kind_name(kind) : kUnknown));
    }
    for (uint32_t i = 0; i < TIZU::SPECIAL_USED; i++) {
        const int32_t kind = plat::rd_u16(r, TIZU::special(i));
        if (kind != 0) l.add(std::string("ボス：") + (r[TIZU::OFF_SPECIAL_MET + i] ? etc_kind_name(kind) : kUnknown));
    }
    l.add("派遣　ＢＰ" + num(tizu_required_power_haken(id)) + "　" + stats(r, TIZU::OFF_HAKEN_STATS));
    l.add("探索　ＢＰ" + num(tizu_required_power_tansaku(id)) + "　" + stats(r, TIZU::OFF_TANSAKU_STATS));
    l.add("探索で見つかる物");
    for (uint32_t i = 0; i < TIZU::PRIZE_COUNT; i++) {
        const int32_t item = plat::rd_u16(r, TIZU::prize_item(i));
        if (item == 0) continue;
        l.add(num(plat::rd_u16(r, TIZU::prize_chance(i)), 3) + "％　" + item_name(item));
    }
}

void info_show(int32_t id) {
    if (id == 0 || (id == T.info_shown && T.info)) return;
    const uint8_t* r = tizu_find(id);
    if (!r) return;
    WAKU_WINDOW* w = text_window(T.info, kInfoX, kInfoY, kInfoW, kInfoH, kInfoPriority, "CID_TIZU_INFO_WIN");
    if (!w) return;
    T.info_shown = id;
    without_drawing([&] { info_lines(w, r, id); }); // the required powers are measured on units made for it
    waku_show(w);
}

// The fusion the preview shows for a hovered second map. The generator is stirred every frame, so the same pair
// fused later would come out otherwise: picking that map takes this very record.
struct Look {
    int32_t a, b;
    uint8_t record[TIZU::SIZE];
} look;

void look_make(int32_t a, int32_t b) {
    without_drawing([&] { tizu_merge_preview(a, b, look.record); });
    look.a = a, look.b = b;
}

} // namespace

void tizu_info_close() {
    close_window(T.info);
    T.info_shown = 0;
}

void tizu_info_show_hovered() {
    info_show(T.hovered);
}

void tizu_info_show_selected() {
    info_show(T.selected);
}

void tizu_preview_close() {
    close_window(T.preview);
    T.preview_for = 0;
    look.a = look.b = 0;
}

void tizu_preview_fusion(int32_t a, int32_t b, uint8_t* out) {
    if (a != 0 && a == look.a && b == look.b)
        std::memcpy(out, look.record, TIZU::SIZE);
    else
        tizu_merge_preview(a, b, out);
}

void tizu_preview_update() {
    if (T.pick_count == 0) {
        tizu_preview_close();
        return;
    }
    // The second map: the one picked, else the one under the pointer that could be picked.
    int32_t b = T.pick_count == 2 ? T.pick_b : T.hovered;
    if (b == T.pick_a || !tizu_row_pickable(tizu_find(b), kTizuTabFusion, T.pick_a)) b = 0;
    if (T.preview && b == T.preview_for) return;
    WAKU_WINDOW* w =
        text_window(T.preview, kPreviewX, kPreviewY, kPreviewW, kPreviewH, kPreviewPriority, "CID_YUGO_INFO_WIN");
    if (!w) return;
    T.preview_for = b;
    Lines l{w, kTextY};
    l.add(tizu_name_by_id(T.pick_a));
    l.add("＋");
    if (b != 0) {
        l.add(tizu_name_by_id(b));
        l.add("↓");
        // The picked pair shows the fusion that will be stored; a hovered one the fusion its pick would make.
        if (T.pick_count != 2) look_make(T.pick_a, b);
        l.add(tizu_name(T.pick_count == 2 ? tizu_merge_scratch : look.record));
    }
    waku_show(w);
}

void tizu_sale_window_build() {
    const int64_t total = tizu_sell_price();
    WAKU_WINDOW* w = T.sale;
    if (w && w->user_words[0] == static_cast<uint32_t>(total) && w->user_words[1] == 1) return;
    w = text_window(T.sale, kSaleX, kSaleY, kSaleW, kSaleH, kSalePriority, nullptr);
    if (!w) return;
    w->user_words[0] = static_cast<uint32_t>(total);
    w->user_words[1] = 1;
    waku_text_put(w, kTextX, kTextY, 255, 255, 255, 255, "売却額", kFont);
    waku_text_put(w, kTextX, kTextY + kLine, 255, 255, 128, 255, (num(total, 8) + "Ｇ").c_str(), kFont);
    waku_show(w);
}

void tizu_buttons_build() {
    close_window(T.buttons);
    if (tizu_tab != kTizuTabSale) return;
    const char* labels[2] = {"CID_SIRO_CHR_AREA_BTN_HAZUSU", "CID_TIZU_BUY"};
    for (int32_t i = 0; i < 2; i++)
        if (!T.sell_tex[i]) T.sell_tex[i] = tex_load(labels[i]);
    WAKU_WINDOW* w = slot_bar_begin(T.buttons, "TIZU_SELL", 1, kSellPriority);
    if (!w) return;
    slot_bar_button(w, 0, SLOT_BUTTON{1, 0, kSellX, kSellY, kSellW, kSellH, 0, 0}, T.sell_tex[0]);
    if (SPR_DATA* s = waku_sprite_alloc(w)) {
        spr_set_texture(s, T.sell_tex[1]);
        sprite_show_part(s, kSellX, kSellY, 0, 0, kSellW, kSellH, kSellPriority + 1);
    }
    slot_bar_end(w);
}

void tizu_windows_close() {
    shop_cat_bar_close();
    shop_mark_bar_close();
    shop_sort_bar_close();
    tizu_filter_stars_close();
    sakaba_list_close();
    quest_list_scrollbar_close();
    tizu_preview_close();
    close_window(T.sale);
    tizu_info_close();
    close_window(T.buttons);
    spr_release(T.hover);
    spr_release(T.row_band);
    T.hover = T.row_band = nullptr;
}
