// The drop-target boards: large panels at the screen's left edge onto which the player drops what he holds (delete
// or set aside a room in the room builder, take a unit off a castle post or out of the battle set-up). They light
// up under the pointer and tell which one the pointer is over.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;

// Screen kinds: the room builder, the castle posts (and the battle set-up over them).
constexpr int32_t kWdropRoomBuilder = 46, kWdropCastlePosts = 47;
constexpr int32_t kWdropTargets = 5;

struct WDROP_TARGET {
    int32_t x, y, w, h;
    const char* board_off;
    const char* label;
    const char* board_on;
};
extern const WDROP_TARGET WDROP_TARGETS[kWdropTargets];

struct WDROP {
    WAKU_WINDOW* win; // "W_DROP"
    int32_t kind;     // -1 while closed
    int32_t lit;      // the target drawn lit
    int32_t shown[kWdropTargets];
    int32_t count;
    SPR_DATA* hover;
    SPR_DATA* board[kWdropTargets];
    SPR_DATA* label[kWdropTargets];
    TEX_DATA* tex[kWdropTargets][4]; // board off, label off, board on, label on
};
extern WDROP wdrop;

void wdrop_open(int32_t kind, int32_t lit);
void wdrop_close();
// Opens again as the last build did (after a drag ended).
void wdrop_refresh();
void wdrop_build(int32_t kind, int32_t lit);
void wdrop_release();
// Per frame in the room builder: the hovered board lit, refused ones greyed.
void wdrop_hover();
// The target under the pointer and its rectangle's centre; -1 when none (the centre is then left alone).
int32_t wdrop_hit(int32_t* cx, int32_t* cy);
