/*
 * Keeps track of which unit sits in which castle seat. A seating is stored twice, as the unit's id
 * in the seat array of sys_para and as a room type marked on the unit, and placing or removing a
 * unit updates both. Seats are grouped into categories whose usable number follows from the rooms
 * built. A player's choice goes through siro_seat_try, which checks the seat and the unit before
 * siro_seat_place writes. Farm categories count their seats in pairs and egg categories in fours.
 */
#include "castle/seats.hpp"

#include <algorithm>

#include "castle/tamago_warming.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/unit_state.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

namespace {
// Rows are 28 apart: category 0 lies at 12 and category 20 at 12 + 560 = 572.
constexpr SIRO_SLOT_CAT cat(int32_t c, uint32_t type, uint32_t index) {
    return {4, 12 + 28 * c, 140, 29, {"", "", "", ""}, type, index};
}
} // namespace

// A category's number is its position here, so the order must not change. Types 26 and 27 fill
// several rows, told apart by the last number.
SIRO_SLOT_CAT siro_slot_cat_tbl[kSeatCats] = {
    cat(0, 16, 0),  cat(1, 17, 0),  cat(2, 18, 0),  cat(3, 19, 0),  cat(4, 20, 0),  cat(5, 21, 0),  cat(6, 22, 0),
    cat(7, 23, 0),  cat(8, 24, 0),  cat(9, 9, 0),   cat(10, 28, 0), cat(11, 25, 0), cat(12, 26, 0), cat(13, 26, 1),
    cat(14, 26, 2), cat(15, 26, 3), cat(16, 27, 0), cat(17, 27, 1), cat(18, 27, 2), cat(19, 27, 3), cat(20, 27, 4),
};

int32_t siro_chr_cat = 0;
int32_t siro_chr_action = 0;

namespace {
bool is_farm(int32_t c) {
    return c >= kCatFarmFirst && c <= kCatFarmLast;
}
bool is_egg(int32_t c) {
    return c >= kCatEggFirst && c <= kCatEggLast;
}
uint32_t unit_id(const uint8_t* unit) {
    return plat::rd_u32(unit, CHR::OFF_UNIT_ID);
}
uint32_t room_mark(const uint8_t* unit) {
    return plat::rd_u32(unit, CHR::OFF_ROOM_TYPE);
}
void clear_mark(uint8_t* unit) {
    if (unit) plat::wr_u32(unit, CHR::OFF_ROOM_TYPE, 0);
}
uint8_t* occupant(int32_t c, int32_t s) {
    const uint32_t id = siro_slots(c, s);
    return id ? chr_get_by_id(static_cast<int32_t>(id)) : nullptr;
}
// Seats that the used and cleared counts look at: the pairs and groups live in seats 0-7.
int32_t seats_kept(int32_t c) {
    // Eight seats make four farm pairs or two egg groups.
    return is_farm(c) || is_egg(c) ? 8 : kSeatsUsed;
}
bool in(uint32_t v, std::initializer_list<uint32_t> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}
} // namespace

// Seats lie in one flat array of 32-bit ids, category after category. A bad index or missing
// sys_para reads as 0, the same as an empty seat.
uint32_t siro_slots(int32_t c, int32_t s) {
    if (!sys_para || c < 0 || c >= kSeatCats || s < 0 || s >= kSeatsPerCat) return 0;
    return plat::rd_u32(sys_para, SP::OFF_ROOM_SLOTS + 4 * (c * kSeatsPerCat + s));
}

void siro_seat_set(int32_t c, int32_t s, uint32_t id) {
    if (!sys_para || c < 0 || c >= kSeatCats || s < 0 || s >= kSeatsPerCat) return;
    plat::wr_u32(sys_para, SP::OFF_ROOM_SLOTS + 4 * (c * kSeatsPerCat + s), id);
}

// Finds the first row only, so types 26 and 27 give their first category; callers that need all of
// them sum the range, as siro_room_occupancy does.
int32_t siro_type_category(int32_t type) {
    for (int32_t c = 0; c < kSeatCats; ++c)
        if (siro_slot_cat_tbl[c].room_type == static_cast<uint32_t>(type)) return c;
    return -1;
}

int32_t siro_cat_room_count(int32_t c) {
    return c >= 0 && c < kSeatCats ? siro_room_count(static_cast<int32_t>(siro_slot_cat_tbl[c].room_type)) : 0;
}

