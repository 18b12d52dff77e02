// Byte layout of the system file record SYS_SAVE (QX_SYS.SAV).
#pragma once
#include <cstdint>

constexpr uint32_t SYS_SAVE_SIZE = 170832;

constexpr uint32_t OFF_SYS_SAVE_LOG_ON = 35588; // u32: 1 = LOG.TXT is written
