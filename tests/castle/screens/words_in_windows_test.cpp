// The windows of the treasure-map screen, of the castle's placement tab and of the monster house's tabs at their
// fullest: every text they write stays inside its window and clear of every other word, those baked into the
// screen's ground and into the pictures of the windows beneath it, and those of the windows and marks beside it.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "castle/screens/mamono.hpp"
#include "data/event_ids.hpp"
#include "drawn_quads.hpp"
#include "gfx/game3d.hpp"
#include "gfx/texture.hpp"
#include "picture_words.hpp"
#include "quest/tizu_merge.hpp"
#include "quest/tizu_names.hpp"
#include "siro_world.hpp"
#include "waku_entries.hpp"

namespace words_in_windows_test {
namespace {

using namespace sortie_test;

using ::testing::IsEmpty;

// Kinds and items whose names are as long as their records hold: a fused map gathers eight enemy kinds and four
// bosses, and finds four items.
constexpr int32_t kLongKind = 700, kLongItem = 1600;

struct Box {
    int32_t x, y, w, h;
};
constexpr Box kScreen{0, 0, 1280, 720};
bool meet(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
std::string at(const Box& b) {
    return "(" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.w) + " x " +
           std::to_string(b.h) + ")";
}

// The glyph cell the text surface draws a size with: 12 is the 20-pixel font at 60 x 80 %, 13-16 the 16-pixel one,
// 17-21 the 20-pixel one, larger sizes the 26-pixel one.
Box cell_of(int32_t size) {
    if (size == 12) return {0, 0, 12, 16};
    const int32_t step = size <= 16 ? 16 : size <= 21 ? 20 : 26;
    return {0, 0, step, step};
}

// A text as the window draws it, on the screen: squeezed into its room when that is narrower than the text.
struct Written {
    std::string text;
    Box box;
};

// A window as the screen shows it: its texts, and what else it draws (its board when it has a frame or a picture,
// the sprites of its items).
struct Shown {
    const WAKU_WINDOW* w;
    std::string name;
    std::vector<Written> texts;
    std::vector<Box> parts;
};

Shown shown(const WAKU_WINDOW& w) {
    Shown s{&w, w.title[0] ? std::string(w.title) : w.pic_tex ? std::string(w.pic_tex->name) : "", {}, {}};
    s.name = "window " + std::to_string(w.index) + (s.name.empty() ? "" : " " + s.name) + " at (" +
             std::to_string(w.x) + ", " + std::to_string(w.y) + ")";
    for (const WakuEntry& e : waku_entries(&w)) {
        const Box cell = cell_of(e.font);
        const int32_t width = cell.w * static_cast<int32_t>(e.text.size()) / 2;
        s.texts.push_back({e.text, {w.x + e.x, w.y + e.y, e.fit != 0 ? std::min(e.fit, width) : width, cell.h}});
    }
    if (w.frame_on || w.pic_on) s.parts.push_back({w.x, w.y, w.width, w.height});
    for (const SPR_DATA* sp : w.item_sprites)
        if (sp && sp->used && sp->visible) s.parts.push_back({sp->x, sp->y, sp->w, sp->h});
    return s;
}

// Words baked into a picture laid at a place of the screen.
struct Baked {
    std::string label;
    int32_t x, y, priority;
    PictureWords words;
    bool under(const Box& b) const { return words.any_in(b.x - x, b.y - y, b.w, b.h); }
};

// Every fault on the screen: a text outside its window or the screen, or on its own picture's words; a text, board or
// item of a window on the words of the ground or of a picture beneath it; a text under another window's text, board
// or item drawn over it; a mark painted on the texts of its window. With `asked`, a question standing over the
// screen's windows (and so over their words, for as long as it is asked), only its own faults.
std::vector<std::string> faults(const char* ground, const std::vector<Box>& marks, const WAKU_WINDOW* marked,
                                const WAKU_WINDOW* asked = nullptr) {
    std::vector<std::string> out;
    std::vector<Shown> windows;
    for (const WAKU_WINDOW& w : waku_pool)
        if (w.in_use && w.visible) windows.push_back(shown(w));
    std::vector<Baked> pictures(1);
    std::string error;
    if (!picture_words(ground, &pictures[0].words, &error)) return {error};
    pictures[0].label = ground, pictures[0].x = pictures[0].y = 0, pictures[0].priority = -1;
    for (const Shown& s : windows) {
        if (!s.w->pic_tex) continue;
        Baked b{s.w->pic_tex->name, s.w->x, s.w->y, s.w->priority, {}};
        if (!picture_words(b.label, &b.words, &error)) return {error};
        pictures.push_back(std::move(b));
    }
    for (const Shown& s : windows) {
        if (asked && s.w != asked) continue;
        if (s.w->pic_tex)
            for (const std::string& f : waku_texts_on_words(s.w)) out.push_back(s.name + ": " + f);
        const Box inside{s.w->x, s.w->y, s.w->width, s.w->height};
        for (const Written& t : s.texts)
            for (const auto& [room, name] : {std::pair{inside, "the window"}, std::pair{kScreen, "the screen"}}) {
                const Box& b = t.box;
                if (b.x < room.x || b.y < room.y || b.x + b.w > room.x + room.w || b.y + b.h > room.y + room.h)
                    out.push_back(s.name + ": \"" + t.text + "\" " + at(b) + " leaves " + name + " " + at(room));
            }
        std::vector<std::pair<std::string, Box>> drawn;
        for (const Written& t : s.texts) drawn.push_back({"\"" + t.text + "\"", t.box});
        for (const Box& p : s.parts) drawn.push_back({"its part", p});
        for (const auto& [what, box] : drawn)
            for (const Baked& p : pictures)
                if (p.priority < s.w->priority && p.under(box))
                    out.push_back(s.name + ": " + what + " " + at(box) + " on the words of " + p.label);
        for (const Shown& o : windows) {
            if (o.w == s.w || o.w->priority < s.w->priority) continue;
            std::vector<Box> over = o.parts;
            for (const Written& t : o.texts) over.push_back(t.box);
            for (const Written& t : s.texts)
                for (const Box& b : over)
                    if (meet(t.box, b))
                        out.push_back(s.name + ": \"" + t.text + "\" " + at(t.box) + " under " + o.name + " " + at(b));
        }
        if (s.w != marked) continue;
        for (const Box& m : marks)
            for (const Written& t : s.texts)
                if (meet(t.box, m)) out.push_back(s.name + ": a mark " + at(m) + " on \"" + t.text + "\"");
    }
    return out;
}

// A game on the field with kinds and items of the longest names, whose screens a test opens one after another.
class WordsInWindows : public SiroScreen {
protected:
    void SetUp() override {
        SiroScreen::SetUp();
        if (HasFatalFailure()) return;
        for (int32_t i = 0; i < 12; i++) data.kind(kLongKind + i, longest(KIND::NAME_LEN).c_str());
        for (int32_t i = 0; i < 4; i++) data.item(kLongItem + i, longest(ITEMD::NAME_LEN).c_str());
        ASSERT_TRUE(data.bind());
    }
    void TearDown() override {
        mamono_tab = kMamonoTabBreed;
        tizu_tab = kTizuTabBattle;
        SiroScreen::TearDown();
    }
    // A name of full-width characters as long as a record of `bytes` holds with its end.
    static std::string longest(uint32_t bytes) {
        std::string name;
        while (name.size() + 3 <= bytes) name += "ま";
        return name;
    }

