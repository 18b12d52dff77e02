// The catalogues: the item collection's counts and percentage, the skill catalogue grid and its information line,
// the item list and the monster encyclopaedia with their greyed and nameless entries.
#include <gtest/gtest.h>

#include "data/item.hpp"
#include "data/units/roster.hpp"
#include "main_world.hpp"
#include "mainscene/catalogue.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/item_book.hpp"
#include "mainscene/zukan_mon.hpp"
#include "sounds_heard.hpp"
#include "ui/toolkit/scroll_bar.hpp"

namespace {

using namespace main_test;

// These three constants are byte offsets into sys_para. The item flags hold one byte per id, so
// item 100 has its flag at 31140 + 100 = 31240.
constexpr uint32_t kObtained = 31140; // obtained byte by item id
// Both tables are indexed by monster kind and are set separately: a kind can be seen without being
// owned.
constexpr uint32_t kKindSeen = 75204, kKindOwned = 77252;
// A 64-bit value, so it is written with wr_i64 and not as a single byte like the flags above.
constexpr uint32_t kAdventureLevel = 791224;

// Each test fills the master data through md, binds it, sets the player's flags in sys_para and
// then opens a catalogue. Results are read back from the window's hit table and its text entries.
class Catalogues : public MainWorld {
protected:
    // The first shop list names the items first .. first + n - 1 (tools, category 40).
    void shop_items(int32_t first, int32_t n, std::initializer_list<uint16_t> more = {}) {
        uint8_t* l = md.list(0, "店１", more);
        // The generated items go behind the ids in more, which keep the front slots. With three
        // extra ids and n = 2, k starts at 3, the new items take slots 3 and 4, and the count
        // written at the end is 5.
        int32_t k = static_cast<int32_t>(more.size());
        for (int32_t i = 0; i < n; i++, k++) {
            md.item(first + i, "どうぐ", 6, 40);
            plat::wr_u16(l, LIST::OFF_IDS + 2 * k, static_cast<uint16_t>(first + i));
        }
        plat::wr_u16(l, LIST::OFF_COUNT, static_cast<uint16_t>(k));
    }
    void obtain(int32_t id) { sys_para[kObtained + id] = 1; }
    static std::vector<int> rgb(const Entry* e) { return {e->r, e->g, e->b}; }
};

TEST_F(Catalogues, PercentagesOverEmptyOrTinyListsNeverDivideByZero) {
    struct Case {
        const char* name;
        int32_t items, obtained, percent;
    };
    // The last case works against plain integer division: 1 * 100 / 300 would be 0, so a
    // collection with at least one obtained item is expected to show 1.
    const Case cases[] = {
        {"no collectable item at all", 0, 0, 0},
        {"one item, not obtained", 1, 0, 0},
        {"one item, obtained", 1, 1, 100},
        {"two items, one obtained", 2, 1, 50},
        {"three items, one obtained (integer division)", 3, 1, 33},
        {"300 items, one obtained: 1, not 0", 300, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh world, because every case uses ids from 100 up and flags
        // or list entries left by the one before would distort its counts.
        world_clear();
        shop_items(100, c.items);
        md.bind();
        for (int32_t i = 0; i < c.obtained; i++) obtain(100 + i);
        // Runs once the list and the obtained bytes are in place, and before the totals are read,
        // since it works out which items belong to the collection.
        item_collect_flags();
        EXPECT_EQ(item_collect_total(), c.items);
        EXPECT_EQ(item_owned_count(), c.obtained);
        EXPECT_EQ(item_book_percent(), c.percent);
    }
}

TEST_F(Catalogues, MapsAreMadeNotCollected) {
    md.item(2337, "ちず", 6, 40);
    md.item(2354, "まおうのちず", 6, 40);
    md.item(2361, "ふしぎなちず", 6, 40);
    // The list ends up with five ids, the three maps and then items 100 and 101, yet only the last
    // two may count towards the total.
    shop_items(100, 2, {2337, 2354, 2361});
    md.bind();
    // The map is both listed and obtained, so an owned count of 1 shows that item 100 alone was
    // counted.
    obtain(2337);
    obtain(100);
    obtain(150); // obtained, but no list gives it
    item_collect_flags();
    EXPECT_EQ(item_collect_total(), 2);
    EXPECT_EQ(item_owned_count(), 1);
    EXPECT_EQ(item_collect_set[2337], 0);
    EXPECT_EQ(item_collect_set[101], 1);
}

TEST_F(Catalogues, UnlistedSkillsLeaveTheirCellEmptyInPlace) {
    // The four ids fill cells 0 to 3 in order, so skill 50, the unlisted one, belongs to cell 2.
    // The cost of id - 40 gives 8 for skill 48 and 11 for skill 51, the numbers expected in the
    // information line.
    for (int32_t id : {48, 49, 50, 51}) {
        md.skill(id, ("じゅもん" + std::to_string(id)).c_str());
        plat::wr_i32(md.record(para::TBL_SKILL, id), SKL::OFF_MP_COST, id - 40);
    }
    md.bind();
    for (int32_t id : {48, 49, 50, 51}) md.record(para::TBL_SKILL, id)[SKL::OFF_LISTED] = id != 50;
    etc_abi_open(31); // the spells
    ASSERT_NE(etc_list_window, nullptr);
    // An id of 0 keeps the cell as a gap, so the skills behind it do not move up.
    EXPECT_EQ(etc_abi_ids[2], 0);
    const HIT_MAS* g = etc_list_window->hit;
    ASSERT_GE(g->count, 4);
    EXPECT_EQ(g->items[2].value1, 0);
    EXPECT_EQ(g->items[2].value2, 0);
    EXPECT_EQ(g->items[3].value1, 51);
    EXPECT_EQ(g->items[3].value2, 1);
    EXPECT_EQ(g->items[3].x - g->items[0].x, 3 * 177); // the cells after it keep their places
    const std::vector<Entry> names = entries(etc_list_window);
    EXPECT_NE(entry_at(names, 24, 38), nullptr);
    // Names start at 4 + 177 * column + 20: x = 24 for column 0, 378 for the empty column 2 and
    // 555 for column 3.
    EXPECT_EQ(entry_at(names, 4 + 2 * 177 + 20, 38), nullptr);
    ASSERT_NE(entry_at(names, 4 + 3 * 177 + 20, 38), nullptr);
    EXPECT_EQ(entry_at(names, 4 + 3 * 177 + 20, 38)->fit, 158);

    // Hovering alone changes no text; the following update writes the information line. The name
    // here is four full-width characters and two half-width digits, which count as five, so seven
    // full-width spaces pad it to twelve.
    hover(etc_list_window, 0);
    etc_abi_update();
    // The name padded to 12 characters (a half-width byte counts half), the cost in three, the family in five.
    EXPECT_EQ(typed(etc_info_window), "じゅもん48　　　　　　　消費ＭＰ：　　８　　系統：－－－　　");
    hover(etc_list_window, 2); // the empty cell shows nothing
    etc_abi_update();
    EXPECT_EQ(typed(etc_info_window), "");
    // The record is changed while the list is open, and the next update must already show the new
    // family.
    plat::wr_i32(md.record(para::TBL_SKILL, 51), SKL::OFF_STAT_INDEX, 1); // a spell of fire
    hover(etc_list_window, 3);
    etc_abi_update();
    EXPECT_EQ(typed(etc_info_window), "じゅもん51　　　　　　　消費ＭＰ：　１１　　系統：炎　　　　");
    press(KEY_CANCEL);
    etc_abi_update();
    release();
    EXPECT_EQ(etc_abi_done(), 1);
    etc_abi_close();
    EXPECT_EQ(etc_list_window, nullptr);
    EXPECT_EQ(etc_info_window, nullptr);
}

// A catalogue longer than its 27 rows scrolls with its bar: PageDown pressed clicks at once; held, while the key
// repeats, only every second step clicks; a press after it clicks again.
TEST_F(Catalogues, ARepeatingKeyClicksAtEverySecondStep) {
    md.skill(48, "じゅもん");
    md.bind();
    etc_abi_open(31);
    ASSERT_NE(etc_list_window, nullptr);
    // The bar the build makes for a list of more rows than the window shows.
    etc_list_bar = bar_alloc();
    bar_setup_tate(etc_list_bar, kCatalogueRows, 60, 1251, 38, 546, 74);
    SoundsHeard::listen();
    key_kbd_mode = 1;
    constexpr uint32_t kPageDown = 0x2; // its bit in the function word
    // A press and a repeat differ only in the trigger word, which is 0 for a repeat. All three
    // words are cleared after the update so that no key state leaks into the next step.
    auto page_down = [](bool press) {
        key_fn = key_fn_rep = kPageDown;
        key_fn_trg = press ? kPageDown : 0;
        etc_abi_update();
        key_fn = key_fn_rep = key_fn_trg = 0;
    };
    auto clicks = [] { return SoundsHeard::count(SEID_SYS_OK); };
    page_down(true);
    EXPECT_EQ(etc_list_bar->position, kCatalogueRows);
    EXPECT_EQ(clicks(), 1);
    page_down(false); // the key held: its repeats
    EXPECT_EQ(etc_list_bar->position, 2 * kCatalogueRows);
    EXPECT_EQ(clicks(), 1);
    // Six more repeats add three clicks to the one from the press. The first repeat above was
    // silent, so the second, fourth and sixth of the alternation click.
    for (int i = 0; i < 6; i++) {
        etc_list_bar->position = 0; // room for every step
        page_down(false);
    }
    EXPECT_EQ(clicks(), 1 + 3);
    SoundsHeard::clear();
    page_down(true);
    EXPECT_EQ(clicks(), 1);
    SoundsHeard::stop();
    etc_abi_close();
}

TEST_F(Catalogues, TheSpecialMovesGridIsEmptyAndTraitsShowNoCost) {
    md.skill(402, "たいあたり");
    md.bind();
    // The skill is marked as listed, so the empty grid of 34 does not come from a missing flag;
    // the same skill appears under 35.
    md.record(para::TBL_SKILL, 402)[SKL::OFF_LISTED] = 1;
    etc_abi_open(34);
    ASSERT_NE(etc_list_window, nullptr);
    EXPECT_EQ(etc_list_window->hit->count, 0);
    // Here -1 ends the id list before its first cell, unlike 0, which stands for a cell kept
    // empty.
    EXPECT_EQ(etc_abi_ids[0], -1);
    etc_abi_close();
    etc_abi_open(35);
    hover(etc_list_window, 0);
    etc_abi_update();
    // The hovered value is the skill's id, not the index of its cell.
    EXPECT_EQ(etc_list.hovered, 402);
    EXPECT_EQ(typed(etc_info_window), "たいあたり　　　　　　　"); // the name padded, no cost
}

TEST_F(Catalogues, TheItemListGreysWhatWasNeverObtained) {
    shop_items(100, 2);
    md.bind();
    obtain(100);
    etc_item_open();
    ASSERT_NE(etc_list_window, nullptr);
    EXPECT_EQ(etc_list_window->hit->count, 28);
    EXPECT_EQ(etc_list_window->hit->items[25].value1, 40); // row 25: tools
    const std::vector<Entry> rows = entries(etc_list_window);
    // Rows are 20 apart from y = 38, so row 25 lies at 538.
    ASSERT_NE(entry_at(rows, 24, 38 + 20 * 25), nullptr);
    EXPECT_EQ(entry_at(rows, 24, 38 + 20 * 25)->text, std::string(item_icon_text(40)) + "道具");

    hover(etc_list_window, 25);
    EXPECT_EQ(etc_item_update(), 0);
    std::vector<Entry> info = entries(etc_info_window);
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0].text, item_name(100));
    EXPECT_EQ(rgb(&info[0]), std::vector<int>({255, 255, 255}));
    EXPECT_EQ(info[1].text, "？？？？？");
    EXPECT_EQ(rgb(&info[1]), std::vector<int>({128, 128, 128}));
    EXPECT_EQ(info[1].x, 12);
    EXPECT_EQ(info[1].y, 28);
    // From adventure level 101 on, the name shows, still grey.
    plat::wr_i64(sys_para, kAdventureLevel, 101);
    // Moving to row 24 and back makes row 25 newly hovered, so its information is built again with
    // the level just written.
    hover(etc_list_window, 24);
    etc_item_update();
    hover(etc_list_window, 25);
    etc_item_update();
    info = entries(etc_info_window);
    EXPECT_EQ(info[1].text, item_name(101));
    EXPECT_EQ(rgb(&info[1]), std::vector<int>({128, 128, 128}));
    press(KEY_CANCEL);
    // The update returns 0 while the list stays open and 1 on cancel, and the information window
    // is gone without a separate close call.
    EXPECT_EQ(etc_item_update(), 1);
    release();
    EXPECT_EQ(etc_info_window, nullptr);
}

