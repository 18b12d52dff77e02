#include "call_record.hpp"

std::vector<std::string>& stand_in_calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The running game calls some stand-ins every frame and nothing reads their record there: the record keeps the
// latest calls only, so it cannot grow for as long as the game runs.
constexpr size_t kKeptCalls = 1 << 16;

void stand_in_record(const char* name) {
    auto& calls = stand_in_calls();
    if (calls.size() >= kKeptCalls) calls.erase(calls.begin(), calls.begin() + kKeptCalls / 2);
    calls.emplace_back(name);
}

StandInScript& stand_in_script() {
    static StandInScript script;
    return script;
}

bool stand_in_answer(const char* name) {
    stand_in_record(name);
    return stand_in_script().failing != name;
}
