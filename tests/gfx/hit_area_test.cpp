// Hit-area groups: mouse hover, keyboard steps by neighbour names, focus choice, suspension, grids and the
// announcements to the callbacks.
#include "gfx/hit_area.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/sprite_pool.hpp"
#include "shell/common/memory.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "sound_test_env.hpp"
#include "tone.hpp"

namespace {

using Events = std::vector<std::string>;

Events& events() {
    static Events e;
    return e;
}

// Records "name+" on enter and "name-" on leave.
void record(HIT_DATA* item, int32_t enter) {
    events().push_back(std::string(item->name) + (enter ? "+" : "-"));
}

struct ItemSpec {
    const char* name;
    int32_t enabled = 1;
    const char* up = "";
    const char* down = "";
    const char* left = "";
    const char* right = "";
};

// Items are 50 x 50 squares side by side at y 0, item i at x = 100 i (+ the group's offset).
HIT_MAS* make_group(const std::vector<ItemSpec>& items, int32_t priority = 0, int32_t y = 0) {
    HIT_MAS* g = hit_create(static_cast<int32_t>(items.size()), record);
    if (!g) return nullptr;
    g->priority = priority;
    for (size_t i = 0; i < items.size(); i++) {
        const ItemSpec& s = items[i];
        HIT_DATA* it = hit_add_item(g, s.enabled, nullptr, 0, static_cast<int32_t>(i) * 100, y, 50, 50, s.name,
                                    static_cast<int32_t>(i), 0, 0, 0);
        std::strcpy(it->up, s.up);
        std::strcpy(it->down, s.down);
        std::strcpy(it->left, s.left);
        std::strcpy(it->right, s.right);
    }
    return g;
}

// A cleared table of all groups, as the game's start makes it; released group by group afterwards.
void make_table() {
    hit_mas_table = static_cast<HIT_MAS*>(mem_alloc(kHitMasTableBytes, "hit_mas"));
    std::memset(static_cast<void*>(hit_mas_table), 0, kHitMasTableBytes);
    hit_mas_count = kHitMasCount;
    hit_state_clear();
    key_kbd_mode = 0;
    key_rep = 0;
    events().clear();
}
void drop_table() {
    for (int32_t i = 0; i < kHitMasCount; i++) hit_release(&hit_mas_table[i]);
    mem_free(hit_mas_table);
    hit_mas_table = nullptr;
    hit_mas_count = 0;
    key_kbd_mode = 0;
    key_rep = 0;
}

class HitArea : public ::testing::Test {
protected:
    void SetUp() override {
        make_table();
        mouse_x = mouse_y = -1000;
    }
    void TearDown() override { drop_table(); }

