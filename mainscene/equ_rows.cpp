// The equipment panel's rows: the row table, which rows a character's layout lists, what each row holds and shows,
// and which rows take what is being dragged.
#include <algorithm>
#include <iterator>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/item.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/skill.hpp"
#include "data/units/unit_rules.hpp"
#include "mainscene/equ_forge.hpp"
#include "mainscene/equ_soubi.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "ui/toolkit/ita_label.hpp"

// clang-format off
const EQU_ROW equ_row_tbl[kEquRows] = {
    {4, 144, 160, 23, "スキル：未装備", kRowSkill, 0},
    {4, 167, 160, 23, "スキル：未装備", kRowSkill, 1},
    {4, 190, 160, 23, "スキル：未装備", kRowSkill, 2},
    {4, 213, 160, 23, "スキル：未装備", kRowSkill, 3},
    {4, 236, 160, 23, "スキル：未装備", kRowSkill, 4},
    {4, 279, 160, 23, "　武器：未装備", kRowEquip, 0},
    {4, 302, 160, 23, "　防具：未装備", kRowEquip, 1},
    {4, 325, 160, 23, "　　盾：未装備", kRowEquip, 2},
    {4, 348, 160, 23, "　　兜：未装備", kRowEquip, 3},
    {4, 371, 160, 23, "装飾品：未装備", kRowEquip, 4},
    {4, 394, 160, 23, "装飾品：未装備", kRowEquip, 5},
    {4, 417, 160, 23, "装飾品：未装備", kRowEquip, 6},
    {4, 440, 160, 23, "装飾品：未装備", kRowEquip, 7},
    {4, 463, 160, 23, "装飾品：未装備", kRowEquip, 8},
    {4, 486, 160, 23, "装飾品：未装備", kRowEquip, 9},
    {4, 509, 160, 23, "装飾品：未装備", kRowEquip, 10},
    {4, 532, 160, 23, "装飾品：未装備", kRowEquip, 11},
    {4, 555, 160, 23, "装飾品：未装備", kRowEquip, 12},
    {4, 463, 160, 23, "－－－－－－－", kRowSpecial, 0},
    {4, 486, 160, 23, "－－－－－－－", kRowSpecial, 1},
    {4, 509, 160, 23, "－－－－－－－", kRowSpecial, 2},
    {4, 532, 160, 23, "－－－－－－－", kRowSpecial, 3},
    {4, 555, 160, 23, "－－－－－－－", kRowSpecial, 4},
    {9, 57, 146, 23, "　　ベース　", kRowForgeBase, 0},
    {9, 102, 146, 23, "　　追加１　　", kRowForgeMat, 0},
    {9, 125, 146, 23, "　　追加２　　", kRowForgeMat, 1},
    {9, 148, 146, 23, "　　追加３　　", kRowForgeMat, 2},
    {9, 171, 146, 23, "　　追加４　　", kRowForgeMat, 3},
    {9, 194, 146, 23, "　　追加５　　", kRowForgeMat, 4},
    {9, 217, 146, 23, "　　追加６　　", kRowForgeMat, 5},
    {9, 240, 146, 23, "　　追加７　　", kRowForgeMat, 6},
    {9, 263, 146, 23, "　　追加８　　", kRowForgeMat, 7},
    {4, 210, 160, 23, "　武具：未装備", kRowEquip, 26},
    {4, 210, 160, 23, "武具２：未装備", kRowEquip, 27},
    {4, 233, 160, 23, "装飾品：未装備", kRowEquip, 4},
    {4, 256, 160, 23, "装飾品：未装備", kRowEquip, 5},
    {4, 279, 160, 23, "装飾品：未装備", kRowEquip, 6},
    {4, 302, 160, 23, "装飾品：未装備", kRowEquip, 7},
    {4, 325, 160, 23, "装飾品：未装備", kRowEquip, 8},
    {4, 348, 160, 23, "装飾品：未装備", kRowEquip, 9},
    {4, 371, 160, 23, "装飾品：未装備", kRowEquip, 10},
    {4, 394, 160, 23, "装飾品：未装備", kRowEquip, 11},
    {4, 417, 160, 23, "装飾品：未装備", kRowEquip, 12},
    {4, 440, 160, 23, "装飾品：未装備", kRowEquip, 13},
    {4, 463, 160, 23, "装飾品：未装備", kRowEquip, 14},
    {4, 486, 160, 23, "装飾品：未装備", kRowEquip, 15},
    {4, 509, 160, 23, "装飾品：未装備", kRowEquip, 16},
    {4, 532, 160, 23, "装飾品：未装備", kRowEquip, 17},
    {4, 555, 160, 23, "装飾品：未装備", kRowEquip, 18},
    {4, 578, 160, 23, "装飾品：未装備", kRowEquip, 19},
};
// clang-format on

