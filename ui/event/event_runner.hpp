// The event runner: plays one story event at a time. It reads the event's script line by line, converts each
// command's argument, applies the branch and case sections, runs the commands' executors until one needs time (a
// fade, a wait, a choice) or a text line has to be read, and tells its driver what happened. Nothing blocks: every
// wait is state kept between frames.
#pragma once
#include <cstdint>

#include "data/ui_calls.hpp"

constexpr int32_t kEventChoiceMax = 32, kEventChoiceSize = 64; // entries of a choice list, each with its zero byte
constexpr int32_t kEventLabelSize = 256;
constexpr int32_t kEventCallDepth = 8; // nested CALLs each keep their way back
constexpr int32_t kEventWaitKinds = 32;
constexpr int32_t kEventChoiceStates = 6;
// Lines run in one frame at most; a script that calls itself goes on in the next frame instead of holding this one.
constexpr int32_t kEventLinesPerFrame = 4096;

// What event_update tells its driver.
enum EventUpdateResult : int32_t {
    kEventRunning = 0,    // running or waiting
    kEventText = 1,       // a text line is shown (or the script asks for a confirm): the driver waits for the text
    kEventOver = 2,       // over without a follow-up
    kEventTypeHEnd = 3,   // a TYPE_H event reached its end: the driver saves
    kEventEnding = 100,   // an ending command ran
    kEventShop = 1500,    // SHOP ran
    kEventEnd = 2000,     // the script ended with no CALL to return from
    kEventExitRan = 10000 // EXIT ran
};
// What event_wait_text tells it.
enum EventWaitTextResult : int32_t { kWaitTextWait = 0, kWaitTextGoOn = 1, kWaitTextOver = 2 };

// States of a branch block.
enum EventBranchState : int32_t { kBranchNone = 0, kBranchRunning = 1, kBranchSkipping = 2 };
// The case of an FSEL section: none yet, on, off, or equal to 0-3.
constexpr int32_t kFselCaseNone = -1, kFselCaseOn = -2, kFselCaseOff = -3;
// Fade-out states.
constexpr int32_t kFadeOutEnding = 1, kFadeOutEnded = 2, kFadeOutBlack = 10;

struct EVENT_CALL {
    int32_t event, line; // where a CALL returns to
};

struct EVENT_RUNNER {
    int32_t event; // the message id being run
    int32_t line;  // the line to run next
    int32_t call_depth;
    EVENT_CALL calls[kEventCallDepth];
    int32_t wait, wait_sub, wait_timer; // wait kind 0-31 (0 none), its sub-state, its timer (not reset at start)
    int32_t fade_speed, alpha_speed;    // kept across events
    // Branch blocks and case sections.
    int32_t wife_state, wife_matched;
    int32_t chr_state, chr_matched;
    int32_t vsel_on, vsel_case, vsel_value, vsel_line;
    int32_t fsel_on, fsel_flag, fsel_case;
    int32_t psel_case, psel_result, psel_line;
    int32_t choice_event;
    int32_t op_state; // the opening text: 0 off, 1 collecting lines, 2 showing
    int32_t variant;  // the window variant chosen by the window-type commands
    int32_t retry, suspended, fx_wait, type_h, ending, shop, talk, fade_set, fade_out, hidden, skip_carry;
    // Set by an executor to end the line loop, with the code that ended it.
    int32_t result, ran;
    // Converted arguments.
    char label[kEventLabelSize];
    char se_label[kEventLabelSize];
    int32_t pic_slot, sd_alias, wife_row;
    int32_t large_figure, figure_layout;
    int32_t wait_time;
    int32_t music;
    int32_t mes_add, mes_work, mes_next;
    int32_t skill, gold;
    int32_t world_map, ext, flag, map_index;
    int32_t fx_time;
    char choices[kEventChoiceMax][kEventChoiceSize];
    int32_t choice_count;
    char fsel_entries[kEventChoiceMax][kEventChoiceSize];
    int32_t fsel_count;
    int32_t lower_layer, upper_layer;
    int32_t wait_text_frames; // frames of the current text wait, for the skip mode's every second frame
};
extern EVENT_RUNNER event_runner;
// The choice state: 0 none, 1 SEL, 2 VSEL, 4 PSEL, 5 CHR_GET_HISATU or CHR_GET_ITEM.
extern int32_t event_choice_state;
// The last answer of a choice (-100 declined) and the choice mode the quest board sets (0 normal, 13-15).
extern int32_t event_choice_result;
extern int32_t event_choice_mode;
// The quest board's deliverable flag: when set, declining a quest's question (choice modes 13-15) plays the quest's
// event of the world record instead of the declining case.
extern int32_t event_quest_deliverable;
// The driver's skip flag: the window was in skip mode at the last text wait; carried into the next event.
extern uint8_t event_skip_flag;

// One line of a script: 2 for a text line, 0 for the end line and an unknown command, else the command's code; the
// argument is converted into the runner's fields.
int32_t event_parse_line(const char* line);
// The code alone, nothing converted.
int32_t event_line_code(const char* line);
// The codes of the rows that open, close or choose a branch or case section.
bool event_is_section_row(int32_t code);
// Whether the branch and case sections pass the next line over.
bool event_line_skipped();

int32_t event_flag_find(const char* name);
int32_t event_bgm_find(const char* name);
int32_t event_ext_find(const char* name);
int32_t event_chr_find(const char* name);
int32_t event_skill_find(const char* name);
int32_t event_item_find(const char* name);

void event_start(int32_t id);
void event_step(int32_t id);
void event_restart(int32_t id);
// A window-type command as the current script's first line chooses the layout and is passed over.
void event_window_type();
void event_reset();
int32_t event_update();
int32_t event_wait_text();
// The event that replays a gallery picture, 0 when none.
int32_t cg_scene_event_find(int32_t group, int32_t index);
int32_t cg_scene_event_fwd(int32_t group, int32_t index);

// For the executors: a wait of the kind from its start, and a fade's progress 0-255 over `duration` frame-step units
// (the wait timer adds this frame's step; no duration counts as done).
void event_wait_begin(int32_t kind);
int32_t event_fade_progress(int32_t duration);
// Takes the way back of the innermost CALL; false when none is pending.
bool event_call_return();
