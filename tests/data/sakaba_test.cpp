// The tavern's offers: the days they last, arrivals by the number of offers, the queue of coming adventurers, the
// choice of a kind by rarity tier, the seat it takes, the price, and hiring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "call_record.hpp"
#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/event_ids.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/sakaba.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"
#include "shell/common/random.hpp"

namespace {

constexpr uint32_t kFillerLife = 50;

uint8_t* offer(uint32_t i) {
    return sys_para + SP::OFF_TAVERN_OFFERS + SAKABA_OFFER::SIZE * i;
}
uint32_t offers() {
    return plat::rd_u32(sys_para, SP::OFF_TAVERN_OFFER_COUNT);
}
// The offers in list order as kind@seat:age/lifetime, then the queue.
std::string tavern() {
    std::string s;
    for (uint32_t i = 0; i < offers(); i++) {
        const uint8_t* o = offer(i);
        s += std::to_string(plat::rd_i32(o, SAKABA_OFFER::OFF_KIND)) + "@" +
             std::to_string(plat::rd_u32(o, SAKABA_OFFER::OFF_SEAT)) + ":" +
             std::to_string(plat::rd_u32(o, SAKABA_OFFER::OFF_AGE)) + "/" +
             std::to_string(plat::rd_u32(o, SAKABA_OFFER::OFF_LIFETIME)) + " ";
    }
    s += "| q";
    for (uint32_t i = 0; i < plat::rd_u32(sys_para, SP::OFF_TAVERN_QUEUE_COUNT); i++)
        s += " " + std::to_string(plat::rd_i32(sys_para, SP::OFF_TAVERN_QUEUE + SAKABA_OFFER::SIZE * i));
    return s;
}
// An offer written straight into the list.
void put_offer(int32_t kind, uint32_t seat, uint32_t life = kFillerLife, uint32_t age = 0) {
    const uint32_t n = offers();
    plat::wr_i32(offer(n), SAKABA_OFFER::OFF_KIND, kind);
    plat::wr_u32(offer(n), SAKABA_OFFER::OFF_LIFETIME, life);
    plat::wr_u32(offer(n), SAKABA_OFFER::OFF_AGE, age);
    plat::wr_u32(offer(n), SAKABA_OFFER::OFF_SEAT, seat);
    plat::wr_u32(sys_para, SP::OFF_TAVERN_OFFER_COUNT, n + 1);
}
void put_queued(int32_t kind) {
    const uint32_t n = plat::rd_u32(sys_para, SP::OFF_TAVERN_QUEUE_COUNT);
    plat::wr_i32(sys_para, SP::OFF_TAVERN_QUEUE + SAKABA_OFFER::SIZE * n, kind);
    plat::wr_u32(sys_para, SP::OFF_TAVERN_QUEUE_COUNT, n + 1);
}

// The random state from which the next draws are ones `want` accepts: the game's generator run forward from its
// zero state until they are.
RND_STATE state_where(int draws, const std::function<bool(const std::vector<uint32_t>&)>& want) {
    RND_STATE s{};
    for (int step = 0; step < 200000; step++) {
        rnd_state = s;
        std::vector<uint32_t> v(static_cast<size_t>(draws));
        for (uint32_t& x : v) x = rnd_get();
        if (want(v)) return s;
        rnd_state = s;
        rnd_get();
        s = rnd_state;
    }
    ADD_FAILURE() << "no random state gives those draws";
    return {};
}
RND_STATE first_roll(uint32_t modulus, uint32_t value) {
    return state_where(1, [=](const std::vector<uint32_t>& v) { return v[0] % modulus == value; });
}

class Tavern : public ::testing::Test {
protected:
    void SetUp() override {
        world_clear();
        rnd_state = {};
        sys_para[SP::OFF_EVENT_SEEN + kEventUnlockCastle] = 1; // the castle is open
        plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 50);
        // Offers that count by their tier but are never drawn: commons 20-22, uncommons 23-25, rares 26-28.
        for (int32_t k = 20; k <= 28; k++)
            md.kind_of(k, "だれか").tavern(k <= 22 ? 1 : k <= 25 ? 4 : 6, kFillerLife, 0, 0, false);
        md.bind();
    }
    void TearDown() override { sakaba_pick = 0; }
    MasterData md;
};

