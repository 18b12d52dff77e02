/*
 * Deals random numbers from a shuffled table held in the save block together with its read
 * position, so the sequence belongs to the game and not to the run.
 */
#include "data/game_rand.hpp"

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"

void game_rand_fill(uint16_t seed) {
    if (!sys_para) return;
    int32_t values[SP::GAME_RAND_COUNT];
    rand_table_shuffle(seed, values);
    for (uint32_t i = 0; i < SP::GAME_RAND_COUNT; i++) plat::wr_i32(sys_para, SP::OFF_GAME_RAND + 4 * i, values[i]);
    plat::wr_u32(sys_para, SP::OFF_GAME_RAND_POS, 0);
}

int32_t game_rand_next() {
    if (!sys_para) return 0;
    const uint32_t pos = plat::rd_u32(sys_para, SP::OFF_GAME_RAND_POS);
    // Position 0 or one past the end leads to a refill, which hands out entry 0 and leaves the
    // position at 1.
    if (pos >= 1 && pos < SP::GAME_RAND_COUNT) {
        plat::wr_u32(sys_para, SP::OFF_GAME_RAND_POS, pos + 1);
        return plat::rd_i32(sys_para, SP::OFF_GAME_RAND + 4 * pos);
    }
    game_rand_fill(rnd_get());
    plat::wr_u32(sys_para, SP::OFF_GAME_RAND_POS, 1);
    return plat::rd_i32(sys_para, SP::OFF_GAME_RAND);
}
