// What the shell calls of the scene "main".
#pragma once
#include <cstdint>

#include "data/main_scene_calls.hpp"

#include "mainscene/camp_menu.hpp"
#include "mainscene/go_win/butai.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "mainscene/go_win/icon_menus.hpp"
#include "mainscene/main_mode.hpp"
#include "mainscene/medal.hpp"

// A game started or loaded: the scene is set up afresh on its first frame, under black until its first mode runs.
void main_reset();
// The scene's first frame: the shared parts made once, the field requested.
void main_init();
// Every frame of the scene: the mode switch and the current mode's update.
void main_update();
// Every frame after the update: the bars, the field's effects, HUD and panels.
void main_field_tick();
// Leaves every mode and screen and releases the scene's parts; harmless when nothing is open.
void main_term();

// Two state words of the party screens cleared at every game entry.
extern int32_t party_state_words[2];

// Record `index` of a unit (0 best damage, 1 most re-actions in a turn, 2 sorties ...); 0 for a null unit.
int64_t chr_record_value(const uint8_t* unit, int32_t index);