TEST_F(Tavern, TenDaysFromTheZeroRandomState) {
    // Commons 1, 2, 3, 10, 11, 12; uncommons 4 and 5; rares 6 and 7; each lasting its own number of days.
    const struct {
        int32_t kind;
        uint8_t tier, days;
    } kinds[] = {{1, 0, 9},  {2, 1, 8}, {3, 2, 7}, {10, 2, 3}, {11, 0, 6},
                 {12, 1, 2}, {4, 3, 6}, {5, 4, 5}, {6, 5, 4},  {7, 6, 9}};
    for (const auto& k : kinds) md.kind_of(k.kind, "ぼうけんしゃ").cls(10).tavern(k.tier, k.days);

    sakaba_offer_first_fill();
    EXPECT_EQ(tavern(), "2@5:0/8 11@0:0/6 3@6:0/7 5@4:0/5 1@3:0/9 | q");
    EXPECT_EQ(sys_para[SP::OFF_TAVERN_ADDED], 1);
    // Each day: ageing and expiry (an offer goes on the day its age reaches its days), an arrival at 50 % with five
    // offers, 0 % with six, 80 % with four and 95 % with three, the queue's head first, and the queue topped up to
    // three in the order the kinds were drawn.
    const char* want[] = {
        "2@5:1/8 11@0:1/6 3@6:1/7 5@4:1/5 1@3:1/9 10@2:0/3 | q 12",     // roll 1: 10 arrives
        "2@5:2/8 11@0:2/6 3@6:2/7 5@4:2/5 1@3:2/9 10@2:1/3 | q 12 4",   // six offers: nobody
        "2@5:3/8 11@0:3/6 3@6:3/7 5@4:3/5 1@3:3/9 10@2:2/3 | q 12 4 6", // the queue is full
        "2@5:4/8 11@0:4/6 3@6:4/7 5@4:4/5 1@3:4/9 12@1:0/2 | q 4 6 10", // 10 went; 12 from the queue
        "2@5:5/8 11@0:5/6 3@6:5/7 1@3:5/9 12@1:1/2 4@2:0/6 | q 6 10 7", // 5 went; then 4
        "2@5:6/8 3@6:6/7 1@3:6/9 4@2:1/6 6@0:0/4 | q 10 7 11",          // 11 and 12 went; four: roll 0
        "2@5:7/8 1@3:7/9 4@2:2/6 6@0:1/4 | q 10 7 11",                  // four offers, roll 87: nobody
        "1@3:8/9 4@2:3/6 6@0:2/4 10@1:0/3 | q 7 11 3",                  // three, roll 14
        "4@2:4/6 6@0:3/4 10@1:1/3 7@5:0/9 | q 11 3 12",                 // roll 51
        "4@2:5/6 10@1:2/3 7@5:1/9 11@0:0/6 | q 3 12 1",                 // roll 92, under 95
    };
    int day = 1;
    for (const char* w : want) {
        sakaba_offer_daily();
        EXPECT_EQ(tavern(), w) << "day " << day;
        std::set<uint32_t> seats;
        for (uint32_t i = 0; i < offers(); i++) seats.insert(plat::rd_u32(offer(i), SAKABA_OFFER::OFF_SEAT));
        EXPECT_EQ(seats.size(), offers()) << "day " << day;
        day++;
    }
    EXPECT_EQ(rnd_state.n, 52); // every draw the days made
}

TEST_F(Tavern, ArrivalsByTheNumberOfOffers) {
    md.kind_of(1, "せんし").tavern(0, 5);
    struct Case {
        uint32_t offers, roll;
        bool arrives;
    } cases[] = {{0, 99, true},  {2, 99, true}, {3, 94, true},  {3, 95, false}, {4, 79, true},
                 {4, 80, false}, {5, 49, true}, {5, 50, false}, {6, 0, false},  {7, 0, false}};
    for (const Case& c : cases) {
        world_clear();
        sys_para[SP::OFF_EVENT_SEEN + kEventUnlockCastle] = 1;
        for (uint32_t i = 0; i < c.offers; i++) put_offer(20, i);
        put_queued(1);
        rnd_state = first_roll(100, c.roll);
        sakaba_offer_daily();
        EXPECT_EQ(sakaba_offer_has(1), c.arrives) << c.offers << " offers, roll " << c.roll;
        EXPECT_EQ(sakaba_hold_has(1), !c.arrives) << c.offers;
        EXPECT_EQ(sys_para[SP::OFF_TAVERN_ADDED], c.arrives ? 1 : 0) << c.offers;
        EXPECT_EQ(offers(), c.offers + (c.arrives ? 1 : 0));
    }
}

