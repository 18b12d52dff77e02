// Skill inheritance's rules: the skill mask of each category, who can give a skill to the receiver, the skills the
// donor can pass on, and the commit that passes one and uses the donor up.
#include <cstring>
#include <vector>

#include "castle/skl_denju.hpp"
#include "castle_world.hpp"
#include "data/field/unit_list.hpp"
#include "data/units/chr_records.hpp"

namespace castle_test {
namespace {

// A spell, a plain skill, a technique, a trait that always shows, a passive technique, the attack (1), the
// guard (40) and a skill in no list.
constexpr int32_t kSpell = 50, kPlain = 212, kTechnique = 940, kTrait = 1054, kPassive = 800, kAttack = 1, kGuard = 40,
                  kUnlisted = 5;
constexpr uint16_t kFull = CHR::SKF_USABLE | CHR::SKF_LEARNED;

class SklDenju : public CastleWorld {
protected:
    void SetUp() override {
        CastleWorld::SetUp();
        for (int32_t s : {kSpell, kPlain, kTechnique, kTrait, kPassive, kAttack, kGuard, kUnlisted})
            md.skill(s, "わざ");
        for (int32_t s : forty()) md.skill(s, "じゅもん");
        md.bind();
        std::memset(&skl_denju, 0, sizeof skl_denju);
    }
    static std::vector<int32_t> masked() {
        std::vector<int32_t> out;
        for (int32_t s : {kSpell, kPlain, kTechnique, kTrait, kPassive, kAttack, kGuard, kUnlisted})
            if (skl_denju.mask[s]) out.push_back(s);
        return out;
    }
    // Forty listed skills: 48-56 and 101-131.
    static std::vector<int32_t> forty() {
        std::vector<int32_t> out;
        for (int32_t s = 48; s <= 56; s++) out.push_back(s);
        for (int32_t s = 101; s <= 131; s++) out.push_back(s);
        return out;
    }
    static int32_t id(const uint8_t* u) { return plat::rd_i32(u, CHR::OFF_UNIT_ID); }
    static uint16_t flags(const uint8_t* u, int32_t s) {
        return plat::rd_u16(u, CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(s) + 2);
    }
};

TEST_F(SklDenju, EachMaskCategoryOffersItsSkills) {
    struct Case {
        int32_t category;
        std::vector<int32_t> skills;
    } cases[] = {
        {0, {kSpell, kPlain, kTechnique, kTrait, kPassive, kAttack, kGuard}},
        {15, {kSpell}},
        {22, {kPlain}},
        {41, {kTechnique, kTrait}},
        {7, {kSpell, kPlain, kTechnique, kTrait, kPassive, kAttack, kGuard}},
    };
    for (const Case& c : cases) {
        skl_denju_mask_build(c.category);
        EXPECT_EQ(masked(), c.skills) << c.category;
    }
}

TEST_F(SklDenju, OnlyAMonsterThatKnowsWhatTheReceiverLacksMayGive) {
    uint8_t* receiver = UnitSpec(8).skill_flags(kPlain, kFull).skill_flags(kSpell, CHR::SKF_USABLE).make();
    uint8_t* monster = UnitSpec(600).skill_flags(kSpell, kFull).skill_flags(kPlain, kFull).make();
    uint8_t* heroine = UnitSpec(8).skill_flags(kSpell, kFull).make();
    uint8_t* egg = UnitSpec(600).skill_flags(kSpell, kFull).make();
    plat::wr_u32(egg, CHR::OFF_EGG_MARK, 1);
    skl_denju.receiver = id(receiver);
    skl_denju_mask_build(0);
    EXPECT_TRUE(skl_denju_chr_ok(monster));
    EXPECT_FALSE(skl_denju_chr_ok(heroine)) << "a human kind never gives";
    skl_denju_filter(3, id(receiver));
    EXPECT_FALSE(chr_list_filter_excl(egg)) << "nor does an egg";
    EXPECT_FALSE(chr_list_filter_excl(receiver));
    EXPECT_TRUE(chr_list_filter_excl(monster));
    // Under the technique mask the monster has nothing to give.
    skl_denju_mask_build(41);
    EXPECT_FALSE(skl_denju_chr_ok(monster));

    // The list: the spell, which the receiver can use but never learned; the plain skill it knows is not offered.
    skl_denju_mask_build(0);
    skl_denju.donor = id(monster);
    int32_t list[kDenjuSkillIds + kDenjuListEnd];
    ASSERT_EQ(skl_denju_list(list), 1);
    EXPECT_EQ(list[0], kSpell);
    for (int32_t i = 1; i <= kDenjuListEnd; i++) EXPECT_EQ(list[i], 0);

    skl_denju.skill = kSpell;
    skl_denju_commit();
    EXPECT_EQ(flags(receiver, kSpell) & kFull, kFull);
    EXPECT_EQ(chr_get_by_id(skl_denju.donor), nullptr) << "the donor is used up";
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_SKILL_PASSINGS), 1);
    // The donor gone: nothing more to list or pass.
    EXPECT_EQ(skl_denju_list(list), 0);
    skl_denju_commit();
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_SKILL_PASSINGS), 1);
}

TEST_F(SklDenju, FortySkillsAreListedInIdOrder) {
    uint8_t* receiver = UnitSpec(8).make();
    UnitSpec donor(600);
    for (int32_t s : forty()) donor.skill_flags(s, kFull);
    skl_denju.receiver = id(receiver);
    skl_denju.donor = id(donor.make());
    skl_denju_mask_build(0);
    int32_t list[kDenjuSkillIds + kDenjuListEnd];
    ASSERT_EQ(skl_denju_list(list), 40);
    EXPECT_EQ(std::vector<int32_t>(list, list + 40), forty());
}

} // namespace
} // namespace castle_test
