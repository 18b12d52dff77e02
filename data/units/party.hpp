// The four-member party of the story (the event commands PARTY_IN and PARTY_OUT): unit ids in the world record,
// -100 for an empty place.
#pragma once
#include <cstdint>

constexpr int32_t kPartySlots = 4;

int32_t party_free_slot(); // the first empty place, -1 when none
int32_t party_slot_of(int32_t unit_id);
void party_in(int32_t unit_id);
void party_out(int32_t unit_id);
int32_t party_count(); // members with an id of 256 or more
