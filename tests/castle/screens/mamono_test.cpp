// The monster house on the scene "main": breeding two monsters through the candidates to an egg, the egg warmed
// until it hatches under the name typed for it, a newborn named with the keys alone, a pair that produces nothing,
// the skill choice's scroll bar, renaming and farewell.
#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "../../mainscene/main_scene_fixture.hpp"
#include "castle/haigo_house.hpp"
#include "castle/screens/hatching.hpp"
#include "castle/screens/mamono.hpp"
#include "castle/skl_denju.hpp"
#include "castle/tamago_hatch.hpp"
#include "castle/tamago_warming.hpp"
#include "castle_rooms.hpp"
#include "data/chr_para_layout.hpp"
#include "data/event_ids.hpp"
#include "data/field/turn_hooks.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "drawn_quads.hpp"
#include "gfx/game3d.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/texture.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "ui/story/name_input.hpp"
#include "ui/story/name_keys.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace castle_screens_test {
namespace {

constexpr int32_t kSlime = 600, kBat = 601, kBird = 605, kVillager = 39, kHeroKind = 8;
constexpr int32_t kEmber = 701, kFrost = 702; // the slime's kind brings the first by itself

class MamonoHouse : public main_test::MainScene {
public:
    // One frame, for the steps the tests hand around.
    void tick(uint32_t trg) { frame(trg); }

protected:
    void SetUp() override {
        MainScene::SetUp();
        // Class 1 and class 2 of rank 0 breed into the class-5 kind of rank 1 (and into each other).
        md.kind_of(kSlime, "ぷるぷる").cls(1).rank(0).specials({kEmber});
        md.kind_of(kBat, "はねこうもり").cls(2).rank(0);
        md.kind_of(kBird, "ほのおどり").cls(5).rank(1);
        md.kind_of(kVillager, "むらびと").cls(10);
        for (int32_t k : {kSlime, kBat, kBird}) md.kind(k)[KIND::OFF_BREEDABLE] = 1;
        md.skill(kEmber, "ひのこ");
        md.skill(kFrost, "こおりのいき");
        ASSERT_TRUE(md.bind());
        roster_build();
        mamono_tab = kMamonoTabBreed;
        into_field();
        sys_para[SP::OFF_EVENT_SEEN + kEventUnlockBreeding] = 1;
        main_input_lock = 0;
    }
    void TearDown() override {
        tamago_hatch_free();
        roster_build();
        MainScene::TearDown();
    }
    void into_house() {
        main_mode_request(MAIN_MODE_MAMONO);
        run_until_mode(MAIN_MODE_MAMONO);
    }
    static int32_t id(const uint8_t* u) { return plat::rd_i32(u, CHR::OFF_UNIT_ID); }
    static int32_t kind(const uint8_t* u) { return plat::rd_i32(u, CHR::OFF_KIND); }
    static std::string name(const uint8_t* u) { return std::string(reinterpret_cast<const char*>(u + CHR::OFF_NAME)); }
    std::vector<int32_t> candidate_kinds() const {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < haigo_house.cand_count; i++) out.push_back(kind(haigo_house.cand[i]));
        return out;
    }
    // Clicks the centre of the window's item whose first value is v.
    void click_item(WAKU_WINDOW* w, int32_t v) {
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->hit, nullptr);
        for (int32_t i = 0; i < w->hit->count; i++) {
            const HIT_DATA& it = w->hit->items[i];
            if (it.used && it.value1 == v) return click(it.x + it.w / 2, it.y + it.h / 2);
        }
        FAIL() << "no item " << v;
    }
    static WAKU_WINDOW* titled(const char* title) {
        for (WAKU_WINDOW& w : waku_pool)
            if (w.in_use && std::strcmp(w.title, title) == 0) return &w;
        return nullptr;
    }
    // The skills on the rows of the skill choice, top to bottom.
    static std::vector<int32_t> choice_rows() {
        std::vector<int32_t> out;
        const WAKU_WINDOW* w = titled("スキル伝授選択");
        for (int32_t i = 0; w && w->hit && i < w->hit->count; i++)
            if (w->hit->items[i].used) out.push_back(w->hit->items[i].value1);
        return out;
    }
    // The window whose picture is the breeding result's.
    static WAKU_WINDOW* result_window() {
        for (WAKU_WINDOW& w : waku_pool)
            if (w.in_use && w.fixed_w == 1280 && w.hit && w.priority == 40) return &w;
        return nullptr;
    }
    // Types a name on the open name entry: the default erased, the kana pressed, the end key.
    void type_name(std::initializer_list<const char*> kana, int32_t (*step)(MamonoHouse*, uint32_t)) {
        ASSERT_NE(name_input.keys, nullptr);
        point(640, 300); // away from the bars, whose buttons a confirm would press
        key_kbd_mode = 1;
        // Cancel erases the last character; on an empty name it would leave an entry that may be cancelled.
        for (int i = 0; i < 16 && (name_input.position > 0 || name_input.edit[0] != 0); i++) step(this, KEY_ESC);
        ASSERT_NE(name_input.keys, nullptr);
        auto press = [&](const std::string& text) {
            for (int32_t k = 0; k < kNameKeyCount; k++)
                if (text == kNameKeys[k].hira) name_input.keys->current = k;
            step(this, KEY_ENTER);
        };
        for (const char* k : kana) press(k);
        press("#F");
    }
};

