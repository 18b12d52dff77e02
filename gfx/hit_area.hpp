// Hit areas, as far as the shell touches them.
#pragma once
#include <cstdint>

// Set while a modal dialog has every hit-area group switched off.
extern uint8_t hit_suspended;
// Clears the enabled word of every group in use.
void hit_disable_all();

// The group table, made and cleared by the game's start, and the state cleared with it.
constexpr uint32_t kHitMasTableBytes = 19456;
extern void* hit_mas_table;
extern int32_t hit_mas_count;
void hit_state_clear();
// Per frame: hover, focus and their callbacks.
void hit_update();
