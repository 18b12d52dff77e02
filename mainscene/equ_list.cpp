// The equipment page's list: the candidates of the three list modes (equipment of the current category, the
// character's skills, the stat-raising tools), their order, and the first visible row with its memories.
#include <algorithm>
#include <cstring>

#include "castle/castle_services.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/item_lists.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/kana_order.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/rules/sort_buf.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/unit_rules.hpp"
#include "mainscene/equ_forge.hpp"
#include "mainscene/equ_soubi.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"

// Fills equ_list with the rows of the equipment page and keeps the scroll position within them.
// equ_list_rebuild is the way in: it sets the forge locks, then builds by mode. For items and
// tools, equ_item_list_build gathers handles into candidates and passes them to vitem_list_build,
// and equ_item_list_sort turns the resulting vitem_list into equ_list; the sort must follow the
// build, whose remembered records it reads. Skills go straight into equ_list and are sorted in
// place. The choices of mode, category, filter and sort key all come from equ_soubi.
EQU_SOUBI equ_soubi;
EQU_ENTRY equ_list[kEquListMax];

namespace {

// The four base items of forging, each listed only under its own category number (1-4).
constexpr int32_t kBaseItems[4] = {577, 1074, 1185, 1424};
// Skills the hidden lists would drop that stay listed.
constexpr int32_t kKeptSkills[3] = {952, 1054, 1055};
// Item sort keys 3-19 and the item parameter each reads.
constexpr int8_t kKeyParam[17] = {0, 1, 2, 4, 5, 3, 6, 7, 8, 9, 11, 12, 10, 14, 16, 17, 18};
// Key 7 is entry 7 - 3 = 4 of kKeyParam, so the tools are ordered by item parameter 5.
constexpr int32_t kToolsSortKey = 7;
constexpr int32_t kToolsCategory = 6;
constexpr int32_t kLastListedSkill = 2399;
constexpr int32_t kFirstSkillOfPass2 = 1;

uint32_t candidates[kItemViewMax];
int32_t candidate_count;

// The instance records met by the last build, by the low word of their handles: the sort reads them without
// searching the store once more for each entry.
constexpr int32_t kHandleLows = 0x10000;
// An entry counts only while its stamp equals build_generation. Raising the generation thus drops
// all 65536 entries at once, without clearing the arrays.
const uint8_t* build_recs[kHandleLows];
uint32_t build_stamp[kHandleLows];
uint32_t build_generation = 0;

void remember(uint32_t handle, const uint8_t* rec) {
    const uint32_t low = handle & 0xFFFF;
    // The first record of a handle is the one the bag resolves it to.
    if (build_stamp[low] == build_generation) return;
    build_stamp[low] = build_generation;
    build_recs[low] = rec;
}

// Only handles of kind 4 are looked up among the remembered records; stacks, and handles that the
// last build did not meet, go through the bag.
const uint8_t* record_of(uint32_t handle) {
    const uint32_t low = handle & 0xFFFF;
    if (handle_kind(handle) == 4 && build_stamp[low] == build_generation) return build_recs[low];
    return bag_handle_resolve(handle);
}

// Whether the character may wear the item: by its job when it has one, else by its kind.
bool can_wear(const uint8_t* chr, int32_t id) {
    const int32_t job = plat::rd_i32(chr, CHR::OFF_JOB);
    return chr_can_equip(chr, job ? job : plat::rd_i32(chr, CHR::OFF_KIND), id);
}

// Candidates beyond kItemViewMax are dropped without notice.
void add_candidate(uint32_t handle) {
    if (candidate_count < kItemViewMax) candidates[candidate_count++] = handle;
}

// In this mode the item and skill lists start with a row for taking the current piece off.
bool click_mode() {
    return cfg_click_equip();
}

// Returns 1 to 4 for a base item, so 1074 gives 2, and 0 for every other item.
int32_t base_item_category(int32_t id) {
    for (int32_t k = 0; k < 4; k++)
        if (kBaseItems[k] == id) return k + 1;
    return 0;
}

// A base value adjusted by its percentage.
int64_t adjusted(const ITEM_PARAM* p, int32_t param) {
    const int64_t b = p->v[IP::SHOWN_BONUS + param];
    const int64_t q = p->v[IP::SHOWN_SECOND + param];
    if (q == 0) return b;
    if (b == 0) return q;
    // The product is formed before the division, which drops the fraction: a base of 15 with 10
    // percent gives 110 * 15 / 100 = 16. A value without a base counts as its percentage alone.
    return (q + 100) * b / 100;
}

// The kana collation key of the first eight characters of a name.
int64_t kana_key(const char* name, size_t max_len) {
    char buf[96] = {};
    std::memcpy(buf, name, std::min(max_len, sizeof(buf) - 1));
    // The high half fills the upper 32 bits, so a key can come out negative as a signed number.
    // Sorts by name therefore have to compare unsigned.
    return static_cast<int64_t>(static_cast<uint64_t>(kana_sort_key_hi(buf)) << 32 | kana_sort_key_lo(buf));
}

int64_t item_name_key(int32_t id) {
    const uint8_t* r = item_data_get(id);
    return r ? kana_key(reinterpret_cast<const char*>(r + ITEMD::OFF_NAME), ITEMD::NAME_LEN) : 0;
}

bool item_obtained(int32_t id) {
    return sys_para && id > 0 && id < static_cast<int32_t>(SP::ITEM_IDS) && sys_para[SP::OFF_ITEM_OBTAINED + id];
}

uint16_t skill_flags(const uint8_t* chr, int32_t id) {
    if (!chr || id < 0 || id >= static_cast<int32_t>(CHR::SKILL_FLAG_IDS)) return 0;
    // Each skill has four bytes and the flags are the upper two, so skill 10 is read at offset 42
    // of the table.
    return plat::rd_u16(chr, CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(id) + 2);
}

// A skill that is both spell and technique counts as a technique only, so filters 1 to 3 never
// share a skill. A filter outside 0 to 3 lets everything pass.
bool skill_type_passes(int32_t id) {
    switch (equ_soubi.skl_type) {
    case 0: {
        const int32_t t = skl_type(id);
        return t != 0 && t != 8 && t != 11;
    }
    case 1:
        return !skl_is_spell(id) && !skl_is_technique(id);
    case 2:
        return skl_is_spell(id) && !skl_is_technique(id);
    case 3:
        return skl_is_technique(id);
    }
    return true;
}

bool skill_effect_passes(int32_t id) {
    switch (equ_soubi.skl_effect) {
    case 1:
        return skl_is_attack(id);
    case 2:
        return skl_is_heal(id);
    case 3:
        return skl_is_support(id);
    }
    return true;
}

bool skill_hidden(int32_t id) {
    // Special skills are listed under their id plus kEquHissatsu. The offset is taken off so that
    // a kept skill is recognised in both forms.
    const int32_t base = id >= kEquHissatsu ? id - kEquHissatsu : id;
    if (std::find(std::begin(kKeptSkills), std::end(kKeptSkills), base) != std::end(kKeptSkills)) return false;
    return skl_is_passive(id) || skl_in_hide_list(id) || skl_in_hide_list2(id) || skl_in_hide_list3(id);
}

// n is the caller's running count, shared by both passes of equ_skl_list_build; rows beyond
// kEquListMax are dropped.
void skill_candidate(int32_t id, int32_t listed, int32_t& n) {
    if (!skill_type_passes(id) || !skill_effect_passes(id) || skill_hidden(id)) return;
    if (n < kEquListMax) equ_list[n++] = EQU_ENTRY{static_cast<uint32_t>(listed), 1};
}

int64_t skill_sort_value(int32_t id) {
    switch (equ_soubi.skl_sort) {
    case 1:
        return skl_value_d(id);
    case 2:
        return skl_value_e(id);
    case 3: {
        const char* name = skl_name(id);
        return name ? kana_key(name, 64) : 0;
    }
    }
    return id;
}

int32_t list_visible() {
    return equ_soubi.mode == kEquModeTools ? 22 : 19;
}

// Gives the place where the current selection keeps its first row: one per item category, one for
// the tools, and one per skill category, type and effect. The clamps keep an index out of range
// inside the arrays.
int32_t* first_memory() {
    EQU_SOUBI& s = equ_soubi;
    switch (s.mode) {
    case kEquModeItems:
        return &s.first_item[std::clamp(s.category, 0, kEquCategories - 1)];
    case kEquModeTools:
        return &s.first_tools;
    }
    return &s.first_skill[std::clamp(s.skl_category, 0, 2)][std::clamp(s.skl_type, 0, 3)]
                         [std::clamp(s.skl_effect, 0, 3)];
}

} // namespace

