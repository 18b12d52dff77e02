// Byte layout of the system file record SYS_SAVE (QX_SYS.SAV).
#pragma once
#include <cstdint>

constexpr uint32_t SYS_SAVE_SIZE = 170832;

constexpr uint32_t OFF_SYS_SAVE_DRAW16 = 78;          // u8: textures in a 16-bit format
constexpr uint32_t OFF_SYS_SAVE_DRAW_MODE2 = 79;      // u8: the second drawing method

// The display block: the chosen display row and its values.
constexpr uint32_t OFF_SYS_SAVE_DISP_ROW = 35428;          // u32: display row number
constexpr uint32_t OFF_SYS_SAVE_DISP_FORCE_FULL = 35436;   // u32: forced full-screen start
constexpr uint32_t OFF_SYS_SAVE_DISP_WINDOW_KIND = 35440;  // u32: 0-3
constexpr uint32_t OFF_SYS_SAVE_DISP_WINDOW_W = 35444;     // u32
constexpr uint32_t OFF_SYS_SAVE_DISP_WINDOW_H = 35448;     // u32
constexpr uint32_t OFF_SYS_SAVE_DISP_FULLSCREEN = 35452;   // u32
constexpr uint32_t OFF_SYS_SAVE_DISP_PICTURE_W = 35456;    // u32
constexpr uint32_t OFF_SYS_SAVE_DISP_PICTURE_H = 35460;    // u32
constexpr uint32_t OFF_SYS_SAVE_DISP_SCALED = 35468;       // u32: scaled-display flag
constexpr uint32_t OFF_SYS_SAVE_LOW_RES_QUALITY = 35484;   // u32: small windows favour quality
constexpr uint32_t OFF_SYS_SAVE_DISP_START_W = 35488;      // u32: window size at start
constexpr uint32_t OFF_SYS_SAVE_DISP_START_H = 35492;      // u32
constexpr uint32_t OFF_SYS_SAVE_FULLSCREEN_B = 35496;      // u8: full screen keeping the desktop resolution
constexpr uint32_t OFF_SYS_SAVE_BICUBIC = 35497;           // u8: bicubic scaling, else bilinear

constexpr uint32_t OFF_SYS_SAVE_LOG_ON = 35588;        // u32: 1 = LOG.TXT is written
constexpr uint32_t OFF_SYS_SAVE_RUN_INACTIVE = 35635;  // u8: keep running while the window is inactive
constexpr uint32_t OFF_SYS_SAVE_INPUT_TRACE = 35999;   // u8
