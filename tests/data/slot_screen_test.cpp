// The slot screen over a game folder with slot files: the summaries and the rows that show them, the overwrite
// question in save mode, loading in load mode, a damaged file, and the bindings the summaries leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../ui/story/story_fixture.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/screens/slot_screen.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/savefile.hpp"
#include "shell/common/sys_save.hpp"
#include "ui/story/title.hpp"

namespace {

std::string slot_name(int32_t slot) {
    char name[32];
    std::snprintf(name, sizeof(name), "SAV/QX_%03d.SAV", slot);
    return name;
}

// A slot file as a save writes it: the world record with the summary's fields, the hero and `companions - 1`
// further player units from record 245 on, and one stage unit after them that is no companion.
std::vector<unsigned char> slot_bytes(const char* name, uint64_t level, uint32_t hours, uint32_t minutes,
                                      uint32_t companions) {
    std::vector<unsigned char> b = slot_file_bytes([&](uint8_t* w) {
        std::memcpy(w + SP::OFF_HERO_NAME, name, std::strlen(name) + 1);
        plat::wr_u64(w, SP::OFF_ADVENTURE_LEVEL, level);
        plat::wr_u32(w, SP::OFF_PLAY_HOURS, hours);
        plat::wr_u32(w, SP::OFF_PLAY_MINUTES, minutes);
    });
    const uint32_t records = 245 + companions + 1;
    b.resize(SAVE::OFF_CHR_PARA + records * CHR::SIZE);
    plat::wr_u32(b.data(), SHEAD::OFF_CHR_STORED, records);
    plat::wr_u32(b.data(), SHEAD::OFF_TOTAL_BYTES, static_cast<uint32_t>(b.size()));
    for (uint32_t i = 0; i <= companions; i++) {
        uint8_t* u = b.data() + SAVE::OFF_CHR_PARA + (245 + i) * CHR::SIZE;
        plat::wr_u32(u, CHR::OFF_IN_USE, 1);
        plat::wr_u32(u, CHR::OFF_ROLE, i < companions ? CHR::ROLE_PLAYER : CHR::ROLE_STAGE);
    }
    return b;
}

struct SlotScreen : StoryFixture {
    RecordedBoxes boxes;
    void SetUp() override {
        StoryFixture::SetUp();
        std::memset(sys_save, 0, SYS_SAVE_SIZE);
        savefile_init();
        savefile_set_buffer(save_static_block());
        save_mode_set(1);
        save_slot_set(-1);
        save_bind_plain();
        folder.write(slot_name(1), slot_bytes("ゆうしゃ", 100, 12, 5, 3));
        folder.write(slot_name(3), slot_bytes("まおう", 101, 0, 59, 1));
    }
    void TearDown() override {
        save_slot_list_free();
        save_slot_win_free();
        savefile_reset();
        save_unbind();
        StoryFixture::TearDown();
    }
    // One frame of the screen; its answer.
    static int32_t frame(uint32_t trg = 0) {
        key_trg = trg;
        const int32_t got = save_slot_screen_update();
        hit_update();
        key_trg = 0;
        return got;
    }
    static int32_t choose(int32_t slot) {
        hit_select_by_value(slot_screen.list->hit, slot);
        return frame(KEY_ENTER);
    }
    // The texts of a page row, in column order.
    static std::vector<std::string> row(int32_t r) {
        std::vector<std::string> out;
        for (const WakuEntry& e : waku_entries(slot_screen.list))
            if (e.y == slot_screen.list->margin_t + 20 * r) out.push_back(e.text);
        return out;
    }
    static WakuEntry first_entry(int32_t r) {
        for (const WakuEntry& e : waku_entries(slot_screen.list))
            if (e.y == slot_screen.list->margin_t + 20 * r) return e;
        return {};
    }
};

TEST_F(SlotScreen, RowsShowNameLevelCompanionsAndPlayTime) {
    save_slot_info_read_all();
    EXPECT_EQ(slot_info_tbl[1].has_file, 1u);
    EXPECT_STREQ(slot_info_tbl[1].hero_name, "ゆうしゃ");
    EXPECT_EQ(slot_info_tbl[1].companions, 3u);
    EXPECT_EQ(slot_info_tbl[2].has_file, 0u);
    EXPECT_EQ(slot_info_tbl[2].built, 1u);
    EXPECT_EQ(slot_info_tbl[0].built, 0u);
    EXPECT_EQ(slot_info_tbl[100].built, 0u);

    save_slot_list_build(kSlotLoad);
    WAKU_WINDOW* w = slot_screen.list;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, 256);
    EXPECT_EQ(w->y, 32);
    EXPECT_EQ(w->priority, 167);
    ASSERT_EQ(w->hit->count, 30);
    EXPECT_EQ(w->hit->items[2].value1, 3);
    EXPECT_EQ(w->hit->items[2].value2, 1); // has a file
    EXPECT_EQ(w->hit->items[1].value2, 0);
    EXPECT_EQ(w->hit->items[0].w, 860);
    EXPECT_EQ(w->hit->wrap_rows, 0);
    EXPECT_EQ(row(0), (std::vector<std::string>{"　１：", "ゆうしゃ", "冒険⑳：", "　１００", "仲間：　　３人",
                                                "プレイ時間", "　１２", "：", "０５"}));
    EXPECT_EQ(row(1), (std::vector<std::string>{"　２：", "－－－－－－", "冒険⑳：", "－－－－", "仲間：－－－人",
                                                "プレイ時間", "－－－", "：", "－－"}));
    EXPECT_EQ(row(2), (std::vector<std::string>{"　３：", "まおう", "冒険⑳：", "　１０１", "仲間：　　１人",
                                                "プレイ時間", "　　０", "：", "５９", "★"}));
    // Fits: the name in 120 pixels, the level in 80.
    const std::vector<WakuEntry> e = waku_entries(w);
    EXPECT_EQ(e[1].fit, 120);
    EXPECT_EQ(e[1].x, w->margin_l + 80);
    EXPECT_EQ(e[3].fit, 80);
    // In load mode a slot without a file is drawn at half.
    EXPECT_EQ(first_entry(0).r, 255);
    EXPECT_EQ(first_entry(1).r, 127);

