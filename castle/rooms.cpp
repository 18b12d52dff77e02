/*
 * Keeps the castle's placed rooms as a packed list of four-byte records inside the save block and
 * works out counts, prices and occupancy from that list when asked. Placing tests the cells, then
 * the gold and the limit, and appends a record; removing zeroes a record, closes the gap and then
 * releases whoever was seated there. The grid is scratch space, rebuilt from the list by each
 * query that reads it. List indexes and record pointers hold only until the next compaction, which
 * moves later records down.
 */
#include "castle/rooms.hpp"

#include <algorithm>
#include <cstring>

#include "castle/room_table.hpp"
#include "castle/seats.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "quest/item_lists.hpp"

// Cell (x, y) is entry y * 16 + x. The contents are out of date after a change to the list until
// siro_grid_build runs again.
int32_t siro_grid[kSiroGridSide * kSiroGridSide];
uint8_t siro_aside_room[SIRO_ROOM::SIZE];
int32_t siro_aside_active = 0;
const char* siro_room_refusal = "";

namespace {
constexpr int32_t kTypeDeploy = 3, kTypeBaria = 4, kTypeFarm = 26, kTypeEgg = 27;
constexpr int64_t kPriceBeyondTable = 999999;
// Read at n + 1, so the leading 0 is never charged: the first room costs 10 and the twentieth (n =
// 19) 10000.
constexpr int64_t kDeployLadder[21] = {0,   10,  20,  30,  40,   50,   60,   70,   80,   90,   100,
                                       200, 400, 600, 800, 1000, 2000, 4000, 6000, 8000, 10000};

// Null without a game. siro_room_rec is covered by the count being 0 then, and placing, removing
// and resetting test sys_para before they get here.
uint8_t* list() {
    return sys_para ? sys_para + SP::OFF_ROOMS : nullptr;
}
void set_count(int32_t n) {
    plat::wr_u32(sys_para, SP::OFF_ROOM_COUNT, static_cast<uint32_t>(n));
}
int32_t current_area() {
    return sys_para ? sys_para[SP::OFF_CASTLE_AREA] : 0;
}
// A type read from the save that names no room is taken for an empty record.
int32_t rec_type(const uint8_t* rec) {
    return rec[SIRO_ROOM::OFF_TYPE] < kRoomTypes ? rec[SIRO_ROOM::OFF_TYPE] : 0;
}

// Drops the records of type 0, keeping the order of the others; zeroes the freed tail.
void compact() {
    uint8_t* l = list();
    const int32_t n = siro_room_list_count();
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t* rec = l + i * SIRO_ROOM::SIZE;
        if (rec_type(rec) == 0) continue;
        // kept never exceeds i, so the copy only goes downwards over records already handled. With
        // types 5, 0, 7 the third record lands in slot 1 and the count becomes 2.
        if (kept != i) std::memcpy(l + kept * SIRO_ROOM::SIZE, rec, SIRO_ROOM::SIZE);
        ++kept;
    }
    // Clears up to the full 1,024 records, so nothing stale stays behind the new count either.
    std::memset(l + kept * SIRO_ROOM::SIZE, 0, (SIRO_ROOM::MAX - kept) * SIRO_ROOM::SIZE);
    set_count(kept);
}

void append(int32_t area, int32_t x, int32_t y, int32_t type) {
    // Moves leave records of type 0 behind; they go before the list would pass its bound.
    if (siro_room_list_count() >= static_cast<int32_t>(SIRO_ROOM::MAX)) compact();
    // Read again, since compacting may just have lowered it.
    const int32_t n = siro_room_list_count();
    if (n >= static_cast<int32_t>(SIRO_ROOM::MAX)) return;
    uint8_t* rec = list() + n * SIRO_ROOM::SIZE;
    rec[SIRO_ROOM::OFF_AREA] = static_cast<uint8_t>(area);
    rec[SIRO_ROOM::OFF_X] = static_cast<uint8_t>(x);
    rec[SIRO_ROOM::OFF_Y] = static_cast<uint8_t>(y);
    rec[SIRO_ROOM::OFF_TYPE] = static_cast<uint8_t>(type);
    set_count(n + 1);
}
// Every companion seated by the mark in a room of the type loses the mark.
void clear_marks(uint32_t type) {
    for (int32_t slot = CHR_SLOTS::POOL_FIRST; slot <= CHR_SLOTS::POOL_LAST; ++slot) {
        uint8_t* u = chr_get_by_slot(slot);
        if (u && plat::rd_u32(u, CHR::OFF_IN_USE) && plat::rd_u32(u, CHR::OFF_ROOM_TYPE) == type)
            plat::wr_u32(u, CHR::OFF_ROOM_TYPE, 0);
    }
}
} // namespace

int32_t siro_room_list_count() {
    if (!sys_para) return 0;
    // The minimum is taken unsigned: a damaged count such as 0xFFFFFFFF reads as 1,024 and not as
    // -1, and loops over the list stay inside it.
    return static_cast<int32_t>(std::min<uint32_t>(plat::rd_u32(sys_para, SP::OFF_ROOM_COUNT), SIRO_ROOM::MAX));
}

