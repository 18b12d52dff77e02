// Stand-ins for the scene "main": each records its call; the medal card holds what the test says.
#include "mainscene/main_services.hpp"

#include <string>

#include "pending/call_record.hpp"

int32_t main_input_lock = 0;
int32_t party_state_words[2] = {};

void main_init() {
    stand_in_record("main_init");
}
void main_reset() {
    stand_in_record("main_reset");
}
void main_term() {
    stand_in_record("main_term");
}
void main_update() {
    stand_in_record("main_update");
}
void main_field_tick() {
    stand_in_record("main_field_tick");
}

int32_t medal_count() {
    return stand_in_script().medals;
}
bool medal_is_full() {
    return stand_in_script().medals >= 25;
}
int32_t medal_reward_item(int32_t place) {
    stand_in_record(("medal_reward_item " + std::to_string(place)).c_str());
    return stand_in_script().medal_reward;
}
int32_t medal_can_add() {
    const StandInScript& s = stand_in_script();
    return s.medals < 25 && s.medals_found > s.medals ? 1 : 0;
}
void medal_add() {
    stand_in_record("medal_add");
    StandInScript& s = stand_in_script();
    if (s.medals < 25)
        s.medals++;
    else if (s.medal_stock >= 3)
        s.medal_stock -= 3;
}
int32_t medal_exchange_ok() {
    return stand_in_script().medal_stock >= 3 ? 1 : 0;
}

uint8_t* party_sel_unit = nullptr;
uint32_t cur_item_handle = 0;
uint32_t forge_sel_handle = 0;
uint32_t item_use_count = 1;
uint32_t skill_sel_id = 0;
uint32_t job_sel = 0;
int32_t go_win_purpose = 0;

void bonus_repair() {
    stand_in_record("bonus_repair");
}
void go_win_page_calc() {
    stand_in_record("go_win_page_calc");
}
