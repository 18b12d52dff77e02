/*
 * Gives each double-byte character a one-byte code and packs four codes into an integer, so names
 * compare as plain numbers. The table starts empty, so kana_order_init has to run before keys are
 * made. Making a key can append new characters, so their codes depend on the order in which names
 * are met.
 */
#include "data/rules/kana_order.hpp"

#include <cstring>

namespace {

// The pairs in kana order; each position matches either spelling.
constexpr const char* kPairs[90] = {
    "　　", "あア", "ぁァ", "いイ", "ぃィ", "うウ", "ぅゥ", "ヴヴ", "えエ", "ぇェ", "おオ", "ぉォ", "かカ",
    "がガ", "きキ", "ぎギ", "くク", "ぐグ", "けケ", "げゲ", "こコ", "ごゴ", "さサ", "ざザ", "しシ", "じジ",
    "すス", "ずズ", "せセ", "ぜゼ", "そソ", "ぞゾ", "たタ", "だダ", "ちチ", "ぢヂ", "つツ", "づヅ", "っッ",
    "てテ", "でデ", "とト", "どド", "なナ", "にニ", "ぬヌ", "ねネ", "のノ", "はハ", "ばバ", "パぱ", "ひヒ",
    "びビ", "ピぴ", "ふフ", "ぶブ", "プぷ", "へヘ", "べベ", "ペぺ", "ほホ", "ぼボ", "ポぽ", "まマ", "みミ",
    "むム", "めメ", "もモ", "やヤ", "ゃャ", "ゆユ", "ゅュ", "よヨ", "ょョ", "らラ", "りリ", "るル", "れレ",
    "ろロ", "わワ", "んン", "をヲ", "．．", "、、", "，，", "……",   "？？", "！！", "～～", "－－"};

uint16_t columns[2][kKanaOrderMax];
int32_t stored = 0;

uint16_t char_at(const char* p) {
    // The casts to uint8_t stop a signed char with its high bit set from spreading ones over the
    // lead byte.
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) << 8 | static_cast<uint8_t>(p[1]));
}

uint32_t code_of_position(int32_t i) {
    return static_cast<uint32_t>(255 - i) & 0xFF;
}

// The code bytes of up to four double-byte characters of name from character first on (counted from 0), missing
// ones 255, the first in the highest byte.
uint32_t key_of(const char* name, int32_t first) {
    uint32_t key = 0;
    size_t len = std::strlen(name);
    for (int32_t c = 0; c < 4; c++) {
        size_t at = static_cast<size_t>(first + c) * 2;
        // A lone last byte counts as missing. With the 90 pairs loaded, "あい" (positions 1 and 3)
        // gives 254, 252, 255, 255, or 0xFEFCFFFF.
        uint32_t code = at + 1 < len ? kana_order_code(char_at(name + at)) : 255;
        key = key << 8 | code;
    }
    return key;
}

} // namespace

void kana_order_clear() {
    stored = 0;
}

void kana_order_init() {
    for (int32_t i = 0; i < 90; i++) {
        columns[0][i] = char_at(kPairs[i]);
        columns[1][i] = char_at(kPairs[i] + 2);
    }
    stored = 90;
}

uint32_t kana_order_code(uint16_t character) {
    for (int32_t i = 0; i < stored; i++)
        if (columns[0][i] == character || columns[1][i] == character) return code_of_position(i);
    // Characters already stored keep their codes in a full table. Appended ones get 165 down to
    // 16, so 0 stands only for a refused character.
    if (stored >= kKanaOrderMax) return 0;
    columns[0][stored] = columns[1][stored] = character;
    return code_of_position(stored++);
}

uint32_t kana_sort_key_hi(const char* name) {
    return name ? key_of(name, 0) : 0xFFFFFFFFu;
}

uint32_t kana_sort_key_lo(const char* name) {
    if (!name || std::strlen(name) < 8) return 0xFFFFFFFFu;
    return key_of(name, 4);
}
