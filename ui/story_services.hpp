// What the message window, the queue and the speech balloon take from the message files, the event runner and the
// picture gallery.
#pragma once
#include <cstdint>

// Line n of message id (the shared empty text past its end) and the message's line count.
const char* mes_line_get(int32_t id, int32_t n);
int32_t mes_line_count(int32_t id);
// The unit kind a speaker's name stands for, 0 when the name is unknown.
int32_t event_chr_find(const char* name);
// The fallback text of name token n while its name-table entry is empty: a 32-byte slot, null outside 0-59. Quests
// and trials fill the slots of tokens 50-59 before their messages.
constexpr int32_t kMesSubstTokens = 60, kMesSubstLen = 32;
char* mes_subst_text(int32_t n);
// The event runner's choice state: 0 while no choice window of an event is open.
extern int32_t event_choice_state;
// Set while the picture gallery is open: its scene replays keep their pauses and voices.
extern uint8_t cgmode_flag;
