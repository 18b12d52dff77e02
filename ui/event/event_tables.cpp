/*
 * Constant data that turns the Japanese and symbolic words of event scripts into numbers and
 * resource labels, and gives message tokens their starting texts. Two layouts are mixed: arrays
 * sized by a constant, where a row's position is its meaning, and lists of pairs that run to a
 * closing null or negative row. The runner reads two of them directly. event_step walks
 * cg_scene_events up to the negative event and marks byte group * 16 + index in the system save,
 * so event 2 (group 9, index 10) marks byte 154; cg_scene_event_find searches the same rows the
 * other way, from group and index to event.
 */
#include "ui/event/event_tables.hpp"

// Flag 0 is the "off" flag; 1-53 the heroines' marriage flags (in the slots of the heroine table), 54-90 the story.
const char* const event_flag_names[kEventFlags] = {
    "NONE",     "YOME_01",  "YOME_02",  "YOME_03",  "YOME_04",  "YOME_05",  "YOME_06",  "YOME_07",  "YOME_08",
    "YOME_09",  "YOME_10",  "YOME_11",  "YOME_12",  "YOME_13",  "YOME_14",  "YOME_15",  "YOME_16",  "YOME_17",
    "YOME_18",  "YOME_19",  "YOME_20",  "YOME_21",  "YOME_22",  "YOME_23",  "YOME_24",  "YOME_25",  "YOME_26",
    "YOME_27",  "YOME_28",  "YOME_29",  "YOME_30",  "YOME_31",  "YOME_32",  "YOME_33",  "YOME_34",  "YOME_35",
    "YOME_36",  "YOME_37",  "YOME_38",  "YOME_39",  "YOME_40",  "YOME_41",  "YOME_42",  "YOME_43",  "YOME_44",
    "YOME_45",  "YOME_46",  "YOME_47",  "YOME_48",  "YOME_49",  "YOME_50",  "YOME_51",  "YOME_52",  "YOME_53",
    "STORY_54", "STORY_55", "STORY_56", "STORY_57", "STORY_58", "STORY_59", "STORY_60", "STORY_61", "STORY_62",
    "STORY_63", "STORY_64", "STORY_65", "STORY_66", "STORY_67", "STORY_68", "STORY_69", "STORY_70", "STORY_71",
    "STORY_72", "STORY_73", "STORY_74", "STORY_75", "STORY_76", "STORY_77", "STORY_78", "STORY_79", "STORY_80",
    "STORY_81", "STORY_82", "STORY_83", "STORY_84", "STORY_85", "STORY_86", "STORY_87", "STORY_88", "MEDAL_TRADE",
    "STORY_90",
};
// Kept apart from event_flag_names because a row's position there is its flag number: a row
// inserted after YOME_12 would move YOME_13 from 13 to 14 and shift the flags behind it.
const char* const event_flag_alias = "YOME_12B";

// Row 0 is the entry for no music, the same 0 that track() in the sound commands falls back to
// when R.music is out of range. The letters and underscores are full-width, so an ASCII "VB_" is a
// different name.
const char* const event_bgm_names[kBgmTracks] = {
    "なし",         "ＶＢ＿タイトル",     "ＶＢ＿エンディング", "ＶＢ＿エロ",
    "ＶＢ＿酒場",   "ＶＢ＿ＡＤＶ",       "ＶＢ＿マップ",       "ＶＢ＿ラスボス",
    "ＶＢ＿中ボス", "ＶＢ＿イベント戦闘", "ＶＢ＿イベント洞窟", "ＶＢ＿イベント塔",
    "ＶＢ＿城",     "ＶＢ＿街",
};

// EXT and WORLD_MAP values, and the fallbacks of the music and flag look-ups.
const EVENT_NAME_VALUE event_ext_tbl[] = {
    {"WORLD", 1},   {"SIRO", 12},    {"MATI", 13},     {"EXT_14", 14}, {"EXT_15", 15}, {"EXT_17", 17},
    {"EXT_18", 18}, {"EXT_19", 19},  {"EXT_20", 20},   {"EXT_21", 21}, {"EXT_22", 22}, {"EXT_23", 23},
    {"SHAKE", 24},  {"DOOR_IN", 29}, {"DOOR_OUT", 30}, {nullptr, 0},
};

