// The keys of the name-entry board: 60 character keys in two blocks and a column of six function keys, 11 columns
// by 6 rows. The demo data's board pictures are drawn from this same table, so each key's character stands where
// the key is.
#pragma once
#include <cstdint>

constexpr int32_t kNameKeyColumns = 11, kNameKeyRows = 6;
constexpr int32_t kNameKeyCount = kNameKeyColumns * kNameKeyRows;
// Key rectangles relative to the board's base position; a row is 24 pixels high.
constexpr int32_t kNameKeyX[kNameKeyColumns] = {13, 55, 96, 138, 179, 242, 283, 324, 365, 406, 447};
constexpr int32_t kNameKeyTop = 104, kNameKeyH = 24;
constexpr int32_t kNameCharKeyW = 42, kNameFuncKeyW = 82;
// The board pictures (540 x 240) lie this far below the base position.
constexpr int32_t kNameBoardPictureY = 84;

struct NAME_KEY {
    const char* hira; // the key's text in the hiragana table
    const char* kata; // and in the katakana table; "#" and a letter name a function key
};

// By row, then column: key index = row x 11 + column.
// clang-format off
constexpr NAME_KEY kNameKeys[kNameKeyCount] = {
    {"あ", "ア"}, {"い", "イ"}, {"う", "ウ"}, {"え", "エ"}, {"お", "オ"},
        {"は", "ハ"}, {"ひ", "ヒ"}, {"ふ", "フ"}, {"へ", "ヘ"}, {"ほ", "ホ"}, {"#A", "#A"},
    {"か", "カ"}, {"き", "キ"}, {"く", "ク"}, {"け", "ケ"}, {"こ", "コ"},
        {"ま", "マ"}, {"み", "ミ"}, {"む", "ム"}, {"め", "メ"}, {"も", "モ"}, {"#B", "#B"},
    {"さ", "サ"}, {"し", "シ"}, {"す", "ス"}, {"せ", "セ"}, {"そ", "ソ"},
        {"ら", "ラ"}, {"り", "リ"}, {"る", "ル"}, {"れ", "レ"}, {"ろ", "ロ"}, {"ー", "ー"},
    {"た", "タ"}, {"ち", "チ"}, {"つ", "ツ"}, {"て", "テ"}, {"と", "ト"},
        {"や", "ヤ"}, {"ゆ", "ユ"}, {"よ", "ヨ"}, {"わ", "ワ"}, {"ん", "ン"}, {"#D", "#D"},
    {"な", "ナ"}, {"に", "ニ"}, {"ぬ", "ヌ"}, {"ね", "ネ"}, {"の", "ノ"},
        {"ゃ", "ャ"}, {"ゅ", "ュ"}, {"ょ", "ョ"}, {"っ", "ッ"}, {"を", "ヲ"}, {"#E", "#E"},
    {"ぁ", "ァ"}, {"ぃ", "ィ"}, {"ぅ", "ゥ"}, {"ぇ", "ェ"}, {"ぉ", "ォ"},
        {"　", "　"}, {"．", "．"}, {"…", "…"}, {"？", "？"}, {"！", "！"}, {"#F", "#F"},
};
// clang-format on

constexpr int32_t name_key_x(int32_t index) {
    return kNameKeyX[index % kNameKeyColumns];
}
constexpr int32_t name_key_y(int32_t index) {
    return kNameKeyTop + kNameKeyH * (index / kNameKeyColumns);
}
constexpr int32_t name_key_w(int32_t index) {
    return index % kNameKeyColumns == kNameKeyColumns - 1 ? kNameFuncKeyW : kNameCharKeyW;
}