namespace {

// A larger value means a better item for most keys. Keys outside 3 to 22 fall back to the best
// stat.
int64_t sort_value(const uint8_t* rec, int32_t key) {
    if (!rec) return 0;
    const int32_t id = inst_item_id(rec);
    if (key >= 3 && key <= 19) return adjusted(item_param_of_record(rec, 0), kKeyParam[key - 3]);
    if (key == 20) return item_name_key(id);
    // The id leads and the stat only orders items of one id, as long as it stays below 10000: id
    // 577 with stat 120 gives 5770120.
    if (key == 21) return int64_t{id} * 10000 + item_best_stat_of_record(rec);
    if (key == 22) {
        const ITEM_PARAM* p = item_param_of_record(rec, 0);
        int64_t best = adjusted(p, 2);
        for (int32_t param = 3; param <= 6; param++) best = std::max(best, adjusted(p, param));
        // The rank band weighs 4096 a step on top of the best of parameters 2 to 6: band 3 with a
        // best of 500 gives 12788.
        return best + int64_t{4096} * item_rank_band(id);
    }
    return item_best_stat_of_record(rec);
}

} // namespace

// Looks the handle up in the bag and not among the remembered records, so it works without a list
// build before it.
int64_t equ_item_sort_value(uint32_t handle, int32_t key) {
    return sort_value(bag_handle_resolve(handle), key);
}

