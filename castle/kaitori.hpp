// The buy-back marks: one byte per item kind in the world record. An item kind the player has marked on the shop's
// buy-back page is never added to the bag again when it is handed out (a drop, a chest, a reward, a returned room
// kit); its sale value goes to the gold instead.
#pragma once
#include <cstdint>

// The mark of an item id (false for ids outside the table or without a game).
bool kaitori_is_marked(int32_t item);
// Sets a clear mark and clears a set one.
void kaitori_flip(int32_t item);
// An item handed to the player: when its mark is set, its sale value is added to the gold and true is returned
// (the caller adds nothing to the bag); false otherwise.
bool kaitori_sell_on_grant(int32_t item);
