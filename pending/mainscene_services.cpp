// Stand-ins for the scene "main": each records its call.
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
void main_mode_request(int32_t mode) {
    stand_in_record(("main_mode_request " + std::to_string(mode)).c_str());
}

uint32_t cur_item_handle = 0;
uint32_t forge_sel_handle = 0;
uint32_t item_use_count = 1;
uint32_t skill_sel_id = 0;
uint32_t job_sel = 0;
int32_t go_win_purpose = 0;

void go_win_page_calc() {
    stand_in_record("go_win_page_calc");
}
void main_mode_request_field() {
    stand_in_record("main_mode_request_field");
}

// Only the labels the sub-screens built so far take as titles.
// clang-format off
const char* const etc_menu_label_tbl[kEtcMenuLabels] = {
    "", "", "", "", "", "", "", "", "", "", "", "", "ＦＡＱ", "攻略ＦＡＱ", "ネタばれＦＡＱ", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "モンスター図鑑", "アイテム一覧", "魔法一覧", "特技一覧", "武器技一覧",
    "必殺一覧", "特性一覧", "強化一覧", "武具覚醒一覧", "パッシブ一覧", "", "", "記録", "ボーナスイベント"};
// clang-format on
