/*
 * Runs the tavern's hiring offers, kept in the world record as two arrays of the same record: the
 * offers on show and a queue of kinds waiting. A record with kind 0 is empty. The daily run ages
 * the offers, drops the expired, may seat one arrival from the queue or a fresh pick, then adds
 * one kind to the queue if there is room. Clearing a record leaves the stored count behind, so a
 * compaction has to come before the count serves as the index of the first free record. Taking an
 * offer removes its record and hires the unit.
 */
#include "data/units/sakaba.hpp"

#include <cstring>

#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unlocks.hpp"
#include "platform/bytes.hpp"
#include "shell/common/random.hpp"

namespace {

enum TierClass { kCommon, kUncommon, kRare, kClasses };
constexpr uint32_t kLifetimeDefault = 10;
constexpr uint8_t kGroupTavern = 12;
constexpr int32_t kFirstFill = 5;
constexpr int64_t kLevelCounted = 1000;
// Arrival chance by the number of offers after the day's expiry (a damaged eighth record counts as full).
constexpr uint32_t kArrivalChance[SP::TAVERN_OFFER_ROOM + 1] = {100, 100, 100, 95, 80, 50, 0, 0, 0};

uint8_t* offer(uint32_t i) {
    return sys_para + SP::OFF_TAVERN_OFFERS + SAKABA_OFFER::SIZE * i;
}
uint8_t* queued(uint32_t i) {
    return sys_para + SP::OFF_TAVERN_QUEUE + SAKABA_OFFER::SIZE * i;
}
int32_t kind_at(const uint8_t* rec) {
    return plat::rd_i32(rec, SAKABA_OFFER::OFF_KIND);
}

// Gives 0 to n - 1; n must not be 0.
uint32_t roll(uint32_t n) {
    return static_cast<uint32_t>(rnd_get() & 0xFFFF) % n;
}

// Tiers 0-2 are common, 3-4 uncommon, 5 and up rare; a missing template counts as tier 0.
TierClass class_of(int32_t kind) {
    const uint8_t* t = kind_tmpl_get(kind);
    const uint8_t tier = t ? t[KIND::TMPL_OFF_TAVERN_TIER] : 0;
    return tier <= 2 ? kCommon : tier <= 4 ? kUncommon : kRare;
}

// Moves the used records of n to the front in order and clears the rest; returns their number.
uint32_t compact(uint32_t base, uint32_t n) {
    uint32_t used = 0;
    for (uint32_t i = 0; i < n; i++) {
        uint8_t* rec = sys_para + base + SAKABA_OFFER::SIZE * i;
        if (kind_at(rec) == 0) continue;
        // Records move towards the front by whole records, so source and target don't overlap.
        if (used != i) std::memcpy(sys_para + base + SAKABA_OFFER::SIZE * used, rec, SAKABA_OFFER::SIZE);
        used++;
    }
    // Also wipes the old copies of moved records: A, empty, B becomes A, B, and the third place is
    // cleared.
    std::memset(sys_para + base + SAKABA_OFFER::SIZE * used, 0, SAKABA_OFFER::SIZE * (n - used));
    return used;
}

// A kind the tavern may offer: offerable, not yet a regular unit, not listed and not queued.
bool candidate(int32_t kind) {
    const uint8_t* t = kind_tmpl_get(kind);
    if (!t || !t[KIND::TMPL_OFF_TAVERN_OFFERABLE]) return false;
    // An existing unit of the kind is accepted while it is in the offered state or in the tavern
    // group.
    if (const uint8_t* u = chr_get_by_kind(kind))
        if (plat::rd_u32(u, CHR::OFF_STATE) != CHR::STATE_OFFERED && u[CHR::OFF_GROUP] != kGroupTavern) return false;
    return !sakaba_offer_has(kind) && !sakaba_hold_has(kind);
}

} // namespace

bool sakaba_offer_has(int32_t kind) {
    // Kind 0 would match an empty record.
    if (!sys_para || kind == 0) return false;
    for (uint32_t i = 0; i < SP::TAVERN_OFFER_ROOM; i++)
        if (kind_at(offer(i)) == kind) return true;
    return false;
}

bool sakaba_hold_has(int32_t kind) {
    if (!sys_para || kind == 0) return false;
    for (uint32_t i = 0; i < SP::TAVERN_QUEUE_MAX; i++)
        if (kind_at(queued(i)) == kind) return true;
    return false;
}

