// The editor's screen on the null device over the demo archive: where the pointer snaps, the rectangles of drags,
// the buttons' rules, a texture stamp cut and placed and undone with the mouse and keys, the save commands (which
// write nothing), the load commands, the stage list and the next-stage key at the last document, the palettes and
// the object dialog reached from the information tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "../ui/ui_fixture.hpp"
#include "data/para_dat.hpp"
#include "data_fixtures.hpp"
#include "editor/mapedit.hpp"
#include "editor/mapedit_cursor.hpp"
#include "editor/mapedit_files.hpp"
#include "editor/mapedit_lists.hpp"
#include "editor/mapedit_panels.hpp"
#include "editor/mapedit_stamps.hpp"
#include "editor/mapedit_state.hpp"
#include "editor/mapedit_undo.hpp"
#include "platform/dialog/scripted.hpp"
#include "quest/map_tables.hpp"
#include "shell/common/screen.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/yesno.hpp"

namespace map_editor_screen_test {

namespace fs = std::filesystem;

std::vector<int> heard_sounds;
void heard(SE_ID id) {
    heard_sounds.push_back(id);
}

struct CursorCase {
    int32_t mode, tool, brush;
    int32_t px, py; // screen pixels
    int32_t word;   // -1 outside
};

int32_t word(int32_t area, int32_t x, int32_t y) {
    return (area << 24) + (y << 12) + x;
}

TEST(MapEditorCursor, ThePointerSnapsAsBrushModeAndToolSay) {
    const CursorCase cases[] = {
        {0, 0, 4, 10 + 133, 80 + 79, word(1, 80, 0)},       // 80 grid
        {0, 0, 2, 10 + 133, 80 + 79, word(1, 120, 60)},     // 20 grid
        {0, 0, 1, 10 + 133, 80 + 79, word(1, 120, 60)},     // 1 x 1 still snaps to 20 on the map
        {0, 0, 3, 10 + 133, 80 + 79, word(1, 120, 40)},     // 40 grid
        {1, 0, 2, 10 + 133, 80 + 79, word(1, 80, 0)},       // placing: 80
        {0, 5, 2, 10 + 133, 80 + 79, word(1, 80, 0)},       // the attribute tool: 80
        {0, 0, 2, 10 + 1279, 80 + 799, word(1, 1260, 780)}, // the last cell
        {0, 0, 1, 1310 + 133, 80 + 79, word(2, 133, 79)},   // 1 x 1: the exact pixel of the texture
        {0, 5, 1, 1310 + 133, 80 + 79, word(2, 120, 60)},   // ... but the attribute tool takes 20
        {0, 0, 5, 1310 + 479, 80 + 959, word(2, 400, 880)}, // 80 grid's last block
        {0, 0, 3, 1310 + 479, 80 + 959, word(2, 440, 920)},
        {0, 0, 2, 1310 + 479, 80 + 959, word(2, 460, 940)},
        {2, 0, 1, 1310 + 250, 80 + 170, word(2, 240, 160)},
        {0, 0, 4, 9, 80, -1},
        {0, 0, 4, 1290, 500, -1},
        {0, 0, 4, 1500, 1040, -1},
    };
    for (const CursorCase& c : cases) {
        edit_mode = c.mode, edit_tool = c.tool, edit_brush = c.brush;
        EXPECT_EQ(mapedit_cursor_word(c.px, c.py), c.word)
            << c.mode << " " << c.tool << " " << c.brush << " at " << c.px << "," << c.py;
    }
    mapedit_state_reset();
}

TEST(MapEditorCursor, DragRectangles) {
    struct Case {
        int32_t state, mode, brush;
        int32_t ox, oy, px, py;
        int32_t w, h;
    } cases[] = {
        {kEditDragMap, 0, 4, 160, 160, 100, 300, 0, 160},  // left of its origin: empty
        {kEditDragMap, 0, 4, 160, 160, 300, 100, 160, 0},  // above: empty
        {kEditDragMap, 0, 5, 0, 0, 30, 1, 80, 800},        // 80 x 800 whatever the height
        {kEditDragMap, 0, 5, 0, 0, 30, 800, 80, 800},      //
        {kEditDragMap, 0, 1, 7, 9, 20, 30, 13, 21},        // 1 x 1 keeps the exact size
        {kEditDragMap, 0, 2, 0, 0, 21, 41, 40, 60},        // up to 20
        {kEditDragMap, 0, 3, 0, 0, 41, 1, 80, 40},         // up to 40
        {kEditDragMap, 0, 2, 0, 0, 5000, 5000, 1280, 800}, // at most the view
        {kEditDragMap, 3, 2, 0, 0, 21, 21, 80, 80},        // floors: up to 80 after the brush
        {kEditDragTexture, 0, 1, 0, 0, 33, 44, 33, 44},    // the texture view in pictures mode
        {kEditDragTexture, 1, 1, 0, 0, 33, 44, 80, 80},    // the palettes: 80
        {kEditDragTexture, 0, 2, 0, 0, 5000, 5000, 480, 960},
    };
    for (const Case& c : cases) {
        edit_mode = c.mode, edit_brush = c.brush;
        int32_t w = -1, h = -1;
        mapedit_drag_size(c.state, c.ox, c.oy, c.px, c.py, &w, &h);
        EXPECT_EQ(w, c.w) << c.state << " " << c.mode << " " << c.brush;
        EXPECT_EQ(h, c.h) << c.state << " " << c.mode << " " << c.brush;
    }
    mapedit_state_reset();
}

// Every file of the game folder with its size and bytes.
std::map<std::string, std::string> folder_files(const std::string& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[fs::relative(e.path(), root).generic_string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

class MapEditorScreen : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A map texture of 480 x 960 beside the demo archive, and map files of the editor's own.
        mount_demo({{"CID_MAP_TEX_01", solid_packed(480, 960, 0xFF408040)},
                    {"CID_MAP_TEX_03", solid_packed(200, 200, 0xFF804040)}});
        para_dat_load();
        ASSERT_TRUE(para_dat_loaded());
        world_clear();
        map_tables_init();
        std::string doc(MAPDOC::SIZE, '\0');
        plat::wr_u32(doc.data(), 0, 1);
        plat::wr_u32(doc.data(), 44, 3); // three areas
        folder.write("map/sav/map_000.sav", doc);
        folder.write("map/sav/map_zoku.sav", std::string(MAPZOKU::SIZE, '\x02'));
        heard_sounds.clear();
        se_play_seen = heard;
        mapedit_docs_release();
        mapedit_init();
    }
    void TearDown() override {
        se_play_seen = nullptr;
        yesno_close();
        mapedit_close();
        mapedit_docs_release();
        mapedit_undo_release();
        mapedit_stamp_clear();
        UiFixture::TearDown();
    }
    // One frame of the editor with the pointer at (x, y) and these keys newly pressed (and held).
    static void frame(int32_t x, int32_t y, uint32_t trg = 0, uint32_t hold = 0, uint32_t fn = 0) {
        mouse_x = x, mouse_y = y;
        key_trg = trg, key_hold = hold | trg, key_fn_trg = fn;
        hit_update();
        mapedit_loop();
        key_trg = key_hold = key_fn_trg = 0;
    }
    static void click(int32_t x, int32_t y) { frame(x, y, KEY_LBUTTON); }
    // The centre of a panel's button of that value.
    static std::pair<int32_t, int32_t> button(int32_t panel, int32_t value) {
        WAKU_WINDOW* w = mapedit_panel_win[panel];
        for (int32_t i = 0; w && w->hit && i < w->hit->count; i++)
            if (w->hit->items[i].value1 == value)
                return {w->hit->items[i].x + w->hit->items[i].w / 2, w->hit->items[i].y + w->hit->items[i].h / 2};
        ADD_FAILURE() << "no button " << value << " on panel " << panel;
        return {0, 0};
    }
    static void press(int32_t panel, int32_t value) {
        auto [x, y] = button(panel, value);
        click(x, y);
    }
    // The yes/no window's answer clicked (0 yes, 1 no).
    static void answer(int32_t which) {
        ASSERT_NE(yesno_window, nullptr);
        const HIT_DATA& it = yesno_window->hit->items[which];
        click(it.x + it.w / 2, it.y + it.h / 2);
    }
};

TEST_F(MapEditorScreen, OpensOnTheLargeLayoutWithStageZeroAndItsFiles) {
    EXPECT_EQ(layout_width, 1920);
    EXPECT_EQ(layout_height, 1120);
    EXPECT_EQ(edit_stage, 0);
    EXPECT_EQ(edit_state, kEditIdle);
    EXPECT_EQ(mapedit_layer(), 13);
    EXPECT_EQ(edit_brush, kBrush80);
    ASSERT_NE(mapedit_doc(), nullptr);
    EXPECT_EQ(plat::rd_u32(mapedit_doc(), 44), 3u); // the file was read
    EXPECT_EQ(mapedit_atlas[0], 2);                 // the atlas file, read again after the textures
    EXPECT_EQ(mapedit_atlas[MAPZOKU::SIZE - 1], 2);
    for (int32_t p = 0; p < kPanelCount; p++) EXPECT_NE(mapedit_panel_win[p], nullptr) << p;
}

TEST_F(MapEditorScreen, ATextureStampCutWithTheRightButtonPlacedUndoneAndPlacedAgain) {
    // The drag in the texture view from its corner: 140 x 100 rounded up by the 80 brush.
    frame(kTexViewX + 10, kTexViewY + 10, KEY_RBUTTON);
    EXPECT_EQ(edit_state, kEditDragTexture);
    frame(kTexViewX + 150, kTexViewY + 110, 0, KEY_RBUTTON);
    frame(kTexViewX + 150, kTexViewY + 110);
    EXPECT_EQ(edit_state, kEditIdle);
    const uint8_t* s = mapedit_stamp_current();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(mapedit_stamp_cur, 0);
    EXPECT_EQ(plat::rd_u32(s, STAMP::OFF_TEXTURE), 1u);
    EXPECT_EQ(plat::rd_u32(s, STAMP::OFF_W), 160u);
    EXPECT_EQ(plat::rd_u32(s, STAMP::OFF_H), 160u);

    const std::vector<uint8_t> before(mapedit_doc(), mapedit_doc() + MAPDOC::SIZE);
    click(kMapViewX + 170, kMapViewY + 250); // tile (2, 3)
    // The piece of sub-cell (0, 0) of tile (2, 3), layer 13: 312 + 10 x (3,048 x 2 + 16 x (19 x 3 + 13)).
    EXPECT_EQ(plat::rd_u16(mapedit_doc(), 72472), 1);
    EXPECT_NE(std::vector<uint8_t>(mapedit_doc(), mapedit_doc() + MAPDOC::SIZE), before);

    frame(500, 500, KEY_SHIFT); // the undo key
    EXPECT_EQ(std::vector<uint8_t>(mapedit_doc(), mapedit_doc() + MAPDOC::SIZE), before);
    click(kMapViewX + 170, kMapViewY + 250);
    EXPECT_EQ(plat::rd_u16(mapedit_doc(), 72472), 1);
    press(kPanelUndo, kBtnUndo); // and the button
    EXPECT_EQ(std::vector<uint8_t>(mapedit_doc(), mapedit_doc() + MAPDOC::SIZE), before);
}

TEST_F(MapEditorScreen, TheSaveCommandsWriteNothing) {
    const auto files = folder_files(folder.path());
    for (int32_t command : {kCmdSaveAll, kCmdSaveOne, kCmdSaveNormal}) {
        press(kPanelCommands, command);
        EXPECT_EQ(edit_state, command == kCmdSaveAll   ? kEditAskSaveAll
                              : command == kCmdSaveOne ? kEditAskSaveOne
                                                       : kEditAskSaveNormal);
        EXPECT_EQ(hit_suspended, 1);
        answer(0);
        EXPECT_EQ(edit_state, kEditIdle);
        EXPECT_EQ(yesno_window, nullptr);
        EXPECT_EQ(hit_suspended, 0);
    }
    EXPECT_EQ(folder_files(folder.path()), files);
}

TEST_F(MapEditorScreen, TheLoadCommandsTakeTheStageTablesFromTheArchive) {
    const std::vector<uint8_t> haiti(map_haiti_tbl, map_haiti_tbl + sizeof map_haiti_tbl);
    map_haiti_tbl[10] = 0x5A;
    press(kPanelCommands, kCmdLoadOne);
    answer(1); // no: nothing
    EXPECT_EQ(map_haiti_tbl[10], 0x5A);
    press(kPanelCommands, kCmdLoadOne);
    frame(0, 0, KEY_RBUTTON); // cancel: nothing either
    EXPECT_EQ(edit_state, kEditIdle);
    EXPECT_EQ(map_haiti_tbl[10], 0x5A);
    press(kPanelCommands, kCmdLoadAll);
    answer(0);
    EXPECT_EQ(std::vector<uint8_t>(map_haiti_tbl, map_haiti_tbl + sizeof map_haiti_tbl), haiti);
}

TEST_F(MapEditorScreen, AreaArrowsWrapAndTheHalfViewIsRefused) {
    press(kPanelArea, kBtnAreaBack);
    EXPECT_EQ(edit_area, 2);
    EXPECT_EQ(edit_scroll, 32);
    press(kPanelArea, kBtnAreaNext);
    press(kPanelArea, kBtnAreaNext);
    EXPECT_EQ(edit_area, 1);
    plat::wr_u32(mapedit_doc(), 44, 0);
    for (int32_t b : {kBtnAreaBack, kBtnAreaNext}) {
        press(kPanelArea, b);
        EXPECT_EQ(edit_area, 0);
        EXPECT_EQ(edit_scroll, 0);
    }
    heard_sounds.clear();
    press(kPanelView, kViewHalf);
    EXPECT_EQ(heard_sounds, std::vector<int>{SEID_SYS_ERR});
    press(kPanelScroll, kBtnScrollLeft);
    EXPECT_EQ(edit_scroll, 0);
    press(kPanelScroll, kBtnScrollRight);
    EXPECT_EQ(edit_scroll, 1);
}

TEST_F(MapEditorScreen, ADamagedAreaCountKeepsTheScrollOnTheMap) {
    // Stage 1's file says 268,435,456 areas: the next-stage key opens it, "←" goes to the last of nine areas.
    std::string doc(MAPDOC::SIZE, '\0');
    plat::wr_u32(doc.data(), 0, 1);
    plat::wr_u32(doc.data(), 44, 268435456);
    folder.write("map/sav/map_001.sav", doc);
    frame(500, 500, 0, 0, KEY_FN_F1);
    ASSERT_EQ(edit_stage, 1);
    press(kPanelArea, kBtnAreaBack);
    EXPECT_EQ(edit_area, 8);
    ASSERT_EQ(edit_scroll, 128); // columns 128-143 of the 160
    spr_draw_all();              // the map view draws those columns
    press(kPanelArea, kBtnAreaNext);
    EXPECT_EQ(edit_area, 0);
    EXPECT_EQ(edit_scroll, 0);
}

TEST_F(MapEditorScreen, StagesPastTheLastDocumentAreRefusedFromTheListAndTheKey) {
    press(kPanelMap, kBtnStage);
    ASSERT_EQ(edit_state, kEditStageList);
    ASSERT_NE(mapedit_list_win, nullptr);
    auto entry = [](int32_t stage) {
        for (int32_t i = 0; i < mapedit_list_win->hit->count; i++)
            if (mapedit_list_win->hit->items[i].value1 == stage) return &mapedit_list_win->hit->items[i];
        return static_cast<HIT_DATA*>(nullptr);
    };
    ASSERT_NE(entry(699), nullptr);
    const HIT_DATA* far = entry(300);
    heard_sounds.clear();
    click(far->x + 2, far->y + 2);
    EXPECT_EQ(edit_state, kEditIdle);
    EXPECT_EQ(edit_stage, 0);
    EXPECT_EQ(heard_sounds.back(), SEID_SYS_ERR);

    press(kPanelMap, kBtnStage);
    const HIT_DATA* last = entry(255);
    click(last->x + 2, last->y + 2);
    EXPECT_EQ(edit_stage, 255);
    frame(500, 500, 0, 0, KEY_FN_F1); // the next stage has no document
    EXPECT_EQ(edit_stage, 255);
    EXPECT_EQ(mapedit_docs[255] != nullptr, true);
}

TEST_F(MapEditorScreen, PaletteClicksPastTheCodesAddNothing) {
    press(kPanelModes, kModeEnemies);
    click(kTexViewX + 40, kTexViewY + 40);
    ASSERT_NE(mapedit_stamp_current(), nullptr);
    EXPECT_EQ(plat::rd_u32(mapedit_stamp_current(), STAMP::OFF_CODE), 779u);
    const std::vector<uint8_t> list(&mapedit_stamps[0][0], &mapedit_stamps[0][0] + sizeof mapedit_stamps);
    click(kTexViewX + 40, kTexViewY + 7 * 80 + 40); // row 7: past the 42 codes
    EXPECT_EQ(std::vector<uint8_t>(&mapedit_stamps[0][0], &mapedit_stamps[0][0] + sizeof mapedit_stamps), list);
    // The code stamp stands on a battle row of the map; the wheel steps it through the palette.
    click(kMapViewX + 400 + 40, kMapViewY + 80 + 40);
    EXPECT_EQ(map_haiti_at(0, 5, 1), 779);
    frame(500, 500, KEY_WHEEL_DOWN);
    EXPECT_EQ(plat::rd_u32(mapedit_stamp_current(), STAMP::OFF_CODE), 780u);
    frame(500, 500, KEY_WHEEL_UP);
    frame(500, 500, KEY_WHEEL_UP);
    EXPECT_EQ(plat::rd_u32(mapedit_stamp_current(), STAMP::OFF_CODE), 777u); // wrapped to the last
    // In the allies' mode the same stamp steps through the allies' palette, from its first place.
    press(kPanelModes, kModeAllies);
    frame(500, 500, KEY_WHEEL_DOWN);
    EXPECT_EQ(plat::rd_u32(mapedit_stamp_current(), STAMP::OFF_CODE), 717u);
}

TEST_F(MapEditorScreen, TheInformationToolOpensTheObjectDialogOnTheTile) {
    plat::dlg::ScriptedAnswers answers("dialog VB_ITEM_SEL\n  value 1104 24\n  press 1\n");
    answers.install();
    press(kPanelTools, kToolInfo);
    EXPECT_EQ(edit_tool, kToolInfo);
    const std::vector<uint8_t> undo(mapedit_snaps[0], mapedit_snaps[0] + SNAP::SIZE);
    click(kMapViewX + 7 * 80 + 10, kMapViewY + 5 * 80 + 10);
    EXPECT_EQ(answers.pending(), 0u);
    EXPECT_EQ(plat::rd_u32(mapedit_doc(), 4), 1u); // object 0, the new line, became a chest on tile (7, 5)
    const uint8_t* obj = mapedit_doc() + MAPDOC::object(0);
    EXPECT_EQ(obj[0], 24);
    EXPECT_EQ(obj[2], 7);
    EXPECT_EQ(obj[3], 5);
    EXPECT_EQ(std::vector<uint8_t>(mapedit_snaps[0], mapedit_snaps[0] + SNAP::SIZE), undo); // no snapshot
}

} // namespace map_editor_screen_test
