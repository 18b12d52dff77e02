// Who stands on the current map: the deployment, guest and retreat lists, the units on the cells, and placing a
// unit on a cell.
#include "data/units/deploy.hpp"

#include <algorithm>
#include <iterator>

#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_services.hpp"
#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_services.hpp"

// Each list is a pair of offsets into the world record plus its room, so the same helpers serve
// all three and nothing is held outside the record.
const UNIT_LIST deploy_list{SP::OFF_DEPLOY_LIST, SP::OFF_DEPLOY_COUNT, SP::DEPLOY_MAX};
const UNIT_LIST deploy_guest_list{SP::OFF_GUEST_LIST, SP::OFF_GUEST_COUNT, SP::GUEST_MAX};
const UNIT_LIST retreat_list{SP::OFF_RETREAT_LIST, SP::OFF_RETREAT_COUNT, SP::UNIT_LIST_MAX};

namespace {

constexpr uint32_t kRoleNotCounted = 13, kRoleMarker = 8;
constexpr int32_t kMissionCap = 99;
constexpr int32_t kRoomDeploy = 3;

// Without a world every flag and count reads as 0, so list walks end at once and never reach the
// record.
uint32_t world_u32(uint32_t off) {
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}
bool in_use(const uint8_t* u) {
    return u && plat::rd_u32(u, CHR::OFF_IN_USE) != 0;
}
uint32_t u32(const uint8_t* u, uint32_t off) {
    return plat::rd_u32(u, off);
}
int32_t cell_of(const uint8_t* u) {
    return btl_cell(plat::rd_i32(u, CHR::OFF_CELL_X), plat::rd_i32(u, CHR::OFF_CELL_Y));
}

// Takes the last occurrence out, the later ids moving up; false when the id is not listed.
bool list_take(const UNIT_LIST& list, int32_t unit_id) {
    // Going down from the end finds the last occurrence. Taking 7 from 5, 7, 9 moves 9 into its
    // place and sets the count to 2; the old last word stays behind, outside the count.
    const uint32_t n = unit_list_count(list);
    for (uint32_t i = n; i-- > 0;) {
        if (unit_list_id(list, i) != unit_id) continue;
        for (uint32_t k = i; k + 1 < n; k++) plat::wr_i32(sys_para, list.ids + 4 * k, unit_list_id(list, k + 1));
        plat::wr_u32(sys_para, list.count, n - 1);
        return true;
    }
    return false;
}

// Appends the id; a full list refuses it rather than writing past its room.
bool list_append(const UNIT_LIST& list, int32_t unit_id) {
    const uint32_t n = unit_list_count(list);
    if (!sys_para || n >= list.max) return false;
    plat::wr_i32(sys_para, list.ids + 4 * n, unit_id);
    plat::wr_u32(sys_para, list.count, n + 1);
    return true;
}

// State and mission mark are reset only when the id was really listed, so a unit that is elsewhere
// keeps its state.
void remove_and_reset(const UNIT_LIST& list, int32_t unit_id) {
    if (!list_take(list, unit_id)) return;
    if (uint8_t* u = chr_get_by_id(unit_id)) {
        plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
        plat::wr_u32(u, CHR::OFF_MISSION_MARK, 0);
    }
}

constexpr int32_t kUnitIds = 4096;

// The record of each id, the first in-use one that bears it (null when none), found in one walk over the records
// rather than one walk per id: the battle asks for the units on every cell of the field.
void resolve(const int32_t* ids, uint32_t n, const uint8_t** recs) {
    // Being static, the table saves refilling 4096 entries per call, but each call must leave it
    // all -1 and calls must not overlap.
    static int16_t first_of[kUnitIds]; // the first entry of each listed id; -1 (all) between calls
    static bool ready = false;
    if (!ready) {
        std::fill(std::begin(first_of), std::end(first_of), int16_t{-1});
        ready = true;
    }
    // Counts the distinct ids still without a record, which lets the slot walk stop as soon as all
    // are found.
    uint32_t open = 0;
    for (uint32_t i = 0; i < n; i++) {
        recs[i] = nullptr;
        const int32_t id = ids[i];
        if (id < 0 || id >= kUnitIds) {
            // Ids outside the table take the slow look-up and are skipped by the later loops,
            // which index first_of directly.
            recs[i] = chr_get_by_id(id); // no unit bears such an id unless the save is damaged
        } else if (first_of[id] < 0) {
            first_of[id] = static_cast<int16_t>(i);
            open++;
        }
    }
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT) && open; slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (!in_use(u)) continue;
        const int32_t id = plat::rd_i32(u, CHR::OFF_UNIT_ID);
        // A record already found for the id means an earlier slot bears it too, and the first
        // in-use slot wins, as in chr_get_by_id.
        if (id < 0 || id >= kUnitIds || first_of[id] < 0 || recs[first_of[id]]) continue;
        recs[first_of[id]] = u;
        open--;
    }
    // Repeated ids copy the result of their first entry: for 300, 301, 300 the record is stored at
    // index 0 and copied to index 2.
    for (uint32_t i = 0; i < n; i++) {
        const int32_t id = ids[i];
        if (id < 0 || id >= kUnitIds) continue;
        recs[i] = recs[first_of[id]];
    }
    // Undoes only the entries this call used, restoring the all -1 state the next call relies on.
    for (uint32_t i = 0; i < n; i++)
        if (ids[i] >= 0 && ids[i] < kUnitIds) first_of[ids[i]] = -1;
}

