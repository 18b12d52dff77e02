// The map-object dialog on one tile: the objects it offers, a new object put in use by choosing its type, each
// control writing its field at once (Cancel keeps it), the texts it shows, and its picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data_fixtures.hpp"
#include "editor/mapedit_files.hpp"
#include "editor/mapedit_obj.hpp"
#include "editor/mapedit_state.hpp"
#include "platform/bytes.hpp"
#include "platform/dialog/screen.hpp"
#include "platform/dialog/scripted.hpp"
#include "png_file.hpp"
#include "screen_capture.hpp"
#include "shell/common/memory.hpp"

namespace map_object_dialog_test {

constexpr uint32_t kObjects = 4877112, kObjSize = 1508;
constexpr int kChest = 24; // "宝箱"

uint8_t* object(uint32_t i) {
    return mapedit_doc() + kObjects + kObjSize * i;
}

class MapObjectDialog : public ::testing::Test {
protected:
    void SetUp() override {
        md.item(2303, "メダル");
        md.item(5, "やくそう");
        md.kind(779, "ボスゴーレム");
        md.kind(716, "みかた");
        md.skill(3, "ファイア");
        md.skill(7, "ブリザド");
        ASSERT_TRUE(md.bind());
        mapedit_docs_release();
        mapedit_state_reset();
        auto* doc = static_cast<uint8_t*>(mem_alloc(MAPDOC::SIZE, "mpf"));
        std::memset(doc, 0, MAPDOC::SIZE);
        mapedit_docs[0] = doc;
        edit_stage = 0;
        mapedit_map_defaults(0, doc); // every multiplier 100
        // Five objects in use: two chests and a start point on tile (2, 3), free places at 1 and 4.
        plat::wr_u32(doc, 4, 5);
        place(0, kChest, 2, 3);
        place(2, kChest, 4, 4);
        place(3, 1, 2, 3);
    }
    void TearDown() override { mapedit_docs_release(); }
    static void place(uint32_t i, uint8_t type, uint8_t column, uint8_t row) {
        object(i)[0] = type;
        object(i)[2] = column;
        object(i)[3] = row;
    }
    // The dialog opened on a tile, driven as its window would: the opening, then commands.
    struct Open {
        plat::dlg::Dialog d = mapedit_obj_resource();
        DlgProcHandler h{mapedit_obj_dialog_proc};
        plat::dlg::Modal m{d, &h};
        Open(int32_t column, int32_t row) {
            mapedit_dialog_cell[0] = column;
            mapedit_dialog_cell[1] = row;
            m.open();
        }
        std::vector<std::string> rows(int id) { return m.item(id)->items; }
        void choose(int id, int row) {
            m.set_value(id, row);
            m.command(id);
        }
        void type(int id, const char* text) {
            m.set_text(id, text);
            m.command(id);
        }
    };
    MasterData md;
};

TEST_F(MapObjectDialog, ChoosingAChestForTheNewLinePutsObjectFiveOnTheTile) {
    Open o(7, 5);
    EXPECT_EQ(o.rows(OBJDLG::NUMBERS), (std::vector<std::string>{"  1:空き", "  4:空き", "  5:新規"}));
    EXPECT_EQ(o.m.value(OBJDLG::NUMBERS), 0);
    o.choose(OBJDLG::NUMBERS, 2);
    o.choose(OBJDLG::TYPE, 0); // "未設定" changes nothing
    EXPECT_EQ(plat::rd_u32(mapedit_doc(), 4), 5u);
    o.choose(OBJDLG::TYPE, kChest);
    EXPECT_EQ(plat::rd_u32(mapedit_doc(), 4), 6u);
    EXPECT_EQ(object(5)[0], kChest);
    EXPECT_EQ(object(5)[2], 7);
    EXPECT_EQ(object(5)[3], 5);
    o.choose(OBJDLG::TYPE, 27); // another type for it: no second new object
    EXPECT_EQ(plat::rd_u32(mapedit_doc(), 4), 6u);
    EXPECT_EQ(object(5)[0], 27);
}

TEST_F(MapObjectDialog, TheScriptedRunDoesTheSameThroughTheDialogsProvider) {
    plat::dlg::ScriptedAnswers answers("dialog VB_ITEM_SEL\n  value 1262 2\n  value 1104 24\n  press 2\n");
    answers.install();
    mapedit_obj_dialog_open(7, 5);
    EXPECT_EQ(answers.pending(), 0u);
    // Cancel closed it and kept the change.
    EXPECT_EQ(plat::rd_u32(mapedit_doc(), 4), 6u);
    EXPECT_EQ(object(5)[0], kChest);
}

TEST_F(MapObjectDialog, EveryTileListsItsOwnObjectsAndTheFreeOnes) {
    Open here(2, 3);
    EXPECT_EQ(here.rows(OBJDLG::NUMBERS),
              (std::vector<std::string>{"  0:使用中:宝箱", "  1:空き", "  3:使用中:味方初期", "  4:空き", "  5:新規"}));
    // Line 0 is the current object: its type is chosen in the list.
    EXPECT_EQ(here.m.value(OBJDLG::TYPE), kChest);
    plat::wr_u32(mapedit_doc(), 4, 1024);
    Open full(4, 4);
    std::vector<std::string> rows = full.rows(OBJDLG::NUMBERS);
    EXPECT_EQ(rows.front(), "  1:空き");
    EXPECT_EQ(rows.back().find("新規"), std::string::npos); // no room for a new one
}

TEST_F(MapObjectDialog, FieldsAreWrittenAtOnceAndCutToTheirWidth) {
    Open o(2, 3); // object 0
    struct Case {
        int id;
        const char* text;
        uint32_t offset, width;
        uint32_t stored;
    } cases[] = {
        {OBJDLG::AREA, "7", 1, 1, 7},
        {OBJDLG::POS_X, "300", 2, 1, 300 & 0xFF},
        {OBJDLG::SWITCH_ID, "70000", 16, 2, 70000 & 0xFFFF},
        {OBJDLG::CONTROL_ID, " 12 ", 20, 2, 12},
        {OBJDLG::GOLD, "4294967295", 28, 4, 4294967295u},
        {OBJDLG::EXP, "4294967296", 32, 4, 0}, // too large for any number: nothing changes
        {OBJDLG::EXP, "1a", 32, 4, 0},
        {OBJDLG::DEST_Y, "9", 11, 1, 9},
        {OBJDLG::addition[26], "5", 548 + 26 * 4, 4, 5},
    };
    for (const Case& c : cases) {
        o.type(c.id, c.text);
        const uint8_t* obj = object(0);
        const uint32_t got = c.width == 1   ? obj[c.offset]
                             : c.width == 2 ? plat::rd_u16(obj, c.offset)
                                            : plat::rd_u32(obj, c.offset);
        EXPECT_EQ(got, c.stored) << c.text;
        EXPECT_EQ(o.m.text(c.id), c.text) << "the box being typed in keeps its text";
    }
    o.choose(OBJDLG::ITEM, 5);
    o.choose(OBJDLG::ITEM_TYPE, 3);
    o.choose(OBJDLG::SWITCH_STATE, 1);
    o.choose(OBJDLG::CHARACTER, 1); // the first enemy code
    o.choose(OBJDLG::EVENT, 4);     // flag 5
    o.choose(OBJDLG::resist_list[30], 5);
    o.m.set_value(OBJDLG::BOSS, 1);
    o.m.command(OBJDLG::BOSS);
    const uint8_t* obj = object(0);
    EXPECT_EQ(plat::rd_u16(obj, 14), 5);
    EXPECT_EQ(obj[5], 3);
    EXPECT_EQ(obj[6], 1);
    EXPECT_EQ(plat::rd_u16(obj, 12), 779);
    EXPECT_EQ(plat::rd_u16(obj, 18), 5);
    EXPECT_EQ(obj[1188 + 30], 5);
    EXPECT_EQ(obj[4], 1);
    EXPECT_EQ(o.rows(OBJDLG::ITEM_TYPE)[3], "メダル");
    o.m.command(plat::dlg::kIdCancel); // Cancel keeps every change
    EXPECT_TRUE(o.m.ended());
    EXPECT_EQ(plat::rd_u16(object(0), 14), 5);
}

TEST_F(MapObjectDialog, PredictedValuesAndResistanceTexts) {
    plat::wr_u32(object(0), 36 + 4 * 3, 150); // row 3 ("移動"): 150 % and 5 more
    plat::wr_u32(object(0), 548 + 4 * 3, 5);
    plat::wr_u32(object(0), 36 + 4 * 4, 0x7FFFFFFF); // a sum past the 32-bit range keeps its low bits
    object(0)[1188 + 1] = 4;
    Open o(2, 3);
    EXPECT_EQ(o.m.text(OBJDLG::predicted[0]), "100");
    EXPECT_EQ(o.m.text(OBJDLG::predicted[3]), "155");
    EXPECT_EQ(o.m.text(OBJDLG::predicted[4]), "2147483647");
    EXPECT_EQ(o.m.value(OBJDLG::resist_list[0]), 0);
    EXPECT_EQ(o.rows(OBJDLG::resist_list[0])[0], "変化なし");
    EXPECT_EQ(o.m.text(OBJDLG::resist_short[0]), "普"); // nothing stored reads as ordinary
    EXPECT_EQ(o.m.text(OBJDLG::resist_short[1]), "半");
}

TEST_F(MapObjectDialog, StartPointsGetTheSkillListsAndStoreTheChosenSkill) {
    Open chest(4, 4); // object 2, a chest: no skill lists yet
    EXPECT_TRUE(chest.rows(OBJDLG::skill_list[0]).empty());
    Open start(2, 3);
    start.choose(OBJDLG::NUMBERS, 2); // object 3, an ally start point
    const std::vector<std::string> rows = start.rows(OBJDLG::skill_list[15]);
    ASSERT_GT(rows.size(), 7u);
    EXPECT_EQ(rows[7], "ブリザド"); // every skill of the master data, by its id
    start.choose(OBJDLG::skill_list[1], 7);
    EXPECT_EQ(plat::rd_u16(object(3), 1060 + 2), 7);
    EXPECT_EQ(start.m.text(OBJDLG::skill_label[1]), "基本スキル１：ブリザド");
}

TEST_F(MapObjectDialog, ThePictureOfTheDialog) {
    plat::dlg::Dialog d = mapedit_obj_resource();
    mapedit_dialog_cell[0] = 2;
    mapedit_dialog_cell[1] = 3;
    DlgProcHandler h(mapedit_obj_dialog_proc);
    plat::dlg::Capture cap;
    ASSERT_TRUE(plat::dlg::capture(d, &h, &cap));
    ASSERT_EQ(cap.w, 831 * 2);
    ASSERT_EQ(cap.h, 401 * 2);
    const char* out = std::getenv("TEST_OUTPUT_DIR");
    write_png(std::string(out && *out ? out : ".") + "/map_object_dialog.png", cap.w, cap.h, cap.rgba);
    const std::string golden = std::string(std::getenv("QX_SOURCE_DIR")) + "/tests/fixtures/editor/object_dialog.png";
    if (std::getenv("QX_UPDATE_GOLDEN")) {
        ASSERT_TRUE(write_png(golden, cap.w, cap.h, cap.rgba));
        return;
    }
    EXPECT_TRUE(matches_golden(cap.rgba, cap.w, cap.h, golden));
}

} // namespace map_object_dialog_test