TEST_F(MamonoHouse, TwoMonstersBreedAnEggThatHatchesUnderItsNewName) {
    uint8_t* slime = UnitSpec(kSlime).name("ぷる").level(6).created_at(1).make();
    uint8_t* bat = UnitSpec(kBat).name("こうも").level(7).created_at(1).make();
    const int32_t p = id(slime), q = id(bat);
    into_house();
    ASSERT_EQ(mamono_tab, kMamonoTabBreed);
    EXPECT_EQ(haigo_pick_parent(p), 1);
    EXPECT_EQ(haigo_pick_parent(p), 0) << "the first parent again";
    EXPECT_EQ(haigo_pick_parent(q), 1);
    frame();
    // The candidates go round the pair's kind list, and a retry goes on where the last set stopped.
    ASSERT_EQ(haigo_house.state, kHaigoResult);
    EXPECT_EQ(candidate_kinds(),
              (std::vector<int32_t>{kBird, kSlime, kBat, kBird, kSlime, kBat, kBird, kSlime, kBat, kBird}));
    EXPECT_EQ(name(haigo_house.cand[0]), "ほのおどり");
    click_item(result_window(), 11);
    EXPECT_EQ(candidate_kinds(),
              (std::vector<int32_t>{kSlime, kBat, kBird, kSlime, kBat, kBird, kSlime, kBat, kBird, kSlime}));

    // The third candidate chosen: both parents are gone and an egg of its kind is laid, with full HP and MP.
    click_item(result_window(), 2);
    EXPECT_EQ(kind_pool_count(kSlime), 0);
    EXPECT_EQ(kind_pool_count(kBat), 0);
    uint8_t* egg = chr_get_by_kind(kBird);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(plat::rd_u32(egg, CHR::OFF_STATE), CHR::STATE_LAID);
    EXPECT_EQ(plat::rd_u32(egg, CHR::OFF_EGG_MARK), 1u);
    EXPECT_EQ(plat::rd_i64(egg, CHR::OFF_HP), plat::rd_i64(egg, CHR::OFF_FINAL));
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_BREEDINGS), 1);
    frame();
    ASSERT_EQ(info_popup.count, 1);
    EXPECT_EQ(std::string(info_popup.lines[0]), "ぷるとこうもは、ちからをつくして、ほのおどりの卵を産みだした！");
    frame(KEY_ENTER);
    EXPECT_EQ(haigo_house.state, kHaigoReopen);

    // Warmed in an egg room by a companion, it hatches once its turns have passed.
    uint8_t* warmer = UnitSpec(kSlime).level(40).make();
    castle_rooms_set(27, 1);
    siro_chr_cat = kCatEggFirst;
    siro_seat_set(kCatEggFirst, 0, static_cast<uint32_t>(id(egg)));
    siro_seat_set(kCatEggFirst, 1, static_cast<uint32_t>(id(warmer)));
    for (uint8_t* u : {egg, warmer}) plat::wr_u32(u, CHR::OFF_ROOM_TYPE, 27);
    const int32_t turns = siro_tamago_turns(0);
    siro_chr_action = 2;
    siro_tamago_start();
    int32_t passed = 0;
    while (tamago_find_hatchable() == 0 && passed < 200) {
        chr_turn_pass();
        passed++;
    }
    EXPECT_EQ(passed, turns);
    ASSERT_EQ(tamago_find_hatchable(), id(egg));

    main_mode_request(MAIN_MODE_FIELD);
    run_until_mode(MAIN_MODE_FIELD);
    tamago_hatch_begin();
    auto step = [](MamonoHouse* t, uint32_t trg) {
        key_trg = trg;
        const int32_t over = tamago_hatch_update();
        t->tick(0);
        return over;
    };
    EXPECT_EQ(step(this, 0), 0);
    EXPECT_EQ(std::string(info_popup.lines[0]), "ほのおどりの卵が孵化しました！！");
    EXPECT_EQ(step(this, KEY_ENTER), 0);
    type_name({"た", "ま"}, step);
    EXPECT_EQ(step(this, 0), 1);
    EXPECT_EQ(tamago_hatch.portrait, nullptr);
    EXPECT_EQ(name(egg), "たま");
    EXPECT_EQ(plat::rd_u32(egg, CHR::OFF_STATE), CHR::STATE_READY);
    EXPECT_EQ(plat::rd_u32(egg, CHR::OFF_EGG_MARK), 0u);
    EXPECT_EQ(plat::rd_u32(warmer, CHR::OFF_STATE), CHR::STATE_READY);
    EXPECT_EQ(plat::rd_u32(warmer, CHR::OFF_WARM_EGG), 0u);
    EXPECT_EQ(sys_para[SP::OFF_KIND_OWNED + kBird], 1);
}

