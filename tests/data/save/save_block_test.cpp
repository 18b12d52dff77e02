// The save block: a new game, writing a slot and reading it back, the header and slot-index words, the outcomes of
// a save, play time, gold, the bindings, and slot files that are damaged.
#include <unistd.h>

#include <filesystem>

#include "castle/rooms.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "record_compare.hpp"
#include "record_fields.hpp"
#include "save_world.hpp"
#include "shell/common/numbers.hpp"

namespace {

using namespace save_test;

class SaveBlock : public SaveWorld {};

const char* world_text(uint32_t off) {
    return reinterpret_cast<const char*>(sys_para + off);
}

TEST_F(SaveBlock, ANewGameSavedToSlotOneReadsBackWhereItIsStored) {
    new_game(1);
    save_slot_write();
    EXPECT_EQ(save_status, 5);
    EXPECT_STREQ(save_message, "");
    EXPECT_EQ(save_last_slot_get(), 1);
    EXPECT_EQ(save_mode_slot_get(), 1);

    // The hero alone, in record 245: 246 records stored.
    const std::vector<unsigned char> bytes = file(1);
    ASSERT_EQ(bytes.size(), 8'262'064u);
    const uint8_t* h = bytes.data();
    EXPECT_EQ(std::memcmp(h, "VB10", 4), 0);
    const uint32_t want[20] = {0, 0x20121220, 0x20121101, 246, 0, 0, 8'262'064, 2'373'728, 23'936, 68,
                               0, 0,          0,          0,   0, 0, 0,         0,         0,      0};
    for (uint32_t w = 1; w < 20; w++) EXPECT_EQ(head_word(h, w), want[w]) << "word " << w;
    EXPECT_EQ(head_word(h, 6), bytes.size());
    // Each record its own index, -1 from the last one in use on (in the block, also past what the file holds).
    auto index_word = [](const uint8_t* block, uint32_t slot) {
        return plat::rd_i32(block, SAVE::OFF_CHR_PARA + slot * CHR::SIZE + CHR::OFF_SLOT_INDEX);
    };
    for (uint32_t slot : {0u, 1u, 244u}) EXPECT_EQ(index_word(h, slot), static_cast<int32_t>(slot));
    EXPECT_EQ(index_word(h, 245), -1);
    EXPECT_EQ(index_word(game_para, 1447), -1);

    // Read back into the work buffer: the same bytes as far as the file goes, nothing behind them.
    const std::vector<uint8_t> kept(game_para, game_para + SAVE::GAME_PARA_SIZE);
    savefile_use_work();
    ASSERT_EQ(save_slot_read(1), kSaveReadOk);
    const uint8_t* work = savefile_buffer();
    savefile_use_main();
    EXPECT_NE(work, game_para);
    EXPECT_RECORD_EQ(kGameParaFields, std::span<const uint8_t>(work, bytes.size()),
                     std::span<const uint8_t>(kept.data(), bytes.size()));
    EXPECT_TRUE(std::all_of(work + bytes.size(), work + SAVE::GAME_PARA_SIZE, [](uint8_t b) { return b == 0; }));
}

TEST_F(SaveBlock, ANewGameHoldsItsDefaults) {
    save_mode_set(0);
    new_game(1, 9, 3, "テスト");
    struct Word {
        uint32_t off;
        int64_t value;
        uint32_t size;
    };
    const Word words[] = {
        {SP::OFF_GAME_MODE, 0, 4},           {SP::OFF_AUTOSAVE_OFF, 1, 4}, {SP::OFF_NEW_GAME_STAMP, 0x20121220, 4},
        {SP::OFF_MUSIC_WORLD, 5, 4},         {SP::OFF_MUSIC_FIELD, 6, 4},  {SP::OFF_MUSIC_SCREEN, 5, 4},
        {SP::OFF_MUSIC_STAGE, 9, 4},         {SP::OFF_WORD_799712, 5, 4},  {SP::OFF_NEW_GAME_VALUE, 9, 4},
        {SP::OFF_DIFFICULTY, 3, 4},          {SP::OFF_TURN_COUNT, 1, 8},   {SP::OFF_ADVENTURE_LEVEL, 1, 8},
        {SP::OFF_DAY_END_999, 999, 4},       {SP::OFF_CHAPTER, 1, 4},      {SP::OFF_PARTY_SLOTS, -100, 4},
        {SP::OFF_PARTY_SLOTS + 12, -100, 4}, {SP::OFF_EXP_RULE, 6, 4},     {SP::OFF_GOLD, 100, 8},
        {SP::OFF_GAME_STARTED, 0, 4},
    };
    for (const Word& w : words)
        EXPECT_EQ(w.size == 8 ? plat::rd_i64(sys_para, w.off) : plat::rd_i32(sys_para, w.off), w.value) << w.off;
    EXPECT_STREQ(world_text(SP::OFF_HERO_NAME), "テスト");
    EXPECT_STREQ(world_text(SP::OFF_CHAR_NAMES), "テスト");
    EXPECT_STREQ(world_text(SP::OFF_CHAR_NAMES + 31 * 32), "？？？？");
    EXPECT_STREQ(world_text(SP::OFF_CHAR_NAMES + 32 * 32), "");
    EXPECT_STREQ(reinterpret_cast<const char*>(sys_save + OFF_SYS_SAVE_NAME_TABLE), "テスト");
    const uint8_t* hero = chr_get_by_slot(245);
    EXPECT_EQ(plat::rd_i32(hero, CHR::OFF_UNIT_ID), 256);
    EXPECT_EQ(plat::rd_i32(hero, CHR::OFF_KIND), 8);
    EXPECT_STREQ(reinterpret_cast<const char*>(hero + CHR::OFF_NAME), "テスト");
    EXPECT_EQ(bag_count_of(1889), 10);
    EXPECT_EQ(siro_room_list_count(), 11); // the castle of a new game
    EXPECT_EQ(siro_room_count(3), 4);

    // The start value and difficulty replace the defaults only when above 0.
    const int32_t cases[][4] = {{0, 0, 11, 3}, {9, 6, 9, 6}, {-1, -4, 11, 3}};
    for (const auto& c : cases) {
        new_game(1, c[0], c[1]);
        EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_NEW_GAME_VALUE), c[2]);
        EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_DIFFICULTY), c[3]);
    }
}

