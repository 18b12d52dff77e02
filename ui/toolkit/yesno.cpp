// The yes/no window in its three forms, and the small text pop-up.
#include "ui/toolkit/yesno.hpp"

#include <cstring>
#include <string>

#include "gfx/hit_area.hpp"
#include "shell/input/key_words.hpp"
#include "ui/toolkit/waku_window.hpp"

// Builds the yes/no question and the text pop-up out of menu windows, each held in one global
// pointer that is null while none is open. An opener first closes the window before it; the yes/no
// forms then share begin and finish and differ in title, width and place. yesno_answer only reads
// the keys and the current item, so the caller still has to close the window.
WAKU_WINDOW* yesno_window = nullptr;
WAKU_WINDOW* popup_window = nullptr;

namespace {

constexpr int32_t kYesnoFont = 26;
constexpr int32_t kYesnoPriority = 174;

// Takes the pointer by reference so that the global is cleared with the slot; otherwise
// yesno_answer would look up items through a destroyed window.
void close(WAKU_WINDOW*& w) {
    waku_hide(w);
    waku_destroy(w);
    w = nullptr;
}

// Two bytes count as one full-width character, so 10 bytes give 5; an odd last byte is dropped and
// null gives 0.
int32_t chars_of(const char* text) {
    return text ? static_cast<int32_t>(std::strlen(text) / 2) : 0;
}

// Layout and text buffer of the three forms; the window, or null when none is free.
WAKU_WINDOW* begin(int32_t chars, int32_t buffer) {
    WAKU_WINDOW* w = waku_create();
    if (!w) return nullptr;
    waku_layout_grid(w, kYesnoFont, 1, 2, 0, 0, chars);
    waku_text_alloc(w, buffer);
    waku_text_reset(w);
    return w;
}

void finish(WAKU_WINDOW* w, int32_t x, int32_t y, bool focus) {
    waku_set_pos(w, x, y);
    waku_set_priority(w, kYesnoPriority);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    // The first value, 0 here and 1 below, is what yesno_answer tests.
    waku_add_item(w, 0, 0, 1, "はい");
    waku_add_item(w, 1, 1, 0, "いいえ");
    waku_items_end(w);
    waku_show(w);
    if (focus && key_kbd_mode == 1) hit_focus(w->hit);
}

int32_t centred_x(int32_t chars) {
    return (1280 - chars * kYesnoFont) / 2 - kYesnoFont;
}

// The centring leans a character's width to the left, so that edge is the first to leave the screen.
bool fits_screen(int32_t chars) {
    // 47 characters give (1280 - 1222) / 2 - 26 = 3 and fit; 48 give 16 - 26 = -10 and do not.
    return centred_x(chars) >= 0;
}

} // namespace

void yesno_open(const char* message) {
    close(yesno_window);
    const int32_t chars = chars_of(message);
    yesno_window = begin(chars, 4608);
    if (!yesno_window) return;
    waku_set_title(yesno_window, message);
    finish(yesno_window, centred_x(chars), 308, true);
}

void yesno_open_chr(const char* message, const char* second_line) {
    close(yesno_window);
    const int32_t a = chars_of(message), b = chars_of(second_line);
    // The longer line sets the width, so lines of 12 and 20 characters make a window of 20.
    const int32_t chars = a > b ? a : b;
    yesno_window = begin(chars, 1152);
    if (!yesno_window) return;
    waku_set_title(yesno_window, message);
    waku_set_subtitle(yesno_window, second_line);
    finish(yesno_window, centred_x(chars), 311, true);
}

void yesno_open_split(const char* first, const char* second) {
    // Both parts must be non-null, since they are joined as strings before measuring.
    const std::string whole = std::string(first) + second;
    if (fits_screen(chars_of(whole.c_str())))
        yesno_open(whole.c_str());
    else
        yesno_open_chr(first, second);
}

void yesno_open_fixed() {
    close(yesno_window);
    yesno_window = begin(19, 1152);
    if (!yesno_window) return;
    waku_frame_off(yesno_window);
    finish(yesno_window, 140, 485, false);
}

int yesno_answer() {
    // Confirm is tested before cancel, so with an item under the cursor it wins when both arrive
    // in one frame.
    if (key_trg & KEY_CONFIRM) {
        const HIT_DATA* it = yesno_window ? hit_current_item(yesno_window->hit) : nullptr;
        if (it) return it->value1 == 0 ? 1 : 0;
    }
    return (key_trg & KEY_CANCEL) ? 0 : -1;
}

void yesno_close() {
    close(yesno_window);
}

void yesno_open_fwd(const char* message) {
    yesno_open(message);
}

void yesno_close_fwd() {
    yesno_close();
}

void popup_open(const char* text) {
    close(popup_window);
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    popup_window = w;
    waku_layout_text(w, 20, 26, 3);
    waku_text_alloc(w, 36864);
    waku_text_reset(w);
    waku_text_write(w, text);
    waku_set_pos(w, 440, 258);
    waku_set_priority(w, kYesnoPriority);
    waku_show(w);
}

void popup_show(const char* text) {
    popup_open(text);
}

void popup_close() {
    close(popup_window);
}
