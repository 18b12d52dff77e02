// A game folder with the slot layer set up as the boot sets it (the static save block as the main buffer), master
// data with the hero's kind and the standard items, the system file record cleared, and boxes and sleeps recorded.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "call_record.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "platform/bytes.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/savefile.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/scene.hpp"

namespace save_test {

inline std::string slot_name(int32_t slot) {
    char name[32];
    std::snprintf(name, sizeof(name), "SAV/QX_%03d.SAV", slot);
    return name;
}

class SaveWorld : public ::testing::Test {
protected:
    void SetUp() override {
        stand_in_calls().clear();
        stand_in_script() = StandInScript{};
        std::memset(sys_save, 0, SYS_SAVE_SIZE);
        savefile_init();
        savefile_set_buffer(save_static_block());
        save_mode_set(1);
        save_unbind();
        play_time_ms = 0;
        md.kind_of(8, "ヒーロー").cls(10).curve({40, 10}).base({35, 12}).dword(36, 100);
        items_standard(md);
    }
    void TearDown() override {
        savefile_reset();
        save_unbind();
    }
    // A new game in the slot, as the title makes one.
    void new_game(int32_t slot, int32_t value = 9, int32_t difficulty = 3, const char* name = "テスト") {
        save_slot_set(slot);
        save_bind();
        save_new_game(value, difficulty, name);
    }
    uint32_t head_word(const uint8_t* block, uint32_t word) { return plat::rd_u32(block, 4 * word); }
    std::vector<unsigned char> file(int32_t slot) { return folder.read(slot_name(slot)); }

    TempGameFolder folder;
    RecordedBoxes boxes;
    FakeClock clock;
    MasterData md;
};

} // namespace save_test
