// The kana collation that turns names into sort keys: each double-byte character has a code, 255 minus its
// place in the kana order, so that a largest-first sort gives the kana order. Characters not in the order are
// appended as they are met, up to 240 in all.
#pragma once
#include <cstdint>

constexpr int32_t kKanaOrderMax = 240;

// Loads the 90 pairs of equivalent characters (hiragana and katakana, a few signs) into the table.
void kana_order_init();
// The code of a double-byte character (lead byte high, trail byte low); 0 once the table is full.
uint32_t kana_order_code(uint16_t character);
// Code bytes of the first four characters of a name (first in the highest byte), 255 for missing ones.
uint32_t kana_sort_key_hi(const char* name);
// 0xFFFFFFFF for a name shorter than 8 bytes; else the code bytes of characters 5-8, 255 for missing ones.
uint32_t kana_sort_key_lo(const char* name);
// Empties the table, as at the start of a run.
void kana_order_clear();
