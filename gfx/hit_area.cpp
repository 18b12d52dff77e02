// Hit-area groups: hover by mouse, focus by keys through neighbour names, and the per-frame announcements.
#include "gfx/hit_area.hpp"

#include <algorithm>
#include <cstring>

#include "gfx/sprite_pool.hpp"
#include "shell/common/memory.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"

HIT_MAS* hit_mas_table = nullptr;
int32_t hit_mas_count = 0;
uint8_t hit_off = 0;
uint8_t hit_suspended = 0;

namespace {

int32_t group_count() {
    return hit_mas_table ? std::clamp(hit_mas_count, 0, kHitMasCount) : 0;
}

bool takes_part(const HIT_MAS& g) {
    return g.in_use && g.enabled;
}

// The item at `index`, or null when the group does not hold it (a callback may have released the group).
HIT_DATA* item_at(HIT_MAS* g, int32_t index) {
    if (!g || !g->in_use || !g->items || index < 0 || index >= std::min(g->count, g->capacity)) return nullptr;
    return &g->items[index];
}

int32_t item_count(const HIT_MAS& g) {
    return g.items ? std::clamp(g.count, 0, g.capacity) : 0;
}

void copy_name(char* dst, size_t size, const char* src) {
    size_t n = src ? strnlen(src, size - 1) : 0;
    if (n) std::memcpy(dst, src, n);
    dst[n] = 0;
}

bool same_name(const char* a, const char* b) {
    return std::strncmp(a, b, kHitNameSize) == 0;
}

// What a frame tells the callbacks: at most one item left and one entered.
struct Change {
    HIT_MAS* group = nullptr;
    int32_t index = -1;
};
struct Announce {
    Change left, entered;
};

void tell(Change c, int32_t enter) {
    HIT_DATA* item = item_at(c.group, c.index);
    if (!item) return;
    int32_t sound = item->sound; // read first: the callback may release the group
    if (c.group->callback) c.group->callback(item, enter);
    if (enter && sound >= 0) se_play(static_cast<SE_ID>(sound));
}

// Every taking-part group follows the mouse; a later group's change replaces an earlier one's announcement.
void hover_all(Announce& a) {
    for (int32_t i = 0; i < group_count(); i++) {
        HIT_MAS& g = hit_mas_table[i];
        if (!takes_part(g)) continue;
        int32_t now = hit_test(&g);
        if (now == g.current) continue;
        if (now >= 0) a.entered = {&g, now};
        if (g.current >= 0) a.left = {&g, g.current};
        g.current = now;
    }
}

// The group the keys move in: the last one with a current item, else the one with the highest priority (or the
// first with any priority), else the first taking part.
HIT_MAS* focus_group(bool highest_priority) {
    HIT_MAS *with_current = nullptr, *by_priority = nullptr, *first = nullptr;
    for (int32_t i = 0; i < group_count(); i++) {
        HIT_MAS& g = hit_mas_table[i];
        if (!takes_part(g)) continue;
        if (!first) first = &g;
        if (g.current >= 0) with_current = &g;
        if (g.priority != 0 && (!by_priority || (highest_priority && g.priority > by_priority->priority)))
            by_priority = &g;
    }
    return with_current ? with_current : by_priority ? by_priority : first;
}

int32_t step(HIT_MAS* g, int32_t direction, bool record) {
    if (!g) return 0;
    HIT_DATA* cur = item_at(g, g->current);
    if (!cur) return 0;
    const char* name = cur->name;
    if (direction & kHitUp) name = cur->up;
    if (direction & kHitDown) name = cur->down;
    if (direction & kHitLeft) name = cur->left;
    if (direction & kHitRight) name = cur->right;
    if (record) cur->chosen = name;
    // Without a direction the item stays, even when it is disabled (searching for it would leave and enter it
    // again every frame).
    if (name[0] == 0 || name == cur->name) return g->current;
    for (int32_t i = 0; i < item_count(*g); i++) {
        const HIT_DATA& it = g->items[i];
        if (it.enabled && same_name(it.name, name)) return it.own_index;
    }
    return -1;
}

// The keyboard step on `g`. A name that is not among the group's enabled items is looked for in every group
// taking part, enabled items or not, so that a list can be walked through its disabled lines.
void key_step(HIT_MAS* g, Announce& a) {
    int32_t old = g->current;
    int32_t next = hit_key_move(g);
    if (next == old || next >= item_count(*g)) return; // an empty group has no item to enter
    if (old >= 0) a.left = {g, old};
    g->current = next;
    if (next >= 0) {
        a.entered = {g, next};
        return;
    }
    HIT_DATA* from = item_at(g, old);
    if (!from || !from->chosen) return;
    const char* name = from->chosen;
    for (int32_t i = 0; i < group_count(); i++) {
        HIT_MAS& other = hit_mas_table[i];
        if (!takes_part(other)) continue;
        for (int32_t k = 0; k < item_count(other); k++) {
            if (same_name(other.items[k].name, name)) {
                other.current = k;
                a.entered = {&other, k};
                return;
            }
        }
    }
}

// The item last found at (column, row) among the grid items [first, end), or null.
HIT_DATA* grid_cell(HIT_MAS* g, int32_t first, int32_t end, int32_t column, int32_t row) {
    for (int32_t k = end - 1; k >= first; k--) {
        if (g->items[k].column == column && g->items[k].row == row) return &g->items[k];
    }
    return nullptr;
}

int32_t first_enabled_with(const HIT_MAS& g, int32_t HIT_DATA::*field, int32_t v) {
    for (int32_t i = 0; i < item_count(g); i++) {
        if (g.items[i].enabled && g.items[i].*field == v) return i;
    }
    return -1;
}

void link(char* field, const HIT_DATA* neighbour) {
    if (neighbour) copy_name(field, kHitNameSize, neighbour->name);
}

} // namespace

