// The field's status labels over every status the battle rules treat as a raise, a lowering or an ailment: each has
// a label in the list of its effect, whose words name what the rules make the status do and fit the strip's columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/rules/btl_buff_levels.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle_fixtures.hpp"
#include "quest/screens/map_status_labels.hpp"

namespace status_labels_test {

// The three stat pairs as the rules level them, and the word that names each stat.
struct Pair {
    int32_t (*up)(const uint8_t*);
    int32_t (*down)(const uint8_t*);
    const char* stat;
};
const Pair kPairs[] = {
    {btl_attack_up_level, btl_attack_down_level, "攻撃"},
    {btl_speed_up_level, btl_speed_down_level, "速さ"},
    {btl_buff_level, btl_defence_down_level, "守備"},
};

// The ailments whose effect the rules name, and the words that name it.
struct Named {
    int32_t status;
    const char* words;
};
constexpr Named kAilments[] = {
    {kStatusBlind, "目くらまし"}, // the hit chance halved
    {kStatusConfused, "混乱"},    // no counters; its actions strike either side
    {kStatusParalysed, "マヒ"},
    {kStatusPoison, "毒"}, // HP lost every turn
    {kStatusSleep, "眠り"},
    {kStatusNoSpells, "魔封じ"},       // spells refused
    {kStatusCharmed, "魅了"},          // given by the charm, as the charm's chance lands
    {kStatusArmourBroken, "鎧くだき"}, // the defence gone
};
// The deadly poison shows under the poison's label; the other ailments the cure takes away have no effect of their
// own in the rules, and so no words to derive: unlabelled, or in the bad list.
constexpr int32_t kShownAsPoison = kStatusDeadlyPoison;

// What the rules do with a status held alone, in a lasting entry (the cure keeps a lasting reflection).
struct Effect {
    const Pair* raises = nullptr;
    const Pair* lowers = nullptr;
    bool cured = false;
};
Effect effect_of(uint8_t* scratch, int32_t status) {
    constexpr int32_t kLasting = 200;
    Effect e;
    btl_status_clear_all(scratch);
    btl_status_add(scratch, status, kLasting, 1, 0);
    for (const Pair& p : kPairs) {
        if (p.up(scratch) > 0) e.raises = &p;
        if (p.down(scratch) > 0) e.lowers = &p;
    }
    btl_status_cure_group(scratch);
    e.cured = btl_status_count(scratch, status) == 0;
    btl_status_clear_all(scratch);
    return e;
}

const MAP_STATUS_LABEL* label_in(const MAP_STATUS_LABEL* list, int32_t count, int32_t status) {
    const MAP_STATUS_LABEL* end = list + count;
    const MAP_STATUS_LABEL* found =
        std::find_if(list, end, [&](const MAP_STATUS_LABEL& l) { return l.status == status; });
    return found == end ? nullptr : found;
}
const MAP_STATUS_LABEL* good(int32_t status) {
    return label_in(map_status_good, map_status_good_count, status);
}
const MAP_STATUS_LABEL* bad(int32_t status) {
    return label_in(map_status_bad, map_status_bad_count, status);
}

// Characters of a game text: a lead byte of the game's encoding starts a two-byte character.
int characters(const char* text) {
    int n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; n++)
        p += ((*p >= 0x81 && *p <= 0x9F) || *p >= 0xE0) && p[1] ? 2 : 1;
    return n;
}

class StatusLabels : public ::testing::Test {
protected:
    void SetUp() override {
        battle_world_clear();
        scratch_ = BattleUnit().make();
    }
    uint8_t* scratch_ = nullptr;
};

// Each raise stands in the good list and each lowering in the bad one, named by its stat and its way.
TEST_F(StatusLabels, EachRaiseAndLoweringNamesItsStatAndItsWay) {
    int raises = 0, lowerings = 0;
    // The status's label stands in its own list only, its long form the stat's word and the way.
    auto check = [](int32_t s, const Pair& p, const MAP_STATUS_LABEL* own, const MAP_STATUS_LABEL* other,
                    const char* way) {
        ASSERT_NE(own, nullptr) << "status " << s << " moves " << p.stat << " but has no label in its list";
        EXPECT_EQ(other, nullptr) << "status " << s << " in both lists";
        EXPECT_EQ(std::string(own->name[2]), std::string(p.stat) + way) << "status " << s;
    };
    for (int32_t s = 1; s <= 255; s++) {
        const Effect e = effect_of(scratch_, s);
        if (e.raises) raises++, check(s, *e.raises, good(s), bad(s), "アップ");
        if (e.lowers) lowerings++, check(s, *e.lowers, bad(s), good(s), "ダウン");
    }
    EXPECT_EQ(raises, 3);
    EXPECT_EQ(lowerings, 3);
}

// No ailment stands in the good list; each whose effect the rules name stands in the bad one with the words of it.
TEST_F(StatusLabels, EachAilmentStandsInTheBadListWithTheWordsOfItsEffect) {
    std::vector<int32_t> ailments;
    for (int32_t s = 1; s <= 255; s++)
        if (effect_of(scratch_, s).cured) ailments.push_back(s);
    for (int32_t s : ailments) {
        const std::string what = "status " + std::to_string(s);
        EXPECT_EQ(good(s), nullptr) << what << " is an ailment in the good list";
        const int32_t shown = s == kShownAsPoison ? kStatusPoison : s;
        const Named* named =
            std::find_if(std::begin(kAilments), std::end(kAilments), [&](const Named& n) { return n.status == shown; });
        if (named == std::end(kAilments)) continue;
        const MAP_STATUS_LABEL* l = bad(shown);
        ASSERT_NE(l, nullptr) << what << " has no label";
        EXPECT_STREQ(l->name[2], named->words) << what;
    }
    // The names above are the rules' own ailments.
    auto cured = [&](int32_t s) { return std::find(ailments.begin(), ailments.end(), s) != ailments.end(); };
    for (const Named& n : kAilments) EXPECT_TRUE(cured(n.status)) << "status " << n.status;
    EXPECT_TRUE(cured(kShownAsPoison));
}

// Every label has all three forms, each within its column: one character, up to two, up to five.
TEST_F(StatusLabels, EveryLabelsWordsFitTheirColumns) {
    for (const auto& [list, count] : {std::make_pair(map_status_good, map_status_good_count),
                                      std::make_pair(map_status_bad, map_status_bad_count)}) {
        for (int32_t i = 0; i < count; i++) {
            const MAP_STATUS_LABEL& l = list[i];
            EXPECT_EQ(characters(l.name[0]), 1) << "status " << l.status;
            EXPECT_GE(characters(l.name[1]), 1) << "status " << l.status;
            EXPECT_LE(characters(l.name[1]), 2) << "status " << l.status;
            EXPECT_GE(characters(l.name[2]), 1) << "status " << l.status;
            EXPECT_LE(characters(l.name[2]), 5) << "status " << l.status;
        }
    }
}

} // namespace status_labels_test
