// The bound world's adventure level, which the stage, treasure-map and quest rules all read.
#pragma once
#include <cstdint>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"

inline void set_level(int64_t level) {
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, level);
}
