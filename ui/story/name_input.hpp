// Name entry: a few kana typed on an on-screen board of character keys (hiragana or katakana) with a column of
// function keys, a name field with a mark under every free place and a caret, and a prompt. The caller opens it
// on a name buffer, calls name_input_update every frame while name_input_state() is 0, then name_input_close.
#pragma once
#include <cstdint>

struct HIT_MAS;
struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;

constexpr int32_t kNameEditChars = 32;
// A name of up to 32 double-byte characters and its zero byte.
constexpr int32_t kNameBufSize = 2 * kNameEditChars + 1;
constexpr int32_t kNameMarks = 8;

// The name the story's name command, recruiting, hatching and renaming hand to the entry and read back.
extern char name_edit_buf[kNameBufSize];

// Results and states.
enum NameInputResult : int32_t { kNameRunning = 0, kNameAccepted = 1, kNameCancelled = 2 };
enum NameInputStep : int32_t { kNameBuild = 401, kNameInput = 402, kNameDone = 410 };

struct NAME_INPUT {
    char* buffer; // the caller's, receives the name on close; null once copied back
    int32_t max_chars;
    int32_t cancel_ok;
    int32_t layout;
    char prompt[256];
    uint16_t edit[kNameEditChars + 1]; // one Shift-JIS character a cell (first byte high), 0 = empty
    int32_t position;                  // the next character's place, at most max_chars - 1
    int32_t table;                     // 0 hiragana, 1 katakana
    int32_t result;
    int32_t state;
    int32_t base_x, base_y;
    WAKU_WINDOW* board;
    WAKU_WINDOW* field;
    HIT_MAS* keys;
    TEX_DATA *table_tex[2], *cursor_tex, *caret_tex, *mark_tex;
    SPR_DATA *table_spr[2], *cursor_spr, *caret_spr, *mark_spr[kNameMarks];
};
extern NAME_INPUT name_input;

// Opens the entry on the buffer (its name is the starting text). An empty or null prompt keeps the default one.
void name_input_open(char* buffer, int32_t max_chars, int32_t cancel_ok, int32_t layout, const char* prompt);
void name_input_update();
// 0 running, 1 accepted, 2 cancelled.
int32_t name_input_state();
// Releases the screen and copies the name into the caller's buffer; harmless once that is done.
void name_input_close();
void name_input_release();
// Gives the last character its voiced (mark 0) or semi-voiced (mark 1) form where it has one.
void name_input_voicing(int32_t mark);