    // The current slot is yellow; the scroll bar stands at the page.
    save_slot_set(3);
    save_slot_list_build(kSlotSave);
    EXPECT_EQ(first_entry(2).b, 0);
    EXPECT_EQ(first_entry(2).r, 255);
    EXPECT_EQ(first_entry(1).r, 255); // save mode: every slot at full value
    ASSERT_NE(slot_screen.bar, nullptr);
    EXPECT_EQ(slot_screen.bar->steps, 70);
    EXPECT_EQ(slot_screen.bar->priority, 172);
}

TEST_F(SlotScreen, SavingOntoAUsedSlotAsksFirstAnEmptyOneIsTakenAtOnce) {
    save_slot_info_read_all();
    save_slot_list_redraw(kSlotSave);
    EXPECT_EQ(choose(3), 0);
    EXPECT_EQ(slot_screen.state, kSlotAsk);
    EXPECT_EQ(slot_screen.list->hit->enabled, 0);
    frame();
    ASSERT_NE(yesno_window, nullptr);
    EXPECT_STREQ(yesno_window->title, "上書きしてよろしいですか？");
    hit_select_by_value(yesno_window->hit, 1); // "いいえ": back to the list
    EXPECT_EQ(frame(KEY_ENTER), 0);
    EXPECT_EQ(yesno_window, nullptr);
    EXPECT_EQ(slot_screen.state, kSlotList);
    EXPECT_EQ(slot_screen.list->hit->enabled, 1);
    choose(3);
    frame();
    hit_select_by_value(yesno_window->hit, 0); // "はい"
    EXPECT_EQ(frame(KEY_ENTER), 3);

    save_slot_list_redraw(kSlotSave);
    EXPECT_EQ(choose(2), 2); // no file: no question
    save_slot_list_redraw(kSlotSave);
    choose(1);
    frame();
    EXPECT_EQ(frame(KEY_ESC), -1); // cancel in the question leaves the screen
    EXPECT_EQ(yesno_window, nullptr);
    save_slot_list_redraw(kSlotSave);
    EXPECT_EQ(frame(KEY_ESC), -1);
}

TEST_F(SlotScreen, LoadingRefusesAnEmptySlotAndLoadsAUsedOne) {
    save_slot_info_read_all();
    save_slot_list_redraw(kSlotLoad);
    EXPECT_EQ(choose(2), 0);
    EXPECT_EQ(slot_screen.state, kSlotList);
    EXPECT_EQ(slot_screen.list->hit->enabled, 1);
    EXPECT_EQ(choose(1), 1);
    EXPECT_EQ(save_slot_get(), 1);
    EXPECT_EQ(save_last_slot_get(), 1);
    EXPECT_EQ(game_para, savefile_buffer()); // the game in play is slot 1's
    EXPECT_STREQ(reinterpret_cast<const char*>(sys_para + SP::OFF_HERO_NAME), "ゆうしゃ");
}