int32_t sakaba_offer_at_seat(int32_t seat) {
    if (!sys_para) return 0;
    for (uint32_t i = 0; i < SP::TAVERN_OFFER_ROOM; i++) {
        const uint8_t* rec = offer(i);
        // The kind test skips cleared records, whose seat reads 0 and would hide a real offer at
        // seat 0.
        if (kind_at(rec) && plat::rd_i32(rec, SAKABA_OFFER::OFF_SEAT) == seat) return kind_at(rec);
    }
    return 0;
}

int64_t sakaba_offer_days_left(int32_t kind) {
    if (!sys_para || kind == 0) return kSakabaNotListed;
    for (uint32_t i = 0; i < SP::TAVERN_OFFER_ROOM; i++) {
        const uint8_t* rec = offer(i);
        if (kind_at(rec) == kind)
            return static_cast<int64_t>(plat::rd_u32(rec, SAKABA_OFFER::OFF_LIFETIME)) -
                   plat::rd_u32(rec, SAKABA_OFFER::OFF_AGE);
    }
    return kSakabaNotListed;
}

int64_t sakaba_offer_price(int32_t kind) {
    const uint8_t* t = kind_tmpl_get(kind);
    if (!t) return kSakabaPriceUnknown;
    int64_t level = sys_para ? plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL) : 0;
    // The level counts up to 1000: with 20 per level and a base of 500, level 1500 costs 20 * 1000
    // + 500 = 20500, before the upper limit.
    if (level > kLevelCounted) level = kLevelCounted;
    const int64_t price =
        plat::rd_u16(t, KIND::TMPL_OFF_HIRE_PER_LEVEL) * level + plat::rd_u16(t, KIND::TMPL_OFF_HIRE_BASE);
    return price >= kSakabaPriceMax ? kSakabaPriceMax : price;
}

// The first rule that applies decides: three common offers, then one uncommon, then no fourth rare
// or uncommon while a lower class has candidates, and chance last. Queued kinds are excluded as
// candidates but don't count towards these numbers.
int32_t sakaba_offer_pick() {
    if (!sys_para) return 0;
    int32_t listed[kClasses] = {};
    for (uint32_t i = 0; i < SP::TAVERN_OFFER_ROOM; i++)
        if (int32_t kind = kind_at(offer(i))) listed[class_of(kind)]++;

    static int32_t cands[kClasses][kSakabaKindMax];
    int32_t n[kClasses] = {};
    for (int32_t kind = 1; kind <= kSakabaKindMax; kind++)
        if (candidate(kind)) {
            const TierClass c = class_of(kind);
            cands[c][n[c]++] = kind;
        }
    // Needs n[c] above 0, since roll divides by it.
    auto take = [&](TierClass c) { return cands[c][roll(static_cast<uint32_t>(n[c]))]; };

    if (!n[kCommon] && !n[kUncommon] && !n[kRare]) return 0;
    if (listed[kCommon] < 3 && n[kCommon]) return take(kCommon);
    if (listed[kUncommon] == 0 && n[kUncommon]) return take(kUncommon);
    if (listed[kRare] >= 3 && (n[kCommon] || n[kUncommon])) return take(n[kCommon] ? kCommon : kUncommon);
    if (listed[kUncommon] >= 3 && n[kCommon]) return take(kCommon);
    // The two rolls are separate: with candidates in each class, rare comes up about 16% of the
    // time, uncommon 40% of the remaining 84%, so about 34%, and common about 50%.
    if (roll(100) < 16 && n[kRare]) return take(kRare);
    if (roll(100) < 40 && n[kUncommon]) return take(kUncommon);
    return take(n[kCommon] ? kCommon : n[kUncommon] ? kUncommon : kRare);
}

bool sakaba_offer_add(int32_t kind) {
    if (!sys_para) return false;
    // Brings the count up to date and makes offer(count) the first free record.
    sakaba_offer_compact();
    const uint32_t count = plat::rd_u32(sys_para, SP::OFF_TAVERN_OFFER_COUNT);
    if (count >= SP::TAVERN_SEATS) return false;
    bool taken[SP::TAVERN_SEATS] = {};
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t seat = plat::rd_u32(offer(i), SAKABA_OFFER::OFF_SEAT);
        if (seat < SP::TAVERN_SEATS) taken[seat] = true;
    }
    uint8_t* rec = offer(count);
    const uint8_t* t = kind_tmpl_get(kind);
    plat::wr_i32(rec, SAKABA_OFFER::OFF_KIND, kind);
    plat::wr_u32(rec, SAKABA_OFFER::OFF_LIFETIME, t ? t[KIND::TMPL_OFF_TAVERN_DAYS] : kLifetimeDefault);
    plat::wr_u32(rec, SAKABA_OFFER::OFF_AGE, 0);
    // The drawn seat itself is looked at only after going round; fewer than seven offers leave one free.
    uint32_t seat = roll(SP::TAVERN_SEATS);
    do seat = (seat + 1) % SP::TAVERN_SEATS;
    while (taken[seat]);
    plat::wr_u32(rec, SAKABA_OFFER::OFF_SEAT, seat);
    plat::wr_u32(sys_para, SP::OFF_TAVERN_OFFER_COUNT, count + 1);
    return true;
}

