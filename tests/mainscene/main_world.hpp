// The camp menu's sub-screens on the null device: the demo's fonts, window pictures and message files, a bound
// game with master data made in the test, and the text entries a window holds, read back as the screen shows them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../ui/ui_fixture.hpp"
#include "call_record.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/save_tizu.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "mainscene/catalogue.hpp"
#include "mainscene/faq.hpp"
#include "platform/bytes.hpp"
#include "quest/formation.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "quest/tizu_block.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/toolkit/info_popup.hpp"
#include "waku_entries.hpp"

namespace main_test {

// The text entries of a window's buffer.
using Entry = WakuEntry;
inline std::vector<Entry> entries(const WAKU_WINDOW* w) {
    return waku_entries(w);
}
// The window's typed text (one entry per character) joined, rows separated by '|'.
inline std::string typed(const WAKU_WINDOW* w) {
    std::string s;
    int32_t row_y = -1;
    for (const Entry& e : entries(w)) {
        if (w->title_on && e.y == w->title_y && e.text == w->title) continue;
        if (row_y >= 0 && e.y != row_y) s += '|';
        row_y = e.y;
        s += e.text;
    }
    return s;
}
// The entry at a position, or null.
inline const Entry* entry_at(const std::vector<Entry>& list, int32_t x, int32_t y) {
    for (const Entry& e : list)
        if (e.x == x && e.y == y) return &e;
    return nullptr;
}

class MainWorld : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        mount_demo();
        if (HasFatalFailure()) return;
        world_clear();
        stand_in_script() = StandInScript{};
        stand_in_calls().clear();
        choice_window = nullptr;
    }
    void TearDown() override {
        btl_setup_active = 0;
        btl_setup_purpose = 0;
        tizu_quest_block = nullptr;
        etc_abi_close();
        faq_close();
        info_close();
        stand_in_script() = StandInScript{};
        UiFixture::TearDown();
        sys_para = nullptr;
        game_para = nullptr;
    }
    // One frame of input: `trg` pressed in this frame only, then the hit areas resolve.
    void press(uint32_t trg) { key_trg = trg; }
    void release() { key_trg = 0; }
    // Points the window's keyboard cursor at its item `index`, as a key step would.
    static void hover(WAKU_WINDOW* w, int32_t index) {
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->hit, nullptr);
        w->hit->current = index;
    }
    void u64(uint32_t off, int64_t v) { plat::wr_i64(sys_para, off, v); }
    // The set-up screen open on the first limit-break quest (the fixed quest 111) as the sortie target, or closed.
    void limit_break_setup(bool on) {
        if (!tizu_quest_block) save_tizu_unpack();
        uint8_t* q = quest_find(plat::rd_i32(sys_para, SP::OFF_RUN_QUEST));
        if (!q) q = quest_alloc();
        ASSERT_NE(q, nullptr);
        plat::wr_i32(q, QUEST::OFF_DEFINITION, 111);
        plat::wr_u32(sys_para, SP::OFF_RUN_KIND, 2);
        plat::wr_i32(sys_para, SP::OFF_RUN_QUEST, plat::rd_i32(q, QUEST::OFF_ID));
        btl_setup_active = on ? 1 : 0;
        btl_setup_purpose = kSortieQuest;
    }

    MasterData md;
};

} // namespace main_test
