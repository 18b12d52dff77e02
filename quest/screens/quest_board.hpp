// The quest board, MAIN_MODE 2 of the scene "main": the quests on offer in a list with filter and sort bars and an
// information window; choosing one plays its client's event, whose answer opens the battle set-up screen for it,
// accepts a trial or hands in medals. The set-up screen then runs inside the board.
#pragma once
#include <cstdint>

struct HIT_DATA;
struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;

constexpr int32_t kQuestTab = 45;
constexpr int32_t kQuestCollectMax = 1024;
constexpr int32_t kQuestRowsShown = 21;
// Filters: all, fixed quests only, generated ones only; sort modes 0-2.
constexpr int32_t kQuestFilters = 3, kQuestSorts = 3;

// The event states of a chosen quest (0 idle).
enum QuestEventState : int32_t {
    kQuestEvIdle = 0,
    kQuestEvAccept = 20,
    kQuestEvAnswer = 25,
    kQuestEvBack = 28,
    kQuestEvBackDone = 29,
    kQuestEvMedal = 30,
    kQuestEvMedalAnswer = 33,
    kQuestEvMedalBack = 38,
    kQuestEvMedalBackDone = 39,
    kQuestEvMedalFull = 40,
    kQuestEvMedalFullAnswer = 43,
    kQuestEvTrial = 50,
    kQuestEvTrialAnswer = 55,
    kQuestEvTrialBack = 58,
    kQuestEvTrialBackDone = 59,
};

struct QUEST_BOARD {
    int32_t tab;
    int32_t selected; // instance id
    int32_t hovered;
    int32_t collected[kQuestCollectMax];
    int32_t collected_count;
    int32_t shown[kQuestCollectMax];
    int32_t shown_count;
    int32_t filter;
    int32_t sort[kQuestFilters];  // remembered per filter
    int32_t first[kQuestFilters]; // the first shown row, per filter
    int32_t event_state;
    int32_t info_shown; // the quest the information window shows, 0 none
    SPR_DATA* bg;
    SPR_DATA* hover;    // the bars' hover frame
    SPR_DATA* row_band; // the list's row under the pointer
    TEX_DATA* bg_tex;
    TEX_DATA* sort_tex; // the tab labels
    WAKU_WINDOW* info;
    int32_t built;
};
extern QUEST_BOARD quest_board;

void quest_board_refresh();
void quest_board_build();
void quest_board_unload();

void quest_list_collect();
void quest_list_filter();
void quest_list_sort();
void quest_list_window();
void quest_list_scrollbar_open();
void quest_list_rebuild();
void quest_list_update();

void quest_info_open(int32_t id);
void quest_info_close();
void quest_info_show_hovered();
void quest_windows_close();

void quest_tabbar_build();
void quest_sortbar_build();
// The hover frame of the filter and sort bars; the button under the pointer, null when none.
const HIT_DATA* quest_bar_hover();

// The description cut for the information window's two lines: the first at most 40 bytes, ending on a character
// boundary, and the rest.
void quest_desc_split(const char* text, char* first, int32_t first_size, char* rest, int32_t rest_size);