void hit_state_clear() {
    hit_off = 0;
    hit_suspended = 0;
}

HIT_MAS* hit_create(int32_t capacity, HIT_CALLBACK callback) {
    int32_t n = std::max(capacity, 0);
    uint64_t bytes = static_cast<uint64_t>(n) * sizeof(HIT_DATA);
    if (bytes > UINT32_MAX) return nullptr;
    for (int32_t i = 0; i < group_count(); i++) {
        HIT_MAS& g = hit_mas_table[i];
        if (g.in_use) continue;
        auto* items = static_cast<HIT_DATA*>(mem_alloc(static_cast<uint32_t>(bytes), "hit_data"));
        if (!items) return nullptr;
        if (bytes) std::memset(static_cast<void*>(items), 0, bytes);
        std::memset(static_cast<void*>(&g), 0, sizeof(g));
        g.items = items;
        g.callback = callback;
        g.capacity = n;
        g.current = -1;
        g.enabled = 1;
        // A group made while the others are suspended is enabled again by the resume.
        g.saved_enabled = 1;
        g.reserved1 = 1;
        g.in_use = 1;
        return &g;
    }
    return nullptr;
}

void hit_release(HIT_MAS* group) {
    if (!group) return;
    hit_hide_sprites(group);
    mem_free(group->items);
    std::memset(static_cast<void*>(group), 0, sizeof(*group));
}

HIT_DATA* hit_add_item(HIT_MAS* group, int32_t enabled, SPR_DATA* sprite, int32_t value, int32_t x, int32_t y,
                       int32_t w, int32_t h, const char* name, int32_t value1, int32_t value2, int32_t value3,
                       int32_t value4) {
    // An item past the capacity would be written past the array: refused.
    if (!group || !group->items || group->count < 0 || group->count >= group->capacity) return nullptr;
    HIT_DATA& it = group->items[group->count];
    std::memset(static_cast<void*>(&it), 0, sizeof(it));
    it.x = x;
    it.y = y;
    it.w = w;
    it.h = h;
    it.sprite = sprite;
    it.value1 = value1;
    it.value2 = value2;
    it.value3 = value3;
    it.value4 = value4;
    it.used = 1;
    it.enabled = enabled;
    it.value = value;
    it.reserved = -1;
    it.own_index = group->count;
    copy_name(it.name, sizeof(it.name), name);
    it.sound = -1;
    group->count++;
    return &it;
}

HIT_DATA* hit_current_item(HIT_MAS* group) {
    return group ? item_at(group, group->current) : nullptr;
}

void hit_leave(HIT_MAS* group) {
    if (!group || group->current < 0) return;
    tell({group, group->current}, 0);
    group->current = -1;
}

int32_t hit_test(HIT_MAS* group) {
    if (!group) return -1;
    for (int32_t i = 0; i < item_count(*group); i++) {
        const HIT_DATA& it = group->items[i];
        if (!it.enabled) continue;
        int64_t dx = static_cast<int64_t>(mouse_x) - it.x, dy = static_cast<int64_t>(mouse_y) - it.y;
        if (dx >= 0 && dx < it.w && dy >= 0 && dy < it.h) return it.own_index;
    }
    return -1;
}

int32_t hit_key_move(HIT_MAS* group) {
    return step(group, static_cast<int32_t>(key_rep), true);
}

int32_t hit_find_neighbor(HIT_MAS* group, int32_t direction) {
    return step(group, direction, false);
}

HIT_DATA* hit_neighbor_item(HIT_MAS* group, int32_t direction) {
    if (!group) return nullptr;
    int32_t i = hit_find_neighbor(group, direction);
    return i == group->current ? nullptr : item_at(group, i);
}

void hit_update() {
    if (!hit_mas_table || hit_off) return;
    Announce a;
    if (key_kbd_mode == 0) {
        hover_all(a);
    } else {
        HIT_MAS* g = focus_group(true);
        if (!g) return;
        key_step(g, a);
    }
    tell(a.left, 0);
    tell(a.entered, 1);
}

