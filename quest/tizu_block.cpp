/*
 * Keeps the map records as a packed array in the working block, with a stored count that bounds
 * each scan. Lookups by id walk that array through tizu_at and tizu_in_use, so without a block the
 * count is 0 and they find nothing. Making a map fills a hole or raises the count; removing one
 * packs the rest forward. The sale works on a mark in the state byte: it prices the marked records
 * first and then removes them.
 */
#include "quest/tizu_block.hpp"

#include <algorithm>
#include <cstring>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "quest/tizu_layout.hpp"

uint8_t* tizu_quest_block = nullptr;
uint32_t tizu_limit_off = 0;
bool tizu_alloc_scratch = false;

namespace {

alignas(8) uint8_t block_area[TQB::SIZE];

constexpr int32_t kMaxPerKind = 100;
constexpr int64_t kSalePrice = 500;

uint8_t* map_area() {
    return tizu_quest_block + TQB::OFF_MAPS;
}

int32_t count_kind(int32_t kind) {
    int32_t n = 0;
    for (int32_t i = 0; i < tizu_count(); i++)
        if (tizu_in_use(tizu_at(i)) && tizu_rec_kind(tizu_at(i)) == kind) n++;
    return n;
}

} // namespace

int64_t tizu_adventure_level() {
    return sys_para ? plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL) : 0;
}

uint8_t* tizu_quest_block_area() {
    return block_area;
}

// The stored count is held to 0..512, so a damaged value cannot send a scan outside the map area.
int32_t tizu_count() {
    if (!tizu_quest_block) return 0;
    int32_t n = plat::rd_i32(tizu_quest_block, TQB::OFF_MAP_COUNT);
    if (n < 0) return 0;
    return n > static_cast<int32_t>(TQB::MAP_MAX) ? TQB::MAP_MAX : n;
}

uint8_t* tizu_at(int32_t i) {
    if (i < 0 || i >= tizu_count()) return nullptr;
    return map_area() + i * TIZU::SIZE;
}

bool tizu_in_use(const uint8_t* rec) {
    return rec && (rec[TIZU::OFF_STATE] & TIZU::S_IN_USE_MASK) != 0;
}

int32_t tizu_rec_kind(const uint8_t* rec) {
    return rec && (rec[TIZU::OFF_FLAGS] & TIZU::F_MAOU) ? 1 : 0;
}

int32_t tizu_rec_stars(const uint8_t* rec) {
    return rec ? rec[TIZU::OFF_FLAGS] >> TIZU::F_STARS_SHIFT : 0;
}

void tizu_rec_set_stars(uint8_t* rec, int32_t stars) {
    uint8_t& f = rec[TIZU::OFF_FLAGS];
    // The low six flag bits stay and the stars go into the top two; a value above 3 would lose its
    // higher bits.
    f = static_cast<uint8_t>((f & 0x3F) | ((stars & 3) << TIZU::F_STARS_SHIFT));
}

void tizu_rec_count_clear(uint8_t* rec) {
    constexpr int32_t kClearsMax = 9999;
    const int32_t clears = plat::rd_i32(rec, TIZU::OFF_CLEARS);
    plat::wr_i32(rec, TIZU::OFF_CLEARS, clears < kClearsMax ? clears + 1 : kClearsMax);
}

int32_t tizu_turns_in(int32_t minutes) {
    // Adding 4 rounds up: 11 minutes give 15 / 5 = 3 turns.
    return static_cast<int32_t>((static_cast<int64_t>(minutes) + 4) / 5);
}
int32_t tizu_advances_in(int32_t turns) {
    // Rounds up the same way: 13 turns give 24 / 12 = 2 advances.
    return static_cast<int32_t>((static_cast<int64_t>(turns) + 11) / 12);
}
int32_t tizu_left(int32_t total, int32_t used) {
    // With total 10, used 3 leaves 7, used 12 leaves 0 and used -5 leaves 10. A negative total
    // gets an upper bound of 0, because std::clamp needs bounds in order.
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(total) - used, 0, std::max(total, 0)));
}

uint8_t* tizu_find(int32_t id) {
    for (int32_t i = 0; i < tizu_count(); i++) {
        uint8_t* r = tizu_at(i);
        // A zeroed hole has id 0, so the in-use test keeps a lookup of id 0 from returning one.
        if (tizu_in_use(r) && plat::rd_i32(r, TIZU::OFF_ID) == id) return r;
    }
    return nullptr;
}

