// Byte layout of the system file record SYS_SAVE (QX_SYS.SAV): offsets and sizes of every field. Fields not
// named here are 0 after the defaults and are carried unchanged.
#pragma once
#include <cstdint>

constexpr uint32_t SYS_SAVE_SIZE = 170832;

constexpr uint32_t OFF_SYS_SAVE_INIT_FLAG = 0;         // u32: 1 once the defaults were written
constexpr uint32_t OFF_SYS_SAVE_OLD_LAST_SLOT = 4;     // u32: last slot of the older layout
constexpr uint32_t OFF_SYS_SAVE_BGM_VOLUME = 8;        // u32: 0-10
constexpr uint32_t OFF_SYS_SAVE_VOICE_VOLUME = 12;     // u32: 0-10
constexpr uint32_t OFF_SYS_SAVE_SE_VOLUME = 16;        // u32: 0-10
constexpr uint32_t OFF_SYS_SAVE_CAPTURE_NAME = 20;     // text of at most 4 characters and a NUL
constexpr uint32_t OFF_SYS_SAVE_CAPTURE_AUTO_INC = 28; // u32: 1 = each capture raises the number
constexpr uint32_t OFF_SYS_SAVE_CAPTURE_NO = 32;       // u32: 0-9999
constexpr uint32_t OFF_SYS_SAVE_MES_SPEED = 36;        // u32: 0-10
constexpr uint32_t OFF_SYS_SAVE_MES_AUTO_SPEED = 40;   // u32: 0-10
constexpr uint32_t OFF_SYS_SAVE_CFG_CHOICE_A = 44;     // u32: 0-4
constexpr uint32_t OFF_SYS_SAVE_BTL_MES_INSTANT = 52;  // u32
constexpr uint32_t OFF_SYS_SAVE_BTL_SPEED = 60;        // u32: 0-10
constexpr uint32_t OFF_SYS_SAVE_VOICE_ON = 64;         // u8
constexpr uint32_t OFF_SYS_SAVE_BGM_ON = 65;           // u8
constexpr uint32_t OFF_SYS_SAVE_SE_ON = 66;            // u8
constexpr uint32_t OFF_SYS_SAVE_MES_INSTANT = 67;      // u8
constexpr uint32_t OFF_SYS_SAVE_MJAUTO = 68;           // u8 x 8
constexpr uint32_t OFF_SYS_SAVE_CFG_RADIO_B = 76;      // u8
constexpr uint32_t OFF_SYS_SAVE_CFG_RADIO_C = 77;      // u8
constexpr uint32_t OFF_SYS_SAVE_DRAW16 = 78;           // u8: textures in a 16-bit format
constexpr uint32_t OFF_SYS_SAVE_DRAW_MODE2 = 79;       // u8: the second drawing method
constexpr uint32_t OFF_SYS_SAVE_EXT_FLAG = 80;         // u8, set by writing the u32 1 here (clearing 81-83)
constexpr uint32_t OFF_SYS_SAVE_CFG_FLAGS_D = 81;      // u8 x 3
constexpr uint32_t OFF_SYS_SAVE_CFG_VALUES = 84;       // u32 x 3
constexpr uint32_t OFF_SYS_SAVE_CFG_TABLE = 1120;      // u8 x 29
constexpr uint32_t OFF_SYS_SAVE_NAME_TABLE = 2656;     // 100 x 32-byte Shift-JIS names, the hero's first
constexpr uint32_t OFF_SYS_SAVE_SORTIE_TARGET = 4256;  // 10 x 32-byte records: names 50-59 of the name table

// The display block: the chosen display row and its values.
constexpr uint32_t OFF_SYS_SAVE_DISP_BLOCK = 35424;
constexpr uint32_t OFF_SYS_SAVE_DISP_FIRST_SURVEY = 35424; // u32
constexpr uint32_t OFF_SYS_SAVE_DISP_ROW = 35428;          // u32: display row number
constexpr uint32_t OFF_SYS_SAVE_DISP_ASPECT = 35432;       // u32: 0 16:9, 3 16:10, 6 4:3
constexpr uint32_t OFF_SYS_SAVE_DISP_FORCE_FULL = 35436;   // u32: forced full-screen start
constexpr uint32_t OFF_SYS_SAVE_DISP_WINDOW_KIND = 35440;  // u32: 0-3
constexpr uint32_t OFF_SYS_SAVE_DISP_WINDOW_W = 35444;     // u32
constexpr uint32_t OFF_SYS_SAVE_DISP_WINDOW_H = 35448;     // u32
constexpr uint32_t OFF_SYS_SAVE_DISP_FULLSCREEN = 35452;   // u32
constexpr uint32_t OFF_SYS_SAVE_DISP_PICTURE_W = 35456;    // u32
constexpr uint32_t OFF_SYS_SAVE_DISP_PICTURE_H = 35460;    // u32
constexpr uint32_t OFF_SYS_SAVE_DISP_SCALED = 35468;       // u32: scaled-display flag
constexpr uint32_t OFF_SYS_SAVE_DISP_TARGET_W = 35472;     // u32: scaling target
constexpr uint32_t OFF_SYS_SAVE_DISP_TARGET_H = 35476;     // u32
constexpr uint32_t OFF_SYS_SAVE_LOW_RES_QUALITY = 35484;   // u32: small windows favour quality
constexpr uint32_t OFF_SYS_SAVE_DISP_START_W = 35488;      // u32: window size at start
constexpr uint32_t OFF_SYS_SAVE_DISP_START_H = 35492;      // u32
constexpr uint32_t OFF_SYS_SAVE_FULLSCREEN_B = 35496;      // u8: full screen keeping the desktop resolution
constexpr uint32_t OFF_SYS_SAVE_BICUBIC = 35497;           // u8: bicubic scaling, else bilinear

