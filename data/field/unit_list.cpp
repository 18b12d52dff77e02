/*
 * Produces the sorted and filtered list of player units that the list screens read from the world
 * record. A build resolves the sort mode to a key, computes one 64-bit key per unit, lets the
 * shared sort buffer order them and copies the ids out. It then drops units that fail a filter or
 * belong to another tab, and stores the ids, their count and the first visible row. The mode, tab
 * and filter settings all come from sys_para, so they must be set before the build.
 */
#include "data/field/unit_list.hpp"

#include <algorithm>

#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/haigo.hpp"
#include "data/main_scene_calls.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/kana_order.hpp"
#include "data/rules/sort_buf.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

const UNIT_LIST unit_list_view{SP::OFF_LIST_VIEW_IDS, SP::OFF_LIST_VIEW_COUNT, SP::LIST_VIEW_MAX};

namespace {

// Names the value a unit is sorted by. None makes an empty list, and Stored marks the two modes
// that resolve replaces with another mode.
enum class Key : uint8_t { None, Serial, Level, Final, Name, Kind, Haigo, Class, LevelNet, Attack, Range, Stored };
struct SortMode {
    Key key;
    uint8_t stat; // the final value's stat index for Key::Final
    // The sort buffer gives the largest key first; this flag has the finished list reversed.
    bool asc;
};

// By sort mode 0-43.
constexpr SortMode kModes[] = {
    {Key::Serial, 0, true},  {Key::Level, 0, false},  {Key::Level, 0, true},   {Key::Final, 0, false},
    {Key::Final, 1, false},  {Key::Final, 2, false},  {Key::Final, 4, false},  {Key::Final, 5, false},
    {Key::Final, 3, false},  {Key::Final, 6, false},  {Key::Final, 7, false},  {Key::Final, 8, false},
    {Key::Final, 9, false},  {Key::Final, 13, false}, {Key::Final, 14, false}, {Key::Final, 12, false},
    {Key::Final, 10, false}, {Key::Final, 17, true},  {Key::Final, 15, false}, {Key::Final, 16, false},
    {Key::Name, 0, false},   {Key::Kind, 0, true},    {Key::None, 0, false},   {Key::None, 0, false},
    {Key::Haigo, 0, false},  {Key::None, 0, false},   {Key::Class, 0, true},   {Key::LevelNet, 0, false},
    {Key::None, 0, false},   {Key::Attack, 0, false}, {Key::Range, 0, false},  {Key::Stored, 0, false},
    {Key::Stored, 0, false}, {Key::Final, 11, false}, {Key::Final, 20, false}, {Key::Final, 21, false},
    {Key::Final, 22, false}, {Key::Final, 23, false}, {Key::Final, 24, false}, {Key::Final, 25, false},
    {Key::Final, 26, false}, {Key::Final, 18, false}, {Key::Final, 19, false}, {Key::Final, 19, true},
};
constexpr int32_t kModeCount = static_cast<int32_t>(std::size(kModes));
// Mode numbers index the table directly, so a row added or removed in the middle would change the
// meaning of every later mode.
static_assert(kModeCount == 44);
constexpr int32_t kModeStored31 = 31, kModeStored32 = 32;

// Puts the class above the kind in one number: class 3 with kind 42 gives 300042. Kinds must stay
// below this factor or classes would mix.
constexpr int64_t kClassFactor = 100000;
constexpr uint32_t kRowsShown = 5;

// Without a world record each setting reads as 0, which the state, class and exclusion filters
// take as their default.
uint32_t world_u32(uint32_t off) {
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}

// Modes 31 and 32 stand for the modes the list keeps for them; one that names 31 or 32 again lists nobody
// rather than going round.
SortMode resolve(int32_t mode) {
    if (mode == kModeStored31) {
        mode = static_cast<int32_t>(world_u32(SP::OFF_LIST_SORT_31));
        // Mode 31 may point to 32, which is followed one step further: 31 holding 32 and 32
        // holding 3 ends at mode 3. If 32 holds 31, the lookup lands on a Stored row and lists
        // nobody.
        if (mode == kModeStored32) mode = static_cast<int32_t>(world_u32(SP::OFF_LIST_SORT_32));
    } else if (mode == kModeStored32) {
        mode = static_cast<int32_t>(world_u32(SP::OFF_LIST_SORT_32));
    }
    // The stored words are unsigned, so a large one can turn negative in the cast; both ends are
    // checked before the table is indexed.
    if (mode < 0 || mode >= kModeCount || kModes[mode].key == Key::Stored) return {Key::None, 0, false};
    return kModes[mode];
}

int64_t final_value(const uint8_t* u, uint32_t stat) {
    return plat::rd_i64(u, CHR::OFF_FINAL + 8 * stat);
}

int64_t key_of(const uint8_t* u, const SortMode& m) {
    const int32_t kind = plat::rd_i32(u, CHR::OFF_KIND);
    switch (m.key) {
    case Key::Serial:
        return plat::rd_u32(u, CHR::OFF_SERIAL);
    case Key::Level:
        return plat::rd_i64(u, CHR::OFF_LEVEL);
    case Key::Final:
        return final_value(u, m.stat);
    case Key::Name: {
        const char* name = reinterpret_cast<const char*>(u + CHR::OFF_NAME);
        // The two 32-bit halves make one 64-bit key. Its top bit may be set, which would read as
        // negative, so chr_list_sorted uses the unsigned sort for names.
        return static_cast<int64_t>(static_cast<uint64_t>(kana_sort_key_hi(name)) << 32 | kana_sort_key_lo(name));
    }
    case Key::Kind:
        return kind;
    case Key::Haigo:
        return haigo_plus_value(u);
    case Key::Class: {
        const uint8_t* kd = kind_data_get(kind);
        // A kind without data counts as class 0, so its key is the kind number alone.
        int64_t cls = kd ? kd[KIND::OFF_CLASS] : 0;
        // Classes 10 and 11 are ranked as 20 and 21, behind classes 12 to 19: class 10 with kind 7
        // gives 2000007.
        if (cls == 10 || cls == 11) cls += 10;
        return cls * kClassFactor + kind;
    }
    case Key::LevelNet:
        return sub_clamp64(plat::rd_i64(u, CHR::OFF_LEVEL), plat::rd_i64(u, CHR::OFF_PENDING_LEVELS));
    case Key::Attack:
        return std::max(final_value(u, 2), final_value(u, 4));
    case Key::Range:
        return std::max(final_value(u, 13), final_value(u, 14));
    case Key::None:
    case Key::Stored:
        break;
    }
    return 0;
}

bool in_roster_group(int32_t group, int32_t kind) {
    // The stored count is capped at the row's size, so the search cannot run past the group's
    // array.
    const int32_t n = std::min(roster_tbl.count[group], kRosterGroupMax);
    return std::find(roster_tbl.kinds[group], roster_tbl.kinds[group] + n, kind) != roster_tbl.kinds[group] + n;
}

} // namespace