void equ_item_list_build() {
    const EQU_SOUBI& s = equ_soubi;
    const bool tools = s.mode == kEquModeTools;
    const int32_t category = tools ? kToolsCategory : s.category + 1;
    const int32_t type = tools ? kEquTypeTools : s.type_filter[std::clamp(s.category, 0, kEquCategories - 1)];
    // The shop's filter takes "any mark" as 0.
    const int32_t mark = type == kEquTypeAll ? 0 : type;
    // While forging there is no character to fit: the test for wearing is skipped, and the stack
    // loop below, which needs a character, adds nothing.
    const uint8_t* chr = equ_win.forge_mode ? nullptr : equ_win_chr();
    candidate_count = 0;
    build_generation++;
    if (click_mode() && type != kEquTypeTools && !equ_win.forge_mode) add_candidate(bag_handle_stack(kEquItemRemove));
    // Without the system record there is no store to read, but the list is still built so that the
    // rows of an earlier build do not remain.
    if (!sys_para) return vitem_list_build(candidates, candidate_count);
    for (uint32_t i = 0; i < SP::INST_STORE_COUNT; i++) {
        const uint8_t* rec = sys_para + SP::OFF_INST_STORE + i * IINST::SIZE;
        const uint32_t handle = plat::rd_u32(rec, IINST::OFF_HANDLE);
        if (handle == 0) continue;
        const int32_t base = base_item_category(inst_item_id(rec));
        if (base != 0) {
            // A base item is tested only for its category and the lock. It skips the wearer,
            // wearing and shop tests that other items must pass.
            if (base != category) continue;
        } else if (plat::rd_u16(rec, IINST::OFF_WEARER) != 0 || (chr && !can_wear(chr, inst_item_id(rec))) ||
                   !shop_sell_filter(rec, category, mark)) {
            continue;
        }
        if (shop_sell_is_locked(handle)) continue;
        remember(handle, rec);
        add_candidate(handle);
    }
    for (int32_t id = 1; id < kEquItemRemove; id++) {
        if (!item_is_stack(id) || bag_stack_count(id) == 0 || item_is_type7(id)) continue;
        const uint32_t handle = bag_handle_stack(id);
        // Stacks need a character who can equip them, and the tools list further wants only those
        // that raise a stat.
        if (!chr || !chr_can_equip_inst(chr, handle)) continue;
        if (type == kEquTypeTools && !bag_is_stat_up(handle)) continue;
        const uint8_t* rec = bag_handle_resolve(handle);
        if (!rec || !shop_sell_filter(rec, category, mark) || shop_sell_is_locked(handle)) continue;
        add_candidate(handle);
    }
    vitem_list_build(candidates, candidate_count);
}

