// The learnable-skill lists of the character page: the catalogue pages of the camp menu filled with what the unit
// holds, and the page of the skills it would still learn.
#include "mainscene/etc_skl.hpp"

#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/skill.hpp"
#include "mainscene/catalogue.hpp"
#include "mainscene/equ_chr.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/input/key_words.hpp"
#include "ui/toolkit/waku_window.hpp"

// Steps a unit through a fixed series of skill pages with a small state machine. Opening only
// stores the unit pointer, which must stay valid until the pages end; the first update builds page
// 0 and later ones react to confirm and cancel. The entry in this table decides both the title and
// which of the two page builders runs. All pages live in the shared etc_list_window, so building
// one destroys whatever list was there.
const int32_t etc_skl_page_tbl[kEtcSklPages] = {31, 32, 33, 35, 38, 51};
ETC_SKL etc_skl;

namespace {

enum State : int32_t { kStart = 0, kShown = 10, kDone = 100 };

constexpr int32_t kPassives = 38, kLearnable = 51;
constexpr int32_t kColumns = 7, kRows = 27, kShownMax = kColumns * kRows;
constexpr int32_t kHissatsu = 16384;
// One more than the catalogue's maximum, for the closing -1.
constexpr int32_t kListRoom = kCatalogueMax + 1;

int32_t page_ids[kListRoom];

const char* title_of(int32_t label) {
    const char* t = label >= 0 && label < kEtcMenuLabels ? etc_menu_label_tbl[label] : nullptr;
    return t ? t : "";
}

// Each id has a 4-byte record and the flags are the 16-bit word at its offset 2, so id 10 is read
// at +42. A null unit or an id out of range counts as nothing learned.
uint16_t flags_of(const uint8_t* unit, int32_t id) {
    if (!unit || id < 0 || id >= static_cast<int32_t>(CHR::SKILL_FLAG_IDS)) return 0;
    return plat::rd_u16(unit, CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(id) + 2);
}

WAKU_WINDOW* page_window(int32_t label) {
    return etc_list_window_open(1274, 585, kColumns, kRows, 9, 90720, title_of(label), 3, 4);
}

void build_catalogue_page(int32_t label) {
    WAKU_WINDOW* w = page_window(label);
    if (!w) return;
    const int32_t n = etc_skl_list_fill(etc_skl.unit, etc_skl.page, page_ids, kListRoom);
    waku_text_color_reset();
    // Cells fill row by row: index 10 goes to column 3, row 1, at x 555, y 58. At most 189 fit.
    for (int32_t i = 0; i < n && i < kShownMax; i++) {
        // A skill not held leaves its cell blank, so the others keep their places in the grid.
        if (page_ids[i] == 0) continue;
        waku_text_fit_on(158);
        waku_print(w, 24 + 177 * (i % kColumns), 38 + 20 * (i / kColumns), skl_name(page_ids[i]));
        waku_text_fit_off();
    }
    waku_items_end(w);
    waku_show(w);
}

void build_learnable_page() {
    WAKU_WINDOW* w = page_window(kLearnable);
    if (!w) return;
    // Must run before the loop, which reads the count, levels and ids it prepares.
    chr_learnable_build(etc_skl.unit);
    waku_text_color_reset();
    for (int32_t i = 0; i < chr_learnable_count; i++) {
        // This page fills column by column: index 30 is column 1, row 3, so its level is at x 288
        // and its name at x 378, both at y 96.
        const int32_t column = i / kRows, y = 36 + 20 * (i % kRows);
        char level[64] = "⑳";
        sjis_cat_num64(level, chr_learnable_levels[i], 0);
        waku_text_fit_on(80);
        waku_print(w, 8 + 280 * column, y, level);
        waku_text_fit_on(158);
        waku_print(w, 98 + 280 * column, y, skl_name(chr_learnable_ids[i]));
        waku_text_fit_off();
    }
    waku_items_end(w);
    waku_show(w);
}

void build_page() {
    const int32_t label = etc_skl_page_tbl[etc_skl.page];
    if (label == kLearnable)
        build_learnable_page();
    else
        build_catalogue_page(label);
}

void finish() {
    etc_skl_close();
    etc_skl.state = kDone;
}

} // namespace

// Stops at room - 1 entries to leave a slot for the -1. The last page has no catalogue list and
// gives an empty result.
int32_t etc_skl_list_fill(const uint8_t* unit, int32_t page, int32_t* out, int32_t room) {
    if (!out || room < 1) return 0;
    const int32_t label = page >= 0 && page < kEtcSklPages ? etc_skl_page_tbl[page] : -1;
    const int32_t* list = label == kLearnable ? nullptr : etc_abi_id_list(label);
    int32_t n = 0;
    for (; list && list[n] >= 0 && n < room - 1; n++) {
        const int32_t id = list[n];
        const uint16_t f = flags_of(unit, id);
        const bool listed = skl_is_listed(id) != 0;
        // Tested before the plain flag, so a skill with both shows its special form: id 100
        // becomes 16484. The passives page skips this form.
        if (listed && label != kPassives && (f & CHR::SKF_SPECIAL_LEARNED))
            out[n] = id + kHissatsu;
        else if (listed && (f & CHR::SKF_LEARNED))
            out[n] = id;
        else
            out[n] = 0;
    }
    out[n] = -1;
    return n;
}

void etc_skl_open(const uint8_t* unit) {
    etc_skl_close();
    etc_skl = ETC_SKL{kStart, 0, unit};
}

void etc_skl_update() {
    switch (etc_skl.state) {
    case kStart:
        build_page();
        etc_skl.state = kShown;
        break;
    case kShown:
        if (key_trg & KEY_CANCEL) {
            finish();
        } else if (key_trg & KEY_CONFIRM) {
            // Confirm on page 5 raises the page to 6, past the table, so it must finish and not
            // build.
            if (++etc_skl.page >= kEtcSklPages)
                finish();
            else
                build_page();
        }
        break;
    default:
        break;
    }
}

int32_t etc_skl_done() {
    return etc_skl.state == kDone ? 1 : 0;
}

void etc_skl_close() {
    etc_window_free(etc_list_window);
}
