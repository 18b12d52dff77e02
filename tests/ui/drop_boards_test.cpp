// The drop-target boards, the pop-up label and the held unit icon: which boards a screen kind shows, the target
// under the pointer, where the label opens and how the icon is drawn.
#include "../mainscene/squad_fixture.hpp"
#include "castle/castle_services.hpp"
#include "data/para_dat.hpp"
#include "gfx/texture_pool.hpp"
#include "quest/quest_services.hpp"
#include "ui/toolkit/drop_boards.hpp"
#include "ui/toolkit/ita_label.hpp"

namespace main_test {
namespace {

class DropBoards : public SquadScreen {
protected:
    void TearDown() override {
        wdrop_release();
        ita_close();
        siro_aside_active = 0;
        btl_setup_active = 0;
        go_win_drag_state = 0;
        SquadScreen::TearDown();
    }
    static std::vector<int32_t> shown() { return std::vector<int32_t>(wdrop.shown, wdrop.shown + wdrop.count); }
    static std::string picture(SPR_DATA* s) { return s && s->tex ? s->tex->name : ""; }
};

TEST_F(DropBoards, TheRoomBuilderShowsDeleteLitAndSetAsideOrTakeBack) {
    into_field();
    wdrop_open(kWdropRoomBuilder, 0);
    EXPECT_EQ(shown(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(picture(wdrop.board[0]), "CID_SIRO_MAKE_DROP_ITA_ON");
    EXPECT_EQ(picture(wdrop.board[1]), "CID_SIRO_MAKE_DROP_ITA_OFF");
    EXPECT_EQ(picture(wdrop.label[1]), "CID_SIRO_MAKE_DROP_ITA_PUSH");
    point(50, 420);
    int32_t cx = 0, cy = 0;
    EXPECT_EQ(wdrop_hit(&cx, &cy), 0);
    EXPECT_EQ(cx, 76);
    EXPECT_EQ(cy, 438);
    // A room set aside: "take back" stands where "set aside" stood.
    siro_aside_active = 1;
    wdrop_refresh();
    EXPECT_EQ(shown(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(wdrop.kind, kWdropRoomBuilder);
}

TEST_F(DropBoards, TheCastlePostsShowBoardsOnlyDuringADrag) {
    into_field();
    wdrop_open(kWdropCastlePosts, -1);
    EXPECT_EQ(wdrop.count, 0);
    EXPECT_EQ(wdrop.win, nullptr);
    EXPECT_EQ(wdrop_hit(nullptr, nullptr), -1);
    // During a set-up drag both remove boards are listed; they share a place, so the pointer finds the first.
    go_win_drag_state = 10;
    btl_setup_active = 1;
    wdrop_refresh();
    EXPECT_EQ(shown(), (std::vector<int32_t>{3, 4}));
    point(60, 300);
    EXPECT_EQ(wdrop_hit(nullptr, nullptr), 3);
}

TEST_F(DropBoards, TheLabelOpensBesideThePointer) {
    into_field();
    mouse_x = 100, mouse_y = 100;
    ita_open_item(0);
    EXPECT_EQ(ita.x, 20);
    EXPECT_EQ(ita.y, 90);
    EXPECT_EQ(ita.kind, kItaItem);
    ita_update();
    ASSERT_NE(ita.sprite, nullptr);
    EXPECT_EQ(ita.sprite->visible, 1);
    EXPECT_EQ(ita.sprite->x, 20);
    EXPECT_EQ(ita.sprite->w, 200);
    EXPECT_EQ(ita.sprite->h, 32);
    EXPECT_EQ(ita.sprite->priority, 54);
    ita_open_action(5);
    EXPECT_EQ(ita.kind, kItaAction);
    EXPECT_EQ(ita.action, 5);
    ita_close();
    EXPECT_EQ(ita.on, 0);
}

TEST_F(DropBoards, TheHeldIconFollowsAndAStageUnitsIsFlagged) {
    into_squad();
    uint8_t* u = hero();
    const int32_t id = plat::rd_i32(u, CHR::OFF_UNIT_ID);
    mouse_x = 300, mouse_y = 200;
    chr_drag_begin_icon(id);
    EXPECT_EQ(chr_drag.active, 1);
    EXPECT_EQ(chr_drag.icon, 1);
    EXPECT_EQ(chr_drag.chr, u);
    EXPECT_EQ(chr_drag.icon_x, 260);
    EXPECT_EQ(chr_drag.icon_y, 160);
    // With a picture it shows 80 x 80 at the icon's place above the windows; a stage unit's is flagged.
    chr_drag.tex = tex_load("CID_SEL_WAKU");
    ASSERT_NE(chr_drag.tex, nullptr);
    plat::wr_u32(u, CHR::OFF_ROLE, 2);
    chr_drag_draw();
    ASSERT_NE(chr_drag.sprite, nullptr);
    EXPECT_EQ(chr_drag.sprite->visible, 1);
    EXPECT_EQ(chr_drag.sprite->x, 260);
    EXPECT_EQ(chr_drag.sprite->w, 80);
    EXPECT_EQ(chr_drag.sprite->priority, 54);
    EXPECT_EQ(chr_drag.sprite->mirror, 1);
    plat::wr_u32(u, CHR::OFF_ROLE, 1);
    chr_drag_draw();
    EXPECT_EQ(chr_drag.sprite->mirror, 0);
    chr_drag_release();
    EXPECT_EQ(chr_drag.active, 0);
    EXPECT_EQ(chr_drag.sprite, nullptr);
    // Holding without a picture keeps the record only.
    chr_drag_begin(id);
    EXPECT_EQ(chr_drag.icon, 0);
    EXPECT_EQ(chr_drag.chr, u);
    chr_drag_release();
}

// The picture that follows the pointer is the small picture of the unit's base kind, not of its current kind; an
// egg shows the egg's, a unit with a borrowed skill set the borrowed kind's.
TEST_F(DropBoards, TheHeldIconShowsTheBaseKindsSmallPicture) {
    into_squad();
    uint8_t* u = hero();
    ASSERT_NE(u, nullptr);
    const int32_t id = plat::rd_i32(u, CHR::OFF_UNIT_ID);
    struct Case {
        const char* what;
        int32_t base, egg, borrowed, want;
    } cases[] = {
        {"base kind 2, now of kind 8", 2, 0, 0, 2},
        {"base kind 3, now of kind 8", 3, 0, 0, 3},
        {"a borrowed kind", 2, 0, 5, 5},
        {"an egg (held on the castle's screens; the squad takes none)", 2, 1, 0, 604},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::wr_i32(u, CHR::OFF_BASE_KIND, c.base);
        plat::wr_i32(u, CHR::OFF_KIND, 8);
        plat::wr_u32(u, CHR::OFF_EGG_MARK, static_cast<uint32_t>(c.egg));
        plat::wr_u32(u, CHR::OFF_BORROWED, c.borrowed ? 1u : 0u);
        plat::wr_i32(u, CHR::OFF_BORROWED_KIND, c.borrowed);
        const std::string want = chr_cid_sd(c.want);
        // Picked up from the list as the player does, held, and let go where it was taken.
        if (c.egg) {
            chr_drag_begin_icon(id);
            chr_drag_draw();
        } else {
            press_at(row_x(), row_y(0));
            mouse_x = row_x() + 40;
            frame();
        }
        ASSERT_EQ(chr_drag.icon, 1);
        ASSERT_NE(chr_drag.tex, nullptr);
        EXPECT_EQ(std::string(chr_drag.tex->name), want);
        EXPECT_EQ(picture(chr_drag.sprite), want);
        if (c.egg) {
            chr_drag_release();
        } else {
            release_at(row_x(), row_y(0));
            frame();
        }
        EXPECT_EQ(chr_drag.active, 0);
    }
}

} // namespace
} // namespace main_test
