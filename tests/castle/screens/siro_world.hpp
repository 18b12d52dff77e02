// The castle screen as a player works it, the whole program's frame each time: a new game on the field, the castle
// opened from the system bar on a tab, the gold given, and the pointer and keys of a player on the tabs.
#pragma once
#include "../../quest/screens/sortie_world.hpp"
#include "castle/drop_item.hpp"
#include "castle/screens/siro_make.hpp"
#include "castle/screens/siro_screen.hpp"
#include "castle/seats.hpp"
#include "castle_rooms.hpp"
#include "data/bag.hpp"
#include "data/event_ids.hpp"
#include "data/units/sakaba.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/message/serifu.hpp"
#include "ui/toolkit/yesno.hpp"

namespace sortie_test {

constexpr int32_t kSysbarSiro = 5;
constexpr int32_t kComY = 635;
constexpr int32_t kComMake = 208, kComChr = 352, kComSakaba = 496, kComDrop = 1072;
constexpr int32_t kMakeSeen = 159, kSakabaIntro = 494;
constexpr int32_t kOffer = 600;

class SiroScreen : public SortieWorld {
protected:
    void SetUp() override {
        SortieWorld::SetUp();
        siro_tab = kSiroTabMake;
        data.kind_of(kOffer).tavern(1, 5, 300, 0);
        data.kind_of(5, "あそびにん").cls(10).curve({40, 10}).base({35, 12});
        ASSERT_TRUE(data.bind());
    }
    void TearDown() override {
        siro_aside_active = 0;
        siro_tab = kSiroTabSakaba;
        SortieWorld::TearDown();
    }
    // A new game on the field with the castle open, the gold given, then the castle from the system bar on a tab.
    void into_castle(int32_t tab, int64_t gold_held) {
        new_field();
        for (int32_t e : {kEventUnlockCastle, kMakeSeen, kSakabaIntro}) sys_para[SP::OFF_EVENT_SEEN + e] = 1;
        plat::wr_i64(sys_para, SP::OFF_GOLD, gold_held);
        open_castle(tab);
    }
    // The castle from the system bar, its button enabled by the events just seen.
    void open_castle(int32_t tab) {
        siro_tab = tab;
        sysbar_build();
        sysbar_input_on();
        open_from_sysbar(kSysbarSiro, MAIN_MODE_SIRO);
        read_notices();
    }
    // The notices the castle's first frames start (what became available), read to their end. One notice may start the
    // next (the castle's, then the tab's own hint): read until none has shown for a while.
    void read_notices() {
        for (int i = 0; i < 20; i++) frame();
        for (int i = 0, quiet = 0; i < 300 && quiet < 10; i++) {
            const bool showing = tutorial_state != kTutorialIdle || serifu_active();
            quiet = showing ? 0 : quiet + 1;
            frame(showing && i % 2 ? KEY_ENTER : 0);
        }
    }
    static int64_t gold() { return plat::rd_i64(sys_para, SP::OFF_GOLD); }
    static std::array<int, 4> room(int32_t i) {
        const uint8_t* r = siro_room_rec(i);
        return {r[0], r[1], r[2], r[3]};
    }
    // The yes/no window's answer from the keys.
    void answer_yes(bool yes) {
        ASSERT_TRUE(run_until([] { return yesno_window != nullptr; }, 10));
        point(640, 360); // off the bars: a confirm over a bar's button would be that button's
        key_kbd_mode = 1;
        yesno_window->hit->current = yes ? 0 : 1;
        frame(KEY_ENTER);
        ASSERT_EQ(yesno_window, nullptr);
    }
    // The centre of a grid cell; the pointer for a room of w x h whose top-left cell is (col, row).
    static int32_t cell_cx(int32_t col) { return 160 + 80 * col + 40; }
    static int32_t cell_cy(int32_t row) { return 12 + 80 * row + 40; }
    static int32_t room_x(int32_t col, int32_t w) { return 160 + 80 * col + 40 * w; }
    static int32_t room_y(int32_t row, int32_t h) { return 12 + 80 * row + 40 * h; }
    // The palette row of a room type (the first five shown).
    static int32_t palette_y(int32_t type) {
        for (int32_t i = 0; i < siro_make.count; i++)
            if (siro_make.types[i] == type) return 68 + 102 * (i - siro_make.first_row) + 51;
        return -1;
    }
};

} // namespace sortie_test
