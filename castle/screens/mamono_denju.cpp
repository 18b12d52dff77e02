// The skill-inheritance tab: the receiver, then the donor, picked from the character window under a skill mask;
// the donor's skills that the receiver lacks, the one chosen, the question, and the donor used up.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "castle/screens/mamono.hpp"
#include "castle/skl_denju.hpp"
#include "data/skill.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

namespace {

SKL_DENJU& D = skl_denju;

constexpr int32_t kMaskX = 920, kMaskY = 3, kMaskW = 128, kMaskRowH = 16;
constexpr const char* kMaskNames[4] = {"全部", "特技", "魔法", "特性"};
constexpr int32_t kChoiceX = 692, kChoiceY = 3, kChoiceW = 220, kChoiceH = 581, kChoiceRows = 33;
constexpr int32_t kPreviewX = 1080, kPreviewY = 3, kPreviewW = 180, kPreviewH = 581, kPreviewRows = 33;
constexpr int32_t kWindowPriority = 44;
constexpr int32_t kPanelY = 92, kPanelX[2] = {2, 162};

struct DenjuScreen {
    WAKU_WINDOW* mask;
    WAKU_WINDOW* choice;
    WAKU_WINDOW* preview;
    SCROLL_BAR* bar;
    // The donor the preview was built for: 0 for none, -1 after a change of mask, which matches no
    // unit and so makes preview_show rebuild.
    int32_t preview_of;
    int32_t preview_list[kDenjuSkillIds + kDenjuListEnd];
} S;

void mask_window_build() {
    WAKU_WINDOW* w = castle_window_open(S.mask, "スキルマスク", kMaskX, kMaskY, kMaskW + 24, 4 * kMaskRowH + 48, 4,
                                        kWindowPriority, 16, kMaskRowH);
    for (int32_t i = 0; i < 4; i++) {
        // The row's value is the category that mask_press reads back. The current one is drawn at
        // 255 against 128, so the window has to be built again when D.mask_cat changes.
        const uint8_t c = D.mask_cat == kDenjuMaskCats[i] ? 255 : 128;
        castle_window_row(w, i, kDenjuMaskCats[i], 0, kMaskNames[i], c, c, c);
    }
    castle_window_show(w);
}

void preview_close() {
    castle_window_close(S.preview);
    S.preview_of = 0;
}

// The skills the unit under the cursor could give, while the donor is being chosen.
void preview_show(int32_t donor) {
    // Whatever cannot be a donor counts as 0: no receiver yet, the receiver itself, or an id
    // without a unit. Hovering one of these closes the preview.
    if (D.picks != 1 || donor == D.receiver || !chr_get_by_id(donor)) donor = 0;
    if (donor == S.preview_of) return;
    preview_close();
    if (!donor) return;
    S.preview_of = donor;
    // skl_denju_list works from D.donor, so the hovered unit takes that place for the call and the
    // old value goes back straight after.
    const int32_t keep = D.donor;
    D.donor = donor;
    const int32_t n = skl_denju_list(S.preview_list);
    D.donor = keep;
    WAKU_WINDOW* w = castle_window_open(S.preview, "スキル伝授リスト", kPreviewX, kPreviewY, kPreviewW, kPreviewH,
                                        std::min(n, kPreviewRows), kWindowPriority, 16, 16);
    // When the list is too long, the last row is given up to count the rest: 40 skills show 32
    // names and a row for 8 others.
    const int32_t named = n > kPreviewRows ? kPreviewRows - 1 : n;
    for (int32_t i = 0; i < named; i++) castle_window_row(w, i, -1, 0, skl_name(S.preview_list[i]));
    if (n > kPreviewRows) {
        char more[48] = "他　";
        sjis_cat_num(more, n - named, 1);
        std::strcat(more, "個");
        castle_window_row(w, named, -1, 0, more);
    }
    castle_window_show(w);
}

void choice_close() {
    castle_window_close(S.choice);
    bar_free(S.bar);
    S.bar = nullptr;
}

// The rows shown from the first row on, the bar standing at it.
void choice_rows() {
    // With 40 skills and the first row at 7 this gives 33 rows; an empty list gives none.
    const int32_t rows = std::clamp(D.count - D.first, 0, kChoiceRows);
    WAKU_WINDOW* w = castle_window_open(S.choice, "スキル伝授選択", kChoiceX, kChoiceY, kChoiceW, kChoiceH, rows,
                                        kWindowPriority, 16, 16);
    for (int32_t r = 0; r < rows; r++) castle_window_row(w, r, D.list[D.first + r], 0, skl_name(D.list[D.first + r]));
    castle_window_show(w);
    if (S.bar) {
        S.bar->position = D.first;
        bar_redraw(S.bar);
    }
}

// The skills the donor can pass under the current mask, from the first; a list longer than the window's rows has
// a bar that reaches its last skill.
void choice_open() {
    choice_close();
    D.first = 0;
    D.count = skl_denju_list(D.list);
    // The bar has one position for each possible first row: 40 skills give 40 - 33 + 1 = 8
    // positions, and the last, 7, ends on the last skill. Without a bar the list stays at its
    // first row.
    if (D.count > kChoiceRows && (S.bar = bar_alloc()) != nullptr)
        bar_setup_tate2(S.bar, kChoiceRows, D.count - kChoiceRows + 1, kChoiceX + kChoiceW, kChoiceY + 38,
                        kChoiceH - 44);
    choice_rows();
}

// A confirm on a mask row: the mask, its window and the list follow the new category; true when it took the frame.
bool mask_press() {
    const HIT_DATA* it = castle_window_confirmed(S.mask);
    if (!it) return false;
    // Copied out first, because mask_window_build replaces the window this item came from.
    const int32_t v = it->value1;
    se_play(SEID_SYS_OK);
    D.mask_cat = v;
    skl_denju_mask_build(v);
    mask_window_build();
    mamono_list_refresh();
    S.preview_of = -1;
    return true;
}

void told() {
    const uint8_t* r = chr_get_by_id(D.receiver);
    const uint8_t* d = chr_get_by_id(D.donor);
    // Zeroed and one byte longer than the name field, so a name that fills the field still ends; a
    // unit not found leaves an empty name.
    char rn[CHR::NAME_LEN + 1] = {}, dn[CHR::NAME_LEN + 1] = {};
    if (r) std::memcpy(rn, r + CHR::OFF_NAME, CHR::NAME_LEN);
    if (d) std::memcpy(dn, d + CHR::OFF_NAME, CHR::NAME_LEN);
    char line[2 * CHR::NAME_LEN + 160];
    info_reset();
    std::snprintf(line, sizeof line, "%sに%sが%sを伝授した！！", rn, dn, skl_name(D.skill));
    info_add_line(line);
    std::snprintf(line, sizeof line, "%sは、技を受け継がせると、ちからつきてしまった！！", dn);
    info_add_line(line);
    info_show();
}

void picks_reset() {
    D.picks = 0;
    D.receiver = D.donor = 0;
    D.skill = 0;
    preview_close();
}

} // namespace

