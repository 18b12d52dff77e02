// The treasure-map screen as a player works it: a map locked on the lock tab; two maps marked and sold on the sale
// tab, where the locked one refuses the mark; two maps fused on the fusion tab, the list then showing the fused map
// under the name the screen announced, which is the one previewed while the second map was hovered; a map picked on
// the battle tab opening the set-up screen for it; and a long list scrolled and filtered from the filter row.
#include <algorithm>
#include <cstring>
#include <gmock/gmock.h>
#include <initializer_list>
#include <set>

#include "data/event_ids.hpp"
#include "data/ui_calls.hpp"
#include "picture_words.hpp"
#include "quest/quest_services.hpp"
#include "quest/tizu_merge.hpp"
#include "quest/tizu_metal.hpp"
#include "quest/tizu_names.hpp"
#include "quest/tizu_view.hpp"
#include "shell/common/random.hpp"
#include "sortie_world.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/yesno.hpp"

namespace sortie_test {
namespace {

using ::testing::IsEmpty;

constexpr int32_t kSellX = 676, kSellY = 564;

class TizuScreen : public SortieWorld {
protected:
    // A treasure map on grassland ("草原"): its name from the prefix and middle rows; cleared in battle.
    int32_t map(int32_t prefix, int32_t middle, int64_t plus = 0) {
        uint8_t* r = tizu_alloc();
        EXPECT_NE(r, nullptr);
        if (!r) return 0;
        r[TIZU::OFF_PREFIX] = static_cast<uint8_t>(prefix);
        r[TIZU::OFF_MIDDLE] = static_cast<uint8_t>(middle);
        r[TIZU::OFF_TERRAIN] = 10;
        r[TIZU::OFF_PARTY_MAX] = 10;
        r[TIZU::OFF_TURN_LIMIT] = 20;
        r[TIZU::OFF_FLAGS] = TIZU::F_CLEARED_BATTLE;
        plat::wr_u16(r, TIZU::OFF_STAGE, 1);
        plat::wr_i64(r, TIZU::OFF_PLUS, plus);
        return plat::rd_i32(r, TIZU::OFF_ID);
    }
    // The enemy kinds of a map's first enemy slots and first special slots.
    static void enemies(int32_t id, std::initializer_list<uint16_t> kinds,
                        std::initializer_list<uint16_t> specials = {}) {
        uint8_t* r = tizu_find(id);
        ASSERT_NE(r, nullptr);
        uint32_t i = 0;
        for (uint16_t k : kinds) plat::wr_u16(r, TIZU::enemy(i++), k);
        i = 0;
        for (uint16_t k : specials) plat::wr_u16(r, TIZU::special(i++), k);
    }
    // A click on the first button of the group that holds the value.
    void press(const HIT_MAS* hit, int32_t value) {
        ASSERT_NE(hit, nullptr);
        for (int32_t i = 0; i < hit->count; i++) {
            const HIT_DATA& it = hit->items[i];
            if (it.value1 != value) continue;
            tap(it.x + it.w / 2, it.y + it.h / 2);
            return;
        }
        FAIL() << "no button " << value;
    }
    void press_tab(int32_t com_id) {
        press(comk_bar.hit, com_id);
        frame();
    }
    // A button of the kind filter row (0 all, 1 treasure maps, 2 demon-king maps).
    void press_kind_filter(int32_t filter) {
        ASSERT_NE(shop_cat_bar_win, nullptr);
        press(shop_cat_bar_win->hit, filter);
    }
    void say_yes() {
        ASSERT_NE(yesno_window, nullptr);
        key_kbd_mode = 1;
        yesno_window->hit->current = 0;
        frame(KEY_ENTER);
    }
    std::set<int32_t> map_ids() {
        std::set<int32_t> ids;
        for (int32_t i = 0; i < tizu_count(); i++)
            if (tizu_in_use(tizu_at(i))) ids.insert(plat::rd_i32(tizu_at(i), TIZU::OFF_ID));
        return ids;
    }
    bool listed_name(const std::string& name) {
        const std::vector<std::string> texts = window_texts(sakaba_list_win);
        return std::find(texts.begin(), texts.end(), name) != texts.end();
    }
};

TEST_F(TizuScreen, MapsLockedSoldAndFusedByTheirConfirms) {
    new_field();
    sys_para[SP::OFF_EVENT_SEEN + kEventUnlockMapCommands] = 1;
    const int32_t locked = map(1, 1), sold1 = map(2, 2), sold2 = map(3, 3), a = map(4, 4, 7), b = map(5, 5, 5);
    open_from_sysbar(kSysbarTizu, MAIN_MODE_TIZU);
    ASSERT_EQ(tizu_tab, kTizuTabBattle);
    ASSERT_EQ(tizu_screen.shown_count, 5);

    // Lock: the confirm locks the map; it shows grey on this tab.
    press_tab(56);
    ASSERT_EQ(tizu_tab, kTizuTabLock);
    click_map(locked);
    EXPECT_NE(tizu_find(locked)[TIZU::OFF_STATE] & TIZU::S_LOCKED, 0);

    // Sale: the locked map refuses its mark; two others marked, the sell button asks, yes sells them.
    press_tab(55);
    ASSERT_EQ(tizu_tab, kTizuTabSale);
    click_map(locked);
    EXPECT_EQ(tizu_find(locked)[TIZU::OFF_STATE] & TIZU::S_SALE, 0);
    click_map(sold1);
    click_map(sold2);
    EXPECT_EQ(tizu_sell_price(), 1000);
    const int64_t gold = plat::rd_i64(sys_para, SP::OFF_GOLD);
    tap(kSellX, kSellY);
    ASSERT_EQ(tizu_screen.dialog, kTizuDlgSale);
    say_yes();
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), gold + 1000);
    EXPECT_EQ(map_ids(), (std::set<int32_t>{locked, a, b}));
    EXPECT_EQ(tizu_screen.shown_count, 3);

