// The commands that change the saved game, read back from the save block's bytes; the bag that cannot take an
// item; the party and its unknown speakers; naming characters through the dialog and the name entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item_inst_layout.hpp"
#include "data/units/party.hpp"
#include "exec_fixture.hpp"
#include "gfx/sprite_pool.hpp"
#include "quest/screens/tobira.hpp"
#include "sound_probe.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/story/name_input.hpp"
#include "ui/story/name_keys.hpp"

namespace {

struct EventGameState : ExecFixture {
    static std::string unit_name(const uint8_t* unit) { return reinterpret_cast<const char*>(unit + CHR::OFF_NAME); }
    static std::string world_name(int32_t entry) {
        return reinterpret_cast<const char*>(sys_para + SP::OFF_CHAR_NAMES + SP::CHAR_NAME_LEN * entry);
    }
    // Presses keys of the open name entry as a player would, each by its text in either table (a function key by its
    // "#" name), with a confirm at each.
    void press_keys(std::initializer_list<const char*> keys) {
        for (const char* k : keys) {
            ASSERT_NE(name_input.keys, nullptr) << k;
            int32_t at = -1;
            for (int32_t i = 0; i < kNameKeyCount; i++)
                if (std::strcmp(kNameKeys[i].hira, k) == 0 || std::strcmp(kNameKeys[i].kata, k) == 0) at = i;
            ASSERT_GE(at, 0) << k;
            name_input.keys->current = at;
            play(KEY_ENTER);
        }
    }
    // The sound of the next tenth of a second.
    static double pitch_now() {
        se_update();
        return pitch(render_frames(4410));
    }
};

// Flags, items, gold and the world words go into the save block's bytes.
TEST_F(EventGameState, CommandsChangeTheSaveBlocksBytes) {
    flag_set(55, 1);
    plat::wr_i64(sys_para, SP::OFF_GOLD, 1000);
    start({"#EVENT_FLAG_ON:STORY_54", "#EVENT_FLAG_OFF:STORY_55", "#EVENT_FLAG_END:STORY_56", "#EVENT_FLAG_ON:NOSUCH",
           "#ITEM_ADD:やくそう", "#ITEM_ADD:どうのつるぎ", "#ITEM_ADD:しろのかぎ", "#GOLD_ADD:500", "#GOLD_SUB:200",
           "#SAVE_STOP_ON", "#WORLD_MAP:SIRO", "#TIME_HIROIN", "#MAP_OPEN:9", "#MAP_NEW", "A", "#MAP_OK", "#BTL_IN",
           "passed over", "B"});
    ASSERT_EQ(current(), "A");
    EXPECT_EQ(flag(54), 1u);
    EXPECT_EQ(flag(55), 0u);
    EXPECT_EQ(flag(56), 100u);
    EXPECT_EQ(flag(0), 0u);
    EXPECT_EQ(bag_stack_count(1889), 1u);
    EXPECT_EQ(bag_count_of(1), 1);
    EXPECT_EQ(bag_stack_count(2221), 1u); // a key item of type 7, as the event's current item
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), 1300);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_SAVE_STOP), 1u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_WORLD_MAP_WORD), 12u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_TIME_WORD), 3u);
    EXPECT_EQ(sys_para[SP::OFF_MAP_BYTES_A], 1); // map byte 0, whatever the argument says
    EXPECT_EQ(sys_para[SP::OFF_MAP_BYTES_A + 9], 0);
    EXPECT_EQ(sys_para[SP::OFF_MAP_BYTES_B], 1);
    play(KEY_ENTER);
    ASSERT_GE(frames_to_text(), 0);
    EXPECT_EQ(sys_para[SP::OFF_MAP_BYTES_A], 2);
    EXPECT_EQ(sys_para[SP::OFF_BATTLE_BYTE], 1);
    EXPECT_EQ(event_queue.state, kDriveText); // the battle byte waits for a confirm, without new text
    play(KEY_ENTER);
    EXPECT_EQ(read_rest(), std::vector<std::string>{"B"}); // the line after the command is passed over
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), 1300);
}