int32_t tizu_kind(int32_t id) {
    return tizu_rec_kind(tizu_find(id));
}
int32_t tizu_stars(int32_t id) {
    return tizu_rec_stars(tizu_find(id));
}
int32_t tizu_party_max(int32_t id) {
    const uint8_t* r = tizu_find(id);
    return r ? r[TIZU::OFF_PARTY_MAX] : 1;
}
int32_t tizu_turn_limit(int32_t id) {
    const uint8_t* r = tizu_find(id);
    return r ? r[TIZU::OFF_TURN_LIMIT] : 1;
}

int32_t tizu_max_count() {
    return kMaxPerKind;
}
int32_t tizu_count_normal() {
    return count_kind(0);
}
int32_t tizu_count_maou() {
    return count_kind(1);
}

int32_t tizu_new_id() {
    // There are 768 ids for at most 512 records, so one is free even in a full block.
    bool used[TIZU::ID_LAST - TIZU::ID_FIRST + 1] = {};
    for (int32_t i = 0; i < tizu_count(); i++) {
        const uint8_t* r = tizu_at(i);
        int32_t id = plat::rd_i32(r, TIZU::OFF_ID);
        if (tizu_in_use(r) && id >= TIZU::ID_FIRST && id <= TIZU::ID_LAST) used[id - TIZU::ID_FIRST] = true;
    }
    for (int32_t id = TIZU::ID_FIRST; id <= TIZU::ID_LAST; id++)
        if (!used[id - TIZU::ID_FIRST]) return id;
    return 0;
}

uint8_t* tizu_alloc() {
    if (!tizu_quest_block) return nullptr;
    const int32_t n = tizu_count();
    uint8_t* rec = nullptr;
    // A hole inside the counted range is reused first and leaves the count as it is.
    for (int32_t i = 0; i < n && !rec; i++)
        if (!tizu_in_use(tizu_at(i))) rec = tizu_at(i);
    if (!rec) {
        // A save keeps the first 256 records; a map past them would be lost, so none is made there.
        const int32_t cap = tizu_alloc_scratch ? TQB::MAP_MAX : SP::TIZU_STORED;
        if (n >= cap) return nullptr;
        plat::wr_i32(tizu_quest_block, TQB::OFF_MAP_COUNT, n + 1);
        rec = map_area() + n * TIZU::SIZE;
    }
    std::memset(rec, 0, TIZU::SIZE);
    rec[TIZU::OFF_FLAGS] = TIZU::F_NEW;
    rec[TIZU::OFF_STATE] = 1;
    // The record is already in use here, but its id is still 0 and so outside the range that
    // tizu_new_id marks as taken.
    plat::wr_i32(rec, TIZU::OFF_ID, tizu_new_id());
    return rec;
}

void tizu_remove(uint8_t* rec) {
    if (!tizu_quest_block || rec < map_area() || rec >= map_area() + TQB::MAP_MAX * TIZU::SIZE) return;
    std::memset(rec, 0, TIZU::SIZE);
    const int32_t n = tizu_count();
    int32_t kept = 0;
    // Packs the records in use to the front in their old order. With five records and index 1
    // removed, 2..4 move to 1..3, slot 4 is zeroed and the count becomes 4.
    for (int32_t i = 0; i < n; i++) {
        uint8_t* r = tizu_at(i);
        if (!tizu_in_use(r)) continue;
        if (kept != i) std::memcpy(map_area() + kept * TIZU::SIZE, r, TIZU::SIZE);
        kept++;
    }
    std::memset(map_area() + kept * TIZU::SIZE, 0, (n - kept) * TIZU::SIZE);
    plat::wr_i32(tizu_quest_block, TQB::OFF_MAP_COUNT, kept);
}

void tizu_sell_clear() {
    for (int32_t i = 0; i < tizu_count(); i++) tizu_at(i)[TIZU::OFF_STATE] &= static_cast<uint8_t>(~TIZU::S_SALE);
}

int64_t tizu_sell_price() {
    int64_t total = 0;
    for (int32_t i = 0; i < tizu_count(); i++) {
        const uint8_t* r = tizu_at(i);
        if (tizu_in_use(r) && (r[TIZU::OFF_STATE] & TIZU::S_SALE)) total += kSalePrice;
    }
    return total;
}

int32_t tizu_sell_selected() {
    // Priced before the removals, since they erase the marks the price is counted from.
    const int64_t price = tizu_sell_price();
    if (price == 0) return 0;
    gold_add(price);
    int32_t sold = 0;
    // Every removal moves the records behind it forward, so the scan starts again from the front.
    for (bool again = true; again;) {
        again = false;
        for (int32_t i = 0; i < tizu_count(); i++) {
            uint8_t* r = tizu_at(i);
            if (tizu_in_use(r) && (r[TIZU::OFF_STATE] & TIZU::S_SALE)) {
                tizu_remove(r);
                sold++;
                again = true;
                break;
            }
        }
    }
    return sold;
}