void equ_item_list_sort(int32_t key) {
    sort_buf_reset();
    bool remove = false;
    uint32_t remove_handle = 0;
    for (int32_t r = 0; r < vitem_list.row_count; r++) {
        const ITEM_VIEW_ROW& row = vitem_list.rows[r];
        const uint32_t handle = vitem_list.handles[row.index];
        const uint8_t* rec = record_of(handle);
        if (!rec) continue;
        // The row for taking off is held back from the sort, so it stands first whatever the key
        // is.
        if (inst_item_id(rec) == kEquItemRemove) {
            remove = true;
            remove_handle = handle;
            continue;
        }
        // The build lets base items through even when worn, so they are dropped here.
        if (plat::rd_u16(rec, IINST::OFF_WEARER) != 0) continue;
        sort_buf_add2(handle, 0, sort_value(rec, key), row.count);
    }
    int32_t n = 0;
    if (remove) equ_list[n++] = EQU_ENTRY{remove_handle, 1};
    // Sorted rows start here; the reversal below begins at the same place and so leaves the row
    // for taking off on top.
    const int32_t first = n;
    for (const SORT_ENTRY* e = key == 20 ? sort_buf_sort_unsigned() : sort_buf_sort(); e && n < kEquListMax;
         e = e->next)
        equ_list[n++] = EQU_ENTRY{e->id, static_cast<uint16_t>(e->value2)};
    // Ids run upwards under key 21 (and any key the bar does not offer).
    if (key == 21 || key < 3 || key > 22) std::reverse(equ_list + first, equ_list + n);
    equ_soubi.length = n;
}

void equ_skl_list_build() {
    const EQU_SOUBI& s = equ_soubi;
    const uint8_t* chr = equ_win_chr();
    int32_t n = 0;
    // Category 0 runs only this pass, category 1 only the next, and category 2 both, so a skill
    // learned in both ways can appear twice, the second time with kEquHissatsu added.
    if (s.skl_category != 1) {
        for (int32_t id = 1; id <= kLastListedSkill; id++) {
            if (!skl_is_listed(id)) continue;
            const bool learned = skill_flags(chr, id) & CHR::SKF_LEARNED;
            // A skill that needs an item is listed once that item has been obtained, even if the
            // character has not learned it.
            if (learned || (skl_needs_item(id) && item_obtained(skl_item_of(id)))) skill_candidate(id, id, n);
        }
    }
    if (s.skl_category == 1 || s.skl_category == 2) {
        for (int32_t id = kFirstSkillOfPass2; id <= kLastListedSkill; id++) {
            if (!skl_is_listed(id) || !(skill_flags(chr, id) & CHR::SKF_SPECIAL_LEARNED)) continue;
            if (skl_is_basic_command(id)) continue;
            skill_candidate(id + kEquHissatsu, id + kEquHissatsu, n);
        }
    }
    const int32_t key = s.skl_sort;
    // Ids run upwards under key 0; the other keys put the largest value first. Under key 3 equal
    // names keep the order in which they were added, which needs the stable sort; under the rest
    // the higher id wins a tie.
    std::stable_sort(equ_list, equ_list + n, [key](const EQU_ENTRY& a, const EQU_ENTRY& b) {
        const int32_t ia = static_cast<int32_t>(a.id), ib = static_cast<int32_t>(b.id);
        if (key == 0) return ia < ib;
        const int64_t va = skill_sort_value(ia), vb = skill_sort_value(ib);
        if (key == 3) return static_cast<uint64_t>(va) > static_cast<uint64_t>(vb);
        return va != vb ? va > vb : ia > ib;
    });
    if (click_mode()) {
        // A full list gives up its last row to make room for the one at the top.
        if (n == kEquListMax) n--;
        std::memmove(equ_list + 1, equ_list, sizeof(EQU_ENTRY) * static_cast<size_t>(n));
        equ_list[0] = EQU_ENTRY{static_cast<uint32_t>(kEquSkillRemove), 1};
        n++;
    }
    equ_soubi.length = n;
}

