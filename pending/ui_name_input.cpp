// Stand-ins for the name entry: each records its call; the entry is accepted at its first update with the name the
// test script types (or the name it was opened with), which closing hands back into the caller's buffer.
#include <cstdio>
#include <string>

#include "pending/call_record.hpp"
#include "ui/ui_services.hpp"

char name_edit_buf[kNameEditSize];

namespace {
char* target = nullptr;
std::string edited;
int32_t result = 0;
} // namespace

void name_input_open(char* buffer, int32_t max_chars, int32_t cancel_allowed, int32_t layout, const char* prompt) {
    stand_in_record(("name_input_open " + std::to_string(max_chars) + " " + std::to_string(cancel_allowed) + " " +
                     std::to_string(layout) + " " + (prompt ? prompt : ""))
                        .c_str());
    target = buffer;
    edited = buffer ? buffer : "";
    result = 0;
}
void name_input_update() {
    stand_in_record("name_input_update");
    if (result != 0) return;
    if (!stand_in_script().typed_name.empty()) edited = stand_in_script().typed_name;
    result = 1;
}
int32_t name_input_state() {
    return result;
}
void name_input_close() {
    stand_in_record("name_input_close");
    if (target) std::snprintf(target, kNameEditSize, "%s", edited.c_str());
    target = nullptr;
}
