// The formation slots of the battle set-up screen and what they become: each sortie purpose keeps its own groups of
// slots in the world record, so that the last formation comes back; a launch turns the current group into the
// sortie list, an expedition into the party written on its treasure map. The sortie target (a quest, a treasure map)
// and the texts its messages show are set here too. The screen itself draws and takes input in quest/screens.
#pragma once
#include <cstdint>

// Sortie purposes: the set-up screen's purpose, which is also the character window's purpose and the map screen's
// tab. Each has its own area of formation slots.
constexpr int32_t kSortieQuest = 45, kSortieTizu = 54, kSortieHaken = 55, kSortieTansaku = 56;
constexpr int32_t kFormationAreas = 8, kFormationGroups = 16, kFormationSlots = 16;
// The groups the screen offers, and its cells: slot index = column x 5 + row.
constexpr int32_t kSetupGroups = 8, kSetupCells = 10;

// The set-up screen's target: set while it is open on a target (btl_setup_target_set), its purpose, the target
// (a quest or map id), the purpose's area, the current group and the usable slots of a group.
extern uint32_t btl_setup_active;
extern int32_t btl_setup_purpose;
extern int32_t btl_setup_target;
extern int32_t btl_setup_area;
extern int32_t btl_setup_group;
extern int32_t btl_setup_capacity;

// The area a purpose keeps its groups in; -1 for any other purpose.
int32_t formation_area_of(int32_t purpose);
// The unit id in a slot of an area's group, 0 when empty or out of range.
int32_t formation_slot_id(int32_t area, int32_t group, int32_t slot);
void formation_slot_set(int32_t area, int32_t group, int32_t slot, int32_t unit_id);

// The purpose, target, area and capacity; group 0 of the area emptied; the target's preview loaded.
void btl_setup_target_set(int32_t purpose, int32_t target);
bool btl_setup_is_open();
// The screen is open for a limit-break quest (the fixed quests 111-115).
bool btl_setup_limit_break_active();

// The unit in a slot of the current area, null when none.
uint8_t* btl_setup_slot_unit(int32_t group, int32_t slot);
// Units in the group's usable slots that may join and stand ready (state 0).
int32_t btl_setup_group_ready_count(int32_t group);
// What a launch counts: the current group's ready units; the last limit-break quest launches only with 10.
int32_t btl_setup_limit();
// Not kept out by the limit-break quest on offer (true for no unit).
bool btl_setup_unit_free(const uint8_t* unit);
void btl_setup_unit_remove(const uint8_t* unit);
bool btl_setup_unit_place(int32_t group, int32_t slot, const uint8_t* unit);
void btl_setup_group_clear();
bool btl_setup_slot_valid(int32_t slot);
// A unit may be dropped on a cell / is dropped there (refused over its cost limit, beyond the capacity or when
// kept out; otherwise taken out of the group and put into the cell's slot).
bool btl_setup_can_drop(int32_t cell, const uint8_t* unit);
bool btl_setup_drop(int32_t cell, const uint8_t* unit);
int32_t btl_setup_cell_unit(int32_t cell);
// The unit stands in one of the 16 slots of the current group.
bool btl_setup_in_party(const uint8_t* unit);
int32_t btl_setup_capacity_get();
int32_t btl_setup_ready_count_get();

// The sortie list from the current group, with the rules of the limit-break quests.
void sortie_party_build();
// The sortie target: none (the default texts), a treasure map, or a quest with the texts of its messages.
void btl_setup_target_clear();
void btl_setup_target_tizu(int32_t map_id);
void btl_setup_target_quest(int32_t quest_id);
// The party of the current group written on the target map for a dispatch / exploration; false when the map
// cannot go or nobody can.
bool haken_register();
bool tansaku_register();

// Defined by the set-up screen: its information box drawn again, and the target's preview picture loaded.
void btl_setup_info_refresh();
void btl_setup_preview_load();
