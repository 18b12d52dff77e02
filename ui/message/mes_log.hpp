// The message log: every script line the main message window shows, kept as written (the last 1,008); and the log
// view, a full-screen list of six lines at a time over a darkened screen, with a scroll bar, a row highlight and
// voice replay. Each visible row is a page: its own message window that lays the stored line out again.
#pragma once
#include <cstdint>

#include "ui/message/mes_window.hpp"

struct HIT_MAS;
struct SPR_DATA;
struct TEX_DATA;

constexpr int32_t kMesLogLines = 1008;
constexpr int32_t kMesLogDrop = 512; // lines dropped from the front when the log is full
// A record: the line and its zero byte, then the has-voice byte and a byte that is always 1.
constexpr uint32_t kMesLogRecordSize = 1026;
constexpr uint32_t kMesLogTextMax = 1023;
constexpr uint32_t OFF_MES_LOG_HAS_VOICE = 1024;
constexpr uint32_t OFF_MES_LOG_MARK = 1025;

struct MES_LOG {
    uint8_t records[kMesLogLines][kMesLogRecordSize];
    int32_t count;
};
extern MES_LOG mes_log;

constexpr int32_t kMesLogRows = 6;
constexpr int32_t kMesLogTrack = 600; // pixels along the track

struct MES_LOG_PAGE {
    int32_t used;
    int32_t line; // -1 none
    int32_t kept; // kept its line at the last redraw
    MES_WINDOW win;
};

struct MES_LOG_VIEW {
    MES_LOG_PAGE pages[kMesLogRows];
    int32_t row_line[kMesLogRows]; // -1 past the end
    int32_t row_page[kMesLogRows]; // -1 none
    int32_t top;
    int32_t thumb_len, thumb_pos;
    int32_t highlight; // -1 none
    int32_t dragging, drag_mouse_y, drag_thumb_pos;
    MES_RECT up, down, track;
    TEX_DATA* bar_tex;
    SPR_DATA *veil, *hl, *track_spr, *thumb_top, *thumb_bottom;
    HIT_MAS* hit;
};
extern MES_LOG_VIEW mes_log_view;

void mes_log_add(const char* line);
void mes_log_clear();
// The stored line i, or null past the count.
const char* mes_log_line(int32_t i);

void mes_log_open();
void mes_log_close();
void mes_log_draw();
void mes_log_input();
