// Stand-ins for the event commands' pictures, opening text, choice and medal windows and effect list: each records
// its call; the opening presentation is over at once and the effect list is never busy.
#include "pending/call_record.hpp"
#include "ui/event/event_exec.hpp"

void event_sprites_create() {
    stand_in_record("event_sprites_create");
}
void event_sprites_free() {
    stand_in_record("event_sprites_free");
}
void event_sprites_hide() {
    stand_in_record("event_sprites_hide");
}
void event_op_begin() {
    stand_in_record("event_op_begin");
}
void event_op_add_line(const char*) {
    stand_in_record("event_op_add_line");
}
int32_t event_op_update() {
    stand_in_record("event_op_update");
    return 1;
}
void event_op_close() {
    stand_in_record("event_op_close");
}
void event_choice_close() {
    stand_in_record("event_choice_close");
}
void event_medal_count_close() {
    stand_in_record("event_medal_count_close");
}
void event_fx_clear() {
    stand_in_record("event_fx_clear");
}
int32_t event_fx_busy() {
    return 0;
}
void event_fx_add(int32_t code, int32_t value, const char* label) {
    stand_in_record(("event_fx_add " + std::to_string(code) + " " + std::to_string(value) + " " + label).c_str());
}
void event_skill_learn(int32_t kind, int32_t code) {
    stand_in_record(("event_skill_learn " + std::to_string(kind) + " " + std::to_string(code)).c_str());
}
