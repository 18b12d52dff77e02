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
    int32_t recipe_percent = 0; // renkin_made_percent's answer
};
StandInScript& stand_in_script();
