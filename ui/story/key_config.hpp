// The button configuration screens: which pad input serves each of the eight button functions, and which keyboard
// key each of the sixteen keyboard actions. A screen edits working copies; "設定する" refuses duplicates, else
// stores them in the system file and applies them at once.
#pragma once
#include <array>
#include <cstdint>

struct WAKU_WINDOW;

constexpr int32_t kPadFunctions = 8, kKbdActions = 16;
constexpr int32_t kPadInputs = 20; // 0-3 the directions, 4-19 the buttons 1-16

// Item values of the rows after the function or action rows.
constexpr int32_t kPadRowBack = 8, kPadRowDefault = 9, kPadRowSet = 10;
constexpr int32_t kKbdRowBack = 16, kKbdRowDefault = 17, kKbdRowSet = 18;

// States of the update.
enum KeyConfigState : int32_t {
    kConfigList = 0,
    kConfigPadNotice = 40, // after "設定する" on the pad screen: closes from its 30th frame on
    kConfigNotice = 50,
    kConfigResetAsk = 60,
    kConfigLearn = 100,
};

struct KEY_CONFIG {
    int32_t pad_work[kPadFunctions]; // pad input index per function
    int32_t kbd_work[kKbdActions];   // virtual-key code per action
    int32_t row;                     // the row being learned (the item value confirmed last)
    int32_t state;
    int32_t frames;
    WAKU_WINDOW* window;
};
extern KEY_CONFIG key_config;

extern const char* const pad_button_name_tbl[kPadInputs];
extern const char* const pad_prompt_name_tbl[kPadFunctions];
extern const char* const pad_action_tbl[kPadFunctions];
extern const char* const key_prompt_name_tbl[kKbdActions];
extern const char* const key_action_tbl[kKbdActions];
// The display name of every virtual-key code; "？？？" for a key without one.
extern const std::array<const char*, 256> vk_name_tbl;

void title_pad_config_open();
void title_key_config_open();
void title_pad_config();
void title_key_config();
// 1 once the screen is closed.
int32_t title_pad_config_update();
int32_t title_key_config_update();
// 1 when stored; 0 when two working values are equal (nothing is stored).
int32_t title_pad_config_store();
int32_t title_key_config_store();
void title_pad_config_default();
void title_key_config_default();
void title_config_free();