// The first deployed unit and the first guest standing on the cell (-1 for none), of the lists asked for.
struct OnCell {
    int32_t member = -1, guest = -1;
};
OnCell on_cell_live(int32_t cell, bool members_too, bool guests_too);

// While a freeze lives, the cells 0..255 answer from one walk over both lists made when the first was taken.
constexpr int32_t kFrozenCells = 256;
// Counts nested freezes; the snapshot is valid while this is above zero.
int32_t freeze_depth = 0;
OnCell frozen[kFrozenCells];

OnCell on_cell(int32_t cell, bool members_too, bool guests_too) {
    // Cells outside the snapshot are looked up live even during a freeze.
    if (freeze_depth == 0 || cell < 0 || cell >= kFrozenCells) return on_cell_live(cell, members_too, guests_too);
    OnCell found;
    if (members_too) found.member = frozen[cell].member;
    if (guests_too) found.guest = frozen[cell].guest;
    return found;
}

OnCell on_cell_live(int32_t cell, bool members_too, bool guests_too) {
    int32_t ids[SP::DEPLOY_MAX + SP::GUEST_MAX];
    const uint8_t* recs[SP::DEPLOY_MAX + SP::GUEST_MAX];
    // Members fill the front of the array and guests follow, so an index below members tells which
    // list an id came from.
    const uint32_t members = members_too ? unit_list_copy(deploy_list, ids) : 0;
    const uint32_t n = guests_too ? members + unit_list_copy(deploy_guest_list, ids + members) : members;
    resolve(ids, n, recs);
    OnCell found;
    for (uint32_t i = 0; i < n; i++) {
        if (!recs[i] || cell_of(recs[i]) != cell) continue;
        int32_t& first = i < members ? found.member : found.guest;
        // Only the first hit is kept, so list order decides between units sharing a cell.
        if (first == -1) first = ids[i];
    }
    return found;
}

} // namespace

DeployCellFreeze::DeployCellFreeze() {
    // An inner freeze reuses the outer snapshot rather than taking a new one, but still counts
    // itself so that its destructor balances.
    if (freeze_depth++ > 0) return;
    for (OnCell& c : frozen) c = OnCell{};
    int32_t ids[SP::DEPLOY_MAX + SP::GUEST_MAX];
    const uint8_t* recs[SP::DEPLOY_MAX + SP::GUEST_MAX];
    const uint32_t members = unit_list_copy(deploy_list, ids);
    const uint32_t n = members + unit_list_copy(deploy_guest_list, ids + members);
    resolve(ids, n, recs);
    // The first of each list on a cell keeps it, as the live walk finds it first.
    for (uint32_t i = 0; i < n; i++) {
        if (!recs[i]) continue;
        const int32_t cell = cell_of(recs[i]);
        // Units standing outside the frozen range are left out, since those cells are answered
        // live.
        if (cell < 0 || cell >= kFrozenCells) continue;
        int32_t& first = i < members ? frozen[cell].member : frozen[cell].guest;
        if (first == -1) first = ids[i];
    }
}

DeployCellFreeze::~DeployCellFreeze() {
    freeze_depth--;
}

uint32_t unit_list_count(const UNIT_LIST& list) {
    const uint32_t n = world_u32(list.count);
    // A stored count larger than the room is cut down, so walks cannot run into the fields behind
    // the list.
    return n < list.max ? n : list.max;
}

int32_t unit_list_id(const UNIT_LIST& list, uint32_t i) {
    return sys_para && i < list.max ? plat::rd_i32(sys_para, list.ids + 4 * i) : -1;
}