// Counts pairs for farms and groups of four for eggs, single seats otherwise. Rooms fill farm
// categories three at a time: 7 rooms give 3, 3, 1 and 0. Egg categories take two each: 5 rooms
// give 2, 2, 1, 0 and 0.
int32_t siro_chr_slot_count(int32_t c) {
    const int32_t r = siro_cat_room_count(c);
    if (c < 0 || c >= kSeatCats) return 0;
    if (c <= kCatHogeki) return r;
    if (c <= kCatDojo) return 4 * r;
    if (is_farm(c)) return std::clamp(r - 3 * (c - kCatFarmFirst), 0, 3);
    return std::clamp(r - 2 * (c - kCatEggFirst), 0, 2);
}

// A pair or group counts once, however many of its seats are taken.
int32_t siro_cat_used(int32_t c) {
    const int32_t width = is_farm(c) ? 2 : is_egg(c) ? 4 : 1;
    int32_t used = 0;
    for (int32_t first = 0; first < seats_kept(c); first += width) {
        bool any = false;
        for (int32_t s = first; s < first + width; ++s) any = any || siro_slots(c, s) != 0;
        if (any) ++used;
    }
    return used;
}

int32_t siro_chr_cat_count() {
    int32_t n = 0;
    for (int32_t c = 0; c < kSeatCats; ++c)
        if (siro_chr_slot_count(c) > 0) ++n;
    return n;
}

// Turns the count back into seats: an egg category with one group allows seats 0 to 3.
bool siro_seat_usable(int32_t c, int32_t s) {
    if (s < 0 || s >= kSeatsUsed) return false;
    const int32_t n = siro_chr_slot_count(c);
    return s < (is_farm(c) ? 2 * n : is_egg(c) ? 4 * n : n);
}

// Judges by the room the unit is in now, not the one it is going to: its state may tie it there. A
// unit without a mark, or no unit at all, passes.
bool siro_chr_can_sit(const uint8_t* unit) {
    if (!unit) return true;
    const uint32_t type = room_mark(unit);
    const uint32_t st = chr_disp_state(unit);
    if (type == 16 || type == 24) return !in(st, {CHR::STATE_RESTING, CHR::STATE_TRAINING, CHR::STATE_OFFERED});
    if (type >= 17 && type <= 23)
        return !(in(st, {1, CHR::STATE_PLACED, CHR::STATE_TRAINING, CHR::STATE_OFFERED}) ||
                 (st >= CHR::STATE_STANDING && st <= CHR::STATE_EXPLORING));
    if (type == 26) return !in(st, {14, CHR::STATE_TRAINING, CHR::STATE_OFFERED});
    if (type == 27) return !in(st, {CHR::STATE_WARMING, CHR::STATE_TRAINING, CHR::STATE_OFFERED});
    return true;
}

// An id whose unit can no longer be found does not block the seat.
bool siro_seat_free(int32_t c, int32_t s) {
    if (siro_slots(c, s) == 0) return true;
    const uint8_t* u = occupant(c, s);
    return !u || siro_chr_can_sit(u);
}

bool siro_seat_changeable(int32_t c, int32_t s) {
    if (!siro_seat_usable(c, s)) return false;
    if (siro_slots(c, s) == 0) return true;
    return !siro_tamago_warming(c, s / 4) && siro_seat_free(c, s);
}

int32_t siro_seat_place(int32_t c, int32_t s, uint8_t* unit) {
    if (!unit || c < 0 || c >= kSeatCats || s < 0 || s >= kSeatsUsed) return 0;
    if (!siro_chr_can_sit(unit) || !siro_seat_free(c, s)) return 0;
    // The old occupant loses its mark before its id is overwritten. The new unit is then taken out
    // of its former seat, which must precede the two writes below, since siro_chr_remove clears
    // the unit's mark and every seat holding its id.
    clear_mark(occupant(c, s));
    siro_chr_remove(unit);
    siro_seat_set(c, s, unit_id(unit));
    plat::wr_u32(unit, CHR::OFF_ROOM_TYPE, siro_slot_cat_tbl[c].room_type);
    return 1;
}

