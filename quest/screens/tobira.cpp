/*
 * Shows a grid of doors, each standing for a chapter, and turns the player's pick into the chapter
 * stored in the save's system block. Opening builds the window and puts each door's chapter id in
 * its cell, which the update reads back on a confirm. The update is a small state machine: choose,
 * ask, wait for the answer, then go back or open the floor. Both sides share one work struct, and
 * a null window in it means the screen is closed. The bytes that mark doors as used are read here
 * and wiped when a round is over; setting them is not part of this code.
 */
#include "quest/screens/tobira.hpp"

#include <cstdio>
#include <cstring>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "quest/map_floor.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

TOBIRA_WORK tobira;

namespace {

enum TobiraState : int32_t { kChoose = 0, kAsk = 10, kAnswer = 11, kBack = 13, kTaken = 15 };

constexpr int32_t kChapterBytes = 11; // chapters 0-10 have doors
constexpr int32_t kDoorPx = 240, kDoorPitch = 256, kDoorsPerRow = 5;
constexpr int32_t kPriority = 150;
constexpr int32_t kTenthDoor = 10;

uint8_t* chapter_bytes() {
    return sys_para + SP::OFF_CHAPTER_FLOORS;
}

// The range test comes first because the id indexes the save's bytes; an id outside 0-10 counts as
// unused.
bool door_used(int32_t id) {
    return id >= 0 && id < kChapterBytes && chapter_bytes()[id] != 0;
}

// With nine doors the second row has four, so it moves half a pitch right to sit centred: door
// index 5 lands at 0 + 8 + 128 = 136. With ten doors both rows start at 8.
int32_t door_x(int32_t i) {
    const int32_t second_row_shift = tobira.doors == 9 && i >= kDoorsPerRow ? 128 : 0;
    return (i % kDoorsPerRow) * kDoorPitch + 8 + second_row_shift;
}
int32_t door_y(int32_t i) {
    return (i / kDoorsPerRow) * kDoorPitch + 64;
}

// Id 0 is tested first, because it means a closed door here and not chapter 0, whose byte may be
// set as well.
void door_label(int32_t id, char* out, size_t cap) {
    if (id == 0)
        std::snprintf(out, cap, "CID_TOBIRA_ZZ");
    else if (door_used(id))
        std::snprintf(out, cap, "CID_TOBIRA_XX");
    else
        std::snprintf(out, cap, "CID_TOBIRA_%02d", id);
}

} // namespace

void tobira_open_cmd(int32_t mode) {
    tobira_open(mode);
}

void tobira_open(int32_t mode) {
    // Releases an earlier opening and zeroes the work, so a reopened screen starts without old
    // sprites or textures.
    tobira_close();
    if (!sys_para) return;
    // Once every chapter's door has been used, all open again.
    int32_t used = 0;
    for (int32_t c = 0; c < kChapterBytes; c++) used += chapter_bytes()[c] ? 1 : 0;
    if (used > 9) std::memset(chapter_bytes(), 0, kChapterBytes);

    tobira.doors = 9;
    for (int32_t i = 0; i < 9; i++) tobira.door_id[i] = i + 1;
    if (mode == 1) {
        int32_t done = 0;
        // Counted after the wipe above, so right after one the count is 0 and the tenth door
        // depends on more than 9 cleared floors.
        for (int32_t c = 1; c <= 10; c++) done += chapter_bytes()[c] ? 1 : 0;
        const bool open = done >= 2 || plat::rd_u32(sys_para, SP::OFF_FLOORS_CLEARED) > 9;
        // The tenth door is shown either way; with id 0 it has the closed picture and
        // tobira_update refuses it.
        tobira.door_id[tobira.doors++] = open ? kTenthDoor : 0;
    }

    WAKU_WINDOW* w = waku_create();
    tobira.window = w;
    if (!w) return;
    waku_layout_grid(w, 24, kDoorsPerRow, 2, 0, 0, 1);
    waku_cover_screen(w, kPriority, "CID_TOBIRA_BG");
    waku_items_begin(w);
    for (int32_t i = 0; i < tobira.doors; i++) {
        waku_add_cell(w, i, tobira.door_id[i], i, kDoorPx, kDoorPx, door_x(i), door_y(i));
        char label[32];
        door_label(tobira.door_id[i], label, sizeof(label));
        tobira.door_tex[i] = tex_load(label);
        if (SPR_DATA* s = waku_sprite_alloc(w)) {
            tobira.door_sprite[i] = s;
            spr_setup(s, tobira.door_tex[i], door_x(i), door_y(i), 0, 0, kDoorPx, kDoorPx, kPriority + 1);
        }
    }
    waku_items_end(w);
    waku_show(w);
    if (key_kbd_mode == 1) hit_focus(w->hit);
    tobira.state = kChoose;
}

// Fits the window's cursor to the current door's rectangle and hides it when no door is current.
void tobira_highlight() {
    WAKU_WINDOW* w = tobira.window;
    if (!w || !w->cursor) return;
    const HIT_DATA* item = hit_current_item(w->hit);
    w->cursor->visible = item ? 1 : 0;
    if (!item) return;
    w->cursor->x = item->x;
    w->cursor->y = item->y;
    w->cursor->w = item->w;
    w->cursor->h = item->h;
}

int32_t tobira_update() {
    if (!tobira.window || !sys_para) return 0;
    switch (tobira.state) {
    case kChoose: {
        tobira_highlight();
        const HIT_DATA* item = (key_trg & KEY_CONFIRM) ? hit_current_item(tobira.window->hit) : nullptr;
        if (!item) break;
        const int32_t id = item->value1;
        if (id == 0 || door_used(id)) {
            se_play_sys_err();
            break;
        }
        se_play_sys_ok();
        // Stored before the question is asked. Answering no does not restore the old value; the
        // next pick overwrites it.
        plat::wr_i32(sys_para, SP::OFF_CHAPTER, id);
        // Keeps the doors from taking input behind the question; kBack and kTaken both resume
        // them.
        hit_suspend_all();
        tobira.state = kAsk;
        break;
    }
    case kAsk:
        yesno_open("ここでよろしいですか？");
        tobira.state = kAnswer;
        break;
    case kAnswer:
        // A negative answer means the player has not chosen yet, so the state waits.
        if (const int yes = yesno_answer(); yes >= 0) {
            tobira.state = yes ? kTaken : kBack;
            yesno_close();
        }
        break;
    case kBack:
        hit_resume_all();
        tobira.state = kChoose;
        break;
    // Returns 1 with the window still in place; this function does not call tobira_close.
    case kTaken:
        hit_resume_all();
        tobira.state = kChoose;
        map_floor_open();
        map_floor_first_units();
        return 1;
    default:
        tobira.state = kChoose;
        break;
    }
    return 0;
}

void tobira_close() {
    if (tobira.window) {
        waku_hide(tobira.window);
        waku_destroy(tobira.window);
    }
    for (TEX_DATA* t : tobira.door_tex) tex_release(t);
    // Zeroing also sets the state to kChoose and the window to null, which makes tobira_update
    // return 0 until the next opening.
    std::memset(&tobira, 0, sizeof(tobira));
}
