// Calls recorded in order by the hooks a test sets (the sounds played, the effects' lines, the devices' resets), so
// that the test can check the road that reached them; and a scripted failure by name.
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
    std::string failing; // the stand-in of this name answers failure
};
StandInScript& stand_in_script();