// Takes the receiver first, then the donor, and returns 1 when the pick was used. The receiver
// picked again, or a further pick once both are set, returns 0 and changes nothing.
int32_t skl_denju_pick(int32_t unit_id) {
    if (D.picks == 0) {
        D.receiver = unit_id;
        D.picks = 1;
        skl_denju_filter(3, unit_id);
        skl_denju_mask_build(D.mask_cat);
        mask_window_build();
        mamono_list_refresh();
        D.state = kDenjuPickDonor;
        return 1;
    }
    if (D.picks != 1 || unit_id == D.receiver) return 0;
    D.donor = unit_id;
    D.picks = 2;
    skl_denju_filter(3, D.receiver);
    D.count = skl_denju_list(D.list);
    preview_close();
    D.state = kDenjuChoiceOpen;
    return 1;
}

void skl_denju_unpick() {
    if (D.picks == 0) return;
    // From two picks the receiver stays and the donor goes; from one, none is left. The state is
    // left to the caller.
    if (--D.picks == 0) {
        D.receiver = 0;
        skl_denju_filter(2, 0);
    } else {
        D.donor = 0;
        skl_denju_filter(3, D.receiver);
    }
    mamono_list_refresh();
}

void mamono_denju_start() {
    picks_reset();
    skl_denju_filter(2, 0);
    mamono_list_refresh();
    go_win_open(kGoWinInherit);
    skl_denju_mask_build(D.mask_cat);
    mask_window_build();
    D.state = kDenjuPickReceiver;
}

