// What the board and the messages say of a quest: title, description, reward, and the message substitution
// texts that the acceptance and victory events show.
#pragma once
#include <cstdint>

// Message substitution tokens the quest texts fill.
constexpr int32_t kSubstPlace = 50, kSubstGold = 51, kSubstItem = 52, kSubstItemA = 53, kSubstItemB = 54;
constexpr int32_t kSubstNumber = 55, kSubstBanNumber = 56, kSubstBanName = 57, kSubstBonusName = 58;
constexpr int32_t kSubstFactor = 59;
// Copies the text into the token's slot, cut on a character boundary when it is longer.
void quest_subst_set(int32_t token, const char* text);

// The name of a place type, "" outside the table.
const char* quest_place_name(int32_t place);

// Static buffers that the next call of the same function overwrites; "不明" for a missing quest.
const char* quest_title(int32_t id);
const char* quest_desc(int32_t id);
const char* quest_reward_text(int32_t id);
void quest_reward_window_text(int32_t id);
