// Alchemy's rules: the recipes of the recipe books the player owns, the list filtered by item type and icon and
// sorted, how many of a recipe can be made, making one, and how much of the five books has ever been made.
#pragma once
#include <cstdint>

#include "castle/castle_services.hpp"

struct RENKIN_RECIPE {
    uint32_t id; // 256 + the recipe's place in the loaded array
    uint32_t result;
    uint32_t ingredient[3]; // 0: no ingredient in that place
};
constexpr int32_t kRenkinRecipeMax = 512, kRenkinIdMax = 2048, kRenkinBooks = 5;
constexpr uint32_t kRenkinIdBase = 256;
constexpr int32_t kRenkinCategoryAll = 12, kRenkinMarkAny = 54;

extern RENKIN_RECIPE renkin_recipes[kRenkinRecipeMax];
extern int32_t renkin_recipe_count;
extern uint32_t renkin_ids[kRenkinIdMax]; // load order
extern int32_t renkin_id_count;
extern uint32_t renkin_shown[kRenkinIdMax]; // filtered and sorted
extern int32_t renkin_shown_count;
extern int32_t renkin_books;    // books owned, 0-5
extern uint32_t renkin_current; // the recipe being made

// The recipe books' list names, index 1-5 (index 0 the empty name).
extern const char* const renkin_recipe_name_tbl[kRenkinBooks + 1];

// Books owned, from the obtained marks of the book items.
int32_t renkin_books_owned();
// The recipes of books 1 to renkin_books, the highest book first.
void renkin_recipes_load();
// The shown list: the recipes whose result is of the category's type (12 all, 6 also 7 and 8) and, unless the mark
// is 54, of that icon category; then sorted by mode 1 (load order), 2 (the result's stats) or 4 (its kind).
void renkin_filter(int32_t category, int32_t mark);
void renkin_sort(int32_t mode);
const RENKIN_RECIPE* renkin_recipe_find(uint32_t id);
int32_t renkin_make_max(uint32_t id);
// Makes one of the current recipe: the handle of the result, 0 when nothing was made.
uint32_t renkin_make_one();