void mamono_denju_end() {
    choice_close();
    preview_close();
    castle_window_close(S.mask);
    yesno_close();
    info_close();
    go_win_close();
    picks_reset();
    // The renaming and farewell starts rebuild the list without setting a filter, so the
    // receiver's filter must not be left behind.
    skl_denju_filter(2, 0);
}

void mamono_denju_update() {
    switch (D.state) {
    case kDenjuReset:
        castle_window_close(S.mask);
        picks_reset();
        skl_denju_filter(2, 0);
        go_win_open(kGoWinInherit);
        D.state = kDenjuPickReceiver;
        break;
    case kDenjuPickReceiver:
        go_win_input();
        break;
    case kDenjuReopen:
        mask_window_build();
        go_win_open(kGoWinInherit);
        D.state = kDenjuPickDonor;
        break;
    case kDenjuPickDonor:
        if (key_trg & KEY_CANCEL) {
            se_play(SEID_SYS_CANCEL);
            skl_denju_unpick();
            castle_window_close(S.mask);
            preview_close();
            D.state = kDenjuPickReceiver;
            break;
        }
        if (mask_press()) break;
        go_win_input();
        // The state is read again because a pick made during go_win_input has already moved it on;
        // passing 0 then keeps the preview closed.
        preview_show(D.state == kDenjuPickDonor ? go_win_hover_id : 0);
        break;
    case kDenjuChoiceOpen:
        choice_open();
        D.state = kDenjuChoice;
        break;
    case kDenjuChoice: {
        if (key_trg & KEY_CANCEL) {
            se_play(SEID_SYS_CANCEL);
            choice_close();
            skl_denju_unpick();
            D.state = kDenjuReopen;
            break;
        }
        if (mask_press()) {
            choice_open();
            break;
        }
        // A moved bar redraws the rows and ends the frame, so no confirm is read from a window
        // that was just rebuilt.
        if (S.bar && bar_input(S.bar, 0, kChoiceRows) == 1) {
            D.first = S.bar->position;
            choice_rows();
            break;
        }
        const HIT_DATA* it = castle_window_confirmed(S.choice);
        if (!it || it->value1 <= 0) break;
        const int32_t v = it->value1;
        se_play(SEID_SYS_OK);
        // The list stays in view behind the question but takes no input until kDenjuAskBack turns
        // it on again.
        waku_input_off(S.choice);
        D.skill = v;
        D.state = kDenjuAsk;
        break;
    }
    case kDenjuAsk:
        hit_suspend_all();
        yesno_open("本当によろしいですか？");
        D.state = kDenjuAsking;
        break;
    case kDenjuAsking: {
        const int yes = yesno_answer();
        if (yes < 0) break;
        yesno_close();
        if (hit_suspended) hit_resume_all();
        if (!yes) se_play(SEID_SYS_OK);
        D.state = yes ? kDenjuTell : kDenjuAskBack;
        break;
    }
    case kDenjuAskBack:
        if (S.choice) waku_input_on(S.choice);
        // This goes through choice_open, so after a no the list starts again from its first row.
        D.state = kDenjuChoiceOpen;
        break;
    case kDenjuTell:
        told();
        D.state = kDenjuTold;
        break;
    case kDenjuTold:
        if (!(key_trg & KEY_CONFIRM)) break;
        // The commit comes after told, which reads the donor's name, and before picks_reset, which
        // clears the receiver, donor and skill.
        skl_denju_commit();
        choice_close();
        info_close();
        picks_reset();
        skl_denju_filter(2, 0);
        mamono_list_refresh();
        D.state = kDenjuReset;
        break;
    default:
        D.state = kDenjuReset;
        break;
    }
}

void mamono_denju_panels() {
    const uint8_t* r = chr_get_by_id(D.receiver);
    const uint8_t* hovered = go_win_hover_id > 0 ? chr_get_by_id(go_win_hover_id) : nullptr;
    // With both picks made the donor is fixed; with one, the hovered unit is shown as a possible
    // donor unless it is the receiver. With no picks the hovered unit takes the receiver's panel
    // instead.
    const uint8_t* d = D.picks >= 2 ? chr_get_by_id(D.donor) : (D.picks == 1 && hovered != r ? hovered : nullptr);
    if (D.picks == 0) r = hovered;
    if (r) mamono_panel_draw(r, kPanelX[0], kPanelY, nullptr, 0);
    if (d) mamono_panel_draw(d, kPanelX[1], kPanelY, nullptr, 0);
}
