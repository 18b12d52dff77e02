// The skill catalogues of the camp menu: a grid of every skill of a fixed list (spells, skills, weapon skills,
// special moves, traits, arms awakenings, passives; any other entry lists every skill), with the hovered skill
// described under it. Skills of the list that the master data does not list leave their cell empty.
#pragma once
#include <cstdint>

constexpr int32_t kCatalogueMax = 2400;
constexpr int32_t kCatalogueColumns = 7, kCatalogueRows = 27;

// The fixed id list of a camp-menu entry, ended by a negative value; null for the entries that list every skill.
const int32_t* etc_abi_id_list(int32_t entry);
// The working list of the open catalogue: ids, 0 for a skill not listed, -1 at the end, zeros behind it.
extern int32_t etc_abi_ids[kCatalogueMax + 1];

void etc_abi_open(int32_t entry);
void etc_abi_update();
int32_t etc_abi_done();
// Closes any of the list sub-screens: the bar, the list window and the information window.
void etc_abi_close();