TEST_F(SaveBlock, ALongHeroNameIsCutAtACharacterBoundary) {
    // 15 double-byte characters and one more: 31 bytes fit, the sixteenth character does not.
    new_game(1, 9, 3,
             "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏx"
             "ｐ");
    EXPECT_STREQ(world_text(SP::OFF_HERO_NAME), "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏx");
    EXPECT_EQ(sys_para[SP::OFF_CHAR_NAMES + 31], 0);
    EXPECT_STREQ(world_text(SP::OFF_CHAR_NAMES + 32), "？？？？");
}

TEST_F(SaveBlock, ABlockWithoutUnitsStoresTheHeadAndTheWorldOnly) {
    save_slot_set(4);
    save_bind();
    save_slot_write();
    EXPECT_EQ(save_status, 5);
    const std::vector<unsigned char> bytes = file(4);
    EXPECT_EQ(bytes.size(), 2'373'808u);
    EXPECT_EQ(head_word(bytes.data(), 3), 0u);
    EXPECT_EQ(head_word(bytes.data(), 6), 2'373'808u);
}

TEST_F(SaveBlock, SavingFoldsPlayTimeAtNineHundredSixtyASecond) {
    new_game(1);
    plat::wr_u32(sys_para, SP::OFF_PLAY_HOURS, 10);
    plat::wr_u32(sys_para, SP::OFF_PLAY_MINUTES, 59);
    plat::wr_u32(sys_para, SP::OFF_PLAY_SECONDS, 59);
    play_time_ms = 1000;
    save_slot_write();
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_PLAY_HOURS), 11u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_PLAY_MINUTES), 0u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_PLAY_SECONDS), 0u);
    EXPECT_EQ(play_time_ms, 40u);
    // A load starts the count again.
    play_time_ms = 500;
    EXPECT_EQ(save_slot_load(), kSaveReadOk);
    EXPECT_EQ(play_time_ms, 0u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_PLAY_HOURS), 11u);
}