uint8_t* siro_room_rec(int32_t index) {
    if (index < 0 || index >= siro_room_list_count()) return nullptr;
    return list() + index * SIRO_ROOM::SIZE;
}

// Counts the type over all areas, not just the current one. Type 0 always gives 0, as it marks an
// empty record.
int32_t siro_room_count(int32_t type) {
    int32_t n = 0;
    for (int32_t i = 0; i < siro_room_list_count(); ++i)
        if (rec_type(siro_room_rec(i)) == type && type != 0) ++n;
    // A room held aside still counts, so lifting it neither lowers the next price nor opens a
    // place under the limit.
    if (siro_aside_active && type != 0 && siro_aside_room[SIRO_ROOM::OFF_TYPE] == type) ++n;
    return n;
}

bool siro_room_is_max(int32_t type) {
    // A type whose table limit is 0 is full from the start.
    return siro_room_max(type) <= siro_room_count(type);
}

// n is the number already standing, so n = 0 prices the first room. The type indexes the table
// unchecked and must be 0-29.
int64_t siro_room_cost(int32_t type, int32_t n) {
    switch (type) {
    case kTypeDeploy:
        return n + 1 < 21 ? kDeployLadder[n + 1] : static_cast<int64_t>(n - 19) * 100000;
    case kTypeBaria:
        return static_cast<int64_t>(n + 1) * 100;
    case kTypeFarm:
        // The cast comes first so that the whole product is 64-bit. With two farms standing the
        // next costs 3 * 3 * 1000 = 9000.
        return static_cast<int64_t>(n + 1) * (n + 1) * 1000;
    case kTypeEgg:
        // The first three come from the table; the fourth (n = 3) costs 2 * 5000 = 10000.
        if (n >= 3) return static_cast<int64_t>(n - 1) * 5000;
        break;
    default:
        break;
    }
    // The table holds five prices. From the sixth room on, a type without its own formula costs
    // 999999, which is a price and not a ban.
    return n >= 0 && n < 5 ? siro_room_tbl[type].cost[n] : kPriceBeyondTable;
}

int64_t siro_room_cost_next(int32_t type) {
    return siro_room_cost(type, siro_room_count(type));
}

bool siro_room_affordable(int32_t type) {
    return sys_para && siro_room_cost_next(type) <= plat::rd_i64(sys_para, SP::OFF_GOLD);
}

void siro_grid_build() {
    std::fill(std::begin(siro_grid), std::end(siro_grid), -1);
    const int32_t area = current_area();
    for (int32_t i = 0; i < siro_room_list_count(); ++i) {
        const uint8_t* rec = siro_room_rec(i);
        const int32_t type = rec_type(rec);
        if (type == 0 || rec[SIRO_ROOM::OFF_AREA] != area) continue;
        for (int32_t dy = 0; dy < siro_room_height(type); ++dy)
            for (int32_t dx = 0; dx < siro_room_width(type); ++dx) {
                const int32_t x = rec[SIRO_ROOM::OFF_X] + dx, y = rec[SIRO_ROOM::OFF_Y] + dy;
                // Positions are bytes from the save and can reach 255, so cells past the 16 x 16
                // grid are dropped to keep the write inside the array. A 2 x 1 room with index 3
                // at (2, 1) fills entries 18 and 19 with 3.
                if (x < kSiroGridSide && y < kSiroGridSide) siro_grid[y * kSiroGridSide + x] = i;
            }
    }
}

bool siro_room_fits(int32_t x, int32_t y, int32_t type) {
    const int32_t w = siro_room_width(type), h = siro_room_height(type);
    // A type without height covers no cell, so it fits anywhere, even outside the castle.
    if (h == 0) return true;
    // The limit is the 8 x 7 castle, not the wider grid: a room 2 cells wide fits at x = 6 but not
    // at x = 7.
    if (x < 0 || y < 0 || x + w > kSiroCols || y + h > kSiroRows) return false;
    siro_grid_build();
    for (int32_t dy = 0; dy < h; ++dy)
        for (int32_t dx = 0; dx < w; ++dx)
            if (siro_grid[(y + dy) * kSiroGridSide + x + dx] != -1) return false;
    return true;
}

int32_t siro_room_at(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= kSiroCols || y >= kSiroRows) return -1;
    siro_grid_build();
    return siro_grid[y * kSiroGridSide + x];
}

int32_t siro_room_place(int32_t x, int32_t y, int32_t type, int32_t free) {
    if (!sys_para || !siro_room_fits(x, y, type)) return 0;
    // A free room skips the limit as well as the price; only the cells are still checked.
    if (!free) {
        if (!siro_room_affordable(type)) return 0;
        // A full type places nothing, so it answers as a refusal.
        if (siro_room_is_max(type)) return 0;
        // Paid before the append, because the price follows the count: a first room of type 4
        // costs 100, but asked after the append the answer would be 200.
        gold_sub(siro_room_cost_next(type));
    }
    append(current_area(), x, y, type);
    return 1;
}