constexpr uint32_t OFF_SYS_SAVE_LOG_ON = 35588;               // u32: 1 = LOG.TXT is written
constexpr uint32_t OFF_SYS_SAVE_LAST_SLOT = 35592;            // u32 x 2: per game mode
constexpr uint32_t OFF_SYS_SAVE_CFG_FLAG_E = 35632;           // u8
constexpr uint32_t OFF_SYS_SAVE_LAUNCHER_TEXT = 35634;        // u8
constexpr uint32_t OFF_SYS_SAVE_RUN_INACTIVE = 35635;         // u8: keep running while the window is inactive
constexpr uint32_t OFF_SYS_SAVE_DEFAULT_ONE = 35637;          // u8: 1 after the defaults; nothing reads it
constexpr uint32_t OFF_SYS_SAVE_MIGRATED = 35642;             // u8: 1 once old_last_slot was copied
constexpr uint32_t OFF_SYS_SAVE_CFG_VALUE_F = 35644;          // u8
constexpr uint32_t OFF_SYS_SAVE_CFG_FLAG_G = 35645;           // u8
constexpr uint32_t OFF_SYS_SAVE_DEBUG_BLOCK = 35648;          // the debug dialog's switches and values
constexpr uint32_t OFF_SYS_SAVE_QUEST_TEST_MODE = 35762;      // u8, inside the debug block
constexpr uint32_t OFF_SYS_SAVE_CFG_FLAG_H = 35931;           // u8
constexpr uint32_t OFF_SYS_SAVE_KEY_PAD = 35932;              // u8 x 8: pad bit of each button function
constexpr uint32_t OFF_SYS_SAVE_KEY_KBD = 35964;              // u8 x 16: virtual-key codes
constexpr uint32_t OFF_SYS_SAVE_KEY_PAD_SET = 35996;          // u8
constexpr uint32_t OFF_SYS_SAVE_KEY_KBD_SET = 35997;          // u8
constexpr uint32_t OFF_SYS_SAVE_PAD_OFF = 35998;              // u8: controllers are not read
constexpr uint32_t OFF_SYS_SAVE_INPUT_TRACE = 35999;          // u8
constexpr uint32_t OFF_SYS_SAVE_DEBUG_BYTES = 36000;          // u8 x 5
constexpr uint32_t OFF_SYS_SAVE_OPT_RECOVER_LEFT = 36020;     // u32
constexpr uint32_t OFF_SYS_SAVE_OPT_BATTLE_TALK = 36028;      // u32
constexpr uint32_t OFF_SYS_SAVE_OPT_TURN_END_CONFIRM = 36032; // u32
constexpr uint32_t OFF_SYS_SAVE_OPT_FAST_ADVANCE = 36036;     // u32
constexpr uint32_t OFF_SYS_SAVE_OPT_ADVANCE_CONFIRM = 36040;  // u32
constexpr uint32_t OFF_SYS_SAVE_OPT_DAMAGE_NUMBERS = 36044;   // u32
constexpr uint32_t OFF_SYS_SAVE_DEBUG_VALUE_A = 36068;        // u32
constexpr uint32_t OFF_SYS_SAVE_BTL_PLAYER_VALUE = 36128;     // u32: 1-7
constexpr uint32_t OFF_SYS_SAVE_DEBUG_VALUE_B = 36148;        // u32
constexpr uint32_t OFF_SYS_SAVE_DEBUG_BYTES_B = 36184;        // u8 x 9
constexpr uint32_t OFF_SYS_SAVE_ALL_SLOTS_SCANNED = 36193;    // u8
constexpr uint32_t OFF_SYS_SAVE_OPT_GRID = 36194;             // u8
constexpr uint32_t OFF_SYS_SAVE_OPT_LEVEL_INFO = 36195;       // u8: 0-2
constexpr uint32_t OFF_SYS_SAVE_OPT_JOB_INFO = 36196;         // u8: 0-2
constexpr uint32_t OFF_SYS_SAVE_OPT_FAST_ACTIONS = 36197;     // u8
constexpr uint32_t OFF_SYS_SAVE_OPT_TALK_AUTO = 36198;        // u8
constexpr uint32_t OFF_SYS_SAVE_OPT_CLICK_STRENGTHEN = 36199; // u8
constexpr uint32_t OFF_SYS_SAVE_LATEST_TIME = 36688;          // u64: latest local time seen (FILETIME)
constexpr uint32_t OFF_SYS_SAVE_CG_OPEN = 46168;              // u8 x 4,096 by group x 16 + index
constexpr uint32_t OFF_SYS_SAVE_SCENE_SEEN_SYS = 50264;       // u8 x 4,096 by group x 16 + index
constexpr uint32_t OFF_SYS_SAVE_MODE_RECORD = 68696;          // 1,024 bytes per game mode
constexpr uint32_t OFF_SYS_SAVE_TITLE_FLAGS = 85080;          // bytes by entry, up to seen_b_sys
constexpr uint32_t OFF_SYS_SAVE_SEEN_B_SYS = 87384;           // u8 x 2,048
constexpr uint32_t OFF_SYS_SAVE_RESERVED = 160088;            // 16 bytes, not interpreted
constexpr uint32_t OFF_SYS_SAVE_CAPS_COPY = 163460;           // the device capabilities last read
constexpr uint32_t OFF_SYS_SAVE_ADAPTER_COPY = 163644;        // the display adapter description last read