// What each kind of save does with the script's save stop and the automatic-save switch, and the failures.
TEST_F(SaveBlock, OutcomesOfASave) {
    new_game(2);
    plat::wr_u32(sys_para, SP::OFF_AUTOSAVE_OFF, 0);
    plat::wr_u32(sys_para, SP::OFF_SAVE_STOP, 1);
    save_auto();
    EXPECT_EQ(save_status, 3);
    EXPECT_FALSE(folder.exists(slot_name(2)));
    EXPECT_FALSE(folder.exists("QX_SYS.SAV"));
    plat::wr_u32(sys_para, SP::OFF_SAVE_STOP, 0);
    plat::wr_u32(sys_para, SP::OFF_AUTOSAVE_OFF, 1);
    save_auto();
    EXPECT_EQ(save_status, 3);
    EXPECT_FALSE(folder.exists(slot_name(2)));
    EXPECT_TRUE(folder.exists("QX_SYS.SAV")); // only the system file
    EXPECT_NE(std::string(system_save_name).find("QX_SYS.SAV"), std::string::npos);
    plat::wr_u32(sys_para, SP::OFF_SAVE_STOP, 1);
    save_slot_write(); // the explicit save heeds neither
    EXPECT_EQ(save_status, 5);
    EXPECT_TRUE(folder.exists(slot_name(2)));
    EXPECT_NE(std::string(game_save_name).find("QX_002.SAV"), std::string::npos);

    // autosave_try writes only outside a mission and with automatic saving on.
    std::filesystem::remove(folder.file(slot_name(2)));
    autosave_done = 0;
    autosave_try();
    EXPECT_FALSE(folder.exists(slot_name(2)));
    plat::wr_u32(sys_para, SP::OFF_AUTOSAVE_OFF, 0);
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    autosave_try();
    autosave_run();
    EXPECT_FALSE(folder.exists(slot_name(2)));
    EXPECT_EQ(autosave_done, 0);
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 0);
    autosave_try();
    EXPECT_TRUE(folder.exists(slot_name(2)));
    EXPECT_EQ(autosave_done, 1);

    save_slot_set(-3);
    save_slot_write();
    EXPECT_EQ(save_status, 1);
    EXPECT_STREQ(save_message, "セーブスロット(-3)が不正の値です。\n");
    EXPECT_EQ(save_last_slot_get(), -3);

    // A slot that cannot be written (a folder stands in its place): the player is told, the save says so.
    save_slot_set(2);
    std::filesystem::remove(folder.file(slot_name(2)));
    std::filesystem::create_directory(folder.file(slot_name(2)));
    boxes.boxes.clear();
    save_slot_write();
    EXPECT_EQ(save_status, 2);
    EXPECT_NE(std::string(save_message).find("QX_002.SAV"), std::string::npos);
    EXPECT_NE(std::string(save_message).find("のセーブに失敗しました。"), std::string::npos);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    std::filesystem::remove(folder.file(slot_name(2)));

    // The slot written but not the system file.
    std::filesystem::remove(folder.file("QX_SYS.SAV"));
    std::filesystem::create_directory(folder.file("QX_SYS.SAV"));
    save_slot_write();
    EXPECT_EQ(save_status, 4);
    EXPECT_STREQ(save_message, "システムファイルのセーブに失敗しました。\n");
    EXPECT_TRUE(folder.exists(slot_name(2)));
}

// A slot is written to a new file that then takes the old one's place: the old bytes are never overwritten in place,
// so a write that fails half-way loses nothing.
TEST_F(SaveBlock, ASlotIsReplacedNotOverwritten) {
    new_game(1);
    save_slot_write();
    const std::vector<unsigned char> first = file(1);
    ASSERT_EQ(link(folder.file(slot_name(1)).c_str(), folder.file("kept.SAV").c_str()), 0);
    gold_add(5);
    save_slot_write();
    EXPECT_EQ(folder.read("kept.SAV"), first); // the old file's bytes, untouched
    EXPECT_NE(file(1), first);
    EXPECT_EQ(file(1).size(), first.size());
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.file("SAV")))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"QX_001.SAV"}); // nothing left beside it
}

TEST_F(SaveBlock, GoldAndThePool) {
    new_game(1);
    gold_add(50);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), 150);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_LIFETIME_GOLD), 50);
    gold_sub(151);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), 0); // never below 0
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_LIFETIME_GOLD), 50);
    gold_add(SAT_CAP);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), SAT_CAP);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_LIFETIME_GOLD), SAT_CAP);
    gold_sub(INT64_MIN); // subtracting the most negative amount stays in range
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), INT64_MAX);
    exp_pool_add(7);
    exp_pool_add(SAT_CAP);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_EXP_POOL), SAT_CAP);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_LIFETIME_POOL_EXP), SAT_CAP);
    save_unbind();
    gold_add(1); // nothing bound: nothing happens
    exp_pool_add(1);
    gold_sub(1);
}

