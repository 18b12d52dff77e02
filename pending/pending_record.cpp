/*
 * Appends the name before comparing it, so failing calls are logged too.
 */
#include "pending/pending_record.hpp"

std::vector<std::string> pending_calls;
std::string pending_fail;

bool pending_record(const char* name) {
    pending_calls.emplace_back(name);
    return pending_fail != name;
}
