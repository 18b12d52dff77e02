// The treasure-map screen's side windows: the information window of the hovered or selected map, the fusion
// preview, the sale window with the running total and the sell button; and the closing of every window.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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
#include "shell/common/text_cut.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

TIZU_SCREEN& T = tizu_screen;

constexpr int32_t kInfoX = 912, kInfoY = 0, kInfoW = 360, kInfoH = 460, kInfoPriority = 37;
constexpr int32_t kFont = 16, kLine = 18, kTextX = 12, kTextY = 10;
constexpr int32_t kPreviewX = 600, kPreviewY = 60, kPreviewW = 280, kPreviewH = 200, kPreviewPriority = 38;
// The sale window and the sell button stand right of the rows' sale marks, above the list's command bar.
constexpr int32_t kSaleX = 632, kSaleY = 470, kSaleW = 248, kSaleH = 60, kSalePriority = 38;
constexpr int32_t kSellX = 632, kSellY = 536, kSellW = 152, kSellH = 48, kSellPriority = 39;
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

// How wide a text is drawn, half-width bytes counting half a character.
int32_t text_width(const std::string& text) {
    return static_cast<int32_t>(text.size()) * kFont / 2;
}

// Whether the full-width character at a byte of the text belongs to a name's plus mark ("＋" and its digits).
bool plus_mark(const std::string& text, size_t at) {
    const std::string_view marks = "＋０１２３４５６７８９";
    for (size_t m = 0; m + 1 < marks.size(); m += 2)
        if (text.compare(at, 2, marks.substr(m, 2)) == 0) return true;
    return false;
}

// A name over as many lines as the room needs, cut between characters but not through its plus mark; a tail word
// follows it on its last line when it fits there, else on a line of its own.
std::vector<std::string> wrapped(const std::string& name, int32_t room, const char* tail = nullptr) {
    const size_t bytes = static_cast<size_t>(room / kFont * 2);
    std::vector<std::string> lines;
    for (size_t at = 0; at < name.size() || lines.empty();) {
        size_t n = std::max<size_t>(text_cut_len(name.c_str() + at, bytes), 1);
        const size_t whole = n;
        while (at + n < name.size() && n > 2 && plus_mark(name, at + n) && plus_mark(name, at + n - 2)) n -= 2;
        if (n <= 2) n = whole; // a mark longer than a line is cut after all
        lines.push_back(name.substr(at, n));
        at += n;
    }
    if (!tail) return lines;
    const std::string joined = lines.back() + "　" + tail;
    if (text_width(joined) <= room)
        lines.back() = joined;
    else
        lines.push_back(tail);
    return lines;
}

// The lines of a window from the top. A line longer than the room is squeezed into it; cells stand two to a line,
// each squeezed into its half.
struct Lines {
    WAKU_WINDOW* w;
    int32_t room;
    int32_t y = kTextY;
    int32_t column = 0; // the next cell's: 0 starts a line

    void put(int32_t x, const std::string& text, int32_t width) {
        if (text_width(text) > width) waku_text_fit_on(width);
        waku_text_put(w, x, y, 255, 255, 255, 255, text.c_str(), kFont);
        waku_text_fit_off();
    }
    void add(const std::string& text) {
        cells_end();
        put(kTextX, text, room);
        y += kLine;
    }
    void add_wrapped(const std::string& name, const char* tail = nullptr) {
        for (const std::string& line : wrapped(name, room, tail)) add(line);
    }
    void cell(const std::string& text) {
        put(kTextX + column * (room / 2), text, room / 2);
        if (++column == 2) cells_end();
    }
    void cells_end() {
        if (column == 0) return;
        column = 0;
        y += kLine;
    }
};

// The stats an expedition asks for, by their labels.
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

// The lines of a map. A fused map gathers up to eight enemy kinds and four bosses: the grades, the enemies and the
// bosses stand two to a line, so that all its lines fit the window's 25.
void info_lines(WAKU_WINDOW* w, const uint8_t* r, int32_t id) {
    Lines l{w, kInfoW - 2 * kTextX};
    l.add_wrapped(tizu_name(r), tizu_row_cleared(r, tizu_tab) ? "クリア済" : nullptr);
    l.add("冒険Ｌｖ　" + num(add_clamp64(tizu_adventure_level(), plat::rd_i64(r, TIZU::OFF_PLUS))));
    l.add("出撃最大数　" + num(r[TIZU::OFF_PARTY_MAX]) + "人　最大ターン数　" + num(r[TIZU::OFF_TURN_LIMIT]));
    l.add("再生時間" + num(tizu_regen_minutes(id)) + "分／" + num(tizu_regen_turns(id)) + "ターン／" +
          num(tizu_regen_advances(id)) + "歩");
    l.add("アイテムランク" + ranks(r));
    l.add("ドロップ傾向");
    for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++)
        l.cell(std::string(kClassLabels[k]) + tizu_drop_grade(r[TIZU::class_chance(k)]));
    l.add("敵の種類");
    for (uint32_t i = 0; i < TIZU::ENEMY_SLOTS; i++) {
        const int32_t kind = plat::rd_u16(r, TIZU::enemy(i));
        if (kind != 0) l.cell(std::string("　") + (r[TIZU::OFF_ENEMY_MET + i] ? etc_kind_name(kind) : kUnknown));
    }
    l.cells_end();
    for (uint32_t i = 0; i < TIZU::SPECIAL_USED; i++) {
        const int32_t kind = plat::rd_u16(r, TIZU::special(i));
        if (kind != 0) l.cell(std::string("ボス：") + (r[TIZU::OFF_SPECIAL_MET + i] ? etc_kind_name(kind) : kUnknown));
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
    Lines l{w, kPreviewW - 2 * kTextX};
    l.add_wrapped(tizu_name_by_id(T.pick_a));
    l.add("＋");
    if (b != 0) {
        l.add_wrapped(tizu_name_by_id(b));
        l.add("↓");
        // The picked pair shows the fusion that will be stored; a hovered one the fusion its pick would make.
        if (T.pick_count != 2) look_make(T.pick_a, b);
        l.add_wrapped(tizu_name(T.pick_count == 2 ? tizu_merge_scratch : look.record));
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
