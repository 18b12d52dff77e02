// What the game's rules call of the UI toolkit and the story presentation: the speech balloons, the information
// pop-up, what the running event script has selected and its name-token slots, and the held unit icon that follows
// a unit's walk. The UI defines them; the rules never include the UI's own headers.
#pragma once
#include <cstdint>

// --- speech balloons (ui/message/serifu.hpp) ---
void serifu_open_unit(int32_t unit_id, int32_t line_id);
void serifu_say(int32_t unit_id, int32_t line_id);
void serifu_say_text(int32_t unit_id, const char* text);
int32_t serifu_active();

// --- the information pop-up (ui/toolkit/info_popup.hpp): a titled list of up to 48 lines ---
constexpr int32_t kInfoLineSize = 256;
void info_reset();
void info_set_title(const char* text);
// Lines beyond the 48th are dropped.
void info_add_line(const char* text);
void info_show();
void info_close();

// --- the event script (ui/event/event_runner.hpp) ---
// What the running script has selected: its current speaker's unit kind and its current item.
extern uint32_t event_sel_kind;
extern uint32_t event_sel_item;
// The fallback text of name token n while its name-table entry is empty: a 32-byte slot that starts with the
// token's own text, null outside 0-59. Quests and trials write the slots of tokens 50-59 before their messages.
constexpr int32_t kMesSubstTokens = 60, kMesSubstLen = 32;
char* mes_subst_text(int32_t n);

// --- the held unit icon (ui/toolkit/held_icon.hpp) ---
// Holds the unit with its icon at the pointer.
void chr_drag_begin_icon(int32_t unit_id);
// Puts the held icon at a screen point (a walk moves it from cell to cell).
void chr_drag_icon_at(int32_t x, int32_t y);
// Lets go: the icon's sprite and texture are freed, the record cleared and the character window's bar hidden.
void chr_drag_release();
// Shows the icon where it is (once a frame while held).
void chr_drag_draw();
