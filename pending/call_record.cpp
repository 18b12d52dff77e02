/*
 * Holds one call log and one answer script for the whole program, each a function-local static
 * built on first use.
 */
#include "pending/call_record.hpp"

std::vector<std::string>& stand_in_calls() {
    static std::vector<std::string> calls;
    return calls;
}

void stand_in_record(const char* name) {
    stand_in_calls().emplace_back(name);
}

StandInScript& stand_in_script() {
    static StandInScript script;
    return script;
}

bool stand_in_answer(const char* name) {
    stand_in_record(name);
    return stand_in_script().failing != name;
}