    // Fusion: A, then B; the question; yes announces the fused map, the confirm makes it.
    press_tab(42);
    ASSERT_EQ(tizu_tab, kTizuTabFusion);
    click_map(a);
    EXPECT_EQ(tizu_screen.pick_count, 1);
    click_map(locked); // a locked map is no second pick
    EXPECT_EQ(tizu_screen.pick_count, 1);
    click_map(b);
    ASSERT_EQ(tizu_screen.dialog, kTizuDlgFusion);
    say_yes();
    ASSERT_EQ(tizu_screen.dialog, kTizuDlgFused);
    ASSERT_EQ(info_popup.count, 1);
    const std::string announced = info_popup.lines[0];
    const std::string suffix = "が出来ました！";
    ASSERT_GT(announced.size(), suffix.size());
    ASSERT_EQ(announced.substr(announced.size() - suffix.size()), suffix);
    const std::string fused_name = announced.substr(0, announced.size() - suffix.size());
    tap(kListRowX, list_row_y(0));
    EXPECT_EQ(tizu_screen.dialog, kTizuDlgIdle);
    const std::set<int32_t> left = map_ids();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(left.count(locked));
    const int32_t fused = *std::find_if(left.begin(), left.end(), [&](int32_t id) { return id != locked; });
    EXPECT_EQ(tizu_name_by_id(fused), fused_name);
    EXPECT_EQ(tizu_rec_stars(tizu_find(fused)), 1);
    EXPECT_EQ(plat::rd_i64(tizu_find(fused), TIZU::OFF_PLUS), 12);
    EXPECT_TRUE(listed_name(fused_name));
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_FUSIONS), 1);

    // Battle: a pick opens the set-up screen over the list for the map, with its party size.
    press_tab(39);
    ASSERT_EQ(tizu_tab, kTizuTabBattle);
    click_map(fused);
    ASSERT_TRUE(run_until([] { return btl_setup_outer == kSetupRunning; }, 20));
    EXPECT_EQ(btl_setup_purpose, kSortieTizu);
    EXPECT_EQ(btl_setup_target, fused);
    EXPECT_EQ(btl_setup_area, 1);
    EXPECT_EQ(btl_setup_capacity, tizu_party_max(fused));
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_RUN_KIND), 1u);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_RUN_MAP), fused);
    EXPECT_EQ(tizu_screen.info_shown, fused);
}

// The list, a map's information and the fusion preview write over pictures (the list's hint and the preview's
// caption among their words): none of their texts lies on the pictures' words.
TEST_F(TizuScreen, ItsTextsStandClearOfItsPicturesWords) {
    new_field();
    sys_para[SP::OFF_EVENT_SEEN + kEventUnlockMapCommands] = 1;
    const int32_t a = map(1, 1), b = map(2, 2);
    open_from_sysbar(kSysbarTizu, MAIN_MODE_TIZU);
    point(kListRowX, list_row_y(map_row_of(a)));
    frame();
    ASSERT_NE(sakaba_list_win, nullptr);
    ASSERT_NE(tizu_screen.info, nullptr);
    EXPECT_THAT(waku_texts_on_words(sakaba_list_win), IsEmpty());
    EXPECT_THAT(waku_texts_on_words(tizu_screen.info), IsEmpty());
    press_tab(42);
    click_map(a);
    point(kListRowX, list_row_y(map_row_of(b)));
    frame();
    ASSERT_NE(tizu_screen.preview, nullptr);
    EXPECT_THAT(waku_texts_on_words(tizu_screen.preview), IsEmpty());
}