// Picture aliases; an alias beginning with "SD" places the picture as a stand picture.
const EVENT_LABEL_ALIAS event_pic_alias_tbl[] = {
    {"CID_EV_SAMPLE", "サンプル"}, {"CID_EV_SAMPLE", "SDサンプル"}, {"CID_BG_01", "まちかど"},
    {"CID_BG_02", "しろのなか"},   {"CID_BG_03", "もりのみち"},     {nullptr, nullptr},
};

// The names are spelled as in event_chr_names. event_start sets wife_row to -1, which is no row of
// this table.
const EVENT_WIFE_PICS event_wife_pic_tbl[] = {
    {"アイナ", {"CID_YOME_AINA_A", "CID_YOME_AINA_B", "CID_YOME_AINA_C", "CID_YOME_AINA_D"}},
    {"イリス", {"CID_YOME_IRIS_A", "CID_YOME_IRIS_B", "CID_YOME_IRIS_C", "CID_YOME_IRIS_D"}},
    {"ウルル", {"CID_YOME_URURU_A", "CID_YOME_URURU_B", "CID_YOME_URURU_C", "CID_YOME_URURU_D"}},
    {nullptr, {}},
};

// The label comes first and the script's word second, the reverse of the name and value tables: ドン
// stands for SEID_MA_DON.
const EVENT_LABEL_ALIAS event_se_alias_tbl[] = {
    {"SEID_SYS_OK", "ピッ"},           {"SEID_SYS_ERR", "ブブー"},
    {"SEID_SYS_CANCEL", "キャンセル"}, {"SEID_PF_AGARI", "ファンファーレ"},
    {"SEID_PF_LVUP", "レベルアップ"},  {"SEID_MA_DON", "ドン"},
    {"SEID_VOICE_001", "こえ１"},      {nullptr, nullptr},
};

// The position is not the number in the label: index 7 holds CID_BG_11 and index 20 holds
// CID_BG_32. No null row closes the list, so a reader has to stop at kMobuBgs.
const char* const event_mobu_bg_tbl[kMobuBgs] = {
    "CID_BG_01", "CID_BG_02", "CID_BG_03", "CID_BG_04", "CID_BG_05", "CID_BG_06", "CID_BG_07", "CID_BG_11",
    "CID_BG_12", "CID_BG_13", "CID_BG_14", "CID_BG_15", "CID_BG_16", "CID_BG_17", "CID_BG_18", "CID_BG_19",
    "CID_BG_20", "CID_BG_21", "CID_BG_22", "CID_BG_23", "CID_BG_32", "CID_BG_45", "CID_BG_46",
};

// The values from アイナ (2) to ナナ (230) are also the groups of cg_scene_events, in the same order,
// so a change to one belongs in both. 主人公 is the beginning of 主人公の名前, so only a comparison of the
// whole name tells 8 from 265.
const EVENT_NAME_VALUE event_chr_names[] = {
    {"主人公", 8},   {"主人公の名前", 265}, {"アイナ", 2},   {"イリス", 9},   {"ウルル", 11},  {"エルザ", 13},
    {"オリガ", 15},  {"カレン", 17},        {"キララ", 19},  {"クレア", 21},  {"ケイト", 23},  {"コロナ", 25},
    {"サラ", 30},    {"シエル", 36},        {"スズ", 37},    {"セシル", 54},  {"ソフィ", 96},  {"タマキ", 97},
    {"チセ", 112},   {"ツバキ", 120},       {"テレサ", 123}, {"トモエ", 63},  {"ナナ", 230},   {"ニーナ", 178},
    {"ヌイ", 205},   {"ネネ", 55},          {"ノエル", 233}, {"ハルカ", 141}, {"ヒナ", 142},   {"フラン", 70},
    {"ヘレナ", 38},  {"ホノカ", 41},        {"マリア", 42},  {"ミラ", 43},    {"ムツキ", 86},  {"メイ", 87},
    {"モニカ", 102}, {"ヤヨイ", 7},         {"ユリア", 124}, {"ヨル", 125},   {"ラナ", 193},   {"リリィ", 216},
    {"ルカ", 211},   {"レイラ", 213},       {"ロゼ", 202},   {"ワカバ", 78},  {"アカネ", 301}, {"イズミ", 302},
    {"エマリ", 303}, {"カエデ", 304},       {"サクヤ", 305}, {"シズク", 306}, {"ナギサ", 307}, {"ヒカリ", 308},
    {"ミオ", 309},   {nullptr, 0},
};

