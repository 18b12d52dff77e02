// The learnable-skill lists of a unit: six pages shown one after another (spells, skills, weapon skills, traits,
// passives, then the skills it would still learn), each a full-size grid of names; confirm turns the page, cancel
// or the last page ends them.
#pragma once
#include <cstdint>

constexpr int32_t kEtcSklPages = 6;
// The camp-menu label of each page, which also picks its list.
extern const int32_t etc_skl_page_tbl[kEtcSklPages];

struct ETC_SKL {
    int32_t state; // 0 build the first page, 10 shown, 100 done
    int32_t page;
    const uint8_t* unit;
};
extern ETC_SKL etc_skl;

void etc_skl_open(const uint8_t* unit);
void etc_skl_update();
int32_t etc_skl_done();
// Destroys the page window.
void etc_skl_close();
// The ids page `page` lists for the unit (special forms as id + 16384, 0 for an empty cell), ended by -1; returns
// the count. Not for the last page.
int32_t etc_skl_list_fill(const uint8_t* unit, int32_t page, int32_t* out, int32_t room);
