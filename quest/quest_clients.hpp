// The clients of generated quests (kinds 268..292): which quest kinds each offers with the events played at
// acceptance and victory, its variants, the places it sends the party to, and the stages of each place.
#pragma once
#include <cstdint>

constexpr int32_t kClientFirst = 268, kClientCount = 25;

int32_t quest_area_index(int32_t client);
int32_t quest_area_pick_slot(int32_t client);
int32_t quest_area_pick(int32_t client);
int32_t quest_area_pick_map(int32_t place);
// The events of the client for quest kind 2..8 or 12..18; 0 when it does not offer the kind.
int32_t quest_area_fixed_def(int32_t client, int32_t kind);
int32_t quest_area_fixed_def2(int32_t client, int32_t kind);