int32_t chr_list_sorted(int32_t mode, int32_t* out) {
    const SortMode m = resolve(mode);
    int32_t n = 0;
    if (m.key != Key::None) {
        // Has to precede the key loop, because the name keys are computed there.
        if (m.key == Key::Name) kana_order_init();
        // The buffer is shared, so entries of an earlier sort must go before new ones are added.
        sort_buf_reset();
        for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
            const uint8_t* u = chr_get_by_slot(slot);
            if (!u || !plat::rd_u32(u, CHR::OFF_IN_USE) || plat::rd_u32(u, CHR::OFF_ROLE) != CHR::ROLE_PLAYER) continue;
            sort_buf_add(plat::rd_u32(u, CHR::OFF_UNIT_ID), 0, key_of(u, m));
        }
        const SORT_ENTRY* e = m.key == Key::Name ? sort_buf_sort_unsigned() : sort_buf_sort();
        for (; e; e = e->next) out[n++] = static_cast<int32_t>(e->id);
        // Reverses the whole list, so units with equal keys change order too, not just those with
        // different keys.
        if (m.asc) std::reverse(out, out + n);
    }
    out[n] = -1;
    return n;
}

bool chr_list_filter_state(const uint8_t* unit) {
    const uint32_t s = plat::rd_u32(unit, CHR::OFF_STATE);
    // An unknown setting shows nobody, while the class filter below lets everybody through in that
    // case.
    switch (world_u32(SP::OFF_LIST_STATE_FILTER)) {
    case 0:
        return s != 19 && s != CHR::STATE_OFFERED;
    case 1:
        return s == CHR::STATE_READY;
    case 2:
        return s == CHR::STATE_RESTING;
    case 3:
        // This leaves every state but ready, resting and laid, including state 19 and the offered
        // state that setting 0 hides.
        return s != CHR::STATE_READY && s != CHR::STATE_RESTING && s != CHR::STATE_LAID;
    case 4:
        return plat::rd_u32(unit, CHR::OFF_ROOM_TYPE) != 0;
    case 5:
        return s == CHR::STATE_LAID || plat::rd_u32(unit, CHR::OFF_EGG_MARK) != 0;
    default:
        return false;
    }
}