TEST_F(SaveBlock, BindingsAndTheModesLastSlots) {
    // Without a current slot the fallback block is bound, zeroed each time.
    save_unbind();
    EXPECT_EQ(game_para, nullptr);
    EXPECT_EQ(sys_para, nullptr);
    save_bind_plain();
    ASSERT_NE(game_para, nullptr);
    EXPECT_NE(game_para, save_static_block());
    EXPECT_EQ(sys_para, game_para + 80);
    uint8_t* fallback = game_para;
    plat::wr_u32(sys_para, SP::OFF_GOLD, 9);
    save_bind_plain();
    EXPECT_EQ(game_para, fallback);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_GOLD), 0u);
    // A current slot binds the active buffer; the work buffer too.
    save_slot_set(0);
    save_bind();
    EXPECT_EQ(game_para, save_static_block());
    savefile_use_work();
    save_bind_plain();
    EXPECT_EQ(game_para, savefile_buffer());
    savefile_use_main();

    save_mode_set(1);
    save_slot_set(7);
    save_mode_slot_store();
    EXPECT_EQ(save_mode_slot_get(), 7);
    EXPECT_EQ(plat::rd_i32(sys_save, OFF_SYS_SAVE_LAST_SLOT + 4), 7);
    save_menu_slot = 12;
    save_mode_slot_from_menu();
    EXPECT_EQ(save_mode_slot_get(), 12);
    save_mode_set(8); // the boot's mode keeps no slot
    save_mode_slot_store();
    EXPECT_EQ(save_mode_slot_get(), -1);
    EXPECT_EQ(save_mode_record_any(1), 0u);
    sys_save[OFF_SYS_SAVE_MODE_RECORD + 1024 + 1023] = 0x40;
    EXPECT_EQ(save_mode_record_any(1), 0x40u);
    EXPECT_EQ(save_mode_record_any(0), 0u);
    EXPECT_EQ(save_mode_record_any(8), 0u);
}

// Damaged slot files are refused with a message naming them and left as they are; the game in the buffer stays,
// and the other slots are read as before.
TEST_F(SaveBlock, DamagedSlotFilesAreRefused) {
    const std::vector<unsigned char> good = slot_file_bytes();
    std::vector<unsigned char> random(5000);
    uint32_t x = 12345;
    for (unsigned char& b : random) b = static_cast<unsigned char>((x = x * 1103515245 + 12345) >> 16);
    std::vector<unsigned char> counts = good;
    plat::wr_u32(counts.data(), 12, 1449); // one record more than the block holds, its length as the header says
    plat::wr_u32(counts.data(), 24, 2'373'808 + 1449 * 23'936);
    counts.resize(2'373'808 + 1449 * 23'936);
    std::vector<unsigned char> mismatch = good;
    plat::wr_u32(mismatch.data(), 12, 3); // three records, but the length of none
    std::vector<unsigned char> sizes = good;
    plat::wr_u32(sizes.data(), 32, 23'937);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"short", std::vector<unsigned char>(good.begin(), good.end() - 1)},
        {"long", good},
        {"counts past the end", counts},
        {"count and length apart", mismatch},
        {"another record size", sizes},
        {"random bytes", random},
        {"shorter than a header", std::vector<unsigned char>(good.begin(), good.begin() + 40)},
        {"empty", {}},
    };
    cases[1].bytes.push_back(0);

    folder.write(slot_name(1), slot_file_bytes([](uint8_t* w) { plat::wr_i64(w, SP::OFF_GOLD, 111); }));
    folder.write(slot_name(3), slot_file_bytes([](uint8_t* w) { plat::wr_i64(w, SP::OFF_GOLD, 333); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(slot_name(2), c.bytes);
        // The game in play: slot 1.
        save_slot_set(1);
        ASSERT_EQ(save_slot_load(), kSaveReadOk);
        plat::wr_i64(sys_para, SP::OFF_EXP_POOL, 77);
        boxes.boxes.clear();
        save_slot_set(2);
        EXPECT_EQ(save_slot_load(), kSaveReadRefused);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].text.find("QX_002.SAV"), std::string::npos);
        EXPECT_EQ(file(2), c.bytes); // left as it was
        EXPECT_EQ(game_para, save_static_block());
        EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), 111); // the game in play untouched
        EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_EXP_POOL), 77);
        // The slots beside it still exist and read.
        for (int32_t slot : {1, 2, 3}) EXPECT_TRUE(save_slot_exists(slot));
        savefile_use_work();
        EXPECT_EQ(save_slot_read(3), kSaveReadOk);
        EXPECT_EQ(plat::rd_i64(savefile_buffer() + 80, SP::OFF_GOLD), 333);
        savefile_use_main();
    }
    // A missing slot reads as an empty buffer.
    save_slot_set(5);
    EXPECT_EQ(save_slot_load(), kSaveReadMissing);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), 0);
}

} // namespace
