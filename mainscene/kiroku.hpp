// The records screen of the camp menu: lifetime records of the current game, read anew whenever it opens.
#pragma once
#include <cstdint>

constexpr int32_t kKirokuIds = 37, kKirokuRows = 36;
// Labels by record id; id 23 is kept but never shown.
extern const char* const kiroku_row_tbl[kKirokuIds];

// Writes the shown ids into `ids` (kKirokuRows entries); returns their count.
int32_t kiroku_id_list(int32_t* ids);
// A record's value and the total it is counted against (0 none); 99,999,999 for an id without a value.
int64_t kiroku_value(int32_t id);
int64_t kiroku_total(int32_t id);
// The largest value of a unit record among the kept units and the unit holding it (first found on a tie); 0 and
// no unit when none exceeds 0.
int64_t kiroku_best(int32_t index, const uint8_t** unit = nullptr);
int64_t kiroku_best_again();
int64_t kiroku_best_damage();
int64_t kiroku_best_sorties();
// Items made by alchemy, and the entries of the five recipe books.
int32_t recipe_made_count();
int32_t recipe_total();

void etc_kiroku_open();
void etc_kiroku_update();
int32_t etc_kiroku_done();
void etc_kiroku_close();
// The row text of the value column, as the window shows it.
void kiroku_value_text(int32_t id, char* out, int32_t size);
