// Hit areas: every selectable thing on a screen is an item of a group. Once per frame hit_update decides which item
// is current (the one under the mouse, or the one reached by the direction keys through the items' neighbour names)
// and tells the group's callback of the item left and the item entered. Screens read the result with
// hit_current_item and handle the confirm key themselves.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct HIT_DATA;

// Called with 1 when an item is entered and 0 when it is left.
using HIT_CALLBACK = void (*)(HIT_DATA* item, int32_t enter);

constexpr int32_t kHitNameSize = 32;
constexpr int32_t kHitGridNameSize = 16;

struct HIT_DATA {
    int32_t x, y, w, h; // on the 1280 x 720 screen
    SPR_DATA* sprite;   // shown and hidden with the group; may be null
    int32_t value1, value2, value3, value4;
    int32_t used;
    int32_t enabled; // 0 = not hit by the mouse, not a target of moves inside its group
    int32_t value;
    int32_t reserved; // -1 at creation
    int32_t own_index;
    char name[kHitNameSize];
    char up[kHitNameSize], down[kHitNameSize], left[kHitNameSize], right[kHitNameSize]; // empty = none
    const char* chosen; // the neighbour name taken by the last keyboard step
    int32_t column, row;
    int32_t sound; // SE_ID played on entering; -1 none
    void* owner;   // the owner's record, for its callback
};

struct HIT_MAS {
    HIT_DATA* items; // tagged "hit_data"
    HIT_CALLBACK callback;
    int32_t count;
    int32_t capacity;
    int32_t current; // -1 none
    int32_t enabled; // 0 = no part in hover or focus
    int32_t saved_enabled;
    int32_t reserved1, reserved2; // 1 and 0 at creation
    int32_t priority;             // keyboard focus priority, 0 none
    int32_t in_use;
    int32_t grid_first;
    int32_t grid_size;
    int32_t grid_count;
    int32_t grid_columns, grid_rows;
    char grid_name[kHitGridNameSize];
    uint8_t wrap_columns, wrap_rows;
};

// The group table, made and cleared by the game's start, with the number of records it holds.
constexpr int32_t kHitMasCount = 128;
constexpr uint32_t kHitMasTableBytes = 19456;
static_assert(kHitMasCount * sizeof(HIT_MAS) <= kHitMasTableBytes, "the table holds its 128 groups");
extern HIT_MAS* hit_mas_table;
extern int32_t hit_mas_count;
// While set, hit_update and hit_focus do nothing (a scroll-bar knob is being dragged).
extern uint8_t hit_off;
// Set while a modal dialog has every group switched off.
extern uint8_t hit_suspended;
// Clears the switch and the suspended flag at the game's start.
void hit_state_clear();

// Direction bits of the keyboard step (those of key_rep).
constexpr int32_t kHitUp = 0x1, kHitDown = 0x2, kHitLeft = 0x4, kHitRight = 0x8;

// The first free group, or null when all are taken or there is no table.
HIT_MAS* hit_create(int32_t capacity, HIT_CALLBACK callback);
void hit_release(HIT_MAS* group);
// Appends an item; the added item, or null when the group is full.
HIT_DATA* hit_add_item(HIT_MAS* group, int32_t enabled, SPR_DATA* sprite, int32_t value, int32_t x, int32_t y,
                       int32_t w, int32_t h, const char* name, int32_t value1, int32_t value2, int32_t value3,
                       int32_t value4);
HIT_DATA* hit_current_item(HIT_MAS* group);
void hit_leave(HIT_MAS* group);
// The index of the first enabled item under the mouse, or -1.
int32_t hit_test(HIT_MAS* group);
// The index the direction keys lead to: the current index when there is no move, -1 when the named neighbour is
// no enabled item of the group.
int32_t hit_key_move(HIT_MAS* group);
int32_t hit_find_neighbor(HIT_MAS* group, int32_t direction);
// The neighbour item that way, or null when there is none or it is the current item.
HIT_DATA* hit_neighbor_item(HIT_MAS* group, int32_t direction);

void hit_update();
// Before the screens read a frame's input: a button pressed in the frame the pointer moved (a tap, a quick flick and
// click) is meant for the item under the pointer now, so the hover is brought there first. Any other frame is left
// to hit_update after the screens, as before.
void hit_update_for_press();
// Gives the group the keyboard focus and announces its current item.
void hit_focus(HIT_MAS* group);
void hit_select_by_value(HIT_MAS* group, int32_t v);
void hit_select_by_value3(HIT_MAS* group, int32_t v);
void hit_hide_sprites(HIT_MAS* group);
void hit_sync_sprites(HIT_MAS* group);
// Clears the enabled word of every group in use.
void hit_disable_all();
void hit_suspend_all();
void hit_resume_all();

// A grid starts at the next item added; its items' neighbour names are filled by hit_link_grid.
void hit_set_grid(HIT_MAS* group, int32_t size, int32_t columns, int32_t rows, int32_t wrap_columns, int32_t wrap_rows,
                  const char* name);
void hit_link_grid(HIT_MAS* group);
