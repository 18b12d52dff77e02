// The draw pools as the frame loop and the start-up use them.
#pragma once
#include <cstdint>

// Sprite pool.
void spr_pool_clear();
void spr_draw_all();
void spr_release_all();

// Texture pool.
void tex_pool_clear();
void tex_release_all();

// Off-screen windows and their two direct-mode flags.
void win_pool_clear();
void win_update_all();
void win_tick_all();
extern uint8_t win_suspended;
extern uint8_t win_draw_mode2;

// Hit areas: the group table made by the game's start, and the state cleared with it.
constexpr uint32_t kHitMasTableBytes = 19456;
extern void* hit_mas_table;
extern int32_t hit_mas_count;
void hit_state_clear();
void hit_update();

// Screen fade.
void fade_init();
void fade_update();
void fade_draw();