// The hero's entry, then the class characters' entries.
const EVENT_NAME_ENTRY event_name_entries[] = {
    {8, 0},   {9, 12},  {10, 13}, {11, 14}, {12, 15}, {13, 16}, {14, 17}, {15, 18}, {16, 19}, {17, 20},
    {18, 21}, {19, 22}, {20, 23}, {21, 24}, {22, 25}, {23, 26}, {24, 27}, {25, 28}, {-1, 0},
};

// Negative values cannot collide with the character numbers of event_chr_names, which are all
// positive.
const EVENT_NAME_VALUE event_nakama_add_names[] = {{"ランダム", -200}, {"ランダム２", -201}, {nullptr, 0}};
// These stay clear of the -200 values above, so a number tells which of the two lists it came
// from.
const EVENT_NAME_VALUE event_nakama_out_names[] = {{"ぜんいん", -100}, {"さいご", -101}, {"妻", -102}, {nullptr, 0}};

const char* const event_special_item_name = "ゆうしゃのあかし";
// This name has no row in event_bgm_names, so a search of that table alone does not find it.
const char* const event_bgm_place_name = "ＶＢ＿魔王城";

// The position is the token number: ＃嫁＃ is token 10, and the digit texts stand at their own index,
// ４３ at 43. The first call of mes_subst_text copies the whole list into its slots, cutting each
// text to fit kMesSubstLen with its zero byte; later calls return those slots and do not read this
// table again.
const char* const mes_subst_texts[kMesSubstTexts] = {
    // The hero and the family.
    "ユウキ",
    "アルト",
    "カイ",
    "レン",
    "ソラ",
    "ミナト",
    "ちち",
    "はは",
    "あに",
    "いもうと",
    "＃嫁＃",
    // The class characters, female and male.
    "女戦士",
    "男戦士",
    "女魔法使い",
    "男魔法使い",
    "女僧侶",
    "男僧侶",
    "女武闘家",
    "男武闘家",
    "女遊び人",
    "男遊び人",
    "女剣士",
    "男剣士",
    "女踊り子",
    "男踊り子",
    "女狩人",
    "男狩人",
    "女騎士",
    "男騎士",
    // Heroines.
    "アイナ",
    "イリス",
    "ウルル",
    "エルザ",
    "オリガ",
    "カレン",
    "キララ",
    "クレア",
    "ケイト",
    "コロナ",
    "サラ",
    "シエル",
    "スズ",
    "セシル",
    "４３",
    "４４",
    "４５",
    "４６",
    "４７",
    "４８",
    "４９",
    "＃場所＃",
    "＃金＃",
    "＃アイテム＃",
    "＃アイテムＡ＃",
    "＃アイテムＢ＃",
    "＃数値＃",
    "＃禁止数値＃",
    "＃禁止名＃",
    "＃倍数名＃",
    "＃倍率数＃",
};

// The heroines' scenes 1-21, each unlocking scene 10 of her picture group.
const CG_SCENE_EVENT cg_scene_events[] = {
    {1, 2, 10},    {2, 9, 10},    {3, 11, 10},   {4, 13, 10},  {5, 15, 10},   {6, 17, 10},  {7, 19, 10},  {8, 21, 10},
    {9, 23, 10},   {10, 25, 10},  {11, 30, 10},  {12, 36, 10}, {13, 37, 10},  {14, 54, 10}, {15, 96, 10}, {16, 97, 10},
    {17, 112, 10}, {18, 120, 10}, {19, 123, 10}, {20, 63, 10}, {21, 230, 10}, {-1, 0, 0},
};