void equ_list_rebuild() {
    EQU_SOUBI& s = equ_soubi;
    // The strengthen selection stays off the lists while it is being chosen, and only then: a selection left
    // behind would hide the last base and materials from this list and the shop's sell list.
    shop_sell_lock_clear();
    // The locks must be set before the build, which leaves out every locked handle.
    if (equ_win.forge_mode) {
        if (forge_sel_handle) shop_sell_lock_add(forge_sel_handle);
        for (uint32_t m : equ_forge_mats)
            if (m) shop_sell_lock_add(m);
    }
    if (s.mode == kEquModeSkills) {
        equ_skl_list_build();
    } else {
        equ_item_list_build();
        equ_item_list_sort(s.mode == kEquModeTools ? kToolsSortKey
                                                   : s.sort_key[std::clamp(s.category, 0, kEquCategories - 1)]);
    }
    s.visible = list_visible();
    // Pulls the page back when the list has become shorter: with 30 rows, 19 visible and first at
    // 15, first becomes 11. A list of 5 rows would give -14, which the next line lifts to 0.
    if (s.first + s.visible > s.length) s.first = std::min(s.first, s.length - s.visible);
    s.first = std::max(s.first, 0);
    if (s.first > s.length) s.first = 0;
    s.redraw = 1;
}

// Finds the last first row whose knob position is not below y. With a track of 380, 19 of 38 rows
// visible, the knob is 190 high and each of the 19 steps moves it 10 pixels, so y 45 gives row 4.
// Results of 0 or less come back for lists that do not scroll, and -1 for y above the track;
// equ_list_set_first clamps them.
int32_t equ_list_knob_to_top(int32_t y, int32_t track, int32_t visible, int32_t length) {
    if (length <= 0) return 0;
    const int64_t knob = int64_t{track} * visible / length;
    const int64_t steps = int64_t{length} - visible;
    if (steps < 1) return static_cast<int32_t>(steps);
    if (y < 0) return -1;
    int64_t k = steps;
    while (k > 0 && k * (track - knob) / steps > y) k--;
    return static_cast<int32_t>(k);
}

// Unlike equ_list_rebuild, this also writes the new position to the memory of the current
// selection.
void equ_list_set_first(int32_t first) {
    EQU_SOUBI& s = equ_soubi;
    // A list shorter than its page has no row to scroll to: the first row stays 0.
    s.first = std::clamp(first, 0, std::max(s.length - s.visible, 0));
    equ_list_store_first();
    s.redraw = 1;
}

// The slot follows the current mode, category and filters, so a position must be stored before any
// of them changes.
void equ_list_store_first() {
    *first_memory() = equ_soubi.first;
}

// To be called after the selection has changed. The value is taken as it was stored;
// equ_list_rebuild fits it to the new length.
void equ_list_restore_first() {
    equ_soubi.first = *first_memory();
}