TEST_F(Tavern, AnOfferOfThreeDaysShowsThreeTwoOneThenLeaves) {
    md.kind_of(30, "たびびと").tavern(0, 3, 0, 0, false);
    ASSERT_TRUE(sakaba_offer_add(30));
    EXPECT_EQ(sakaba_offer_days_left(30), 3);
    sakaba_offer_daily();
    EXPECT_EQ(sakaba_offer_days_left(30), 2);
    sakaba_offer_daily();
    EXPECT_EQ(sakaba_offer_days_left(30), 1);
    sakaba_offer_daily();
    EXPECT_EQ(sakaba_offer_days_left(30), kSakabaNotListed);
    EXPECT_EQ(offers(), 0u);
    // A kind without days of its own stays a day; the day waits while the castle is closed.
    md.kind_of(31, "たびびと").tavern(0, 0, 0, 0, false);
    sakaba_offer_add(31);
    sys_para[SP::OFF_EVENT_SEEN + kEventUnlockCastle] = 0;
    sakaba_offer_daily_fwd();
    sakaba_offer_daily();
    EXPECT_TRUE(sakaba_offer_has(31));
    sys_para[SP::OFF_EVENT_SEEN + kEventUnlockCastle] = 1;
    sakaba_offer_daily_fwd();
    EXPECT_FALSE(sakaba_offer_has(31));
}

TEST_F(Tavern, ThePickKeepsAMixOfTiers) {
    enum { None = 0, Common = 1, Uncommon = 4, Rare = 6 };
    struct Range {
        uint32_t lo, hi; // a roll of 0-99 within them
    };
    constexpr Range kAny{0, 99};
    struct Case {
        uint32_t commons, uncommons, rares; // listed
        std::vector<int32_t> candidates;
        Range roll16, roll40; // the 16 % and the 40 % rolls, when the pick reaches them
        int32_t want;
    } cases[] = {
        {2, 0, 0, {Common, Uncommon, Rare}, kAny, kAny, Common},          // fewer than three commons
        {3, 0, 0, {Common, Uncommon, Rare}, kAny, kAny, Uncommon},        // no uncommon yet
        {3, 1, 3, {Common, Uncommon, Rare}, kAny, kAny, Common},          // three rares: back to the commons
        {3, 1, 3, {Uncommon, Rare}, kAny, kAny, Uncommon},                //
        {3, 3, 0, {Common, Uncommon, Rare}, kAny, kAny, Common},          // three uncommons
        {3, 1, 0, {Common, Uncommon, Rare}, {15, 15}, kAny, Rare},        // 16 %
        {3, 1, 0, {Common, Uncommon, Rare}, {16, 16}, {0, 39}, Uncommon}, // 40 %
        {3, 1, 0, {Common, Uncommon, Rare}, {16, 99}, {39, 39}, Uncommon},
        {3, 1, 0, {Common, Uncommon, Rare}, {16, 99}, {40, 40}, Common},
        {3, 1, 0, {Uncommon}, {0, 15}, {40, 99}, Uncommon}, // no rare to draw
        {3, 1, 0, {Rare}, {16, 99}, kAny, Rare},            // whatever is left
        {3, 1, 0, {}, kAny, kAny, None},
    };
    for (const Case& c : cases) {
        world_clear();
        for (int32_t k : {Common, Uncommon, Rare}) {
            const bool offerable = std::find(c.candidates.begin(), c.candidates.end(), k) != c.candidates.end();
            md.kind_of(k, "ぼうけんしゃ").tavern(k == Common ? 0 : k == Uncommon ? 3 : 5, 5, 0, 0, offerable);
        }
        uint32_t seat = 0;
        for (uint32_t i = 0; i < c.commons; i++) put_offer(20 + static_cast<int32_t>(i), seat++);
        for (uint32_t i = 0; i < c.uncommons; i++) put_offer(23 + static_cast<int32_t>(i), seat++);
        for (uint32_t i = 0; i < c.rares; i++) put_offer(26 + static_cast<int32_t>(i), seat++);
        rnd_state = state_where(2, [&](const std::vector<uint32_t>& v) {
            return v[0] % 100 >= c.roll16.lo && v[0] % 100 <= c.roll16.hi && v[1] % 100 >= c.roll40.lo &&
                   v[1] % 100 <= c.roll40.hi;
        });
        EXPECT_EQ(sakaba_offer_pick(), c.want) << c.commons << c.uncommons << c.rares << " " << c.roll16.lo;
    }
}

TEST_F(Tavern, AKindHiredAsARegularUnitIsNeverOfferedAgain) {
    md.kind_of(1, "せんし").cls(10).tavern(0, 5);
    EXPECT_EQ(sakaba_offer_pick(), 1);
    uint8_t* u = UnitSpec(1).id(256).make(); // a regular unit: state 0, group 1
    EXPECT_EQ(sakaba_offer_pick(), 0);
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_OFFERED); // still an offer
    EXPECT_EQ(sakaba_offer_pick(), 1);
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
    u[CHR::OFF_GROUP] = 12; // in the tavern's group
    EXPECT_EQ(sakaba_offer_pick(), 1);
    // Listed or queued kinds are not drawn twice.
    put_queued(1);
    EXPECT_EQ(sakaba_offer_pick(), 0);
}