TEST_F(SlotScreen, ADamagedSlotShowsAsUnusableAndIsOverwrittenOnlyAfterTheQuestion) {
    std::vector<unsigned char> damaged = slot_bytes("こわれ", 5, 1, 1, 1);
    damaged.resize(damaged.size() - 1); // shorter than its header says
    folder.write(slot_name(4), damaged);
    save_slot_info_read_all();
    EXPECT_EQ(slot_info_tbl[4].has_file, 1u);
    EXPECT_EQ(slot_info_tbl[4].damaged, 1u);
    EXPECT_TRUE(boxes.boxes.empty()); // the list tells no box about it
    save_slot_list_redraw(kSlotLoad);
    EXPECT_EQ(row(3), (std::vector<std::string>{"　４：", "こわれています", "冒険⑳：", "－－－－", "仲間：－－－人",
                                                "プレイ時間", "－－－", "：", "－－"}));
    EXPECT_EQ(first_entry(3).r, 127);
    EXPECT_EQ(choose(4), 0); // not loadable
    EXPECT_EQ(save_slot_get(), -1);

    save_slot_list_redraw(kSlotSave);
    EXPECT_EQ(choose(4), 0);
    frame();
    ASSERT_NE(yesno_window, nullptr); // a file is there: the question first
    hit_select_by_value(yesno_window->hit, 1);
    frame(KEY_ENTER);
    EXPECT_EQ(folder.read(slot_name(4)), damaged);
}

TEST_F(SlotScreen, SummariesAreReadOnceAndTheBindingsStayAsTheyWere) {
    // No slot current: the zeroed fallback block stays bound, the main buffer selected.
    save_slot_info_read_all();
    EXPECT_NE(game_para, savefile_buffer());
    EXPECT_EQ(savefile_is_work(), 0);
    EXPECT_TRUE(std::all_of(sys_para, sys_para + 1000, [](uint8_t b) { return b == 0; }));

    // A built entry is not read again.
    folder.write(slot_name(1), slot_bytes("べつ", 1, 1, 1, 1));
    save_slot_info_read(1, &slot_info_tbl[1]);
    EXPECT_STREQ(slot_info_tbl[1].hero_name, "ゆうしゃ");

    // A slot current: its buffer stays bound.
    save_slot_set(3);
    ASSERT_EQ(save_slot_load(), kSaveReadOk);
    save_slot_info_read_all();
    EXPECT_STREQ(slot_info_tbl[1].hero_name, "べつ");
    EXPECT_EQ(game_para, savefile_buffer());
    EXPECT_STREQ(reinterpret_cast<const char*>(sys_para + SP::OFF_HERO_NAME), "まおう");

    // A name filling its 32 bytes is cut, not run past.
    folder.write(slot_name(5), slot_file_bytes([](uint8_t* w) { std::memset(w + SP::OFF_HERO_NAME, 'A', 40); }));
    slot_info_tbl[5] = {};
    save_slot_info_read(5, &slot_info_tbl[5]);
    EXPECT_EQ(std::strlen(slot_info_tbl[5].hero_name), 31u);
}

TEST_F(SlotScreen, TheTitleMenuAndTheFirstRowFromTheLastSlot) {
    title_menu_build();
    ASSERT_NE(slot_screen.title_menu, nullptr);
    EXPECT_EQ(slot_screen.title_menu->hit->count, 4);
    EXPECT_EQ(slot_info_tbl[3].has_file, 1u);

    // The first row follows the mode's last slot (the slot files play no part, so they go).
    std::filesystem::remove_all(folder.file("SAV"));
    struct Case {
        int32_t last, first_row;
    };
    for (Case c : {Case{-1, 0}, Case{14, 0}, Case{15, 3}, Case{78, 66}, Case{79, 69}, Case{99, 69}}) {
        plat::wr_i32(sys_save, OFF_SYS_SAVE_LAST_SLOT + 4, c.last);
        title_menu_reset();
        save_slot_list_build(kSlotLoad);
        EXPECT_EQ(slot_screen.first_row, c.first_row) << c.last;
        EXPECT_EQ(slot_screen.list->hit->items[0].value1, c.first_row + 1);
        save_slot_list_free();
    }
}

} // namespace