void sakaba_offer_compact() {
    if (sys_para)
        plat::wr_u32(sys_para, SP::OFF_TAVERN_OFFER_COUNT, compact(SP::OFF_TAVERN_OFFERS, SP::TAVERN_OFFER_ROOM));
}

void sakaba_hold_compact() {
    if (sys_para)
        plat::wr_u32(sys_para, SP::OFF_TAVERN_QUEUE_COUNT, compact(SP::OFF_TAVERN_QUEUE, SP::TAVERN_QUEUE_MAX));
}

void sakaba_offer_daily() {
    if (!sys_para || !unlock_castle()) return;
    for (uint32_t i = 0; i < SP::TAVERN_OFFER_ROOM; i++) {
        uint8_t* rec = offer(i);
        if (!kind_at(rec)) continue;
        // An offer starts at age 0, so one with a lifetime of 3 is cleared by the third daily run.
        const uint32_t age = plat::rd_u32(rec, SAKABA_OFFER::OFF_AGE) + 1;
        plat::wr_u32(rec, SAKABA_OFFER::OFF_AGE, age);
        if (age >= plat::rd_u32(rec, SAKABA_OFFER::OFF_LIFETIME)) std::memset(rec, 0, SAKABA_OFFER::SIZE);
    }
    sakaba_offer_compact();
    const uint32_t n = plat::rd_u32(sys_para, SP::OFF_TAVERN_OFFER_COUNT);
    // With 3 offers the chance is about 95%, with 5 about 50%, and with 6 or more nobody arrives,
    // though sakaba_offer_add would still seat a seventh.
    if (roll(100) < kArrivalChance[n]) {
        sakaba_hold_compact();
        int32_t kind = 0;
        if (plat::rd_u32(sys_para, SP::OFF_TAVERN_QUEUE_COUNT)) {
            // Read before the record is cleared; the compaction further down then closes the gap
            // and corrects the queue's count.
            kind = kind_at(queued(0));
            std::memset(queued(0), 0, SAKABA_OFFER::SIZE);
        } else {
            kind = sakaba_offer_pick();
        }
        if (kind && sakaba_offer_add(kind)) sys_para[SP::OFF_TAVERN_ADDED] = 1;
    }
    sakaba_hold_compact();
    const uint32_t q = plat::rd_u32(sys_para, SP::OFF_TAVERN_QUEUE_COUNT);
    // Runs after the arrival, so the pick leaves out the kind just seated.
    if (q < SP::TAVERN_QUEUE_MAX)
        if (int32_t kind = sakaba_offer_pick()) {
            plat::wr_i32(queued(q), SAKABA_OFFER::OFF_KIND, kind);
            plat::wr_u32(sys_para, SP::OFF_TAVERN_QUEUE_COUNT, q + 1);
        }
}

void sakaba_offer_daily_fwd() {
    if (unlock_castle()) sakaba_offer_daily();
}

void sakaba_offer_first_fill() {
    if (!sys_para) return;
    sakaba_offer_compact();
    if (plat::rd_u32(sys_para, SP::OFF_TAVERN_OFFER_COUNT) != 0) return;
    // Each pick sees the offers added before it: with enough candidates the first three are
    // common, the fourth uncommon and the fifth drawn by chance.
    for (int32_t i = 0; i < kFirstFill; i++)
        if (int32_t kind = sakaba_offer_pick()) sakaba_offer_add(kind);
    sys_para[SP::OFF_TAVERN_ADDED] = 1;
}

void sakaba_offer_release_all() {
    if (!sys_para) return;
    for (uint32_t i = 0; i < SP::TAVERN_OFFER_ROOM; i++)
        if (int32_t kind = kind_at(offer(i))) chr_offer_prepare(kind);
}

void sakaba_offer_take() {
    const int32_t kind = static_cast<int32_t>(sakaba_pick);
    // Also returns for kind 0 and without a world record, which the loop below relies on.
    if (!sakaba_offer_has(kind)) return;
    for (uint32_t i = 0; i < SP::TAVERN_OFFER_ROOM; i++)
        if (kind_at(offer(i)) == kind) std::memset(offer(i), 0, SAKABA_OFFER::SIZE);
    sakaba_offer_compact();
    chr_hire(kind);
}