int32_t siro_seat_try(int32_t position, uint8_t* unit) {
    const int32_t c = siro_chr_cat;
    if (!unit || !siro_seat_usable(c, position) || !siro_seat_changeable(c, position) || !siro_chr_can_sit(unit))
        return 0;
    const bool egg = plat::rd_u32(unit, CHR::OFF_EGG_MARK) != 0;
    // Eggs go only into egg categories; any other unit may join them there only in the READY
    // state.
    if (is_egg(c)) {
        if (siro_tamago_warming(c, position / 4)) return 0;
        if (!egg && plat::rd_u32(unit, CHR::OFF_STATE) != CHR::STATE_READY) return 0;
    } else if (egg) {
        return 0;
    }
    return siro_seat_place(c, position, unit);
}

// Goes by the mark: a unit whose mark is 0 is taken as unseated and the seats are not searched.
void siro_chr_remove(uint8_t* unit) {
    if (!unit || room_mark(unit) == 0) return;
    clear_mark(unit);
    const uint32_t id = unit_id(unit);
    for (int32_t c = 0; c < kSeatCats; ++c)
        for (int32_t s = 0; s < kSeatsUsed; ++s)
            if (siro_slots(c, s) == id) siro_seat_set(c, s, 0);
}

namespace {
int32_t seat_category(const uint8_t* unit) {
    if (!unit || room_mark(unit) == 0) return -1;
    const uint32_t id = unit_id(unit);
    for (int32_t c = 0; c < kSeatCats; ++c)
        for (int32_t s = 0; s < kSeatsUsed; ++s)
            if (siro_slots(c, s) == id) return c;
    return -1;
}
} // namespace

int32_t siro_chr_category(const uint8_t* unit) {
    return seat_category(unit);
}

int32_t siro_chr_room_type(const uint8_t* unit) {
    const int32_t c = seat_category(unit);
    return c < 0 ? -1 : static_cast<int32_t>(siro_slot_cat_tbl[c].room_type);
}

int32_t siro_room_occupancy(int32_t type) {
    const auto sum = [](int32_t from, int32_t to) {
        int32_t n = 0;
        for (int32_t c = from; c <= to; ++c) n += siro_cat_used(c);
        return n;
    };
    if (type == 26) return sum(kCatFarmFirst, kCatFarmLast);
    if (type == 27) return sum(kCatEggFirst, kCatEggLast);
    const int32_t c = siro_type_category(type);
    return c < 0 ? -1 : siro_cat_used(c);
}

// Empties the seats beyond those the remaining rooms provide. With four seats a room and two rooms
// left, seats 8 and up are cleared. Farm and egg categories are left alone.
void siro_seat_trim(int32_t type) {
    const int32_t c = siro_type_category(type);
    if (c < 0 || is_farm(c) || is_egg(c)) return;
    for (int32_t s = siro_chr_slot_count(c); s < kSeatsUsed; ++s) {
        if (siro_slots(c, s) == 0) continue;
        clear_mark(occupant(c, s));
        siro_seat_set(c, s, 0);
    }
}

void siro_cat_clear(int32_t c) {
    for (int32_t s = 0; s < seats_kept(c); ++s) siro_seat_set(c, s, 0);
}

// Works on the category currently chosen. In an egg category group 1 is seats 4 to 7; outside
// farms and eggs the group is ignored and the whole category is cleared. Occupants who may not
// leave keep their seats.
void siro_group_clear(int32_t group) {
    const int32_t c = siro_chr_cat;
    const int32_t width = is_farm(c) ? 2 : is_egg(c) ? 4 : kSeatsUsed;
    const int32_t first = width == kSeatsUsed ? 0 : width * group;
    for (int32_t s = first; s < first + width && s < kSeatsUsed; ++s) {
        if (siro_slots(c, s) == 0 || !siro_seat_free(c, s)) continue;
        siro_chr_remove(occupant(c, s));
        // Still needed after the removal, which does nothing when the occupant is not found or has
        // no mark.
        siro_seat_set(c, s, 0);
    }
}

// Adds up the levels of the units in the first five seats, skipping those not in the READY state.
int64_t siro_houdan_power() {
    int64_t power = 0;
    for (int32_t s = 0; s < 5; ++s) {
        const uint8_t* u = occupant(kCatHogeki, s);
        if (u && plat::rd_u32(u, CHR::OFF_STATE) == CHR::STATE_READY)
            power = add_cap64(power, plat::rd_i64(u, CHR::OFF_LEVEL));
    }
    return power;
}