constexpr uint32_t SIZE_SYS_SAVE_CAPTURE_NAME = 7;
constexpr uint32_t SIZE_SYS_SAVE_MJAUTO = 8;
constexpr uint32_t SIZE_SYS_SAVE_CFG_FLAGS_D = 3;
constexpr uint32_t SIZE_SYS_SAVE_CFG_VALUES = 12;
constexpr uint32_t SIZE_SYS_SAVE_CFG_TABLE = 29;
constexpr uint32_t SIZE_SYS_SAVE_NAME_TABLE = 3200;
constexpr uint32_t SIZE_SYS_SAVE_NAME = 32;
constexpr uint32_t SIZE_SYS_SAVE_SORTIE_TARGET = 320;
constexpr uint32_t SIZE_SYS_SAVE_DISP_BLOCK = 72;
constexpr uint32_t SIZE_SYS_SAVE_LAST_SLOT = 8;
constexpr uint32_t SIZE_SYS_SAVE_DEBUG_BLOCK = 282;
constexpr uint32_t SIZE_SYS_SAVE_KEY_PAD = 8;
constexpr uint32_t SIZE_SYS_SAVE_KEY_KBD = 16;
constexpr uint32_t SIZE_SYS_SAVE_DEBUG_BYTES = 5;
constexpr uint32_t SIZE_SYS_SAVE_DEBUG_BYTES_B = 9;
constexpr uint32_t SIZE_SYS_SAVE_LATEST_TIME = 8;
constexpr uint32_t SIZE_SYS_SAVE_CG_OPEN = 4096;
constexpr uint32_t SIZE_SYS_SAVE_SCENE_SEEN_SYS = 4096;
constexpr uint32_t SIZE_SYS_SAVE_MODE_RECORD = 2048;
constexpr uint32_t SIZE_SYS_SAVE_TITLE_FLAGS = OFF_SYS_SAVE_SEEN_B_SYS - OFF_SYS_SAVE_TITLE_FLAGS;
constexpr uint32_t SIZE_SYS_SAVE_SEEN_B_SYS = 2048;
constexpr uint32_t SIZE_SYS_SAVE_RESERVED = 16;
constexpr uint32_t SIZE_SYS_SAVE_CAPS_COPY = 184;
constexpr uint32_t SIZE_SYS_SAVE_ADAPTER_COPY = 7184;

// The battle set-up's target and reward texts are names 50-59, and the names end well before the display block.
static_assert(OFF_SYS_SAVE_NAME_TABLE + 50 * SIZE_SYS_SAVE_NAME == OFF_SYS_SAVE_SORTIE_TARGET);
static_assert(OFF_SYS_SAVE_SORTIE_TARGET + SIZE_SYS_SAVE_SORTIE_TARGET <=
              OFF_SYS_SAVE_NAME_TABLE + SIZE_SYS_SAVE_NAME_TABLE);
static_assert(OFF_SYS_SAVE_NAME_TABLE + SIZE_SYS_SAVE_NAME_TABLE <= OFF_SYS_SAVE_DISP_BLOCK);
static_assert(OFF_SYS_SAVE_DISP_START_H + 4 == OFF_SYS_SAVE_DISP_BLOCK + SIZE_SYS_SAVE_DISP_BLOCK);
static_assert(OFF_SYS_SAVE_QUEST_TEST_MODE < OFF_SYS_SAVE_DEBUG_BLOCK + SIZE_SYS_SAVE_DEBUG_BLOCK);
static_assert(OFF_SYS_SAVE_DEBUG_BLOCK + SIZE_SYS_SAVE_DEBUG_BLOCK <= OFF_SYS_SAVE_CFG_FLAG_H);
static_assert(OFF_SYS_SAVE_CAPS_COPY + SIZE_SYS_SAVE_CAPS_COPY == OFF_SYS_SAVE_ADAPTER_COPY);
// Four uninterpreted bytes follow the adapter description.
static_assert(OFF_SYS_SAVE_ADAPTER_COPY + SIZE_SYS_SAVE_ADAPTER_COPY + 4 == SYS_SAVE_SIZE);
