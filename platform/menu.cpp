/*
 * Keeps the items of a menu strip, works out where each lies, ties a menu to a window and follows
 * the mouse while an item is held. A left press in the strip reaches menu_take_press, which runs
 * track until the press ends; an enabled item under the release becomes a queued kMsgCommand. Hit
 * testing in menu_item_at and drawing through menu_item_span use the same widths, so both agree on
 * an item's place. Menu::owner and Window::menu point at each other, and window_set_menu changes
 * the two together.
 */
#include "platform/menu.hpp"

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/window_internal.hpp"

namespace plat {

struct Menu {
    struct Item {
        uint32_t id;
        std::string label; // CP932
        bool enabled;
    };
    std::vector<Item> items;
    Window* owner = nullptr;
    int pressed = -1;
    bool dirty = true;
};

namespace {

// Item widths follow from the label's bytes (a byte is a half-width cell of the strip font), so the layout is the
// same with or without a screen.
constexpr int kCellPixels = 7;
// Both sides together: the drawing starts the text 8 pixels into the item.
constexpr int kItemPadding = 16;
// While the button is held nothing times out; once it is no longer held and nothing more arrives, tracking ends.
constexpr int kTrackWaitMs = 50;

void (*redraw_hook)(Window*) = nullptr;

int item_width(const Menu::Item& it) {
    return static_cast<int>(it.label.size()) * kCellPixels + kItemPadding;
}

// Motion within one item returns early, so the hook runs only when the highlight moves.
void show_pressed(Window* w, int item) {
    if (w->menu->pressed == item) return;
    w->menu->pressed = item;
    w->menu->dirty = true;
    if (redraw_hook) redraw_hook(w);
}

bool in_strip(int y) {
    return y >= 0 && y < kMenuStripHeight;
}

// The menu loop: the program's own loop waits here until the button is released, as under a system menu.
void track(Window* w, int x) {
    Menu* m = w->menu;
    show_pressed(w, menu_item_at(m, x));
    int chosen = -1;
    for (bool done = false; !done;) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, kTrackWaitMs)) {
            // Catches a release that never arrived as an event, which could otherwise keep the
            // loop running.
            if (!(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK)) done = true;
            continue;
        }
        switch (e.type) {
        case SDL_MOUSEMOTION:
            // Off the strip the highlight goes out, yet tracking goes on, so the pointer may come
            // back to an item.
            if (e.motion.windowID == w->id) show_pressed(w, in_strip(e.motion.y) ? menu_item_at(m, e.motion.x) : -1);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            if (e.button.windowID == w->id && in_strip(e.button.y)) chosen = menu_item_at(m, e.button.x);
            done = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE) done = true;
            break;
        case SDL_QUIT:
        case SDL_WINDOWEVENT:
            if (e.type == SDL_QUIT || e.window.event == SDL_WINDOWEVENT_CLOSE ||
                e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                SDL_PushEvent(&e); // the window still hears of it after the menu closed
                done = true;
            }
            break;
        default:
            break;
        }
    }
    show_pressed(w, -1);
    // A disabled item can be tracked like the others; its state counts only here, at the release.
    if (chosen >= 0 && m->items[chosen].enabled) detail::enqueue(w, kMsgCommand, m->items[chosen].id, 0);
}

} // namespace

Menu* menu_load(const MenuItemDesc* items, size_t count) {
    Menu* m = new Menu;
    // A null label becomes an empty one, as std::string cannot be built from null.
    for (size_t i = 0; i < count; i++) m->items.push_back({items[i].id, items[i].label ? items[i].label : "", true});
    return m;
}

void menu_destroy(Menu* m) {
    if (!m) return;
    // Without this the window would keep a pointer to the freed menu.
    if (m->owner) window_set_menu(m->owner, nullptr);
    delete m;
}

bool menu_enable_item(Menu* m, uint32_t id, bool enabled) {
    if (!m) return false;
    for (Menu::Item& it : m->items)
        if (it.id == id) {
            if (it.enabled != enabled) m->dirty = true;
            it.enabled = enabled;
            return true;
        }
    return false;
}

bool menu_item_enabled(const Menu* m, uint32_t id) {
    if (!m) return false;
    for (const Menu::Item& it : m->items)
        if (it.id == id) return it.enabled;
    return false;
}

size_t menu_item_count(const Menu* m) {
    return m ? m->items.size() : 0;
}

void window_set_menu(Window* w, Menu* m) {
    if (!w) return;
    if (w->menu == m) return;
    if (w->menu) w->menu->owner = nullptr;
    // The nested call passes null, so it goes one level deep; it clears m->owner before the new
    // owner is set below.
    if (m && m->owner) window_set_menu(m->owner, nullptr);
    w->menu = m;
    if (m) {
        m->owner = w;
        m->pressed = -1;
        m->dirty = true;
    }
    detail::client_origin_changed(w);
}

Menu* window_menu(const Window* w) {
    return w ? w->menu : nullptr;
}

int window_client_top(const Window* w) {
    return detail::strip_above_client(w);
}

void menu_redraw(Window* w) {
    if (w && w->menu) w->menu->dirty = true;
}

// Labels of 4 and 6 bytes take 4 * 7 + 16 = 44 and 58 pixels: x = 43 gives 0, 44 gives 1 and 102
// gives -1.
int menu_item_at(const Menu* m, int x) {
    if (!m || x < 0) return -1;
    int left = 0;
    for (size_t i = 0; i < m->items.size(); i++) {
        int width = item_width(m->items[i]);
        if (x < left + width) return static_cast<int>(i);
        left += width;
    }
    return -1;
}

// Past the last item x is the width of the whole row and width is 0.
void menu_item_span(const Menu* m, size_t i, int* x, int* width) {
    int left = 0;
    for (size_t k = 0; m && k < i && k < m->items.size(); k++) left += item_width(m->items[k]);
    *x = left;
    *width = m && i < m->items.size() ? item_width(m->items[i]) : 0;
}

int menu_pressed_item(const Menu* m) {
    return m ? m->pressed : -1;
}

void menu_set_redraw_hook(void (*hook)(Window*)) {
    redraw_hook = hook;
}

namespace detail {

bool menu_take_press(Window* w, const SDL_Event& e) {
    if (!w || !w->menu || e.type != SDL_MOUSEBUTTONDOWN || e.button.button != SDL_BUTTON_LEFT) return false;
    if (!in_strip(e.button.y)) return false;
    // Returns once the press has ended, so true means it was used up even if no item was chosen.
    track(w, e.button.x);
    return true;
}

// The labels of a menu, for the strip's drawing.
std::vector<std::pair<std::string, bool>> menu_labels(const Menu* m) {
    std::vector<std::pair<std::string, bool>> out;
    if (m)
        for (const Menu::Item& it : m->items) out.emplace_back(it.label, it.enabled);
    return out;
}

} // namespace detail
} // namespace plat