    // The longest map a player can hold: the name bytes that make the longest name over the whole name tables, with
    // the stars and the plus a fusion of two maps of the largest plus comes to; cleared, eight enemy kinds and four
    // bosses all met, four finds.
    int32_t longest_map() {
        uint8_t* a = blank_map();
        uint8_t* b = blank_map();
        if (!a || !b) return 0;
        for (uint8_t* r : {a, b}) {
            tizu_rec_set_stars(r, 3);
            plat::wr_i64(r, TIZU::OFF_PLUS, INT64_MAX / 2);
        }
        uint8_t fused[TIZU::SIZE];
        tizu_merge_preview(plat::rd_i32(a, TIZU::OFF_ID), plat::rd_i32(b, TIZU::OFF_ID), fused);
        tizu_remove(b);
        tizu_rec_set_stars(a, tizu_rec_stars(fused));
        plat::wr_i64(a, TIZU::OFF_PLUS, plat::rd_i64(fused, TIZU::OFF_PLUS));
        longest_name(a);
        for (uint32_t i = 0; i < TIZU::ENEMY_SLOTS; i++) {
            plat::wr_u16(a, TIZU::enemy(i), static_cast<uint16_t>(kLongKind + i));
            a[TIZU::OFF_ENEMY_MET + i] = 1;
        }
        for (uint32_t i = 0; i < TIZU::SPECIAL_USED; i++) {
            plat::wr_u16(a, TIZU::special(i), static_cast<uint16_t>(kLongKind + TIZU::ENEMY_SLOTS + i));
            a[TIZU::OFF_SPECIAL_MET + i] = 1;
        }
        for (uint32_t i = 0; i < TIZU::PRIZE_COUNT; i++) {
            plat::wr_u16(a, TIZU::prize_item(i), static_cast<uint16_t>(kLongItem + i));
            plat::wr_u16(a, TIZU::prize_chance(i), 100);
        }
        for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++) a[TIZU::class_rank(k)] = 15, a[TIZU::class_chance(k)] = 3;
        for (uint32_t k = 0; k < TIZU::STAT_PICKS; k++)
            a[TIZU::OFF_HAKEN_STATS + k] = a[TIZU::OFF_TANSAKU_STATS + k] = static_cast<int8_t>(7 + k);
        a[TIZU::OFF_FLAGS] |= TIZU::F_CLEARED_BATTLE | TIZU::F_CLEARED_HAKEN | TIZU::F_CLEARED_TANSAKU;
        return plat::rd_i32(a, TIZU::OFF_ID);
    }
    static uint8_t* blank_map() {
        uint8_t* r = tizu_alloc();
        EXPECT_NE(r, nullptr);
        if (!r) return nullptr;
        r[TIZU::OFF_TERRAIN] = 10;
        r[TIZU::OFF_PARTY_MAX] = 10;
        r[TIZU::OFF_TURN_LIMIT] = 20;
        plat::wr_u16(r, TIZU::OFF_STAGE, 1);
        return r;
    }
    // The terrain that names longest, then the prefix and middle that do with it (a special prefix drops both).
    static void longest_name(uint8_t* r) {
        auto pick = [r](std::initializer_list<uint32_t> offs) {
            size_t best = 0;
            uint32_t bytes = 0;
            const uint32_t combos = offs.size() == 1 ? 256 : 256 * 256;
            for (uint32_t v = 0; v < combos; v++) {
                uint32_t k = v;
                for (uint32_t off : offs) r[off] = static_cast<uint8_t>(k & 0xFF), k >>= 8;
                const size_t n = std::strlen(tizu_name(r));
                if (n > best) best = n, bytes = v;
            }
            for (uint32_t off : offs) r[off] = static_cast<uint8_t>(bytes & 0xFF), bytes >>= 8;
        };
        r[TIZU::OFF_PREFIX] = r[TIZU::OFF_MIDDLE] = 0;
        pick({TIZU::OFF_TERRAIN});
        pick({TIZU::OFF_PREFIX, TIZU::OFF_MIDDLE});
    }