// The item jingle plays when an item is received; into a full bag the item is not received: the player hears the
// error sound and reads why, the log says so, and the script goes on after a confirm.
TEST_F(EventGameState, AnItemForAFullBagIsNotReportedAsReceived) {
    log_on();
    start({"#ITEM_ADD:どうのつるぎ", "A"});
    EXPECT_EQ(bag_count_of(1), 1);
    EXPECT_GT(pitch_now(), 500); // the fanfare

    se_stop_all();
    for (uint32_t i = 0; i + 1 < SP::INST_STORE_COUNT; i++)
        plat::wr_u32(sys_para, SP::OFF_INST_STORE + i * IINST::SIZE + IINST::OFF_HANDLE, 0x40008000u + i);
    ASSERT_FALSE(bag_has_room());
    start({"#ITEM_ADD:はがねのつるぎ", "A"});
    EXPECT_EQ(bag_count_of(2), 0);
    EXPECT_LT(pitch_now(), 400); // the error sound, not the fanfare
    EXPECT_NE(log_text().find("ITEM_ADD 2 : bag full, not added"), std::string::npos);
    ASSERT_NE(choice_window, nullptr);
    EXPECT_STREQ(info_popup.lines[0], "袋がいっぱいです。不要なアイテムを売却するなどして減らしてください");
    EXPECT_EQ(frames_to_text(50), -1); // the notice holds the script
    play(KEY_ENTER);
    EXPECT_EQ(choice_window, nullptr);
    EXPECT_EQ(read_rest(), std::vector<std::string>{"A"});
}

// A speaker that names no unit never takes a party place; a known one joins and leaves.
TEST_F(EventGameState, AnUnknownSpeakerTakesNoPartyPlace) {
    party_out(CHR::ID_NONE); // the empty places of a new game
    unit_make(300, 2, "まほうつかい");
    start({"#PARTY_IN:だれでもない", "#PARTY_IN:まほうつかい", "A", "#PARTY_OUT:まほうつかい", "B"});
    EXPECT_EQ(party_slot_of(-1), -1);
    EXPECT_EQ(party_slot_of(0), -1);
    EXPECT_EQ(party_slot_of(300), 0);
    play(KEY_ENTER);
    ASSERT_GE(frames_to_text(), 0);
    EXPECT_EQ(party_slot_of(300), -1);
    EXPECT_EQ(party_free_slot(), 0);
}

// The class characters' dialog: keep the name, take the class name, or type one; the name becomes the character's
// (here the hero's: unit, message name table and the world's name entry).
TEST_F(EventGameState, TheNameDialogRenamesTheHero) {
    uint8_t* hero = unit_make(256, 8, "ゆうしゃ");
    start({"#NAME_INPUT:主人公", "A"});
    ASSERT_EQ(event_runner.wait, 11);
    play();
    ASSERT_NE(event_name_state.choice, nullptr);
    ASSERT_NE(event_name_state.face, nullptr);
    const std::vector<std::string> shown = waku_texts(event_name_state.choice);
    for (const char* t : {"そのまま：アレン", "デフォルト：男戦士", "名前を入力する", "男戦士の名前"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), t), shown.end()) << t;
    EXPECT_EQ(event_name_state.choice->x, 357);
    EXPECT_EQ(event_name_state.face->x, 197);
    ASSERT_NE(event_name_state.face->pic_sprite, nullptr);
    EXPECT_EQ(event_name_state.face->pic_sprite->x, 201);
    event_name_state.choice->hit->current = 1; // "デフォルト："
    play(KEY_ENTER);
    ASSERT_GE(frames_to_text(), 0);
    EXPECT_EQ(current(), "A");
    EXPECT_EQ(unit_name(hero), "男戦士");
    EXPECT_STREQ(mes_name_table(0), "男戦士");
    EXPECT_EQ(world_name(0), "男戦士");
    EXPECT_EQ(event_name_state.choice, nullptr);
    EXPECT_EQ(event_name_state.face, nullptr);
    EXPECT_EQ(name_input.buffer, nullptr); // the name entry was not opened

    start({"#NAME_INPUT:主人公", "A"});
    play();
    event_name_state.choice->hit->current = 2; // "名前を入力する"
    play(KEY_ENTER);
    EXPECT_EQ(name_input.buffer, name_edit_buf);
    EXPECT_STREQ(name_input.prompt, "男戦士の名前をいれてください");
    EXPECT_EQ(name_input.max_chars, 6);
    EXPECT_EQ(name_input.cancel_ok, 0);
    EXPECT_EQ(name_input.layout, 2);
    ASSERT_NE(event_name_state.face, nullptr);
    EXPECT_EQ(event_name_state.face->x, 263); // the face moves aside for the name entry
    EXPECT_EQ(event_name_state.face->y, 60);
    play();                                                 // the board comes up, on the current name
    press_keys({"#E", "#E", "#E", "#D", "ロ", "ト", "#F"}); // "アレン" deleted, katakana, "ロト", done
    ASSERT_GE(frames_to_text(), 0);
    EXPECT_EQ(name_input.keys, nullptr); // closed
    EXPECT_EQ(unit_name(hero), "ロト");
    EXPECT_STREQ(mes_name_table(0), "ロト");
    EXPECT_EQ(event_name_state.face, nullptr);
}

