// The field's flows around the turns played headless on the scene "main": the turn engine's world (a new game on
// the null device, the program's whole frame, the pointer and the keys of a player), with the world record's
// numbers that the day's end, the advance, the results and the defence battles read and write at hand.
#pragma once
#include "../turn/turn_world.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/flow/btl_advance.hpp"
#include "battle/scene/flow/btl_results.hpp"
#include "battle/scene/flow/nakama.hpp"
#include "data/sys_para_layout.hpp"
#include "shell/input/key_words.hpp"
#include "ui/event/event_driver.hpp"

namespace flow_test {

using namespace turn_test;

class FlowWorld : public TurnWorld {
protected:
    void SetUp() override {
        TurnWorld::SetUp();
        plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_ADVANCE_CONFIRM, 0);
        sys_save[OFF_SYS_SAVE_MES_INSTANT] = 1; // the lines show whole at once
    }

    // A new game's field whose facility notices have been read too: the levels the tests jump to would call them.
    void new_field() {
        TurnWorld::new_field();
        for (uint32_t id : {392u, 393u, 394u, 395u, 396u, 401u, 406u}) sys_para[SP::OFF_EVENT_SEEN + id] = 1;
    }

    static int64_t i64(uint32_t off) { return plat::rd_i64(sys_para, off); }
    static void set_i64(uint32_t off, int64_t v) { plat::wr_i64(sys_para, off, v); }
    static uint32_t u32(uint32_t off) { return plat::rd_u32(sys_para, off); }
    static void set_u32(uint32_t off, uint32_t v) { plat::wr_u32(sys_para, off, v); }
    static int64_t level() { return i64(SP::OFF_ADVENTURE_LEVEL); }
    static uint32_t first_column() { return u32(SP::OFF_STAGE_STRIP + 8); }
    static int32_t col_of(const uint8_t* u) { return plat::rd_i32(u, CHR::OFF_CELL_X); }
    static int32_t enemies_here() { return btl_enemy_count(); }

    // A confirm pressed with the keyboard.
    void confirm() { frame(KEY_ENTER); }
    // Frames until the phase is the player's and resting again, the events that play on the way read at once.
    bool run_to_rest(int limit = 3000) {
        return run_until(
            [this] {
                if (ingame_state != kInGameMain) ingame_state = kInGameMain; // a story event: read at once
                return resting();
            },
            limit);
    }
};

} // namespace flow_test