namespace {

// Used for all three colour parts of a row that holds nothing.
constexpr uint8_t kGrey = 128;
constexpr const char* kLocked = "未開放";

// The row lists of the five layouts.
constexpr int8_t kNormalHuman[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
// Rows 18 to 22 share their places with accessory rows 13 to 17, so a list may hold one group or
// the other. Here the accessories stop at row 11 and the line at y 440 stays blank.
constexpr int8_t kNormalMonster[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 20, 21, 22};
// The hard layouts keep two skill rows and replace the four rows 5 to 8 with the single row 32, so
// accessories start higher up, at y 233, and 15 of them fit.
constexpr int8_t kHardHuman[] = {0, 1, 32, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48};
constexpr int8_t kHardMonster[] = {0, 1, 32, 34, 35, 36, 37, 38, 39, 40, 41, 42, 18, 19, 20, 21, 22};
constexpr int8_t kForge[] = {23, 24, 25, 26, 27, 28, 29, 30, 31};

// The size comes from the array itself, so a list can grow without a separate count;
// equ_soubi.rows must have room for the longest, now 18.
template <size_t N> void take(const int8_t (&rows)[N]) {
    equ_soubi.row_count = static_cast<int32_t>(N);
    for (size_t i = 0; i < N; i++) equ_soubi.rows[i] = rows[i];
}

// Guards table lookups against -1, which equ_row_at returns for no hit.
bool valid_row(int32_t row) {
    return row >= 0 && row < kEquRows;
}

// The accessory index of an accessory row, -1 for the others.
int32_t accessory_index(int32_t row) {
    // Both ranges count from equipment slot 4: row 9 and row 34 are each accessory 0. The bounds
    // follow the order of equ_row_tbl, so inserting a row there means changing them here and in
    // equ_row_class.
    if (row >= 9 && row <= 17) return row - 9;
    if (row >= 34 && row <= 49) return row - 34;
    return -1;
}

// Without a character the kind is 0, so equ_rows_layout still gets an answer and picks a list.
int32_t chr_kind(const uint8_t* chr) {
    return chr ? plat::rd_i32(chr, CHR::OFF_KIND) : 0;
}

} // namespace

// Any state but ready or resting counts as busy; no character does not.
bool equ_chr_busy(const uint8_t* chr) {
    if (!chr) return false;
    const uint32_t state = plat::rd_u32(chr, CHR::OFF_STATE);
    return state != CHR::STATE_READY && state != CHR::STATE_RESTING;
}

// Forge mode wins over everything else; otherwise difficulty and then human or monster decide.
// equ_row_at tests the list left by the last call, so run this again after any of these changes.
void equ_rows_layout() {
    if (equ_win.forge_mode) return take(kForge);
    const bool human = kind_is_human(chr_kind(equ_win_chr()));
    if (diff_is_hard_any()) return human ? take(kHardHuman) : take(kHardMonster);
    human ? take(kNormalHuman) : take(kNormalMonster);
}

// Gives the row's number in equ_row_tbl, not its position in the list, or -1. Only listed rows are
// tested, because rows of different layouts overlap on screen. A busy character's rows cannot be
// hit at all.
int32_t equ_row_at(int32_t x, int32_t y, const uint8_t* chr) {
    if (equ_chr_busy(chr)) return -1;
    for (int32_t i = 0; i < equ_soubi.row_count; i++) {
        const int32_t r = equ_soubi.rows[i];
        if (!valid_row(r)) continue;
        const EQU_ROW& row = equ_row_tbl[r];
        // Table positions are relative to the panel. The far edges are excluded, so rows stacked
        // 23 apart never share a pixel: row 0 covers y 144 to 166 and row 1 starts at 167.
        const int32_t rx = kEquPanelX + row.x, ry = kEquPanelY + row.y;
        if (x >= rx && x < rx + row.w && y >= ry && y < ry + row.h) return r;
    }
    return -1;
}

// Several rows can name one slot: rows 9 and 34 both give slot 4.
int32_t equ_row_slot(int32_t row) {
    return valid_row(row) && equ_row_tbl[row].kind == kRowEquip ? equ_row_tbl[row].index : -1;
}

// Classes 0 to 3 are the four fixed rows 5 to 8 and 4 is an accessory. -1 means any of classes 0
// to 3, and -2 that the row is no equipment row.
int32_t equ_row_class(int32_t row) {
    if (row >= 5 && row <= 8) return row - 5;
    if (accessory_index(row) >= 0) return 4;
    if (row == 32 || row == 33) return -1;
    return -2;
}

bool equ_row_locked(int32_t row, const uint8_t* chr) {
    const int32_t a = accessory_index(row);
    if (a < 0 || !chr) return false;
    // With 3 usable accessories, rows 9 to 11 are open and 12 onward locked; in the hard layouts
    // 34 to 36 are open. Capping the unsigned count at 64 keeps a huge value from turning negative
    // in the cast, which would lock every accessory row.
    return a >= static_cast<int32_t>(std::min<uint32_t>(plat::rd_u32(chr, CHR::OFF_ACC_USABLE), 64));
}

// Kind 0 stands for nothing being dragged, and then every valid row accepts except a locked
// accessory row. Skill rows refuse kind 1, special rows take no drag, and forge rows take anything
// at this stage.
bool equ_row_accepts(int32_t row) {
    if (!valid_row(row)) return false;
    const int32_t kind = ita.on ? ita.kind : 0;
    const EQU_ROW& r = equ_row_tbl[row];
    switch (r.kind) {
    case kRowSkill:
        return kind != 1;
    case kRowSpecial:
        return kind == 0;
    case kRowForgeBase:
    case kRowForgeMat:
        return true;
    case kRowEquip:
        break;
    }
    if (kind == 2) return false;
    const int32_t cls = equ_row_class(row);
    // The lock is checked before the empty drag is let through, so a locked row refuses that too.
    // It is judged by the window's character, as the caller passes none.
    if (cls == 4 && equ_row_locked(row, equ_win_chr())) return false;
    if (kind == 0) return true;
    // An item of class 2 fits row 7 and the combined rows 32 and 33, but no accessory row. The
    // range test keeps accessories and items without a valid class out of the combined rows.
    const int32_t slot_class = bag_handle_slot(ita.item);
    if (cls == -1) return slot_class >= 0 && slot_class <= 3;
    return slot_class == cls;
}

// The meaning of the number depends on the row's kind: a skill id for skill and special rows, a
// bag handle for equipment and forge rows. 0 means empty throughout. A null character gives 0 even
// for the forge rows, whose content is not stored in the character.
uint32_t equ_row_content(int32_t row, const uint8_t* chr) {
    if (!valid_row(row) || !chr) return 0;
    const EQU_ROW& r = equ_row_tbl[row];
    switch (r.kind) {
    case kRowSkill:
        return plat::rd_u32(chr, chr_skillset_entry_off(chr, static_cast<uint32_t>(r.index)));
    case kRowEquip:
        return plat::rd_u32(chr, chr_equip_slot_off(chr, static_cast<uint32_t>(r.index)));
    case kRowSpecial:
        return plat::rd_u32(chr, CHR::OFF_SPECIAL_SKILLS + 4 * static_cast<uint32_t>(r.index));
    case kRowForgeBase:
        return forge_sel_handle;
    case kRowForgeMat:
        return equ_forge_mats[r.index];
    }
    return 0;
}

// A slot whose item was sold, discarded or lost with a damaged save would otherwise name nothing (or, once the
// handle is reused, another item): it is emptied.
void equ_rows_mend(uint8_t* chr) {
    if (!chr) return;
    // Goes through every slot of the character, not just the listed rows, so slots that the
    // current layout hides are mended as well.
    for (uint32_t s = 0; s < CHR::EQUIP_SLOTS; s++) {
        const uint32_t off = chr_equip_slot_off(chr, s);
        const uint32_t h = plat::rd_u32(chr, off);
        if (h != 0 && !bag_handle_resolve(h)) plat::wr_u32(chr, off, 0);
    }
}

// Starts from the grey empty label and returns it whenever the content turns out to be missing. Of
// the two flags at the end, the first is set only for a filled row and the second only for a
// locked one.
EQU_ROW_VIEW equ_row_view(int32_t row, const uint8_t* chr) {
    EQU_ROW_VIEW v{"", kGrey, kGrey, kGrey, false, false};
    if (!valid_row(row)) return v;
    const EQU_ROW& r = equ_row_tbl[row];
    v.text = r.empty;
    // Tested before the content, so whatever sits in a locked slot is not shown.
    if (equ_row_locked(row, chr)) return EQU_ROW_VIEW{kLocked, 255, 64, 64, false, true};
    const uint32_t content = equ_row_content(row, chr);
    if (content == 0) return v;
    const char* text = nullptr;
    uint8_t g = 255, b = 255;
    switch (r.kind) {
    case kRowSkill:
    case kRowSpecial:
        text = skl_name(static_cast<int32_t>(content));
        // Dropping blue turns the selected skill entry yellow.
        if (r.kind == kRowSkill && static_cast<uint32_t>(r.index) == chr_sel_entry(chr)) b = 0;
        break;
    case kRowEquip:
        // A handle that no longer resolves shows as empty here too, so the view does not depend on
        // equ_rows_mend having run first.
        if (!bag_handle_resolve(content)) return v;
        text = bag_item_name(content);
        // An item the character cannot equip stays listed but is tinted pink, 255, 192, 192.
        if (!chr_can_equip_inst(chr, content)) g = b = 192;
        break;
    case kRowForgeBase:
    case kRowForgeMat:
        if (!bag_handle_resolve(content)) return v;
        text = bag_item_name(content);
        break;
    }
    // Content without a name, such as an unknown skill id, falls back to the empty label instead
    // of passing on a null text.
    if (!text) return v;
    return EQU_ROW_VIEW{text, 255, g, b, true, false};
}