TEST_F(Catalogues, TheEncyclopaediaShowsSeenKindsAndStarsOwnedOnes) {
    for (int32_t k : {600, 606, 864, 829}) md.kind(k, ("まもの" + std::to_string(k)).c_str());
    md.bind();
    // Kind 600 is only seen, 864 is seen and owned, and 606 and 829 are neither, which covers the
    // three ways an entry can look.
    sys_para[kKindSeen + 600] = 1;
    sys_para[kKindSeen + 864] = 1;
    sys_para[kKindOwned + 864] = 1;
    zukan_mon_open();
    ASSERT_NE(etc_list_window, nullptr);
    EXPECT_EQ(etc_list_window->hit->count, 10);
    // Rows do not follow the family numbers: row 0 holds family 10 and row 2 holds family 1, so
    // the label is looked up by the row's value.
    EXPECT_EQ(etc_list_window->hit->items[0].value1, 10);
    EXPECT_EQ(etc_list_window->hit->items[2].value1, 1);
    EXPECT_EQ(entry_at(entries(etc_list_window), 24, 38 + 40)->text, zukan_family_labels[1]);
    hover(etc_list_window, 2); // family 1: 600, 606, 864, 829
    zukan_mon_update();
    const std::vector<Entry> info = entries(etc_info_window);
    // Four kinds give five entries because the star is an entry of its own. It comes straight
    // after its kind's name, at index 3, and pushes the last kind to index 4.
    ASSERT_EQ(info.size(), 5u);
    EXPECT_EQ(info[0].text, "まもの600");
    EXPECT_EQ(rgb(&info[0]), std::vector<int>({255, 255, 255}));
    EXPECT_EQ(info[1].text, "？？？？？");
    EXPECT_EQ(info[1].x, 22);
    EXPECT_EQ(info[1].y, 28);
    EXPECT_EQ(info[2].text, "まもの864");
    EXPECT_EQ(info[3].text, "★");
    EXPECT_EQ(info[3].x, 5);
    EXPECT_EQ(rgb(&info[3]), std::vector<int>({255, 255, 128}));
    EXPECT_EQ(info[3].fit, 20);
    press(KEY_CANCEL);
    // Cancel removes the information window within the update, while the list window is expected
    // to be gone after zukan_mon_close.
    EXPECT_EQ(zukan_mon_update(), 1);
    release();
    EXPECT_EQ(etc_info_window, nullptr);
    zukan_mon_close();
    EXPECT_EQ(etc_list_window, nullptr);
}

} // namespace
