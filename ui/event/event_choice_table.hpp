// The choice table: for each event that asks with SEL (and YOME_SEL, KEN_MAKE), the follow-up event of every entry,
// the event flag an answer raises and an entry text that replaces the script's own. The game answers choices from it
// and the message compiler refuses a choice whose event has no row, so the two read the same table.
#pragma once
#include <cstdint>
#include <initializer_list>

constexpr int32_t kEventChoiceRowEntries = 31;

struct EVENT_CHOICE_ENTRY {
    int32_t next;     // the follow-up event; 0 suspends the runner; negative ends the row's entries
    int32_t flag;     // raised to 1 by this answer when above 0
    const char* text; // replaces the script's entry text when not empty
};

struct EVENT_CHOICE_ROW {
    int32_t event; // negative ends the table
    EVENT_CHOICE_ENTRY entries[kEventChoiceRowEntries];
};

// A row of the given entries, the rest ended.
constexpr EVENT_CHOICE_ROW event_choice_row(int32_t event, std::initializer_list<EVENT_CHOICE_ENTRY> given) {
    EVENT_CHOICE_ROW row{event, {}};
    int32_t i = 0;
    for (const EVENT_CHOICE_ENTRY& e : given)
        if (i < kEventChoiceRowEntries) row.entries[i++] = e;
    for (; i < kEventChoiceRowEntries; i++) row.entries[i] = {-1, 0, ""};
    return row;
}

inline constexpr EVENT_CHOICE_ROW event_choice_tbl[] = {
    // The test event of the choice commands: "yes" goes on with event 60, "no" raises flag 54 and goes to 61.
    event_choice_row(55, {{60, 0, ""}, {61, 54, ""}}),
    // The test of a choice made from the table alone: its entries come from here, the third one suspends the event.
    event_choice_row(65, {{62, 0, "まえに　すすむ"}, {63, 0, "うしろに　もどる"}, {0, 0, "なにも　しない"}}),
    event_choice_row(-1, {}),
};

// The row of an event, null when it has none.
constexpr const EVENT_CHOICE_ROW* event_choice_find(int32_t event) {
    for (const EVENT_CHOICE_ROW& r : event_choice_tbl) {
        if (r.event < 0) break;
        if (r.event == event) return &r;
    }
    return nullptr;
}