bool unit_list_has(const UNIT_LIST& list, int32_t unit_id) {
    const uint32_t n = unit_list_count(list);
    for (uint32_t i = 0; i < n; i++)
        if (unit_list_id(list, i) == unit_id) return true;
    return false;
}

// The caller's array needs room for list.max ids, because the count can reach that.
uint32_t unit_list_copy(const UNIT_LIST& list, int32_t* out) {
    const uint32_t n = unit_list_count(list);
    for (uint32_t i = 0; i < n; i++) out[i] = unit_list_id(list, i);
    return n;
}

// The defence flag outranks the mission flag: a unit with both marks belongs here only during a
// defence, and outside both a unit must bear neither mark.
bool chr_at_place(const uint8_t* unit) {
    if (!in_use(unit) || u32(unit, CHR::OFF_PLACE_ID) != world_u32(SP::OFF_PLACE_ID)) return false;
    const bool mission_mark = u32(unit, CHR::OFF_MISSION_MARK) != 0;
    const bool defence_mark = u32(unit, CHR::OFF_DEFENCE_MARK) != 0;
    if (world_u32(SP::OFF_DEFENCE_FLAG)) return defence_mark;
    if (world_u32(SP::OFF_MISSION_FLAG)) return mission_mark && !defence_mark;
    return !mission_mark && !defence_mark;
}

bool chr_deployed_here(const uint8_t* unit) {
    if (!unit || u32(unit, CHR::OFF_PLACE_ID) != world_u32(SP::OFF_PLACE_ID)) return false;
    return unit_list_has(deploy_list, plat::rd_i32(unit, CHR::OFF_UNIT_ID));
}

// Takes the lowest slot that matches; during a mission it gives -1 although role8_is_here answers
// true, so a true answer there does not promise an id.
int32_t role8_id_here() {
    if (world_u32(SP::OFF_MISSION_FLAG)) return -1;
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (chr_at_place(u) && u32(u, CHR::OFF_ROLE) == kRoleMarker) return plat::rd_i32(u, CHR::OFF_UNIT_ID);
    }
    return -1;
}

bool role8_is_here() {
    return world_u32(SP::OFF_MISSION_FLAG) != 0 || role8_id_here() != -1;
}

// Matches the base kind, not the current kind, and only units with the player role; the lowest
// slot wins.
int64_t chr_level_of_kind(int32_t kind) {
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (in_use(u) && u32(u, CHR::OFF_ROLE) == CHR::ROLE_PLAYER && plat::rd_i32(u, CHR::OFF_BASE_KIND) == kind)
            return plat::rd_i64(u, CHR::OFF_LEVEL);
    }
    return 0;
}

bool sys_kind_list_has(int32_t kind) {
    // The list starts with its count, and the kinds follow 4 bytes later. Without a world the
    // count is 0 and the null record is not read.
    uint32_t n = world_u32(SP::OFF_KIND_LIST);
    if (n > SP::KIND_LIST_MAX) n = SP::KIND_LIST_MAX;
    for (uint32_t i = 0; i < n; i++)
        if (plat::rd_i32(sys_para, SP::OFF_KIND_LIST + 4 + 4 * i) == kind) return true;
    return false;
}

void deploy_remove(int32_t unit_id) {
    remove_and_reset(deploy_list, unit_id);
}

void deploy_guest_remove(int32_t unit_id) {
    remove_and_reset(deploy_guest_list, unit_id);
}

// A selected unit that is not deployed changes nothing; neither its state nor the retreat list is
// touched.
void deploy_retreat() {
    if (!list_take(deploy_list, btl_sel_unit)) return;
    if (uint8_t* u = chr_get_by_id(btl_sel_unit)) plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_RETREATED);
    list_append(retreat_list, btl_sel_unit);
}

int32_t retreat_count() {
    return static_cast<int32_t>(unit_list_count(retreat_list));
}

void deploy_dedupe() {
    // Counting runs on a copy, because the list itself is compacted in place during the walk.
    int32_t ids[SP::DEPLOY_MAX];
    const uint32_t n = unit_list_copy(deploy_list, ids);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; i++) {
        uint32_t times = 0;
        // An id listed twice loses both entries: 5, 7, 5, 9 becomes 7, 9 if both of those units
        // exist and are not in the ready state.
        for (uint32_t k = 0; k < n; k++) times += ids[k] == ids[i];
        const uint8_t* u = chr_get_by_id(ids[i]);
        if (times == 1 && u && u32(u, CHR::OFF_STATE) != CHR::STATE_READY)
            plat::wr_i32(sys_para, deploy_list.ids + 4 * kept++, ids[i]);
    }
    if (sys_para) plat::wr_u32(sys_para, deploy_list.count, kept);
}