// The hero's own command gives back the name stored with the game, with nothing shown; any other character types a
// name of four characters, which becomes its unit's.
TEST_F(EventGameState, NamesComeBackOrAreTyped) {
    uint8_t* hero = unit_make(256, 8, "ゆうしゃ");
    std::memcpy(sys_para + SP::OFF_HERO_NAME, "アレフ", sizeof("アレフ"));
    start({"#NAME_INPUT:主人公の名前", "A"});
    ASSERT_GE(frames_to_text(), 0);
    EXPECT_EQ(event_name_state.choice, nullptr);
    EXPECT_EQ(name_input.buffer, nullptr); // no name entry
    EXPECT_EQ(unit_name(hero), "アレフ");
    EXPECT_STREQ(mes_name_table(0), "アレフ");
    EXPECT_EQ(world_name(0), "アレフ");
    EXPECT_STREQ(name_edit_buf, "アレフ");

    uint8_t* slime = unit_make(400, 600, "ぷるぷる", 246);
    start({"#NAME_INPUT:ぷるぷる", "A"});
    play();
    ASSERT_EQ(name_input.buffer, name_edit_buf);
    EXPECT_STREQ(name_input.prompt, "名前をいれてください");
    EXPECT_EQ(name_input.max_chars, 4);
    EXPECT_EQ(name_input.cancel_ok, 0);
    EXPECT_EQ(name_input.layout, 2);
    EXPECT_EQ(name_input.position, 3);                            // on the last place, which "ぷるぷる" fills
    play();                                                       // the board comes up
    press_keys({"#E", "#E", "#E", "#E", "ふ", "#B", "る", "#F"}); // cleared, "ぷ" from ふ and ゜, "る", done
    ASSERT_GE(frames_to_text(), 0);
    EXPECT_EQ(unit_name(slime), "ぷる");
    EXPECT_EQ(unit_name(hero), "アレフ");
}

// With no game bound (a scene replayed in the gallery) the commands on the saved game change nothing and hold
// nothing: the script reads through to its end.
TEST_F(EventGameState, WithNoGameBoundTheCommandsChangeNothing) {
    use_scripts({{"TEST_52",
                  {"#EVENT_FLAG_ON:STORY_54", "#ITEM_ADD:やくそう", "#GOLD_ADD:5", "#NAKAMA_ADD:ぷるぷる",
                   "#PARTY_IN:主人公", "#SAVE_STOP_ON", "#MAP_OPEN", "#BTL", "x", "#MEDARU_CHK", "#MEDARU_LIST_ON",
                   "#EVT_ITEM_GET", "#WORLD_BGM:ＶＢ＿城", "#NAME_INPUT:主人公の名前", "A"}}});
    event_request(0, 52);
    sys_para = nullptr;
    game_para = nullptr;
    bool read_last = false;
    for (int f = 0; f < 100 && ingame_state != kInGameEventDone; f++) {
        read_last = read_last || (event_queue.state == kDriveText && current() == "A");
        play(f % 2 ? KEY_ENTER : 0);
    }
    EXPECT_TRUE(read_last);
    EXPECT_EQ(ingame_state, kInGameEventDone);
}

// The door screen is waited for until a door is taken; a screen that cannot open ends the wait.
TEST_F(EventGameState, ADoorScreenThatCannotOpenEndsItsWait) {
    std::vector<WAKU_WINDOW*> taken;
    while (WAKU_WINDOW* w = waku_create()) taken.push_back(w);
    start({"#EXT:DOOR_IN", "A"});
    EXPECT_EQ(tobira.window, nullptr);
    EXPECT_GE(frames_to_text(5), 0);
    EXPECT_EQ(current(), "A");
    for (WAKU_WINDOW* w : taken) waku_destroy(w);

    start({"#EXT:DOOR_OUT", "A"});
    play();
    EXPECT_NE(tobira.window, nullptr);
    EXPECT_EQ(tobira.doors, 10); // the second door command offers the tenth door
    EXPECT_EQ(frames_to_text(30), -1);
    event_reset();
    tobira_close();
}

} // namespace
