// The ending's content: the timeline, the credit lines of each heroine page, the staff lists, the heroine pages'
// event pictures and the kinds of the icon strips.
#include "ui/story/ending.hpp"

// clang-format off
const ENDING_ROW ending_row_tbl[kEndingRows] = {
    {0, 0, 120, 575, 10, kEndingRowFadeIn, kEndingFadeAlpha, "CID_VB_TITLE", -1, -1, {}},
    {1, 780, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 2, -1, {}},
    {2, 1140, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 9, -1, {}},
    {3, 1500, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 11, -1, {}},
    {4, 1860, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 13, -1, {}},
    {5, 2220, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 15, -1, {}},
    {6, 2580, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 17, -1, {}},
    {7, 2940, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 19, -1, {}},
    {8, 3300, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 21, -1, {}},
    {9, 3660, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 23, -1, {}},
    {10, 4020, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 25, -1, {}},
    {11, 4380, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 30, -1, {}},
    {12, 4740, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 36, -1, {}},
    {13, 5100, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 37, -1, {}},
    {14, 5460, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 54, -1, {}},
    {15, 5820, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 96, -1, {}},
    {16, 6180, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 97, -1, {}},
    {17, 6540, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 112, -1, {}},
    {18, 6900, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 120, -1, {}},
    {19, 7260, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 123, -1, {}},
    {20, 7620, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 63, -1, {}},
    {21, 7980, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", 230, -1, {}},
    {22, 8340, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", kEndingStaffA, -1, {}},
    {23, 8700, 30, 240, 30, kEndingRowFadeIn, kEndingFadeAlpha, "", kEndingStaffB, -1, {}},
    {24, 9060, 30, 340, 90, kEndingRowFadeIn, kEndingFadeAlpha, "CID_LOGO", -1, -1, {}},
    {25, 9600, 0, 0, 0, kEndingRowEnd, kEndingFadeNone, "", -1, -1, {}},
    {26, -1, 0, 0, 0, kEndingRowEnd, kEndingFadeNone, "", -1, -1, {}},
};

// draw_heroine reads this table at the row's index less 1, so its entries must keep the order of
// rows 1-21 in ending_row_tbl, which is not the order of the kinds: entry 0 belongs to row 1 (kind
// 2), entry 19 to row 20 (kind 63) and entry 20 to row 21 (kind 230). Moving a timeline row means
// moving its credits too. The three lines are drawn without a check for null, so an entry left
// short would pass a null pointer to the text drawing.
const char* const ending_credit_tbl[kEndingHeroines][kEndingCreditLines] = {
    {"ほしを　よむ　まほうつかい", "原画：デモ　イラスト　Ａ", "ＣＶ：デモ　ボイス　Ａ"},
    {"もりの　くすしし", "原画：デモ　イラスト　Ｂ", "ＣＶ：デモ　ボイス　Ｂ"},
    {"こおりの　けんし", "原画：デモ　イラスト　Ｃ", "ＣＶ：デモ　ボイス　Ｃ"},
    {"かぜの　おどりこ", "原画：デモ　イラスト　Ｄ", "ＣＶ：デモ　ボイス　Ｄ"},
    {"ほのおの　せんし", "原画：デモ　イラスト　Ｅ", "ＣＶ：デモ　ボイス　Ｅ"},
    {"うみの　うたひめ", "原画：デモ　イラスト　Ｆ", "ＣＶ：デモ　ボイス　Ｆ"},
    {"よるの　ぬすびと", "原画：デモ　イラスト　Ｇ", "ＣＶ：デモ　ボイス　Ｇ"},
    {"あさの　そうりょ", "原画：デモ　イラスト　Ｈ", "ＣＶ：デモ　ボイス　Ｈ"},
    {"すなの　たびびと", "原画：デモ　イラスト　Ｉ", "ＣＶ：デモ　ボイス　Ｉ"},
    {"ゆきの　かりうど", "原画：デモ　イラスト　Ｊ", "ＣＶ：デモ　ボイス　Ｊ"},
    {"くもの　ひめ", "原画：デモ　イラスト　Ｋ", "ＣＶ：デモ　ボイス　Ｋ"},
    {"はなの　まじょ", "原画：デモ　イラスト　Ｌ", "ＣＶ：デモ　ボイス　Ｌ"},
    {"つきの　きし", "原画：デモ　イラスト　Ｍ", "ＣＶ：デモ　ボイス　Ｍ"},
    {"やみの　うらないし", "原画：デモ　イラスト　Ｎ", "ＣＶ：デモ　ボイス　Ｎ"},
    {"ひかりの　せいじょ", "原画：デモ　イラスト　Ｏ", "ＣＶ：デモ　ボイス　Ｏ"},
    {"いしの　たてびと", "原画：デモ　イラスト　Ｐ", "ＣＶ：デモ　ボイス　Ｐ"},
    {"みずの　せいれい", "原画：デモ　イラスト　Ｑ", "ＣＶ：デモ　ボイス　Ｑ"},
    {"かみなりの　やりて", "原画：デモ　イラスト　Ｒ", "ＣＶ：デモ　ボイス　Ｒ"},
    {"こはくの　かじや", "原画：デモ　イラスト　Ｓ", "ＣＶ：デモ　ボイス　Ｓ"},
    {"あかつきの　ゆみひき", "原画：デモ　イラスト　Ｔ", "ＣＶ：デモ　ボイス　Ｔ"},
    {"しろの　あるじ", "原画：デモ　イラスト　Ｕ", "ＣＶ：デモ　ボイス　Ｕ"},
};
// clang-format on

const char* const ending_staff_a_tbl[] = {
    "プログラム", "　デモ　プログラマー", "グラフィック", "　デモ　グラフィッカー", "サウンド", "　デモ　サウンド", "",
};
// The empty string at the end is what stops draw_staff, since the declaration in the header
// carries no size to count by. An empty string inside the list would cut off whatever follows it.
// A full-width space in front of a name gives its indent under the heading. Lines lie 24 pixels
// apart from y 160, so these six start at 160 to 280, and about 23 fit on the 720-pixel page.
const char* const ending_staff_b_tbl[] = {
    "シナリオ", "　デモ　ライター", "テスト", "　デモ　テスター", "ディレクター", "　デモ　ディレクター", "",
};

// Entry h serves timeline row h + 1, and the number in its label is that row's first_id: entry 0
// is K0002 for kind 2, the last one K0063 for kind 63 in row 20. ending_setup loads it only if
// drop_item_chr_used accepts the kind, and otherwise takes the portrait named by chr_cid_talk. Row
// 21 has no entry here, so its page shows the portrait in either case.
const char* const ending_picture_tbl[kEndingPictures] = {
    "CID_EV_K0002_A", "CID_EV_K0009_A", "CID_EV_K0011_A", "CID_EV_K0013_A", "CID_EV_K0015_A",
    "CID_EV_K0017_A", "CID_EV_K0019_A", "CID_EV_K0021_A", "CID_EV_K0023_A", "CID_EV_K0025_A",
    "CID_EV_K0030_A", "CID_EV_K0036_A", "CID_EV_K0037_A", "CID_EV_K0054_A", "CID_EV_K0096_A",
    "CID_EV_K0097_A", "CID_EV_K0112_A", "CID_EV_K0120_A", "CID_EV_K0123_A", "CID_EV_K0063_A"};

// Groups 1-7 run along the top, groups 10 and 11 along the bottom; the others are not shown.
const int32_t ending_strip_tbl[kEndingStripGroups][kEndingStripGroupSize + 1] = {
    {0}, {600, 601, 0}, {602, 603, 0},         {604, 605, 0},        {661, 0}, {678, 679, 0}, {680, 0}, {737, 738, 0},
    {0}, {0},           {1, 2, 3, 4, 5, 6, 0}, {7, 8, 9, 10, 11, 0}, {0},
};
