// Skill inheritance in the monster house: a receiver and then a donor chosen from the character window, the mask
// of skills the lists offer (all, techniques, spells, traits), the skills the donor can pass on, and the commit
// that passes one and uses the donor up.
#pragma once
#include <cstdint>

#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"

constexpr int32_t kDenjuSkillIds = static_cast<int32_t>(CHR::SKILL_FLAG_IDS);
// The inheritable list ends with six zero entries.
constexpr int32_t kDenjuListEnd = 6;
// Mask categories in the order of the mask window.
constexpr int32_t kDenjuMaskCats[4] = {0, 22, 15, 41};

// Screen states of the skill-inheritance tab.
enum DenjuState : int32_t {
    kDenjuReset = 0,
    kDenjuPickReceiver = 1,
    kDenjuReopen = 10,
    kDenjuPickDonor = 11,
    kDenjuChoiceOpen = 20,
    kDenjuChoice = 21,
    kDenjuAsk = 30,
    kDenjuAsking = 35,
    kDenjuAskBack = 38,
    kDenjuTell = 40,
    kDenjuTold = 45,
};

struct SKL_DENJU {
    int32_t picks; // 0-2
    int32_t receiver, donor;
    int32_t skill;
    int32_t mask_cat;
    int32_t state;
    int32_t first; // first row of the choice window
    int32_t count;
    int32_t list[kDenjuSkillIds + kDenjuListEnd];
    uint8_t mask[kDenjuSkillIds];
};
extern SKL_DENJU skl_denju;

// Rebuilds the mask from a category (0 and unknown ones: every listed skill).
void skl_denju_mask_build(int32_t category);
// The skills the donor can pass to the receiver, in id order, then six zeros; the count (0 without both units).
int32_t skl_denju_list(int32_t* out);
// Passes the chosen skill to the receiver and deletes the donor; nothing when either is gone.
void skl_denju_commit();
// The character list's exclusion filter: its mode (0 all, 2 the excluded ids left out, 3 also eggs and units
// that cannot give) and the four excluded ids, cleared but for the one given (0 none).
void skl_denju_filter(int32_t mode, int32_t only_id);