bool chr_list_filter_class(const uint8_t* unit) {
    // A nonzero override wins over the player's own class filter, which stays stored meanwhile.
    uint32_t filter = world_u32(SP::OFF_LIST_CLASS_OVERRIDE);
    if (!filter) filter = world_u32(SP::OFF_LIST_CLASS_FILTER);
    const int32_t kind = plat::rd_i32(unit, CHR::OFF_KIND);
    switch (filter) {
    case 1:
        // Roster group 10 adds its kinds to the male filter, as group 11 does for the female one.
        return kind_is_male(kind) || in_roster_group(10, kind);
    case 2:
        return kind_is_female(kind) || in_roster_group(11, kind);
    case 3:
        return !kind_is_human(kind);
    default:
        return true;
    }
}

bool chr_list_filter_excl(const uint8_t* unit) {
    const uint32_t mode = world_u32(SP::OFF_LIST_EXCL_MODE);
    // Also covers a missing sys_para, which reads as mode 0, so the id loop below can use the
    // pointer.
    if (mode == 0) return true;
    const int32_t id = plat::rd_i32(unit, CHR::OFF_UNIT_ID);
    for (uint32_t i = 0; i < SP::LIST_EXCL_IDS; i++)
        if (plat::rd_i32(sys_para, SP::OFF_LIST_EXCL_IDS + 4 * i) == id) return false;
    // Every nonzero mode drops the listed ids; mode 3 also requires a unit without an egg mark
    // that passes skl_denju_chr_ok.
    if (mode != 3) return true;
    return plat::rd_u32(unit, CHR::OFF_EGG_MARK) == 0 && skl_denju_chr_ok(unit);
}

void chr_list_build() {
    if (!sys_para) return;
    int32_t mode = plat::rd_i32(sys_para, SP::OFF_LIST_SORT_MODE);
    if (mode < 0) {
        mode = 0;
        plat::wr_i32(sys_para, SP::OFF_LIST_SORT_MODE, 0);
    }
    const int32_t tab = plat::rd_i32(sys_para, SP::OFF_LIST_GROUP_TAB);
    plat::wr_u32(sys_para, SP::OFF_LIST_VIEW, 0);
    static int32_t sorted[kUnitListOut];
    const int32_t n = chr_list_sorted(mode, sorted);

    uint32_t count = 0;
    for (int32_t i = 0; i < n && count < SP::LIST_VIEW_MAX; i++) {
        const uint8_t* u = chr_get_by_id(sorted[i]);
        if (!u || !chr_list_filter_state(u) || !chr_list_filter_class(u) || !chr_list_filter_excl(u)) continue;
        const int32_t group = u[CHR::OFF_GROUP];
        // Tab 0 shows groups 0 to 7 and 10, any other tab just its own group up to 9. A unit of
        // group 8 is therefore missing from tab 0 and appears on tab 8.
        const bool shown = tab ? group == tab && group <= 9 : group < 8 || group == 10;
        if (shown) plat::wr_i32(sys_para, SP::OFF_LIST_VIEW_IDS + 4 * count++, sorted[i]);
    }
    plat::wr_u32(sys_para, SP::OFF_LIST_VIEW_COUNT, count);

    // Each tab keeps its own first row; a tab beyond the kept rows starts at the top.
    const bool kept = tab >= 0 && tab < static_cast<int32_t>(SP::LIST_TAB_ROWS);
    const uint32_t row_off = SP::OFF_LIST_TAB_ROWS + 4 * static_cast<uint32_t>(kept ? tab : 0);
    const int64_t saved = kept ? plat::rd_i32(sys_para, row_off) : 0;
    // Keeps the last page full and the row at zero or above: 12 units and a saved row of 9 give 7,
    // while 3 units give -2 and so 0. The signed 64-bit subtraction is what allows the negative
    // step.
    const int64_t first = std::max<int64_t>(0, std::min<int64_t>(static_cast<int64_t>(count) - kRowsShown, saved));
    plat::wr_i32(sys_para, SP::OFF_LIST_VIEW, static_cast<int32_t>(first));
    // The limited row replaces the saved one, so a tab shortened by a filter does not return to
    // its old position when the filter is lifted.
    if (kept) plat::wr_i32(sys_para, row_off, static_cast<int32_t>(first));
    go_win_page_calc();
}