void siro_room_remove(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(SIRO_ROOM::MAX) || !sys_para) return;
    uint8_t* rec = list() + index * SIRO_ROOM::SIZE;
    // The type must be read before the record is wiped, since it decides below who has to leave.
    const int32_t type = rec_type(rec);
    std::memset(rec, 0, SIRO_ROOM::SIZE);
    compact();
    // Types 26 and 27 release all their occupants without asking whether another room of the type
    // still stands.
    if (type == kTypeFarm) {
        chr_pool_clear_state26();
        clear_marks(kTypeFarm);
        for (int32_t c = kCatFarmFirst; c <= kCatFarmLast; ++c) siro_cat_clear(c);
    } else if (type == kTypeEgg) {
        chr_pool_clear_state27();
        clear_marks(kTypeEgg);
        for (int32_t c = kCatEggFirst; c <= kCatEggLast; ++c) siro_cat_clear(c);
    } else if (type != 0 && siro_room_occupancy(type) >= 0) {
        // Runs after the compaction, when the removed room no longer counts.
        siro_seat_trim(type);
    }
}

void siro_room_reset() {
    if (!sys_para) return;
    std::memset(list(), 0, SIRO_ROOM::MAX * SIRO_ROOM::SIZE);
    // The count must be 0 before the appends, which write at the position it gives. The layout
    // goes in without checks of cells, price or limit.
    set_count(0);
    sys_para[SP::OFF_CASTLE_AREA] = 0;
    for (const SIRO_LAYOUT* l = siro_default_layout; l->type != -1; ++l) append(0, l->x, l->y, l->type);
}

bool siro_room_may_delete(int32_t type) {
    siro_room_refusal = "";
    const int32_t used = siro_room_occupancy(type);
    // A negative occupancy means the type has no seats to protect.
    if (used < 0) return true;
    if (type == kTypeEgg) {
        if (!chr_pool_has_state12()) return true;
        siro_room_refusal = "温め中は削除できません！";
        return false;
    }
    if (type == kTypeFarm) {
        if (!chr_pool_has_state14()) return true;
        siro_room_refusal = "複製中は削除できません！";
        return false;
    }
    // The room being moved is already out of the count, so the seats left are those of the remaining rooms.
    if (used <= siro_chr_slot_count(siro_type_category(type))) return true;
    siro_room_refusal = "配置したキャラ人数より、部屋が少なくなるので削除できません！";
    return false;
}

void siro_aside_clear() {
    siro_aside_active = 0;
    std::memset(siro_aside_room, 0, SIRO_ROOM::SIZE);
}

// The room being demolished is out of the count already (its record is being moved): the value is what the last
// of the rooms that stay cost, or the first room's price when none stays.
int64_t siro_room_refund_value(int32_t type) {
    // With two rooms of type 4 left the value is the price at n = 1, which is 200; with none left
    // it is the price at n = 0, which is 100.
    return siro_room_cost(type, std::max(siro_room_count(type) - 1, 0));
}

int32_t siro_room_refund_item(int32_t type) {
    return item_pick_by_value(siro_room_refund_value(type));
}

void siro_baria_room_break() {
    // Searches from the end, so the room latest in the list goes. It returns after one removal, as
    // the compaction has shifted the indexes.
    for (int32_t i = siro_room_list_count() - 1; i >= 0; --i)
        if (rec_type(siro_room_rec(i)) == kTypeBaria) {
            siro_room_remove(i);
            return;
        }
}

void siro_chr_leave_tamago(uint8_t* unit) {
    if (unit && siro_chr_room_type(unit) == kTypeEgg) siro_chr_remove(unit);
}

// This test and those below compare the room type reported for the unit with a fixed type number;
// owning such a room is not what they ask.
bool siro_chr_has_fukatu_room(const uint8_t* unit) {
    return siro_chr_room_type(unit) == 16;
}
bool siro_chr_has_gold_room(const uint8_t* unit) {
    return siro_chr_room_type(unit) == 18;
}
bool siro_chr_has_exp_room(const uint8_t* unit) {
    return siro_chr_room_type(unit) == 19;
}
bool siro_chr_has_sya_b_room(const uint8_t* unit) {
    return siro_chr_room_type(unit) == 20;
}
bool siro_chr_has_sya_m_room(const uint8_t* unit) {
    return siro_chr_room_type(unit) == 21;
}
bool siro_chr_has_mov_room(const uint8_t* unit) {
    return siro_chr_room_type(unit) == 22;
}
bool siro_chr_has_saiko_room(const uint8_t* unit) {
    return siro_chr_room_type(unit) == 23;
}
bool siro_chr_has_dethpena_room(const uint8_t* unit) {
    return siro_chr_room_type(unit) == 24;
}
