// The door screen: the player picks the chapter whose generated floor comes next. Doors 1-9 (and in mode 1 a tenth
// once enough chapters are done); a used door or an empty tenth refuses the pick.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;

constexpr int32_t kTobiraDoors = 10;

struct TOBIRA_WORK {
    WAKU_WINDOW* window;
    SPR_DATA* door_sprite[kTobiraDoors];
    TEX_DATA* door_tex[kTobiraDoors];
    int32_t door_id[kTobiraDoors]; // the chapter behind each door; 0 a closed door
    int32_t doors;
    int32_t state; // 0 choosing, 10 asking, 11 waiting for the answer, 13 back to choosing, 15 taken
};
extern TOBIRA_WORK tobira;

// The event command: opens the screen in a mode (1 offers the tenth door).
void tobira_open_cmd(int32_t mode);
void tobira_open(int32_t mode);
// One frame of the screen; 1 on the frame a door was taken (its chapter's floor is then open), else 0.
int32_t tobira_update();
// Keeps the hover frame on the door under the cursor.
void tobira_highlight();
// Releases the screen (nothing when it is closed).
void tobira_close();