// Two maps whose fusion is the all-metal map, named with a middle word drawn at random. Hovering either on the battle
// tab shows its information, and hovering the second map on the fusion tab previews the fusion, neither drawing from
// the game's generator; the generator then moves on, as the program's frames stir it, and the pick still asks about,
// announces and stores the very fusion previewed, under both names.
TEST_F(TizuScreen, ThePreviewedFusionIsTheOneMadeAndHoveringDrawsNoRandomNumbers) {
    new_field();
    sys_para[SP::OFF_EVENT_SEEN + kEventUnlockMapCommands] = 1;
    const int32_t a = map(1, 1), b = map(2, 2);
    enemies(a, {902, 700, 987}, {701});
    enemies(b, {1105, 1105});
    const std::string name_a = tizu_name_by_id(a), name_b = tizu_name_by_id(b);
    open_from_sysbar(kSysbarTizu, MAIN_MODE_TIZU);
    // On the battle tab the pointer over each row shows its map's information, whose required powers are measured
    // on units made for the map: that draws nothing from the generator either.
    ASSERT_EQ(tizu_tab, kTizuTabBattle);
    for (const int32_t id : {a, b}) {
        const RND_STATE at = rnd_state;
        point(kListRowX, list_row_y(map_row_of(id)));
        frame();
        EXPECT_EQ(tizu_screen.info_shown, id);
        EXPECT_EQ(std::memcmp(&rnd_state, &at, sizeof at), 0) << "hovering map " << id << " drew random numbers";
    }
    press_tab(42);
    ASSERT_EQ(tizu_tab, kTizuTabFusion);
    click_map(a);
    ASSERT_EQ(tizu_screen.pick_count, 1);

    const RND_STATE before = rnd_state;
    point(kListRowX, list_row_y(map_row_of(b)));
    frame(); // the row under the pointer is found after the screen's frame
    ASSERT_EQ(tizu_screen.preview_for, b);
    EXPECT_EQ(std::memcmp(&rnd_state, &before, sizeof before), 0) << "hovering drew random numbers";
    const std::vector<std::string> preview = window_texts(tizu_screen.preview);
    ASSERT_EQ(preview.size(), 5u);
    const std::string previewed = preview.back();

    // On to a state from which the fusion made afresh would be named otherwise.
    uint8_t afresh[TIZU::SIZE];
    for (int32_t i = 0; i < 200; i++) {
        rnd_get();
        const RND_STATE at = rnd_state;
        tizu_merge_preview(a, b, afresh);
        rnd_state = at;
        if (tizu_name(afresh) != previewed) break;
    }
    ASSERT_NE(tizu_name(afresh), previewed);

    click_map(b);
    ASSERT_EQ(tizu_screen.dialog, kTizuDlgFusion);
    ASSERT_NE(yesno_window, nullptr);
    EXPECT_EQ(std::string(yesno_window->title), name_a + "と" + name_b + "を融合してよろしいですか？");
    say_yes();
    ASSERT_EQ(info_popup.count, 1);
    EXPECT_EQ(info_popup.lines[0], previewed + "が出来ました！");
    tap(kListRowX, list_row_y(0));
    const std::set<int32_t> left = map_ids();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(tizu_name_by_id(*left.begin()), previewed);
    EXPECT_EQ(tizu_find(*left.begin())[TIZU::OFF_PREFIX], kTizuPrefixAllMetal);
}

// A long list: twenty rows and the scroll bar; each kind filter keeps its own first row.
TEST_F(TizuScreen, ALongListScrollsAndEachKindFilterKeepsItsFirstRow) {
    new_field();
    for (int32_t i = 0; i < 25; i++) map(1 + i % 5, 1 + i % 7);
    open_from_sysbar(kSysbarTizu, MAIN_MODE_TIZU);
    ASSERT_EQ(tizu_screen.shown_count, 25);
    ASSERT_NE(sakaba_list_win, nullptr);
    EXPECT_EQ(sakaba_list_win->hit->count, kTizuRowsShown);
    ASSERT_NE(quest_list_bar, nullptr);
    EXPECT_EQ(quest_list_bar->steps, 25);
    // Three rows down with the wheel over the list.
    point(kListRowX, list_row_y(3));
    for (int32_t i = 0; i < 3; i++) wheel_notch_down();
    const int32_t first = tizu_screen.first[0];
    EXPECT_GT(first, 0);
    // The demon-king maps (none) and back to all maps, each pressed on the filter row: the first row is kept.
    press_kind_filter(2);
    EXPECT_EQ(tizu_screen.kind_filter, 2);
    EXPECT_EQ(tizu_screen.shown_count, 0);
    EXPECT_EQ(tizu_screen.first[2], 0);
    press_kind_filter(0);
    EXPECT_EQ(tizu_screen.kind_filter, 0);
    EXPECT_EQ(tizu_screen.shown_count, 25);
    EXPECT_EQ(tizu_screen.first[0], first);
    EXPECT_EQ(sakaba_list_win->hit->items[0].value1, tizu_screen.shown[first]);
}

} // namespace
} // namespace sortie_test