TEST_F(Tavern, AnArrivalTakesTheSeatAfterTheDrawnOne) {
    md.kind_of(30, "たびびと").tavern(0, 5, 0, 0, false);
    struct Case {
        std::vector<uint32_t> taken;
        uint32_t drawn, seat;
    } cases[] = {{{3}, 2, 4},
                 {{}, 4, 5},
                 {{}, 6, 0},
                 {{0, 1, 2, 3, 4, 5}, 6, 6},
                 {{0, 1, 2, 4, 5, 6}, 0, 3},
                 {{5}, 5, 6},
                 {{0, 1, 2, 3, 4, 5}, 2, 6}};
    for (const Case& c : cases) {
        world_clear();
        for (uint32_t s : c.taken) put_offer(20, s);
        rnd_state = first_roll(7, c.drawn);
        ASSERT_TRUE(sakaba_offer_add(30));
        EXPECT_EQ(sakaba_offer_at_seat(static_cast<int32_t>(c.seat)), 30) << c.drawn << " " << c.taken.size();
        EXPECT_EQ(plat::rd_i32(offer(static_cast<uint32_t>(c.taken.size())), SAKABA_OFFER::OFF_KIND), 30); // at the end
    }
    // Seven offers take nobody more, and draw no seat.
    ASSERT_EQ(offers(), 7u);
    const RND_STATE before = rnd_state;
    EXPECT_FALSE(sakaba_offer_add(31));
    EXPECT_EQ(rnd_state.n, before.n);
    EXPECT_FALSE(sakaba_offer_has(31));
}

TEST_F(Tavern, ThePriceGrowsWithTheAdventureLevelUpTo999999) {
    struct Case {
        uint16_t base, per_level;
        int64_t level, price;
    } cases[] = {
        {100, 10, 5, 150},       {100, 10, 0, 100},        {100, 10, 1000, 10100},  {100, 10, 5000, 10100},
        {0, 1200, 1000, 999999}, {999, 999, 1000, 999999}, {999, 999, 999, 999000}, {10, 10, -5, -40},
    };
    for (const Case& c : cases) {
        md.kind_of(40, "しょうにん").tavern(0, 5, c.base, c.per_level);
        plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, c.level);
        EXPECT_EQ(sakaba_offer_price(40), c.price) << c.base << " " << c.per_level << " " << c.level;
    }
    EXPECT_EQ(sakaba_offer_price(99999), kSakabaPriceUnknown); // no such kind
}

TEST_F(Tavern, HiringTakesTheOfferAndFreesItsSeat) {
    md.kind_of(1, "せんし").cls(10).tavern(0, 5);
    md.kind_of(2, "まほうつかい").cls(11).tavern(0, 5);
    put_offer(1, 3);
    put_offer(2, 5);
    sakaba_offer_release_all(); // the records behind the offers
    for (int32_t kind : {1, 2}) {
        const uint8_t* u = chr_get_by_kind(kind);
        ASSERT_NE(u, nullptr) << kind;
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_OFFERED);
        EXPECT_EQ(u[CHR::OFF_GROUP], 12);
    }
    sakaba_pick = 7; // not offered: nothing happens
    sakaba_offer_take();
    EXPECT_EQ(offers(), 2u);
    EXPECT_EQ(chr_get_by_kind(7), nullptr);

    sakaba_pick = 1;
    sakaba_offer_take();
    EXPECT_EQ(tavern(), "2@5:0/50 | q");
    const uint8_t* hired = chr_get_by_kind(1);
    EXPECT_EQ(plat::rd_u32(hired, CHR::OFF_STATE), CHR::STATE_READY);
    EXPECT_EQ(hired[CHR::OFF_GROUP], 1);
    EXPECT_EQ(plat::rd_u32(hired, CHR::OFF_HIRED), 1u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_TAVERN_HIRES), 1u);
    // The next arrival may sit where the hired one sat.
    md.kind_of(30, "たびびと").tavern(0, 5, 0, 0, false);
    rnd_state = first_roll(7, 2);
    sakaba_offer_add(30);
    EXPECT_EQ(sakaba_offer_at_seat(3), 30);
}

TEST_F(Tavern, TheFirstFillSeatsFiveForAnEmptyTavern) {
    for (int32_t k = 1; k <= 6; k++) md.kind_of(k, "ぼうけんしゃ").tavern(0, 5);
    put_offer(20, 0);
    sakaba_offer_first_fill();
    EXPECT_EQ(offers(), 1u);
    EXPECT_EQ(sys_para[SP::OFF_TAVERN_ADDED], 0);
    std::memset(offer(0), 0, SAKABA_OFFER::SIZE); // a cleared record is no offer
    sakaba_offer_first_fill();
    EXPECT_EQ(offers(), 5u);
    EXPECT_EQ(sys_para[SP::OFF_TAVERN_ADDED], 1);
}

} // namespace
