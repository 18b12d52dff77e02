// The placed rooms of the castle (a list in the save block), the occupancy grid of the current area, the prices,
// placing and removing rooms, and the room tests that battle and quest rules read.
#pragma once
#include <cstdint>

#include "castle/castle_services.hpp"

// SIRO_ROOM: one placed room, 4 bytes in the list of the world record.
namespace SIRO_ROOM {
constexpr uint32_t SIZE = 4;
constexpr uint32_t OFF_AREA = 0;
constexpr uint32_t OFF_X = 1;
constexpr uint32_t OFF_Y = 2;
constexpr uint32_t OFF_TYPE = 3; // 1-29; 0 marks a room being moved
constexpr uint32_t MAX = 1024;
} // namespace SIRO_ROOM

// The grid of the current area: the list index of the room covering each cell, -1 when free.
constexpr int32_t kSiroGridSide = 16;
extern int32_t siro_grid[kSiroGridSide * kSiroGridSide];
// The room the building tab holds set aside (siro_aside_active set), still counted with its type.
extern uint8_t siro_aside_room[SIRO_ROOM::SIZE];
// The text of the last refusal of siro_room_may_delete.
extern const char* siro_room_refusal;

// Records in the list (never above 1,024) and record i, null outside the list or without a game.
int32_t siro_room_list_count();
uint8_t* siro_room_rec(int32_t index);

bool siro_room_is_max(int32_t type);
// The price of a room of the type when n of them exist.
int64_t siro_room_cost(int32_t type, int32_t n);
int64_t siro_room_cost_next(int32_t type);
bool siro_room_affordable(int32_t type);

void siro_grid_build();
bool siro_room_fits(int32_t x, int32_t y, int32_t type);
int32_t siro_room_at(int32_t x, int32_t y);

// Appends a room in the current area; free 0 pays the next price. 1 placed, 0 refused.
int32_t siro_room_place(int32_t x, int32_t y, int32_t type, int32_t free);
void siro_room_remove(int32_t index);
bool siro_room_may_delete(int32_t type);
// What a demolished room of the type may leave behind: the value its find is drawn by, and the find (0 none).
int64_t siro_room_refund_value(int32_t type);
int32_t siro_room_refund_item(int32_t type);
void siro_baria_room_break();