// An egg hatches in the field, its system bar and command bar behind the kana board: the board takes the keys, so
// with the keys alone the kind's name is erased, Right and Enter type "い" and the arrows reach "おわり".
TEST_F(MamonoHouse, TheNewbornIsNamedWithTheKeysAlone) {
    uint8_t* egg = UnitSpec(kBird).make();
    plat::wr_u32(egg, CHR::OFF_EGG_MARK, 1);
    plat::wr_u32(egg, CHR::OFF_STATE, CHR::STATE_WARMING);
    ASSERT_EQ(tamago_find_hatchable(), id(egg));
    for (int i = 0; i < 20 && tamago_hatch.state != kHatchNaming; i++) frame();
    ASSERT_EQ(tamago_hatch.state, kHatchNaming);
    ASSERT_NE(sysbar_win, nullptr);
    ASSERT_NE(comk_bar.hit, nullptr);
    key_kbd_mode = 1;
    frame(KEY_ENTER); // the news read
    frame();
    ASSERT_NE(name_input.keys, nullptr);
    for (int i = 0; i < 16 && name_input.edit[0] != 0; i++) frame(KEY_ESC);
    ASSERT_EQ(name_input.edit[0], 0);
    auto arrow = [this](uint32_t key, int times) {
        for (int i = 0; i < times; i++) {
            key_rep = key;
            frame();
            key_rep = 0;
        }
    };
    arrow(KEY_RIGHT, 1);
    frame(KEY_ENTER);
    arrow(KEY_RIGHT, 9);
    arrow(KEY_DOWN, 5);
    frame(KEY_ENTER);
    for (int i = 0; i < 5 && tamago_hatch.state != kHatchOver; i++) frame();
    EXPECT_EQ(name(egg), "い");
    EXPECT_EQ(plat::rd_u32(egg, CHR::OFF_EGG_MARK), 0u);
}

