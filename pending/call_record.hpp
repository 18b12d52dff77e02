// Calls made to stand-ins of subsystems that are not built yet, in order, so that tests can check the roads that
// reach them; and the few answers those stand-ins give, which tests may script.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/main/ingame.hpp"

std::vector<std::string>& stand_in_calls();
void stand_in_record(const char* name);
// Records the call; false when the script names this stand-in as the one that fails.
bool stand_in_answer(const char* name);

// Scripted answers.
struct StandInScript {
    std::string failing;        // the stand-in of this name answers failure
    int32_t recruit_joins = 0;  // nakama_recruit_roll
    int32_t variant_chance = 0; // btl_spawn_variant_chance
    int32_t aura_kind = 0;      // btl_aura_kind_pick
    int32_t join_event = 0;     // nakama_join_event_id's answer for every kind
    int32_t recipe_percent = 0; // renkin_made_percent's answer
    int32_t shop_level = 1;     // shop_level_calc's level
};
StandInScript& stand_in_script();
