// The name tables that script arguments are looked up in, the fallback names of the message window's name tokens
// and the scenes the gallery replays. Their rows are the game's content; their shapes are what the parser reads.
#pragma once
#include <cstdint>

struct EVENT_NAME_VALUE {
    const char* name; // null ends a table
    int32_t value;
};

struct EVENT_LABEL_ALIAS {
    const char* label; // null ends a table
    const char* alias;
};

// Stand pictures of a heroine who can be the wife; row k belongs to row k of the heroine table (yome_rows).
struct EVENT_WIFE_PICS {
    const char* name; // null ends the table
    const char* pics[4];
};

struct CG_SCENE_EVENT {
    int32_t event; // negative ends the table
    int32_t group; // the picture group (a heroine's character id); 0 unlocks nothing
    int32_t index;
};

// A name-table entry that may name a character: its character id and the entry number.
struct EVENT_NAME_ENTRY {
    int32_t character; // negative ends the table
    int32_t entry;
};

constexpr int32_t kEventFlags = 91;
constexpr int32_t kEventFlagAliased = 12;
constexpr int32_t kBgmTracks = 14;
constexpr int32_t kMobuBgs = 23;
constexpr int32_t kMesSubstTexts = 60;

extern const char* const event_flag_names[kEventFlags];
extern const char* const event_flag_alias; // a second spelling of flag 12
extern const char* const event_bgm_names[kBgmTracks];
extern const EVENT_NAME_VALUE event_ext_tbl[];
extern const EVENT_LABEL_ALIAS event_pic_alias_tbl[];
extern const EVENT_WIFE_PICS event_wife_pic_tbl[];
extern const EVENT_LABEL_ALIAS event_se_alias_tbl[];
extern const char* const event_mobu_bg_tbl[kMobuBgs];
// Heroine and special names with the unit kind each stands for ("主人公" the hero; "主人公の名前" the kind that makes
// NAME_INPUT give the hero back the name stored with the game).
extern const EVENT_NAME_VALUE event_chr_names[];
extern const EVENT_NAME_ENTRY event_name_entries[];
// Names NAKAMA_ADD and NAKAMA_OUT take beside the characters' own.
extern const EVENT_NAME_VALUE event_nakama_add_names[];
extern const EVENT_NAME_VALUE event_nakama_out_names[];
// The one item name that stands for item 2246.
extern const char* const event_special_item_name;
constexpr int32_t kEventSpecialItem = 2246;
// The place name that the music look-up takes as the castle's music.
extern const char* const event_bgm_place_name;
extern const char* const mes_subst_texts[kMesSubstTexts];
extern const CG_SCENE_EVENT cg_scene_events[];
