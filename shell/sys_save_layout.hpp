// Byte layout of the system file record SYS_SAVE (QX_SYS.SAV).
#pragma once
#include <cstdint>

constexpr uint32_t SYS_SAVE_SIZE = 170832;

constexpr uint32_t OFF_SYS_SAVE_LOG_ON = 35588; // u32: 1 = LOG.TXT is written
constexpr uint32_t OFF_SYS_SAVE_BGM_VOLUME = 8;       // u32: music volume 0-10
constexpr uint32_t OFF_SYS_SAVE_VOICE_VOLUME = 12;    // u32: voice volume 0-10
constexpr uint32_t OFF_SYS_SAVE_SE_VOLUME = 16;       // u32: sound-effect volume 0-10
constexpr uint32_t OFF_SYS_SAVE_VOICE_ON = 64;        // u8: 0 = voices are not played
constexpr uint32_t OFF_SYS_SAVE_BGM_ON = 65;          // u8: 0 = music is not played
constexpr uint32_t OFF_SYS_SAVE_SE_ON = 66;           // u8: 0 = sound effects are not played
constexpr uint32_t OFF_SYS_SAVE_RUN_INACTIVE = 35635; // u8: 1 = the game and its sounds run while inactive
