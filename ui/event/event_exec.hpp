// The runner's tables of executors: one per command code, one step per wait kind, one step per choice state. A
// command without an executor is passed over; a wait kind without a step ends at once; a choice state without a
// step closes. The runner's own rows are here; the picture, sound, window, choice, game-state and effect commands
// fill in theirs.
#pragma once
#include <cstdint>

// Runs one command line: advances the runner's line and lets the loop go on, or sets a wait, a choice, the effect
// wait or a result.
using EventExec = void (*)(int32_t code);
// Once a frame while its wait kind is set: 1 when the wait is over.
using EventWaitStep = int32_t (*)();
// Once a frame while its choice state is set.
using EventChoiceStep = void (*)();

EventExec event_exec_of(int32_t code);
EventWaitStep event_wait_of(int32_t kind);
EventChoiceStep event_choice_of(int32_t state);

// The runner's own executors.
void event_exec_call(int32_t code);
void event_exec_mes_add(int32_t code);
// The runner's own wait steps.
int32_t event_wait_time();    // WAIT: the wait time in logic ticks, or a confirm
int32_t event_wait_se();      // the single sound-effect slot is free
int32_t event_wait_frame();   // the next frame
int32_t event_wait_confirm(); // the next confirm

// What the runner calls of the picture, window, choice and effect commands.
void event_sprites_create();
void event_sprites_free();
void event_sprites_hide(); // every event sprite hidden, textures kept
void event_op_begin();
void event_op_add_line(const char* line);
int32_t event_op_update(); // 1 when the opening presentation is over
void event_op_close();
void event_choice_close();
void event_medal_count_close();
void event_fx_clear();
int32_t event_fx_busy();
void event_fx_add(int32_t code, int32_t value, const char* label);
// The lesson list of a character's PSEL (code 214-222) or CHR_GET_* (211, 212).
void event_skill_learn(int32_t kind, int32_t code);
