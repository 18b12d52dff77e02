// What an expedition brings back: the bouts of a dispatch and the search of an exploration, their result, the
// balloons that report it, and the hand-out of the rewards. One expedition is returned at a time.
#pragma once
#include <cstdint>

constexpr int32_t kTizuResultItems = 64;
struct TIZU_RESULT {
    int32_t new_map_id;                  // 0 when no map could be made
    int32_t new_map_flag;                // the dispatch earned a new map
    int32_t items[kTizuResultItems + 1]; // from index 1, in the order found
    int32_t item_count;
    int32_t success;
    int64_t exp;
    int64_t gold;
};
extern TIZU_RESULT tizu_result;
// The map whose expedition is being returned; the player phase sets it before the result.
extern int32_t haken_cur_map;

void haken_result(int32_t id);
void tansaku_result(int32_t id);
void haken_result_message(int32_t id);
void tansaku_result_message(int32_t id);
// Pays the result out once: it is empty afterwards, so a second call pays nothing.
void tizu_reward_commit();