    void hover_map(int32_t id) {
        point(kListRowX, list_row_y(map_row_of(id)));
        frame();
    }
    // Where the list window paints its pictures (its sale and lock marks) over its rows.
    std::vector<Box> painted_marks() {
        std::vector<Box> out;
        WAKU_WINDOW* w = sakaba_list_win;
        plat::gpu::NullDevice* device = plat::gpu::as_null_device(Game3D::device);
        if (!w || !w->draw_before || !device) return out;
        std::vector<const plat::gpu::Texture*> marks;
        for (TEX_DATA* t : tizu_screen.mark_tex)
            if (t && t->texture) {
                plat::gpu::Texture* tex = t->texture->GetTexture();
                tex->Release(); // the slot keeps it
                marks.push_back(tex);
            }
        device->clear_draws();
        w->draw_before(w->surface, w);
        for (const Drawn& d : drawn_quads(device->draws()))
            if (std::find(marks.begin(), marks.end(), d.tex) != marks.end())
                out.push_back({w->x + static_cast<int32_t>(d.x), w->y + static_cast<int32_t>(d.y),
                               static_cast<int32_t>(d.w), static_cast<int32_t>(d.h)});
        return out;
    }

    // A group of the egg rooms ready for the longest warming (an egg of level 30 under warmers of levels 1 and 2:
    // 120 turns), the other short of warmers, whose line is red and in two.
    void seat_eggs() {
        ASSERT_EQ(siro_chr_cat, kCatEggFirst);
        auto egg = [](int64_t level) {
            uint8_t* e = UnitSpec(kCompanion).level(level).state(18).name("たまご").make();
            plat::wr_u32(e, CHR::OFF_EGG_MARK, 1);
            return e;
        };
        const std::pair<int32_t, uint8_t*> seats[] = {{0, egg(30)},
                                                      {2, UnitSpec(kCompanion).level(1).name("なかま").make()},
                                                      {3, UnitSpec(kCompanion).level(2).name("なかま").make()},
                                                      {4, egg(5)}};
        for (const auto& [seat, unit] : seats) ASSERT_EQ(siro_seat_place(kCatEggFirst, seat, unit), 1);
        frame();
    }
    // The monster house on its first tab.
    void into_house() {
        mamono_tab = kMamonoTabBreed;
        main_mode_request(MAIN_MODE_MAMONO);
        ASSERT_TRUE(run_until([] { return main_mode_cur == MAIN_MODE_MAMONO && settled(); }, 100));
        read_notices();
    }
};

// The screens one after another in one game, each at its fullest: the longest map's information, two longest maps
// fused, one marked for sale and locked; the egg rooms' longest lines; the monster house's four tabs.
TEST_F(WordsInWindows, StandInsideTheirWindowsAndClearOfOtherWords) {
    new_field();
    for (int32_t e : {kEventUnlockMapCommands, kEventUnlockBreeding, kEventUnlockCastle, kMakeSeen, kSakabaIntro})
        sys_para[SP::OFF_EVENT_SEEN + e] = 1;
    castle_rooms_set(27, 3);
    const int32_t a = longest_map(), b = longest_map();
    ASSERT_FALSE(HasFatalFailure());
    struct Step {
        const char* what;
        std::function<void()> go;
        const char* ground;
        bool marks = false; // the list window paints the sale or lock marks of its rows
        bool asks = false;  // the yes/no window asks a question over the screen
    };
    const Step steps[] = {
        {"the longest map's information",
         [&] {
             open_from_sysbar(kSysbarTizu, MAIN_MODE_TIZU);
             read_notices();
             hover_map(a);
             ASSERT_EQ(tizu_screen.info_shown, a);
         },
         "CID_TIZU_BG_1"},
        {"the fusion of two longest maps",
         [&] {
             press_tab(42);
             click_map(a);
             hover_map(b);
             ASSERT_EQ(tizu_screen.preview_for, b);
         },
         "CID_TIZU_BG_4"},
        {"the question before fusing the two longest maps",
         [&] {
             click_map(b);
             ASSERT_NE(yesno_window, nullptr);
         },
         "CID_TIZU_BG_4", false, true},
        {"the longest map marked for sale",
         [&] {
             answer_yes(false); // the fusion declined
             press_tab(55);
             click_map(a);
         },
         "CID_TIZU_BG_5", true},
        {"the longest map locked",
         [&] {
             press_tab(56);
             click_map(a);
         },
         "CID_TIZU_BG_6", true},
        {"the egg rooms' longest lines",
         [&] {
             open_castle(kSiroTabChr);
             seat_eggs();
         },
         "CID_SIRO_CHR_BG_2"},
        {"the monster house's breeding", [&] { into_house(); }, "CID_MAMONO_BG_1"},
        {"the monster house's skill passing",
         [&] {
             press_tab(44);
             ASSERT_EQ(mamono_tab, kMamonoTabInherit);
         },
         "CID_MAMONO_BG_2"},
        {"the monster house's renaming",
         [&] {
             press_tab(45);
             ASSERT_EQ(mamono_tab, kMamonoTabRename);
         },
         "CID_MAMONO_BG_3"},
        {"the monster house's farewells",
         [&] {
             press_tab(46);
             ASSERT_EQ(mamono_tab, kMamonoTabFarewell);
         },
         "CID_MAMONO_BG_4"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.go();
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<Box> marks = step.marks ? painted_marks() : std::vector<Box>{};
        EXPECT_EQ(marks.empty(), !step.marks);
        EXPECT_THAT(faults(step.ground, marks, sakaba_list_win, step.asks ? yesno_window : nullptr), IsEmpty());
    }
}

} // namespace
} // namespace words_in_windows_test
