// Deployment: the lists of the player's units that stand on the current map (deploy_list, deploy_guest_list and
// the retreat list, in the world record), who belongs to the current place, the unit on a cell, placing a unit
// on a cell and taking it off the map again. A cell is y x 22 + x, as on the battle grid.
#pragma once
#include <cstdint>

// --- place and membership (deploy.cpp) ---
// The in-use unit belongs to the current place (mission and defence marks included).
bool chr_at_place(const uint8_t* unit);
// The unit is at the current place and its id is in deploy_list.
bool chr_deployed_here(const uint8_t* unit);
// A unit of role 8 is at the current place (always during a mission); the first one's id, -1 when none or during
// a mission.
bool role8_is_here();
int32_t role8_id_here();
// The level of the player's first unit of that base kind, 0 when none.
int64_t chr_level_of_kind(int32_t kind);
// The kind is in the world's kind list.
bool sys_kind_list_has(int32_t kind);

// --- lists (deploy.cpp) ---
// Take the last occurrence of the id out of the list; the unit's state and mission mark become 0. An id not in
// the list changes nothing.
void deploy_remove(int32_t unit_id);
void deploy_guest_remove(int32_t unit_id);
// The battle's selected unit leaves deploy_list for the retreat list (state 7).
void deploy_retreat();
int32_t retreat_count();
// Keeps in deploy_list the ids that occur once and whose unit is not in state 0.
void deploy_dedupe();
// The most units that may be deployed, how many are, and whether one more would pass that (1) or not (0).
int32_t deploy_cap();
int32_t deploy_count();
int32_t deploy_is_full();
// A deployed unit other than the castle is lifted and standing.
bool deploy_has_lifted();

// --- cells (deploy.cpp) ---
// The unit stands on the cell: state 2, recomputed, healed, out of any egg room, in deploy_list. The caller checks
// deploy_is_full first.
void chr_place_on_cell(int32_t unit_id, int32_t cell);
// The id of the first list member standing on the cell, or -1.
int32_t deploy_at_cell(int32_t cell);
int32_t deploy_guest_at_cell(int32_t cell);
// A deployed unit, else an enemy, else a guest on the cell; the other also looks at both enemy sides. -1 when none.
int32_t unit_at_cell(int32_t cell);
int32_t unit_at_cell_any(int32_t cell);
// While one lives, the look-ups above answer the cells 0-255 from one walk over the lists made when the first was
// taken, for the rules that ask many cells while no deployed unit moves or leaves.
class DeployCellFreeze {
public:
    DeployCellFreeze();
    ~DeployCellFreeze();
    DeployCellFreeze(const DeployCellFreeze&) = delete;
    DeployCellFreeze& operator=(const DeployCellFreeze&) = delete;
};

// --- leaving the map (leave_map.cpp) ---
// The unit leaves the map and rests (a guest goes back to waiting). The knock-out variant marks the unit's
// knock-out bits and rests it the plain number of turns.
void chr_leave_map(int32_t unit_id);
void chr_leave_map_ko(int32_t unit_id);
// The unit rests without HP or MP for the turns its knock-out code asks (chr_ko_rest_turns); also how an expedition
// comes home.
void chr_rest_start(uint8_t* unit, int32_t code);

// --- the lists as they lie in the world record (deploy.cpp) ---
struct UNIT_LIST {
    uint32_t ids, count, max; // offsets in SYS_PARA of the ids and their count; the room
};
extern const UNIT_LIST deploy_list, deploy_guest_list, retreat_list;
// The count, held to the room (0 without a world); id i; whether the id is listed.
uint32_t unit_list_count(const UNIT_LIST& list);
int32_t unit_list_id(const UNIT_LIST& list, uint32_t i);
bool unit_list_has(const UNIT_LIST& list, int32_t unit_id);
// Copies the ids (the list's room at most) so that a walk survives units leaving the list; returns the count.
uint32_t unit_list_copy(const UNIT_LIST& list, int32_t* out);