// During battle set-up the set-up's own capacity applies; otherwise a mission or defence allows
// 99, and any other map as many as siro_room_count gives for room 3.
int32_t deploy_cap() {
    if (btl_setup_active) return btl_setup_capacity_get();
    if (world_u32(SP::OFF_MISSION_FLAG) || world_u32(SP::OFF_DEFENCE_FLAG)) return kMissionCap;
    return siro_room_count(kRoomDeploy);
}

int32_t deploy_count() {
    if (btl_setup_active) return btl_setup_ready_count_get();
    int32_t count = 0;
    const uint32_t n = unit_list_count(deploy_list);
    for (uint32_t i = 0; i < n; i++) {
        const uint8_t* u = chr_get_by_id(unit_list_id(deploy_list, i));
        // The castle and units of role 13 take no place under the cap, so this count can be lower
        // than the length of the list.
        if (u && plat::rd_i32(u, CHR::OFF_KIND) != kKindCastle && u32(u, CHR::OFF_ROLE) != kRoleNotCounted) count++;
    }
    return count;
}

int32_t deploy_is_full() {
    // With a cap of 3, two units give 0 and three give 1.
    return deploy_count() + 1 > deploy_cap() ? 1 : 0;
}

bool deploy_has_lifted() {
    const uint32_t n = unit_list_count(deploy_list);
    for (uint32_t i = 0; i < n; i++) {
        const uint8_t* u = chr_get_by_id(unit_list_id(deploy_list, i));
        if (u && plat::rd_i32(u, CHR::OFF_KIND) != kKindCastle && u32(u, CHR::OFF_LIFT_MARK) &&
            u32(u, CHR::OFF_STATE) == CHR::STATE_STANDING)
            return true;
    }
    return false;
}

void chr_place_on_cell(int32_t unit_id, int32_t cell) {
    uint8_t* u = chr_get_by_id(unit_id);
    if (!u) return;
    // Splits the cell into row and column: with 22 columns, cell 47 becomes y = 2 and x = 3.
    const int32_t y = cell / BTL_STRIP_COLS;
    plat::wr_i32(u, CHR::OFF_CELL_X, cell - BTL_STRIP_COLS * y);
    plat::wr_i32(u, CHR::OFF_CELL_Y, y);
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_PLACED);
    plat::wr_i64(u, CHR::OFF_PENDING_LEVELS, 0);
    plat::wr_u16(u, CHR::OFF_BATTLE_FLAG, 1);
    plat::wr_u16(u, CHR::OFF_KO_MARK, 0);
    for (uint32_t off : {CHR::OFF_NO_TALLY, CHR::OFF_MAP_JOB_POINTS, CHR::OFF_WORD_5192}) plat::wr_u32(u, off, 0);
    u[CHR::OFF_FACE_OFFSET] = 0;
    chr_recalc(u);
    btl_stats_recompute(u);
    // HP and MP are filled from the first two final values, so this must follow the recomputation;
    // done earlier it would copy outdated maxima.
    plat::wr_i64(u, CHR::OFF_HP, plat::rd_i64(u, CHR::OFF_FINAL));
    plat::wr_i64(u, CHR::OFF_MP, plat::rd_i64(u, CHR::OFF_FINAL + 8));
    siro_chr_leave_tamago(u);
    // An id must not be listed twice, as deploy_dedupe would then drop the unit altogether.
    if (!unit_list_has(deploy_list, unit_id)) list_append(deploy_list, unit_id);
}

int32_t deploy_at_cell(int32_t cell) {
    return on_cell(cell, true, false).member;
}

int32_t deploy_guest_at_cell(int32_t cell) {
    return on_cell(cell, false, true).guest;
}

int32_t unit_at_cell(int32_t cell) {
    // One call fetches member and guest together, so the lists are walked once even though the
    // guest ranks behind the enemy.
    const OnCell found = on_cell(cell, true, true);
    int32_t id = found.member;
    if (id == -1) id = btl_cell_enemy(cell);
    if (id == -1) id = found.guest;
    return id;
}

// Here a guest outranks the enemy sides, the reverse of unit_at_cell, and side 0 is scanned before
// side 1.
int32_t unit_at_cell_any(int32_t cell) {
    const OnCell found = on_cell(cell, true, true);
    int32_t id = found.member != -1 ? found.member : found.guest;
    if (id == -1) id = btl_cell_scan(cell, 0);
    if (id == -1) id = btl_cell_scan(cell, 1);
    return id;
}