TEST_F(MamonoHouse, TheParentPanelsMarkEachParentItsKindAndTheSkillsItsKindBrings) {
    uint8_t* slime = UnitSpec(kSlime).name("ぷる").specials({kEmber, kFrost}).make();
    uint8_t* bat = UnitSpec(kBat).name("こうも").make();
    into_house();
    ASSERT_EQ(haigo_pick_parent(id(slime)), 1);
    go_win_hover_id = id(bat);
    // The house's digit sheet, as the tab loaded it.
    TEX_DATA* kaz = nullptr;
    for (TEX_DATA& t : tex_table)
        if (t.used && std::string(t.name) == "CID_HAIGO_KAZ") kaz = &t;
    ASSERT_NE(kaz, nullptr);
    ASSERT_NE(kaz->texture, nullptr);
    plat::gpu::Texture* sheet = kaz->texture->GetTexture();
    sheet->Release(); // the slot keeps it
    plat::gpu::NullDevice* device = plat::gpu::as_null_device(Game3D::device);
    ASSERT_NE(device, nullptr);
    device->clear_draws();
    mamono_haigo_panels();
    const std::vector<Drawn> quads = drawn_quads(device->draws());

    // Beside each portrait, digits of the house's sheet (20 apart): the parent's number on the left, its kind's
    // rank and class on the right, each centred in its 30-pixel column.
    using Mark = std::tuple<int32_t, int32_t, int32_t>; // x, y, digit
    std::vector<Mark> marks;
    const float canvas_w = static_cast<float>(kaz->texture->GetWidth());
    const float canvas_h = static_cast<float>(kaz->texture->GetHeight());
    for (const Drawn& d : quads) {
        if (d.tex != sheet) continue;
        const SourceRect r = source_rect(d, canvas_w, canvas_h);
        EXPECT_EQ(r.w, 20);
        EXPECT_EQ(r.h, 24);
        marks.push_back({static_cast<int32_t>(d.x), static_cast<int32_t>(d.y), r.x / 20});
    }
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(marks, (std::vector<Mark>{{2 + 11, 114, 1},
                                        {2 + 127, 114, 0},
                                        {2 + 127, 156, 1},
                                        {162 + 11, 114, 2},
                                        {162 + 127, 114, 0},
                                        {162 + 127, 156, 2}}));

    // The first parent's special skills under its values: the one its kind brings in the marked colour.
    auto colours_of_row = [&](int32_t top) {
        std::vector<uint32_t> out;
        for (const Drawn& d : quads)
            if (d.tex != sheet && d.x >= 2 && d.x < 2 + 158 && d.y >= top && d.y < top + 18)
                out.push_back(d.colour & 0xFFFFFFu);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    const uint32_t marked = uint32_t{kMarkedLine[0]} << 16 | uint32_t{kMarkedLine[1]} << 8 | kMarkedLine[2];
    const int32_t first_skill_row = 92 + 80 + 12 + 6 * 18;
    EXPECT_EQ(colours_of_row(first_skill_row), std::vector<uint32_t>{marked});
    EXPECT_EQ(colours_of_row(first_skill_row + 18), std::vector<uint32_t>{0xFFFFA0u});
}

TEST_F(MamonoHouse, APairThatProducesNothingCanOnlyGoBack) {
    uint8_t* villager = UnitSpec(kVillager).make();
    uint8_t* hero = UnitSpec(kHeroKind).make();
    into_house();
    haigo_pick_parent(id(hero));
    haigo_pick_parent(id(villager));
    frame();
    ASSERT_EQ(haigo_house.state, kHaigoResult);
    EXPECT_EQ(haigo_house.cand_count, 0);
    WAKU_WINDOW* w = result_window();
    ASSERT_NE(w, nullptr);
    int32_t items = 0;
    for (int32_t i = 0; i < w->hit->count; i++) items += w->hit->items[i].used ? 1 : 0;
    EXPECT_EQ(items, 1);
    click_item(w, 10);
    frame();
    EXPECT_EQ(haigo_house.state, kHaigoPickSecond);
    EXPECT_EQ(haigo_house.picks, 1) << "back keeps the first parent";
    EXPECT_EQ(haigo_house.parent[0], id(hero));
}

TEST_F(MamonoHouse, AMonsterIsRenamedAndAnotherLeaves) {
    uint8_t* slime = UnitSpec(kSlime).name("ぷる").make();
    uint8_t* bat = UnitSpec(kBat).make();
    into_house();
    press_tab(45);
    ASSERT_EQ(mamono_tab, kMamonoTabRename);
    chr_rename_pick(id(slime));
    for (int i = 0; i < 4 && !name_input.keys; i++) frame();
    ASSERT_NE(name_input.keys, nullptr);
    auto step = [](MamonoHouse* t, uint32_t trg) {
        t->tick(trg);
        return 0;
    };
    type_name({"す", "ら"}, step);
    frame();
    EXPECT_EQ(name(slime), "すら");

    press_tab(46);
    ASSERT_EQ(mamono_tab, kMamonoTabFarewell);
    owakare_pick(id(bat));
    point(640, 300);
    ASSERT_NE(yesno_window, nullptr);
    yesno_window->hit->current = 0; // はい
    key_kbd_mode = 1;
    frame(KEY_ENTER);
    frame();
    EXPECT_EQ(chr_get_by_id(id(bat)), nullptr);
    EXPECT_NE(chr_get_by_id(id(slime)), nullptr);
}

// The skill choice holds 33 rows; a longer list has a bar to its last skill, rebuilt with the list whenever the mask
// changes. The donor knows 34 spells and 10 plain skills: 44 under "全部", 34 under "魔法", 10 under "特技".
TEST_F(MamonoHouse, TheSkillChoicesBarReachesTheLastSkillOfEachMask) {
    std::vector<int32_t> spells, plain;
    for (int32_t s = 48; s <= 81; s++) spells.push_back(s);
    for (int32_t s = 212; s <= 221; s++) plain.push_back(s);
    UnitSpec donor_spec(kSlime);
    for (const std::vector<int32_t>* list : {&spells, &plain})
        for (int32_t s : *list) {
            md.skill(s, "わざ");
            donor_spec.skill_flags(s, CHR::SKF_USABLE | CHR::SKF_LEARNED);
        }
    ASSERT_TRUE(md.bind());
    uint8_t* receiver = UnitSpec(kHeroKind).make();
    uint8_t* donor = donor_spec.make();
    mamono_tab = kMamonoTabInherit;
    into_house();
    ASSERT_EQ(skl_denju_pick(id(receiver)), 1);
    ASSERT_EQ(skl_denju_pick(id(donor)), 1);
    frame();
    ASSERT_EQ(skl_denju.state, kDenjuChoice);
    // A mask row pressed (the mask window is built again at each press).
    const auto mask = [&](int32_t category) { click_item(titled("スキルマスク"), category); };
    // The rows shown after a press on the bottom of the bar's track (where a bar stands).
    const auto scrolled_to_end = [&] {
        click(920, 536);
        return choice_rows();
    };
    const auto tail = [](const std::vector<int32_t>& list, size_t from) {
        return std::vector<int32_t>(list.begin() + static_cast<std::ptrdiff_t>(from), list.end());
    };

    mask(0); // "全部"
    std::vector<int32_t> all = spells;
    all.insert(all.end(), plain.begin(), plain.end());
    EXPECT_EQ(scrolled_to_end(), tail(all, 44 - 33));
    mask(22); // "特技": no bar, whatever the last list had
    EXPECT_EQ(choice_rows(), plain);
    EXPECT_EQ(scrolled_to_end(), plain);
    mask(15); // "魔法": one row more than the window holds
    EXPECT_EQ(choice_rows(), std::vector<int32_t>(spells.begin(), spells.begin() + 33));
    EXPECT_EQ(scrolled_to_end(), tail(spells, 1));
}

} // namespace
} // namespace castle_screens_test
