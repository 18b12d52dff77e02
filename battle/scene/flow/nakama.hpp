// Monsters and companions who join the party: the offer of a defeated monster that rises (its window, the
// question, the name), the companion made from it, and the companions who join on the walk. The calls the rules
// and the turn make (the roll, the points, the offer's frames, the join events) are declared with the scene's
// services; these are the parts the flows and the tests share.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;
struct WIN_DATA;

// --- the recruitment window (nakama_offer.cpp) ---
constexpr int32_t kNakamaLines = 4, kNakamaLineSize = 512;
struct NAKAMA_WIN {
    char lines[kNakamaLines][kNakamaLineSize];
    int32_t count; // lines held
    int32_t shown; // lines shown
    int32_t state; // the offer's state
    int32_t kind;  // the risen monster's kind
    WIN_DATA* win; // "SERIFU", 512 x 256
    SPR_DATA *text, *board, *portrait;
    TEX_DATA *board_tex, *icon_tex, *portrait_tex;
};
extern NAKAMA_WIN nakama_win;
// The window over the board with the monster's portrait, no line yet.
void nakama_win_open(uint8_t* unit);
// The board and the portrait hidden (while the name is entered).
void nakama_win_hide_marks();
// Appends a line that is not empty (four at most).
void nakama_win_add_line(const char* text);
void nakama_win_draw(WIN_DATA* win);

// --- the companion (nakama_create.cpp) ---
// A player unit of the risen monster's kind and level made from its kept record, under the name: its growth and
// bonuses quartered, its skills learned again. Its id, or 0 when no record was free (nothing is changed then).
int32_t nakama_create(const char* name);

// --- companions who join (nakama_joins.cpp) ---
// The kind of the next companion who joins on the walk at the adventure level, 0 when none.
int32_t nakama_walk_pick();
// Whether the party meets the kind's own condition for joining at the allies' turn start.
int32_t nakama_special_cond(int32_t kind);