    static Events hover(int32_t x, int32_t y) {
        key_kbd_mode = 0;
        mouse_x = x;
        mouse_y = y;
        events().clear();
        hit_update();
        return events();
    }
    static Events press(int32_t keys) {
        key_kbd_mode = 1;
        key_rep = static_cast<uint32_t>(keys);
        events().clear();
        hit_update();
        key_rep = 0;
        return events();
    }
};

TEST_F(HitArea, TheMouseEntersAndLeavesItemsInOrder) {
    HIT_MAS* g = make_group({{"a"}, {"b"}});
    struct Step {
        int32_t x, y;
        Events said;
        int32_t current;
    };
    const Step steps[] = {
        {5, 5, {"a+"}, 0},          {49, 49, {}, 0},     // still inside a
        {50, 5, {"a-"}, -1},        {100, 0, {"b+"}, 1}, // right edge exclusive, top-left inclusive
        {10, 10, {"b-", "a+"}, 0},  {10, 10, {}, 0},     // the leave is told before the enter
        {149, 10, {"a-", "b+"}, 1}, {-1, 10, {"b-"}, -1},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(hover(s.x, s.y), s.said) << s.x << "," << s.y;
        EXPECT_EQ(g->current, s.current) << s.x << "," << s.y;
    }
}

TEST_F(HitArea, TheFirstEnabledItemUnderTheMouseWins) {
    struct Case {
        const char* what;
        std::vector<int32_t> enabled; // three items, all over (10, 10)
        int32_t hit;
    };
    const Case cases[] = {
        {"overlapping: the first added", {1, 1, 1}, 0},
        {"a disabled item is skipped", {0, 1, 1}, 1},
        {"only the last is enabled", {0, 0, 1}, 2},
        {"none enabled", {0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        HIT_MAS* g = hit_create(3, nullptr);
        for (int32_t i = 0; i < 3; i++)
            hit_add_item(g, c.enabled[i], nullptr, 0, i * 5, i * 5, 40, 40, "x", 0, 0, 0, 0);
        mouse_x = mouse_y = 10;
        EXPECT_EQ(hit_test(g), c.hit) << c.what;
        hit_release(g);
    }
    EXPECT_EQ(hit_test(nullptr), -1);
}

TEST_F(HitArea, OneLeaveAndOneEnterAreToldPerFrameInMouseMode) {
    HIT_MAS* a = make_group({{"a0"}, {"a1"}});
    HIT_MAS* b = make_group({{"b0"}, {"b1"}}, 0, 0); // the same squares as a
    EXPECT_EQ(hover(5, 5), (Events{"b0+"}));         // both groups change; the later one is told
    EXPECT_EQ(a->current, 0);
    EXPECT_EQ(b->current, 0);
    EXPECT_EQ(hover(105, 5), (Events{"b0-", "b1+"}));
    EXPECT_EQ(a->current, 1);
    b->enabled = 0; // a switched-off group keeps its item but no longer follows the mouse
    EXPECT_EQ(hover(5, 5), (Events{"a1-", "a0+"}));
    EXPECT_EQ(b->current, 1);
}

// Keyboard steps over a few layouts: the groups are built, an item is made current, one key is pressed.
TEST_F(HitArea, KeysMoveToTheNamedNeighbours) {
    struct Case {
        const char* what;
        std::vector<ItemSpec> first, second; // two groups; the second may be empty
        int32_t start;                       // current item of the first group
        int32_t keys;
        Events said;
        int32_t first_current, second_current;
    };
    const Case cases[] = {
        {"right", {{"a", 1, "", "", "", "b"}, {"b"}}, {}, 0, kHitRight, {"a-", "b+"}, 1, -1},
        {"the last of several bits wins",
         {{"a", 1, "c", "", "", "b"}, {"b"}, {"c"}},
         {},
         0,
         kHitUp | kHitRight,
         {"a-", "b+"},
         1,
         -1},
        {"an empty neighbour does not move", {{"a", 1, "", "", "", ""}, {"b"}}, {}, 0, kHitDown, {}, 0, -1},
        {"no key: the item stays", {{"a", 1, "", "", "", "b"}, {"b"}}, {}, 0, 0, {}, 0, -1},
        {"a disabled current item stays when no key is pressed",
         {{"a", 0, "", "", "", "b"}, {"b"}},
         {},
         0,
         0,
         {},
         0,
         -1},
        {"a disabled bearer of the name is skipped for an enabled one",
         {{"a", 1, "", "", "", "n"}, {"n", 0}, {"n"}},
         {},
         0,
         kHitRight,
         {"a-", "n+"},
         2,
         -1},
        {"a line whose only bearer is disabled is still walked onto",
         {{"a", 1, "", "b", "", ""}, {"b", 0, "", "c"}, {"c"}},
         {},
         0,
         kHitDown,
         {"a-", "b+"},
         1,
         -1},
        {"down into another group", {{"a", 1, "", "x1"}}, {{"x0"}, {"x1"}}, 0, kHitDown, {"a-", "x1+"}, -1, 1},
        {"a name found nowhere loses the focus", {{"a", 1, "", "nowhere"}}, {{"x0"}}, 0, kHitDown, {"a-"}, -1, -1},
        {"no current item: the first item is entered", {{"a"}, {"b"}}, {}, -1, 0, {"a+"}, 0, -1},
    };
    for (const Case& c : cases) {
        HIT_MAS* first = make_group(c.first);
        HIT_MAS* second = c.second.empty() ? nullptr : make_group(c.second, 0, 200);
        first->current = c.start;
        EXPECT_EQ(press(c.keys), c.said) << c.what;
        EXPECT_EQ(first->current, c.first_current) << c.what;
        if (second) {
            EXPECT_EQ(second->current, c.second_current) << c.what;
        }
        hit_release(first);
        hit_release(second);
    }
}

TEST_F(HitArea, TheFocusIsFoundAgainAfterItWasLost) {
    HIT_MAS* g = make_group({{"a"}, {"b", 1, "", "", "", "nowhere"}});
    g->current = 1;
    EXPECT_EQ(press(kHitRight), (Events{"b-"}));
    EXPECT_EQ(g->current, -1);
    EXPECT_EQ(press(0), (Events{"a+"})); // the next frame starts again at the first item
}

TEST_F(HitArea, NeighbourQueriesDoNotMoveOrRecord) {
    HIT_MAS* g = make_group({{"a", 1, "", "b", "", "c"}, {"b"}, {"c", 0}});
    EXPECT_EQ(hit_find_neighbor(g, kHitDown), 0); // no current item
    g->current = 0;
    EXPECT_EQ(hit_find_neighbor(g, kHitDown), 1);
    EXPECT_EQ(hit_find_neighbor(g, kHitRight), -1); // c is disabled
    EXPECT_EQ(hit_find_neighbor(g, kHitUp), 0);
    EXPECT_EQ(g->items[0].chosen, nullptr);
    EXPECT_EQ(hit_neighbor_item(g, kHitDown), &g->items[1]);
    EXPECT_EQ(hit_neighbor_item(g, kHitUp), nullptr);
    EXPECT_EQ(hit_neighbor_item(g, kHitRight), nullptr);
    EXPECT_EQ(hit_neighbor_item(nullptr, kHitDown), nullptr);
    EXPECT_EQ(hit_find_neighbor(nullptr, kHitDown), 0);
    EXPECT_EQ(g->current, 0);
    key_rep = kHitDown;
    EXPECT_EQ(hit_key_move(g), 1);
    EXPECT_STREQ(g->items[0].chosen, "b");
    EXPECT_EQ(g->items[0].chosen, g->items[0].down);
    EXPECT_TRUE(events().empty());
}

TEST_F(HitArea, TheKeysMoveInTheFocusGroup) {
    struct Group {
        int32_t priority;
        int32_t current;
    };
    struct Case {
        const char* what;
        std::vector<Group> groups;
        int32_t focus; // the group whose item is entered or moved
    };
    const Case cases[] = {
        {"a current item beats priority", {{3, 1}, {5, -1}}, 0},
        {"the highest priority", {{3, -1}, {5, -1}, {4, -1}}, 1},
        {"the first of equal priorities", {{0, -1}, {5, -1}, {5, -1}}, 1},
        {"no priority: the first group", {{0, -1}, {0, -1}}, 0},
        {"the last group with a current item", {{0, 1}, {0, 1}, {9, -1}}, 1},
    };
    // Group i's items are "g<i>a" and "g<i>b" (built by appending: GCC 12 warns falsely on "g" + std::string).
    auto group_name = [](size_t i) {
        std::string n = "g";
        n += std::to_string(i);
        return n;
    };
    for (const Case& c : cases) {
        std::vector<HIT_MAS*> made;
        for (size_t i = 0; i < c.groups.size(); i++) {
            std::string a = group_name(i) + "a", b = group_name(i) + "b";
            made.push_back(make_group({{a.c_str(), 1, "", "", "", b.c_str()}, {b.c_str(), 1, "", "", a.c_str()}},
                                      c.groups[i].priority, static_cast<int32_t>(i) * 100));
            made.back()->current = c.groups[i].current;
        }
        std::string f = group_name(static_cast<size_t>(c.focus));
        Events want = c.groups[c.focus].current < 0 ? Events{f + "a+"} : Events{f + "b-", f + "a+"};
        EXPECT_EQ(press(c.groups[c.focus].current < 0 ? 0 : kHitLeft), want) << c.what;
        for (HIT_MAS* g : made) hit_release(g);
    }
}

TEST_F(HitArea, AnEmptyFocusGroupEntersNothing) {
    HIT_MAS* empty = hit_create(4, record);
    empty->priority = 9;
    EXPECT_EQ(press(kHitDown), Events{});
    EXPECT_EQ(empty->current, -1);
    hit_focus(empty);
    EXPECT_EQ(empty->current, -1);
    EXPECT_TRUE(events().empty());
}

TEST_F(HitArea, TheMouseAndTheKeysTakeOverFromEachOther) {
    HIT_MAS* g = make_group({{"a", 1, "", "", "", "b"}, {"b", 1, "", "", "", "c"}, {"c"}});
    EXPECT_EQ(hover(5, 5), (Events{"a+"}));
    EXPECT_EQ(press(kHitRight), (Events{"a-", "b+"})); // keys go on from the hovered item
    EXPECT_EQ(press(kHitRight), (Events{"b-", "c+"}));
    key_kbd_mode = 0; // the mouse moves: its item is current again
    EXPECT_EQ(hover(5, 5), (Events{"c-", "a+"}));
    EXPECT_EQ(hover(500, 500), (Events{"a-"}));
    EXPECT_EQ(press(0), (Events{"a+"})); // the keys take the focus back at the first item
    EXPECT_EQ(g->current, 0);
}

// Before the screens read the frame: only a button pressed as the pointer moved brings the hover to the pointer; a
// press alone, a move alone and anything while the keys lead wait for the update after the screens.
TEST_F(HitArea, APressAsThePointerMovesIsTakenWhereThePointerIs) {
    struct Case {
        const char* what;
        uint32_t trg, hold;
        int32_t kbd_mode;
        Events said;
        int32_t current;
    };
    const Case cases[] = {
        {"left press and move", KEY_LBUTTON, KEY_LBUTTON | KEY_MOUSE_MOVE, 0, {"a-", "b+"}, 1},
        {"right press and move", KEY_RBUTTON, KEY_RBUTTON | KEY_MOUSE_MOVE, 0, {"a-", "b+"}, 1},
        {"middle press and move", KEY_MBUTTON, KEY_MBUTTON | KEY_MOUSE_MOVE, 0, {"a-", "b+"}, 1},
        {"press without a move", KEY_LBUTTON, KEY_LBUTTON, 0, {}, 0},
        {"move while held", 0, KEY_LBUTTON | KEY_MOUSE_MOVE, 0, {}, 0},
        {"Enter as the pointer moves", KEY_ENTER, KEY_ENTER | KEY_MOUSE_MOVE, 0, {}, 0},
        {"keys leading", KEY_LBUTTON, KEY_LBUTTON | KEY_MOUSE_MOVE | KEY_RIGHT, 1, {}, 0},
    };
    HIT_MAS* g = make_group({{"a", 1, "", "", "", "b"}, {"b"}});
    for (const Case& c : cases) {
        hover(5, 5);
        mouse_x = 105;
        key_trg = c.trg, key_hold = c.hold, key_kbd_mode = c.kbd_mode;
        key_rep = c.kbd_mode ? KEY_RIGHT : 0; // a step the keys would take: not taken here
        events().clear();
        hit_update_for_press();
        EXPECT_EQ(events(), c.said) << c.what;
        EXPECT_EQ(g->current, c.current) << c.what;
        key_trg = key_hold = key_rep = 0;
    }
}

TEST_F(HitArea, NothingHappensWhileHitProcessingIsOff) {
    HIT_MAS* g = make_group({{"a"}});
    hit_off = 1;
    EXPECT_EQ(hover(5, 5), Events{});
    key_kbd_mode = 1;
    hit_focus(g);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(g->current, -1);
    hit_state_clear();
    EXPECT_EQ(hit_off, 0);
    EXPECT_EQ(hover(5, 5), (Events{"a+"}));
    hit_mas_table[0].current = -1;
    HIT_MAS* table = hit_mas_table;
    hit_mas_table = nullptr; // no table: nothing at all
    EXPECT_EQ(hover(5, 5), Events{});
    EXPECT_EQ(hit_create(1, nullptr), nullptr);
    hit_mas_table = table;
}

TEST_F(HitArea, SuspendedGroupsKeepTheirOwnSwitch) {
    HIT_MAS* on = make_group({{"a"}});
    HIT_MAS* off = make_group({{"b"}}, 0, 100);
    off->enabled = 0;
    hit_suspend_all();
    EXPECT_EQ(hit_suspended, 1);
    EXPECT_EQ(on->enabled, 0);
    EXPECT_EQ(hover(5, 5), Events{});                // suspended groups follow nothing
    HIT_MAS* dialog = make_group({{"yes"}}, 0, 300); // a dialog opened above them
    EXPECT_EQ(hover(5, 305), (Events{"yes+"}));
    hit_resume_all();
    EXPECT_EQ(hit_suspended, 0);
    EXPECT_EQ(on->enabled, 1);
    EXPECT_EQ(off->enabled, 0); // disabled before the suspend, disabled after it
    EXPECT_EQ(dialog->enabled, 1);
    hit_mas_table[5].enabled = 7; // a group not in use is left alone
    hit_disable_all();
    for (HIT_MAS* g : {on, off, dialog}) EXPECT_EQ(g->enabled, 0);
    EXPECT_EQ(hit_mas_table[5].enabled, 7);
    hit_mas_table[5].enabled = 0;
}

TEST_F(HitArea, GroupsAreTakenFirstFreeFirst) {
    HIT_MAS* g[3];
    for (HIT_MAS*& p : g) p = hit_create(2, record);
    EXPECT_EQ(g[0], &hit_mas_table[0]);
    EXPECT_EQ(g[2], &hit_mas_table[2]);
    EXPECT_EQ(g[1]->current, -1);
    EXPECT_EQ(g[1]->enabled, 1);
    EXPECT_EQ(g[1]->capacity, 2);
    EXPECT_EQ(g[1]->callback, record);
    hit_release(g[1]);
    EXPECT_EQ(g[1]->in_use, 0);
    EXPECT_EQ(g[1]->items, nullptr);
    EXPECT_EQ(hit_create(1, nullptr), &hit_mas_table[1]);
    for (int32_t i = 3; i < kHitMasCount; i++) ASSERT_NE(hit_create(1, nullptr), nullptr);
    EXPECT_EQ(hit_create(1, nullptr), nullptr); // all 128 taken
    hit_release(nullptr);
}

TEST_F(HitArea, ItemsBeyondTheCapacityAreRefused) {
    HIT_MAS* g = hit_create(2, nullptr);
    EXPECT_NE(hit_add_item(g, 1, nullptr, 7, 1, 2, 3, 4, "one", 1, 2, 3, 4), nullptr);
    HIT_DATA* two = hit_add_item(g, 0, nullptr, 8, 0, 0, 0, 0, "a name much longer than thirty-one bytes", 0, 0, 0, 0);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(hit_add_item(g, 1, nullptr, 9, 0, 0, 0, 0, "three", 0, 0, 0, 0), nullptr);
    EXPECT_EQ(g->count, 2);
    EXPECT_EQ(std::strlen(two->name), 31u);
    EXPECT_EQ(two->own_index, 1);
    EXPECT_EQ(two->sound, -1);
    EXPECT_EQ(two->reserved, -1);
    EXPECT_EQ(two->used, 1);
    EXPECT_EQ(hit_add_item(nullptr, 1, nullptr, 0, 0, 0, 0, 0, "x", 0, 0, 0, 0), nullptr);
    HIT_MAS* none = hit_create(0, nullptr);
    EXPECT_EQ(hit_add_item(none, 1, nullptr, 0, 0, 0, 0, 0, "x", 0, 0, 0, 0), nullptr);
}

TEST_F(HitArea, LeavingTellsTheCallbackOnce) {
    HIT_MAS* g = make_group({{"a"}});
    EXPECT_EQ(hit_current_item(g), nullptr);
    g->current = 0;
    EXPECT_EQ(hit_current_item(g), &g->items[0]);
    hit_leave(g);
    hit_leave(g);
    hit_leave(nullptr);
    EXPECT_EQ(events(), (Events{"a-"}));
    EXPECT_EQ(g->current, -1);
    EXPECT_EQ(hit_current_item(nullptr), nullptr);
}

TEST_F(HitArea, FocusAnnouncesTheCurrentItemEveryTime) {
    HIT_MAS* menu = make_group({{"a", 1, "", "b"}, {"b"}});
    HIT_MAS* other = make_group({{"o"}}, 5, 200);
    key_kbd_mode = 1;
    hit_focus(menu); // not the focus group (the other has a priority): item 0 is taken
    EXPECT_EQ(events(), (Events{"a+"}));
    hit_focus(menu); // the same item is announced again
    EXPECT_EQ(events(), (Events{"a+", "a+"}));
    events().clear();
    key_rep = kHitDown; // a key of this frame still moves
    hit_focus(menu);
    key_rep = 0;
    EXPECT_EQ(events(), (Events{"a-", "b+"}));
    EXPECT_EQ(other->current, -1);

    events().clear();
    std::strcpy(menu->items[1].down, "o"); // a step into another group makes it current there, unannounced
    key_rep = kHitDown;
    hit_focus(menu);
    key_rep = 0;
    EXPECT_EQ(events(), (Events{"b-"}));
    EXPECT_EQ(other->current, 0);
    EXPECT_EQ(menu->current, -1);

    events().clear();
    key_kbd_mode = 0; // mouse mode: the hover is refreshed first, telling only the leave; then the group's item
    mouse_x = mouse_y = 5;
    hit_focus(menu);
    EXPECT_EQ(events(), (Events{"o-", "a+"}));
    mouse_x = mouse_y = 500;
    events().clear();
    hit_focus(menu);
    EXPECT_EQ(events(), (Events{"a-"}));
}

// The focus asks "is this the focus group?" with the first group holding any priority, not the highest one: a
// group passed over starts at item 0 and a key of the frame moves on from there.
TEST_F(HitArea, FocusOnAGroupPassedOverStartsAtItsFirstItem) {
    make_group({{"low"}}, 3);
    HIT_MAS* high = make_group({{"a", 1, "", "", "", "b"}, {"b"}}, 5, 100);
    key_kbd_mode = 1;
    key_rep = kHitRight;
    hit_focus(high);
    key_rep = 0;
    EXPECT_EQ(events(), (Events{"a-", "b+"}));
    EXPECT_EQ(high->current, 1);
}

TEST_F(HitArea, SelectionByValueMakesAnItemCurrentSilently) {
    HIT_MAS* g = hit_create(4, record);
    const int32_t v1[] = {10, 20, 20, 30}, v3[] = {-5, 7, 7, 9}, enabled[] = {1, 0, 1, 1};
    for (int32_t i = 0; i < 4; i++) hit_add_item(g, enabled[i], nullptr, 0, 0, 0, 1, 1, "i", v1[i], 0, v3[i], 0);
    struct Case {
        bool third;
        int32_t v, current;
    };
    const Case cases[] = {
        {false, 20, 2}, {false, 30, 3}, {false, 99, 0}, // the disabled first bearer is passed over; none: item 0
        {true, 7, 2},   {true, 9, 3},   {true, 99, 3},  {true, -1, 0}, // none: the last item, or item 0 below 0
    };
    for (const Case& c : cases) {
        g->current = -1;
        c.third ? hit_select_by_value3(g, c.v) : hit_select_by_value(g, c.v);
        EXPECT_EQ(g->current, c.current) << c.third << " " << c.v;
    }
    EXPECT_TRUE(events().empty());
    HIT_MAS* empty = hit_create(1, nullptr);
    hit_select_by_value(empty, 1);
    EXPECT_EQ(empty->current, -1);
    hit_select_by_value3(empty, 1);
    EXPECT_EQ(empty->current, -1);
}

TEST_F(HitArea, SpritesFollowTheGroup) {
    SPR_DATA s[2] = {};
    HIT_MAS* g = hit_create(3, nullptr);
    hit_add_item(g, 1, &s[0], 0, 0, 0, 1, 1, "a", 0, 0, 0, 0);
    hit_add_item(g, 1, nullptr, 0, 0, 0, 1, 1, "b", 0, 0, 0, 0);
    hit_add_item(g, 1, &s[1], 0, 0, 0, 1, 1, "c", 0, 0, 0, 0);
    hit_sync_sprites(g);
    EXPECT_EQ(s[0].visible + s[1].visible, 0);
    g->current = 1;
    hit_sync_sprites(g);
    EXPECT_EQ(s[0].visible + s[1].visible, 2);
    hit_hide_sprites(g);
    EXPECT_EQ(s[0].visible + s[1].visible, 0);
    hit_sync_sprites(g);
    hit_release(g); // releasing hides them too
    EXPECT_EQ(s[0].visible + s[1].visible, 0);
}

// Builds a grid of columns x rows items named "g_<column>_<row>" the way the owners do.
HIT_MAS* make_grid(int32_t columns, int32_t rows, int32_t wrap_columns, int32_t wrap_rows, int32_t announced_columns,
                   int32_t announced_rows) {
    HIT_MAS* g = hit_create(columns * rows + 1, record);
    hit_add_item(g, 1, nullptr, 0, 0, 0, 1, 1, "title", 0, 0, 0, 0); // an item before the grid
    hit_set_grid(g, columns * rows, announced_columns, announced_rows, wrap_columns, wrap_rows, "g");
    for (int32_t j = 0; j < rows; j++) {
        for (int32_t i = 0; i < columns; i++) {
            std::string name = std::string(g->grid_name) + "_" + std::to_string(i) + "_" + std::to_string(j);
            HIT_DATA* it = hit_add_item(g, 1, nullptr, 0, i * 10, j * 10, 10, 10, name.c_str(), 0, 0, 0, 0);
            it->column = i;
            it->row = j;
            g->grid_count++;
        }
    }
    hit_link_grid(g);
    return g;
}

TEST_F(HitArea, GridsLinkTheirNeighboursWithAndWithoutWrapping) {
    struct Case {
        int32_t columns, rows, wrap_columns, wrap_rows;
        int32_t column, row; // the item looked at
        const char *up, *down, *left, *right;
    };
    const Case cases[] = {
        {1, 6, 0, 0, 0, 5, "g_0_4", "", "", ""},
        {1, 6, 0, 1, 0, 5, "g_0_4", "g_0_0", "", ""},
        {1, 6, 0, 1, 0, 0, "g_0_5", "g_0_1", "", ""},
        {3, 2, 0, 0, 1, 0, "", "g_1_1", "g_0_0", "g_2_0"},
        {3, 2, 1, 0, 2, 1, "g_2_0", "", "g_1_1", "g_0_1"},
        {3, 2, 1, 1, 0, 0, "g_0_1", "g_0_1", "g_2_0", "g_1_0"},
        {1, 1, 1, 1, 0, 0, "g_0_0", "g_0_0", "g_0_0", "g_0_0"}, // a single cell is its own neighbour
    };
    for (const Case& c : cases) {
        HIT_MAS* g = make_grid(c.columns, c.rows, c.wrap_columns, c.wrap_rows, c.columns, c.rows);
        EXPECT_EQ(g->grid_first, 1);
        EXPECT_EQ(g->items[0].down[0], 0); // the item before the grid is not linked
        const HIT_DATA& it = g->items[1 + c.row * c.columns + c.column];
        std::string where = std::to_string(c.columns) + "x" + std::to_string(c.rows) + " " + it.name;
        EXPECT_STREQ(it.up, c.up) << where;
        EXPECT_STREQ(it.down, c.down) << where;
        EXPECT_STREQ(it.left, c.left) << where;
        EXPECT_STREQ(it.right, c.right) << where;
        hit_release(g);
    }
}

TEST_F(HitArea, AGridWalksByKeysAndWrapsAround) {
    HIT_MAS* g = make_grid(2, 2, 1, 0, 2, 2);
    g->current = 1; // g_0_0
    const struct {
        int32_t keys;
        const char* name;
    } walk[] = {{kHitRight, "g_1_0"}, {kHitRight, "g_0_0"}, {kHitDown, "g_0_1"},
                {kHitDown, "g_0_1"},  {kHitLeft, "g_1_1"},  {kHitUp, "g_1_0"}};
    for (const auto& w : walk) {
        press(w.keys);
        ASSERT_NE(hit_current_item(g), nullptr);
        EXPECT_STREQ(hit_current_item(g)->name, w.name);
    }
}

TEST_F(HitArea, SharedCellsAndOversizedGridsLinkWithoutRunningAway) {
    // Two items in one cell: the later one is linked and is the one its neighbours name.
    HIT_MAS* g = hit_create(3, nullptr);
    hit_set_grid(g, 3, 2, 1, 0, 0, "s");
    for (const char* n : {"first", "second", "right"}) {
        HIT_DATA* it = hit_add_item(g, 1, nullptr, 0, 0, 0, 1, 1, n, 0, 0, 0, 0);
        it->column = std::strcmp(n, "right") == 0 ? 1 : 0;
        g->grid_count++;
    }
    g->grid_count = 50; // counted past the items added: only the items there are linked
    hit_link_grid(g);
    EXPECT_STREQ(g->items[0].right, "");
    EXPECT_STREQ(g->items[1].right, "right");
    EXPECT_STREQ(g->items[2].left, "second");

    // A grid announced as a billion by a billion cells with four items links at once (a walk over its cells
    // would not end within the test's time limit).
    HIT_MAS* big = make_grid(2, 2, 1, 1, 1 << 30, 1 << 30);
    EXPECT_STREQ(big->items[1].right, "g_1_0");
    EXPECT_STREQ(big->items[1].up, ""); // wrapping would reach row 2^30 - 1, where nothing is
    EXPECT_STREQ(big->items[2].right, "");
}

// A callback may release its own group while the frame is telling it.
TEST_F(HitArea, ACallbackMayReleaseItsGroup) {
    static HIT_MAS* doomed;
    doomed = hit_create(2, [](HIT_DATA* item, int32_t enter) {
        events().push_back(std::string(item->name) + (enter ? "+" : "-"));
        if (!enter) hit_release(doomed);
    });
    hit_add_item(doomed, 1, nullptr, 0, 0, 0, 50, 50, "a", 0, 0, 0, 0);
    hit_add_item(doomed, 1, nullptr, 0, 100, 0, 50, 50, "b", 0, 0, 0, 0);
    EXPECT_EQ(hover(5, 5), (Events{"a+"}));
    EXPECT_EQ(hover(105, 5), (Events{"a-"})); // the group is gone before b could be told
    EXPECT_EQ(doomed->in_use, 0);
}

// The enter sound, heard through the effect pool.
class HitAreaSound : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        se_init();
        make_table();
        for (SE_PRELOAD& p : se_preload_table) {
            if (!p.used) {
                p = SE_PRELOAD{SEID_SYS_SEL, beep.data(), static_cast<uint32_t>(beep.size()), 1};
                break;
            }
        }
    }
    void TearDown() override {
        drop_table();
        for (SE_PRELOAD& p : se_preload_table) p = SE_PRELOAD{};
        se_stop_all();
        SoundTest::TearDown();
    }
    static int slots_used() {
        int n = 0;
        for (const SE_SLOT& s : se_slot) n += s.used;
        return n;
    }
    std::vector<uint8_t> beep = tone_wav({1000, 100, 44100, 2, 0.5});
};

TEST_F(HitAreaSound, EnteringAnItemPlaysItsSound) {
    HIT_MAS* g = make_group({{"loud"}, {"quiet"}});
    g->items[0].sound = SEID_SYS_SEL;
    struct Step {
        int32_t x;
        bool focus;
        int slots;
    };
    const Step steps[] = {
        {105, false, 0}, // the silent item (sound -1)
        {5, false, 1},   // the loud one
        {5, false, 1},   // staying on it plays nothing more
        {500, false, 1}, // nor does leaving
        {5, true, 2},    // the focus announces the item with its sound
        {5, true, 3},    // even when it did not change
    };
    mouse_y = 5;
    for (const Step& s : steps) {
        mouse_x = s.x;
        s.focus ? hit_focus(g) : hit_update();
        EXPECT_EQ(slots_used(), s.slots) << s.x << " " << s.focus;
    }
    EXPECT_EQ(events(), (Events{"quiet+", "quiet-", "loud+", "loud-", "loud+", "loud+"}));
}

} // namespace