void hit_update_for_press() {
    constexpr uint32_t kPress = KEY_LBUTTON | KEY_RBUTTON | KEY_MBUTTON;
    // With the keys in the lead the update steps by them, which a second update would do twice.
    if (key_kbd_mode != 0 || !(key_trg & kPress) || !(key_hold & KEY_MOUSE_MOVE)) return;
    hit_update();
}

void hit_focus(HIT_MAS* group) {
    if (!hit_mas_table || hit_off || !group) return;
    Announce a;
    if (key_kbd_mode == 0) {
        hover_all(a);
    } else {
        if (focus_group(false) != group && group->current < 0 && item_count(*group) > 0) group->current = 0;
        key_step(group, a); // an item reached in another group becomes current there unannounced
    }
    tell(a.left, 0);
    if (hit_current_item(group)) tell({group, group->current}, 1);
}

void hit_select_by_value(HIT_MAS* group, int32_t v) {
    if (!group) return;
    int32_t i = first_enabled_with(*group, &HIT_DATA::value1, v);
    group->current = i >= 0 ? i : item_count(*group) > 0 ? 0 : -1;
}

void hit_select_by_value3(HIT_MAS* group, int32_t v) {
    if (!group) return;
    int32_t i = first_enabled_with(*group, &HIT_DATA::value3, v);
    int32_t n = item_count(*group);
    group->current = i >= 0 ? i : n == 0 ? -1 : v >= 0 ? n - 1 : 0;
}

void hit_hide_sprites(HIT_MAS* group) {
    if (!group) return;
    for (int32_t i = 0; i < item_count(*group); i++) {
        if (group->items[i].sprite) group->items[i].sprite->visible = 0;
    }
}

void hit_sync_sprites(HIT_MAS* group) {
    if (!group) return;
    uint8_t shown = group->current >= 0 ? 1 : 0;
    for (int32_t i = 0; i < item_count(*group); i++) {
        if (group->items[i].sprite) group->items[i].sprite->visible = shown;
    }
}

void hit_disable_all() {
    for (int32_t i = 0; i < group_count(); i++) {
        if (hit_mas_table[i].in_use) hit_mas_table[i].enabled = 0;
    }
}

void hit_suspend_all() {
    for (int32_t i = 0; i < group_count(); i++) {
        HIT_MAS& g = hit_mas_table[i];
        if (!g.in_use) continue;
        g.saved_enabled = g.enabled;
        g.enabled = 0;
    }
    hit_suspended = 1;
}

void hit_resume_all() {
    for (int32_t i = 0; i < group_count(); i++) {
        HIT_MAS& g = hit_mas_table[i];
        if (g.in_use) g.enabled = g.saved_enabled;
    }
    hit_suspended = 0;
}

void hit_set_grid(HIT_MAS* group, int32_t size, int32_t columns, int32_t rows, int32_t wrap_columns, int32_t wrap_rows,
                  const char* name) {
    if (!group) return;
    group->grid_first = group->count;
    group->grid_size = size;
    group->grid_columns = columns;
    group->grid_rows = rows;
    group->wrap_columns = wrap_columns ? 1 : 0;
    group->wrap_rows = wrap_rows ? 1 : 0;
    group->grid_count = 0;
    copy_name(group->grid_name, sizeof(group->grid_name), name);
}

// Walks the grid's items rather than its cells, so that a grid announced far larger than its items costs nothing;
// the result is the same as visiting every cell.
void hit_link_grid(HIT_MAS* group) {
    if (!group) return;
    int32_t n = item_count(*group);
    int32_t first = std::clamp(group->grid_first, 0, n);
    int32_t end = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(first) + std::max(group->grid_count, 0), first, n));
    int32_t columns = group->grid_columns, rows = group->grid_rows;
    for (int32_t k = first; k < end; k++) {
        HIT_DATA& it = group->items[k];
        int32_t i = it.column, j = it.row;
        if (i < 0 || i >= columns || j < 0 || j >= rows) continue;
        if (grid_cell(group, first, end, i, j) != &it) continue; // of items sharing a cell the last one counts
        HIT_DATA* right = grid_cell(group, first, end, i == columns - 1 && group->wrap_columns ? 0 : i + 1, j);
        HIT_DATA* left = grid_cell(group, first, end, i == 0 && group->wrap_columns ? columns - 1 : i - 1, j);
        HIT_DATA* down = grid_cell(group, first, end, i, j == rows - 1 && group->wrap_rows ? 0 : j + 1);
        HIT_DATA* up = grid_cell(group, first, end, i, j == 0 && group->wrap_rows ? rows - 1 : j - 1);
        link(it.right, right);
        link(it.left, left);
        link(it.down, down);
        link(it.up, up);
    }
}
