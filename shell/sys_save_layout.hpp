// Byte layout of the system file record SYS_SAVE (QX_SYS.SAV).
#pragma once
#include <cstdint>

constexpr uint32_t SYS_SAVE_SIZE = 170832;

constexpr uint32_t OFF_SYS_SAVE_LOG_ON = 35588; // u32: 1 = LOG.TXT is written

// The display block: the chosen display row.
constexpr uint32_t OFF_SYS_SAVE_WINDOW_KIND = 35440;    // i32: 0-3
constexpr uint32_t OFF_SYS_SAVE_WINDOW_WIDTH = 35444;   // i32
constexpr uint32_t OFF_SYS_SAVE_WINDOW_HEIGHT = 35448;  // i32
constexpr uint32_t OFF_SYS_SAVE_PICTURE_WIDTH = 35456;  // i32
constexpr uint32_t OFF_SYS_SAVE_PICTURE_HEIGHT = 35460; // i32
constexpr uint32_t OFF_SYS_SAVE_SCALED = 35468;         // i32: 1 = the picture is stretched, not letterboxed

// Key configuration.
constexpr uint32_t OFF_SYS_SAVE_KEY_PAD = 35932;     // 8 x u8: pad bit of each button function
constexpr uint32_t OFF_SYS_SAVE_KEY_KBD = 35964;     // 16 x u8: virtual keys of the functions and the function word
constexpr uint32_t OFF_SYS_SAVE_KEY_PAD_SET = 35996; // u8
constexpr uint32_t OFF_SYS_SAVE_KEY_KBD_SET = 35997; // u8
constexpr uint32_t OFF_SYS_SAVE_PAD_OFF = 35998;     // u8: non-zero = controllers are not read
constexpr uint32_t OFF_SYS_SAVE_INPUT_TRACE = 35999; // u8: with the log on, the input words are logged per frame
constexpr uint32_t OFF_SYS_SAVE_ALL_SLOTS_SCANNED = 36193; // u8: 1 once slots 1-99 were merged
constexpr uint32_t OFF_SYS_SAVE_NAME_TABLE = 2656;         // 50 x 32 bytes of Shift-JIS names, the hero first
