// Stand-ins for the camp menu's sub-screens (help pages, catalogues, bonus events, item list, monster
// encyclopaedia, records) and the bonus events' grants: each records its call; a sub-screen ends on its first
// update, so the menu comes back at once.
#include <string>

#include "mainscene/bonus.hpp"
#include "mainscene/catalogue.hpp"
#include "mainscene/faq.hpp"
#include "mainscene/item_book.hpp"
#include "mainscene/kiroku.hpp"
#include "mainscene/zukan_mon.hpp"
#include "pending/call_record.hpp"

BONUS_EVAL bonus_eval;
int32_t bonus_pending = 0;

void faq_open(int32_t set) {
    stand_in_record(("faq_open " + std::to_string(set)).c_str());
}
void faq_update() {
    stand_in_record("faq_update");
}
int32_t faq_is_done() {
    return 1;
}
void faq_close() {
    stand_in_record("faq_close");
}
void etc_abi_open(int32_t entry) {
    stand_in_record(("etc_abi_open " + std::to_string(entry)).c_str());
}
void etc_abi_update() {
    stand_in_record("etc_abi_update");
}
int32_t etc_abi_done() {
    return 1;
}
void etc_abi_close() {
    stand_in_record("etc_abi_close");
}
void etc_evt_open() {
    stand_in_record("etc_evt_open");
}
void etc_evt_update() {
    stand_in_record("etc_evt_update");
}
int32_t etc_evt_done() {
    return 1;
}
void etc_item_open() {
    stand_in_record("etc_item_open");
}
int32_t etc_item_update() {
    stand_in_record("etc_item_update");
    return 1;
}
void zukan_mon_open() {
    stand_in_record("zukan_mon_open");
}
int32_t zukan_mon_update() {
    stand_in_record("zukan_mon_update");
    return 1;
}
void zukan_mon_close() {
    stand_in_record("zukan_mon_close");
}
void etc_kiroku_open() {
    stand_in_record("etc_kiroku_open");
}
void etc_kiroku_update() {
    stand_in_record("etc_kiroku_update");
}
int32_t etc_kiroku_done() {
    return 1;
}
void etc_kiroku_close() {
    stand_in_record("etc_kiroku_close");
}
void item_collect_flags() {
    stand_in_record("item_collect_flags");
}

// The bonus the test names is reached; granting it shows nothing.
int32_t bonus_find_next() {
    bonus_pending = stand_in_script().bonus_next;
    bonus_eval.companion = stand_in_script().bonus_companion;
    return bonus_pending != 0 ? 1 : 0;
}
int32_t bonus_grant_show() {
    stand_in_record(("bonus_grant_show " + std::to_string(bonus_pending)).c_str());
    return bonus_eval.companion != 0 ? 1 : 0;
}
void bonus_mark_done() {
    if (bonus_pending == 0) return;
    stand_in_record(("bonus_mark_done " + std::to_string(bonus_pending)).c_str());
    stand_in_script().bonus_next = 0;
    bonus_pending = 0;
}
int32_t bonus_any_done() {
    return stand_in_script().bonus_any;
}
