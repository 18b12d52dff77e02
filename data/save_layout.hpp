// GAME_PARA, the save block of one game: SAVE_HEAD, the world record SYS_PARA and 1,448 unit records CHR_PARA,
// one after another; a slot file is its byte image.
#pragma once
#include <cstdint>

#include "data/item_inst_layout.hpp"

namespace SAVE {
constexpr uint32_t HEAD_SIZE = 80;
constexpr uint32_t SYS_PARA_SIZE = 2'373'728;
constexpr uint32_t CHR_PARA_SIZE = 23'936;
constexpr uint32_t CHR_COUNT = 1448;
constexpr uint32_t OFF_SYS_PARA = HEAD_SIZE;
constexpr uint32_t OFF_CHR_PARA = HEAD_SIZE + SYS_PARA_SIZE;
constexpr uint32_t GAME_PARA_SIZE = OFF_CHR_PARA + CHR_COUNT * CHR_PARA_SIZE;
// The slot buffers of the file layer are larger than the block; the tail stays unused.
constexpr uint32_t BUFFER_SIZE = 37'034'160;
static_assert(OFF_CHR_PARA == 2'373'808);
static_assert(GAME_PARA_SIZE == 37'033'136);
static_assert(GAME_PARA_SIZE <= BUFFER_SIZE);
} // namespace SAVE

// SAVE_HEAD: twenty u32 words, filled by every save.
namespace SHEAD {
constexpr uint32_t OFF_MAGIC = 0; // the four bytes "VB10"
constexpr uint32_t OFF_DATE1 = 4; // 0x20121220
constexpr uint32_t OFF_DATE2 = 8; // 0x20121101
constexpr uint32_t OFF_CHR_STORED = 12;
constexpr uint32_t OFF_ZERO16 = 16;
constexpr uint32_t OFF_KEPT20 = 20;
constexpr uint32_t OFF_TOTAL_BYTES = 24;
constexpr uint32_t OFF_SYS_PARA_SIZE = 28;
constexpr uint32_t OFF_CHR_PARA_SIZE = 32;
constexpr uint32_t OFF_ITEM_INST_SIZE = 36;
constexpr uint32_t OFF_KEPT40 = 40;
constexpr uint32_t OFF_ZERO44 = 44; // words 11-15
constexpr uint32_t OFF_KEPT64 = 64; // words 16-19
constexpr uint32_t WORDS = 20;
constexpr char MAGIC[] = "VB10";
constexpr uint32_t DATE1 = 0x20121220;
constexpr uint32_t DATE2 = 0x20121101;
static_assert(WORDS * 4 == SAVE::HEAD_SIZE);
static_assert(IINST::SIZE == 68);
} // namespace SHEAD
