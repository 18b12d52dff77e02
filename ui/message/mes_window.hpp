// The message window: the one object that types story and system text. A script line with its markup (speaker
// name, name tokens, control codes, voice tag) becomes character codes, the codes are laid on a grid of cells, and
// each frame reveals them one by one onto an off-screen text surface, with pauses, sounds, voices, a wait icon and
// the skip, auto, voice and log buttons. The log view's pages are further instances of the same object.
#pragma once
#include <cstdint>

struct FONT_SET;
struct SPR_DATA;
struct TEX_DATA;
struct WIN_DATA;

constexpr int32_t kMesCellCount = 512;
constexpr int32_t kMesGridRows = 64, kMesGridColumns = 512;
constexpr int32_t kMesVoiceSize = 256;   // the voice name with its zero byte
constexpr int32_t kMesSpeakerSize = 256; // the speaker name with its zero byte
constexpr int32_t kMesCodeMax = 2048;    // codes of one parsed line, its ending zero word included
constexpr int32_t kMesNameCount = 100, kMesNameSize = 32;
constexpr int32_t kMesButtonCount = 4;

// Window modes: the value of the button clicked last.
constexpr int32_t kMesModeNormal = -1, kMesModeSkip = 0, kMesModeAuto = 1, kMesModeLog = 3;
// Buttons, top to bottom.
constexpr int32_t kMesButtonSkip = 0, kMesButtonAuto = 1, kMesButtonVoice = 2, kMesButtonLog = 3;
// Name modes: the speaker stays in the text; it stays and continuation rows hang under the text after it; it is cut.
constexpr int32_t kMesNameKeep = 0, kMesNameHang = 1, kMesNameCut = 2;
// Kinds of window.
constexpr int32_t kMesKindMain = 0, kMesKindLogPage = 1;

// A code: a double-byte character as its two bytes (first byte low), or two ASCII bytes (a control code or a digit
// pair).
constexpr uint16_t mes_code(char a, char b) {
    return static_cast<uint16_t>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b) << 8);
}
constexpr uint16_t kMesCodeCR = mes_code('C', 'R'), kMesCodeCL = mes_code('C', 'L');
constexpr uint16_t kMesCodeSI = mes_code('S', 'I'), kMesCodeWA = mes_code('W', 'A'), kMesCodeSE = mes_code('S', 'E');

// Cell states.
constexpr uint8_t kCellFree = 0, kCellLaid = 1, kCellKept = 2;

struct MES_CELL {
    uint16_t code;
    int16_t x, y;   // on the text surface: column x column pitch, row x row pitch
    uint16_t sound; // sound effect played when the cell is revealed, 0 none
    int32_t wait;   // pause after the cell, in frame-step units
    uint8_t state;
    uint8_t shown;
    uint8_t drawn;
};

struct MES_RECT {
    int32_t x, y, w, h;
};

struct MES_WINDOW {
    SPR_DATA* frame_spr; // "mes_win"
    SPR_DATA* text_spr;  // "mes_mes"
    int32_t name_mode;
    int32_t no_buttons;
    FONT_SET* font;                        // null: chosen by the font size
    WIN_DATA* surface;                     // "r_cgmes", 2048 x 256, drawn by mes_draw
    SPR_DATA* button_spr[kMesButtonCount]; // main window only
    SPR_DATA* icon_spr;
    int32_t icon_enabled, icon_visible;
    MES_RECT buttons[kMesButtonCount]; // relative to the window position
    int32_t mode;
    int32_t hovered; // -1 none
    int32_t ring;    // the next cell record to use
    MES_CELL cells[kMesCellCount];
    uint16_t grid[kMesGridRows][kMesGridColumns]; // cell index + 1, 0 where nothing is laid
    int32_t w, h, x, y, inset_x, inset_y;
    int32_t icon_x, icon_y;
    int32_t font_size, pitch_x, pitch_y;
    int32_t priority; // of the frame; text, icon and buttons one above
    int32_t lay_col, lay_row;
    int32_t columns;
    char voice[kMesVoiceSize];
    int32_t type_col, type_row;
    int32_t complete; // 0 while typing; 1 once complete, then one more a frame up to 20
    int32_t shown;
    int32_t auto_timer, auto_time;
    int32_t clear_req;
    int32_t type_timer;
    int32_t voice_started;
    int32_t log_open;
    int32_t kind;
    int32_t keep_rows;
    int32_t relay; // 1 while kept rows are laid again, 2 until they have been revealed
    int32_t relay_count;
    int32_t wait_left;
    int32_t advance_req;
};

// The main window, made at boot; and the window every operation works on (the main window, except while the
// log view lays out its pages).
extern MES_WINDOW* mes_window;
extern MES_WINDOW* mes_window_cur;
// While set, the next parsed line prints "主人公" for the name tokens 0-5; every parse clears it.
extern int32_t mes_name_placeholder_once;
// The frame and wait-icon pictures in use.
extern TEX_DATA* mes_frame_tex;
extern TEX_DATA* mes_icon_tex;

// Entry n (0-99) of the message name table: 32 bytes of Shift-JIS, all kept in the system file (50-59 are the
// battle set-up's target and reward texts). Null outside 0-99.
char* mes_name_table(int32_t n);

// One script line into codes ended by a zero word (at most kMesCodeMax with it), the voice name and the speaker
// name (kMesVoiceSize and kMesSpeakerSize bytes; either may be null); the number of codes.
int32_t mes_parse_line(const char* line, uint16_t* codes, char* voice, char* speaker, int32_t name_mode,
                       int32_t columns);

void mes_window_create();
void mes_window_free();
// A fresh record with its sprites and text surface, the CG-window values and name mode 1, emptied.
void mes_window_init(MES_WINDOW* window, int32_t kind);
void mes_window_clear();
void mes_show_line(const char* line);
void mes_layout_cells(const uint16_t* codes);
void mes_new_row();
void mes_window_open();
void mes_window_close();
void mes_window_hide_keep();
void mes_window_update();
int32_t mes_step_char();
void mes_type_all();
void mes_scroll_row();
void mes_relay_rows();
void mes_request_advance();
void mes_skip_on();
int32_t mes_button_at_mouse();
// The text surface's draw callback.
void mes_draw(WIN_DATA* surface);

// Layouts.
void mes_type_cgwin();
void mes_type_classic();
void mes_type_by_number(int32_t n);
void mes_set_pos(int32_t x, int32_t y);
void mes_keep_rows_4();
void mes_icon_enable();
void mes_icon_disable();
void mes_icon_show();
void mes_icon_hide();

// Queries of the current window.
int32_t mes_typing_done();
int32_t mes_is_skipping();
int32_t mes_is_auto();
int32_t mes_log_chosen();
int32_t mes_voice_button_hot();
int32_t mes_voice_started();
int32_t mes_auto_elapsed();
int32_t mes_name_mode();
int32_t mes_log_is_open();
int32_t mes_replay_voice();
int32_t mes_get_speed();
int32_t mes_is_instant();
