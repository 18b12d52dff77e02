// The rest of a turn after the player's: a side's turn prepared, the enemies' turn (aura drains, banner, their
// regeneration), the enemies acting one after another, and the start of the allies' turn (reinforcements, banner,
// the party's regeneration, companions who join).
#pragma once
#include <cstdint>

#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"

// The enemies' acting phase first looks for countdown units that go off; the levels of those that did.
extern int32_t btl_enemy_bomb_check;
extern int64_t btl_bomb_total;
// The enemies placed at the allies' turn start, which blink in.
extern int32_t btl_new_units[SAVE::CHR_COUNT];
extern int32_t btl_new_unit_count;

// Phases 1 and 5: the units that acted stand again.
void btl_side_turn_prep();
// Phase 14.
void btl_turn_reset();
// Phases 2 and 6.
void btl_enemy_turn();
// Phases 7 and 10.
void btl_units_act();
// Phase 15.
void btl_ally_turn_start();
// The standing enemy whose farthest party member is nearest, -1 when none; what it keeps of the enemies' distances
// forgotten (the field may have changed since the enemies last acted).
int32_t btl_enemy_pick_first();
void btl_enemy_pick_forget();

// A turn's regeneration of one unit: its HP and MP changes applied within 0 and its battle maxima; what it showed,
// for the one sound of the whole pass.
struct BTL_REGEN_SHOWN {
    bool gained, lost, tension, fell;
};
// What a unit's values give it each turn before either side adds its own: HP and MP changes.
void btl_regen_base(uint8_t* unit, int64_t* hp_change, int64_t* mp_change);
void btl_regen_apply(uint8_t* unit, int64_t hp_change, int64_t mp_change, BTL_REGEN_SHOWN* shown);
void btl_regen_sound(const BTL_REGEN_SHOWN& shown);

// The deployed members standing or having acted, from a copy of the list taken now; their count.
int32_t btl_acting_members(uint8_t** out);
// Members a turn's drains, blasts or regeneration left without HP fall one at a time, each once.
struct BTL_FALLS {
    int32_t count;
    int32_t ids[SP::DEPLOY_MAX];
};
void btl_falls_add(BTL_FALLS* falls, int32_t unit_id);
// The next member without HP that has not fallen yet gets the fall effect (and the defeat statistic when asked);
// false when none is left.
bool btl_fall_next(BTL_FALLS* falls, bool count_defeat);
