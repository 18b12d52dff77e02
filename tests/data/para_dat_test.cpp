// The master data: directory binding, bounds of every accessor, derived flags, named lists, labels, and the
// refusal of damaged images.
#include <gtest/gtest.h>

#include <string>

#include "data/para_dat.hpp"
#include "data/skill.hpp"
#include "data_fixtures.hpp"
#include "game_folder.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sys_save.hpp"
#include "ui/ui_services.hpp"

namespace {

TEST(ParaDat, AccessorBoundsFollowTheirTables) {
    // The image is filled in before bind(), and the accessors are then expected to return pointers
    // into these very records, which is why results can be compared with md.record().
    MasterData md;
    md.skill(5, "ファイア");
    uint8_t* kind = md.kind(7, "スライム");
    // Two aliases are declared but only place 1 gets a text, so index 1 is the last valid one and
    // index 2 must be refused by the count.
    plat::wr_u32(kind, KIND::OFF_ALIAS_COUNT, 2);
    para::put_text(kind, KIND::OFF_ALIASES + KIND::ALIAS_LEN, KIND::ALIAS_LEN, "ぷる");
    // The values are 16 bits wide, so an offset of 2 is place 1. The cast stores -7 as 65529, and
    // the accessor has to bring the sign back.
    plat::wr_u16(md.record(para::TBL_PICK, 3), PICK::OFF_VALUES + 2, static_cast<uint16_t>(-7));
    ASSERT_TRUE(md.bind());

    // Skill ids from 16384 up are a second range onto the same records: 16389 - 16384 = 5. That
    // range is shorter than the plain one: 18384 would be 2000 and is refused, while plain ids run
    // to 2030.
    EXPECT_EQ(skl_data_get(16389), skl_data_get(5));
    EXPECT_EQ(skl_data_get(5), md.record(para::TBL_SKILL, 5));
    EXPECT_EQ(skl_data_get(18384), nullptr);
    EXPECT_EQ(skl_data_get(-1), nullptr);
    EXPECT_EQ(skl_data_get(2031), nullptr);
    EXPECT_NE(skl_data_get(2030), nullptr);

    EXPECT_STREQ(kind_alias_entry(7, 1), "ぷる");
    EXPECT_EQ(kind_alias_entry(7, 2), nullptr);
    EXPECT_EQ(kind_alias_entry(7, -1), nullptr);
    EXPECT_EQ(kind_data_get(-1), nullptr);
    EXPECT_EQ(kind_data_at(1498), nullptr);
    // The template is a place inside the kind record, so a write through either pointer shows in
    // the other.
    EXPECT_EQ(kind_tmpl_get(7), kind + KIND::OFF_TEMPLATE);

    EXPECT_NE(serifu_line(1023, 0), nullptr);
    EXPECT_EQ(serifu_line(1024, 0), nullptr);
    EXPECT_EQ(serifu_line(3, 20), nullptr);

    // A record or place out of range reads as 0, which a caller cannot tell from a stored 0;
    // pick20_get() answers null instead.
    EXPECT_EQ(pick20_value(3, 1), -7);
    EXPECT_EQ(pick20_value(MasterData::kPicks, 1), 0);
    EXPECT_EQ(pick20_value(3, 8), 0);
    EXPECT_EQ(pick20_get(-1), nullptr);
    EXPECT_EQ(stage_para_get(MasterData::kSmall), nullptr);
    EXPECT_NE(stage_para_get(MasterData::kSmall - 1), nullptr);
    EXPECT_EQ(stage_map_id(99), 0);
    // The body starts 4 bytes into the stage record, and an item's description 40 bytes into its
    // own.
    EXPECT_EQ(stage_para_body(0), md.record(para::TBL_STAGE, 0) + 4);
    EXPECT_EQ(map_para_layer(0, 2), 0);
    EXPECT_EQ(item_data_get(2400), nullptr);
    EXPECT_EQ(item_data_desc(10), reinterpret_cast<const char*>(md.record(para::TBL_ITEM, 10) + 40));
}

TEST(ParaDat, ListedFlagAndValuesAreDerivedAtLoad) {
    MasterData md;
    md.skill(5)[SKL::OFF_LISTED] = 1;    // in no category list: cleared
    md.skill(48)[SKL::OFF_LISTED] = 0;   // attack spell: set
    md.skill(1170)[SKL::OFF_LISTED] = 0; // hidden list 20: set
    // The image says 1 here, yet 30 is read back below: bind() replaces the stored minimum.
    plat::wr_i32(md.skill(660), SKL::OFF_VALUE_MIN, 1);
    ASSERT_TRUE(md.bind());
    EXPECT_EQ(skl_is_listed(5), 0);
    EXPECT_EQ(skl_is_listed(48), 1);
    // The flag is found through the second id range too, as 16384 + 48 leads to record 48.
    EXPECT_EQ(skl_is_listed(16384 + 48), 1);
    EXPECT_EQ(skl_is_listed(1170), 1);
    EXPECT_EQ(skl_is_listed(-3), 0);
    EXPECT_EQ(skl_is_listed(950), 0); // second hidden list only: not listed
    EXPECT_EQ(skl_value_min(660), 30);
    EXPECT_EQ(skl_value_max(665), 9999);
    EXPECT_EQ(skl_spread(669), 10);
}

TEST(ParaDat, NamedListsAreFoundByNameAndType) {
    MasterData md;
    md.list(0, "店１", {1, 2}, 2); // right name, wrong type
    // Lists 1 and 2 share name and type, so the lower index must win. List 3 begins with the same
    // characters and shows that the whole name is compared.
    md.list(1, "店１", {10, 11, 12});
    md.list(2, "店１", {99});
    md.list(3, "店１３", {13});
    ASSERT_TRUE(md.bind());
    const uint8_t* shop = list_data_find("店１");
    ASSERT_EQ(shop, md.record(para::TBL_LIST, 1));
    EXPECT_EQ(list_data_count(shop), 3);
    EXPECT_EQ(list_data_id(shop, 2), 12);
    // An index equal to the count is already outside, and 0 stands for no id.
    EXPECT_EQ(list_data_id(shop, 3), 0);
    EXPECT_EQ(list_data_find("店１３"), md.record(para::TBL_LIST, 3));
    EXPECT_EQ(list_data_find(""), nullptr);
    EXPECT_EQ(list_data_find("店２"), nullptr);
    // A count beyond the id area reads as the area's size.
    plat::wr_u16(md.record(para::TBL_LIST, 1), LIST::OFF_COUNT, 5000);
    // The count was changed after bind(), so the limit of 1024 is applied when the count is read,
    // not once at load.
    EXPECT_EQ(list_data_count(shop), 1024);
}

TEST(ParaDat, LookupsByNameAndMember) {
    MasterData md;
    // Two items carry one name; the search gives the lower id, 3.
    md.item(3, "やくそう");
    md.item(9, "やくそう");
    uint8_t* g = md.record(para::TBL_KIND_GROUP, 2);
    // Members are 4 bytes each, so +4 is place 1, inside the count of 2. In the next group +12 is
    // place 3, the last one read.
    plat::wr_u32(g, KGROUP::OFF_MEMBER_COUNT, 2);
    plat::wr_u32(g, KGROUP::OFF_MEMBERS + 4, 41);
    uint8_t* far = md.record(para::TBL_KIND_GROUP, 3);
    plat::wr_u32(far, KGROUP::OFF_MEMBER_COUNT, 9000); // only the four member places are read
    plat::wr_u32(far, KGROUP::OFF_MEMBERS + 12, 42);
    // With this requirement set, the skill is found only with the two-byte mark before its name. A
    // miss gives 0 for skills, but -1 for items and null for groups.
    md.skill(20, "ぎり", 1)[SKL::OFF_WEAPON_REQ] = 1;
    ASSERT_TRUE(md.bind());
    EXPECT_EQ(item_find_by_name("やくそう"), 3);
    EXPECT_EQ(item_find_by_name("どくけし"), -1);
    EXPECT_EQ(kind_group_find(41), g);
    EXPECT_EQ(kind_group_find(42), far);
    EXPECT_EQ(kind_group_find(43), nullptr);
    EXPECT_EQ(skl_find_by_name("\x87\x40ぎり"), 20);
    EXPECT_EQ(skl_find_by_name("ぎり"), 0);
}

TEST(ParaDat, UnitImageLabels) {
    // The kind is padded to four digits. Kind 8 and the negative id -149 have face labels of their
    // own, while kind 7 takes the numbered form.
    EXPECT_STREQ(chr_cid_sd(8), "CID_MON_SD_K0008");
    EXPECT_STREQ(chr_cid_face(8), "CID_FACE_HERO");
    EXPECT_STREQ(chr_cid_face(7), "CID_MON_SERIFU_K0007");
    EXPECT_STREQ(chr_cid_face(-149), "CID_FACE_RIVAL");
    // The next label takes its kind from this global, not from an argument.
    event_sel_kind = 1497;
    EXPECT_STREQ(chr_cid_sd_b_k_cur(), "CID_MON_SD_B_K1497_K");
    EXPECT_STREQ(chr_cid_nora(-5), "CID_MON_NORA_");
}

// A damaged image is refused with a log line; nothing is bound and every accessor answers "nothing".
TEST(ParaDat, DamagedImagesAreRefused) {
    TempGameFolder folder;
    // The log must be on for a refusal to leave a line in LOG.TXT. The switch is shared state, so
    // it is turned off again at the end.
    plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 1);
    struct Case {
        const char* what;
        void (*damage)(MasterData&);
        const char* log_part;
    };
    // Each case breaks one rule, and log_part names the table or record that the message must
    // point to. The offset 0xFFFFFFF0 lies so near the top of 32 bits that adding a table size in
    // 32 bits would wrap round to a small number. The count 2030 is one short, because skill 2030
    // must exist.
    const Case cases[] = {
        {"count past the end",
         [](MasterData& md) { plat::wr_u32(md.bytes().data(), para::count_word(para::TBL_QUEST) * 4, 1u << 30); },
         "table 37"},
        {"offset past the end",
         [](MasterData& md) { plat::wr_u32(md.bytes().data(), para::offset_word(para::TBL_PICK) * 4, 0xFFFFFFF0u); },
         "table 38"},
        {"offset inside the directory",
         [](MasterData& md) { plat::wr_u32(md.bytes().data(), para::offset_word(para::TBL_LIST) * 4, 8); }, "table 21"},
        {"short skill table",
         [](MasterData& md) { plat::wr_u32(md.bytes().data(), para::count_word(para::TBL_SKILL) * 4, 2030); },
         "table 1 holds 2030"},
        {"name without an end", [](MasterData& md) { std::memset(md.item(4), 'A', ITEMD::NAME_LEN); }, "item 4"},
        {"too many alternative names",
         [](MasterData& md) { plat::wr_u32(md.kind(2), KIND::OFF_ALIAS_COUNT, 0xFFFFFFFF); }, "kind 2"},
        {"cut short", [](MasterData& md) { md.bytes().resize(200); }, "shorter than the directory"},
    };
    for (const Case& c : cases) {
        // A fresh image for each case keeps one damage from hiding the next.
        MasterData md;
        c.damage(md);
        EXPECT_FALSE(md.bind()) << c.what;
        EXPECT_FALSE(para_dat_loaded()) << c.what;
        EXPECT_EQ(skl_data_get(1), nullptr) << c.what;
        EXPECT_EQ(item_data_name(1), nullptr) << c.what;
        EXPECT_EQ(list_data_find("店１"), nullptr) << c.what;
        auto log = folder.read("LOG.TXT");
        std::string text(log.begin(), log.end());
        // The text is searched, not compared whole, so other lines in the log do not matter.
        EXPECT_NE(text.find(c.log_part), std::string::npos) << c.what << ": " << text;
        EXPECT_NE(text.find("Failed!"), std::string::npos) << c.what;
    }
    plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 0);
}

TEST(ParaDat, LoadWithoutTheResourceIsRefused) {
    TempGameFolder folder;
    plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 1);
    // No image is built here: the load looks for the resource itself, and the log has to name it.
    para_dat_load();
    EXPECT_FALSE(para_dat_loaded());
    auto log = folder.read("LOG.TXT");
    EXPECT_NE(std::string(log.begin(), log.end()).find("DID_VB_PARA_DAT"), std::string::npos);
    plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 0);
}

} // namespace
