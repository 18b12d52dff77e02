// The breeding tab: two parents picked from the character window, the kinds the pair can produce beside it, ten
// candidates to choose from (or to draw again), and the egg the chosen one becomes.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "castle/haigo_house.hpp"
#include "castle/screens/mamono.hpp"
#include "castle/skl_denju.hpp"
#include "data/chr_gfx.hpp"
#include "data/growth/experience.hpp"
#include "data/growth/skill_learning.hpp"
#include "data/num_draw.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/serifu.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

// Runs breeding as a state machine on H.state: two parents are picked, candidates are made and
// shown in a result window, and the chosen one is committed and announced. H holds the pair, the
// candidates and the hovered index, while S holds the windows, textures and text built from them.
// Input is handled in mamono_haigo_update; the panels are drawn separately from the same state by
// mamono_haigo_panels and by the result window's own sprite. mamono_haigo_start loads the textures
// that the other steps draw with, and mamono_haigo_end releases them.
HAIGO_HOUSE& H = haigo_house;

// The plus values from which a child of each rank comes, highest first.
constexpr int32_t kPlusSteps[6] = {230, 150, 110, 72, 36, 12};
constexpr int32_t kFirstBreedEvent = 157;
constexpr int32_t kParentY = 92, kParentX[2] = {2, 162};
// The two heights meet at the limit: 17 rows need 16 * 17 + 44 = 316, which is kListH, so the
// window grows smoothly from there on.
constexpr int32_t kListX = 960, kListY = 90, kListW = 314, kListH = 316, kListLongFrom = 17;
constexpr int32_t kInfoX = 960, kInfoY = 410;
constexpr int32_t kResultPriority = 40;
// Five columns of 150 from x 265 end at 1015, just left of the skill column at 1030. Two rows of
// 160 from y 130 end at 450, above the buttons at 520.
constexpr int32_t kCandW = 150, kCandH = 160, kCandX = 265, kCandY = 130, kCandColumns = 5;
constexpr int32_t kButtonW = 160, kButtonH = 48, kBackX = 460, kRetryX = 660, kButtonY = 520;
// These share one value range with the candidate indices, so candidates have to stay within 0 to 9
// or they would be taken for a button.
constexpr int32_t kBackValue = 10, kRetryValue = 11;
constexpr int32_t kSkillRows = 32;
constexpr int32_t kSkillsX = 1030, kSkillsY = 130, kSkillsW = 240;
constexpr int32_t kGlyph = 14;
// The marks beside a parent's portrait: columns left and right of it, each word over its number (20 x 24 digits).
constexpr int32_t kMarkLeftX = 6, kMarkRightX = 122, kMarkW = 30, kMarkTopY = 6, kMarkLowY = 48;
constexpr int32_t kKazW = 20, kKazH = 24;

struct BreedScreen {
    WAKU_WINDOW* list;
    WAKU_WINDOW* result;
    SPR_DATA* result_art;
    TEX_DATA *info_tex, *kaz_tex, *back_tex, *retry_tex;
    // Also set to -1, which matches no unit, to make kind_list_show rebuild.
    int32_t list_of;   // the second unit the kind list was made for (0 none)
    int32_t skills_of; // the candidate whose skills the side panel shows (-1 none)
    int32_t skill_count;
    char skills[kSkillRows][80];
} S;

// Candidate 7 falls in column 2 of the second row: x is 265 + 2 * 150 = 565, and cand_y gives 130
// + 160 = 290.
int32_t cand_x(int32_t i) {
    return kCandX + kCandW * (i % kCandColumns);
}
int32_t cand_y(int32_t i) {
    return kCandY + kCandH * (i / kCandColumns);
}

// The local copy is zeroed and one byte longer than the field, so the name ends even when it fills
// the field. A null unit gives an empty string.
void name_of(const uint8_t* u, char* out, size_t size) {
    char name[CHR::NAME_LEN + 1] = {};
    if (u) std::memcpy(name, u + CHR::OFF_NAME, CHR::NAME_LEN);
    std::snprintf(out, size, "%s", name);
}

// The kinds the first parent and the unit under the cursor can produce, rebuilt when that unit changes.
void kind_list_show(int32_t other) {
    // The list needs exactly one parent picked and a different, existing unit under the cursor; in
    // other cases 0 closes it.
    if (H.picks != 1 || other <= 0 || other == H.parent[0] || !chr_get_by_id(other)) other = 0;
    if (other == S.list_of) return;
    // Recorded before the window is touched, so that a 0 is remembered as well and the next frame
    // returns early.
    S.list_of = other;
    castle_window_close(S.list);
    if (!other) return;
    const int32_t n = haigo_kinds_build(H.parent[0], other);
    const int32_t h = n >= kListLongFrom ? 16 * n + 44 : kListH;
    WAKU_WINDOW* w =
        castle_window_open(S.list, "配合リスト", kListX, kListY, kListW, h, n, kResultPriority - 2, 16, 16);
    for (int32_t i = 0; i < n; i++) castle_window_row(w, i, -1, 0, etc_kind_name(static_cast<int32_t>(H.kinds[i])));
    castle_window_show(w);
}

void result_close() {
    castle_window_close(S.result);
    spr_release(S.result_art);
    S.result_art = nullptr;
    // Forgetting the hover makes result_input fill the skill list afresh when the pointer is
    // already on a candidate of the next window.
    S.skills_of = -1;
    H.hover = -1;
}

void candidate_panel();

// The candidates' pictures and names over the result window, and the panel of the one under the pointer.
void result_art_draw(SPR_DATA*) {
    candidate_panel();
    for (int32_t i = 0; i < H.cand_count; i++) {
        const uint8_t* c = H.cand[i];
        // A kind without graphics loses just its picture; the name below is still drawn. The
        // picture is 120 wide in a cell of 150, hence 15 to the left of it.
        if (const CHR_GFX* g = chr_gfx_get(plat::rd_i32(c, CHR::OFF_KIND)); g && g->main)
            sprite_draw_scaled(g->main, cand_x(i) + (kCandW - 120) / 2, cand_y(i) + 4, 120, 120);
        char name[CHR::NAME_LEN + 1];
        name_of(c, name, sizeof name);
        font_draw_text_fit(font_set_14, cand_x(i) + 8, cand_y(i) + 130, 255, 255, 255, kGlyph, kGlyph, 100, 100,
                           kCandW - 16, name);
    }
}

void result_open() {
    WAKU_WINDOW* w = waku_create();
    S.result = w;
    if (!w) return;
    waku_layout_grid(w, 16, kCandColumns, 3, 0, 0, 1);
    waku_cover_screen(w, kResultPriority, "CID_HAIGO_KEKA_BG");
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    // A candidate's cell carries its index as its value, which result_input uses both for the
    // hover and for the choice.
    for (int32_t i = 0; i < H.cand_count; i++) waku_add_cell(w, i, i, i, kCandW, kCandH, cand_x(i), cand_y(i));
    // A pair that produces nothing can only go back.
    waku_add_cell(w, H.cand_count, kBackValue, 0, kButtonW, kButtonH, kBackX, kButtonY);
    if (SPR_DATA* s = waku_sprite_alloc(w))
        spr_setup(s, S.back_tex, kBackX, kButtonY, 0, 0, kButtonW, kButtonH, kResultPriority + 1);
    if (H.cand_count > 0) {
        waku_add_cell(w, H.cand_count + 1, kRetryValue, 0, kButtonW, kButtonH, kRetryX, kButtonY);
        if (SPR_DATA* s = waku_sprite_alloc(w))
            spr_setup(s, S.retry_tex, kRetryX, kButtonY, 0, 0, kButtonW, kButtonH, kResultPriority + 1);
    }
    waku_items_end(w);
    waku_show(w);
    // The pictures and names are drawn by a sprite of their own, one priority step above the
    // window. Without it the window still takes input.
    S.result_art = spr_create();
    if (S.result_art) {
        S.result_art->priority = kResultPriority + 1;
        S.result_art->draw_proc = result_art_draw;
        S.result_art->visible = 1;
    }
}

// The skills the candidate would learn over the next thousand levels, with the levels still needed.
void skills_list(int32_t k) {
    S.skills_of = k;
    S.skill_count = 0;
    // The negative hover codes end here with an empty list.
    if (k < 0 || k >= H.cand_count) return;
    static uint8_t copy[CHR::SIZE];
    static int32_t ids[kLearnListMax];
    static int64_t levels[kLearnListMax];
    // The level is raised on a copy, so the candidate itself keeps the level it will be born with.
    std::memcpy(copy, H.cand[k], CHR::SIZE);
    const int64_t level = plat::rd_i64(copy, CHR::OFF_LEVEL);
    plat::wr_i64(copy, CHR::OFF_LEVEL, add_clamp64(level, 1000));
    const int32_t n = chr_learn_skills(copy, ids, levels, kLearnAll);
    // Skills beyond the 32 rows are dropped.
    for (int32_t i = 0; i < n && S.skill_count < kSkillRows; i++) {
        const int32_t skill = ids[i] >= kHissatsuBase ? ids[i] - kHissatsuBase : ids[i];
        char* row = S.skills[S.skill_count++];
        std::strcpy(row, "Ｌｖ＋");
        // The number is the distance from the candidate's present level: a skill learned at 15 by
        // a candidate at level 1 shows 14. One already within reach shows 0, not a negative
        // number.
        sjis_cat_num64(row, std::max<int64_t>(levels[i] - level, 0), 1);
        std::strcat(row, "　");
        std::strncat(row, skl_name(skill), sizeof S.skills[0] - std::strlen(row) - 1);
    }
}

// The marks beside a parent's portrait, digits of the house's sheet under a word each: which parent it is on the
// left, its kind's rank and class on the right.
void parent_marks(const uint8_t* u, int32_t x, int32_t which) {
    // The class stands under the rank in the right column: the words start at y offsets 6 and 48,
    // and a number begins 16 below its word and ends 24 further on, at 46 for the upper one.
    const struct {
        const char* word;
        int32_t value, dx, dy;
    } marks[3] = {{"親", which, kMarkLeftX, kMarkTopY},
                  {"ランク", chr_kind_rank(u), kMarkRightX, kMarkTopY},
                  {"系統", chr_kind_class(u), kMarkRightX, kMarkLowY}};
    for (const auto& m : marks) {
        font_draw_text_fit(font_set_14, x + m.dx, kParentY + m.dy, 255, 255, 255, kGlyph, kGlyph, 100, 100, kMarkW,
                           m.word);
        num_draw_fit(1, 1, m.value, S.kaz_tex, kKazW, kKazH, kKazW, 0, x + m.dx + kMarkW / 2,
                     kParentY + m.dy + kGlyph + 2, kMarkW);
    }
}

// A parent's panel (which: 1 or 2): its plus value, the levels it gained since it was made and its special skills,
// those its kind brings by itself marked; the marks beside the portrait.
void parent_panel(const uint8_t* u, int32_t which) {
    const int32_t x = kParentX[which - 1];
    const int32_t kind = plat::rd_i32(u, CHR::OFF_KIND);
    // Two fixed lines and up to five special skills make seven at most.
    char lines[7][80];
    const char* shown[7];
    uint32_t marked = 0;
    int32_t n = 0;
    std::strcpy(lines[n], "＋値　");
    sjis_cat_num(lines[n], haigo_plus_value(u), 1);
    shown[n] = lines[n], n++;
    std::strcpy(lines[n], "成長　");
    // The difference between the present level and the level at creation, held to the 64-bit range
    // by the clamped subtraction.
    sjis_cat_num64(lines[n], sub_clamp64(plat::rd_i64(u, CHR::OFF_LEVEL), plat::rd_i64(u, CHR::OFF_CREATION_LEVEL)), 1);
    shown[n] = lines[n], n++;
    for (uint32_t e = 0; e < 5; e++) {
        const int32_t s = plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS + 4 * e);
        if (s <= 0) continue;
        if (kind_tmpl_has_skill(kind, s)) marked |= 1u << n;
        std::snprintf(lines[n], sizeof lines[n], "%s", skl_name(s));
        shown[n] = lines[n], n++;
    }
    mamono_panel_draw(u, x, kParentY, shown, n, marked);
    parent_marks(u, x, which);
}

// The candidate under the pointer: its panel, and beside the candidates the skills it will learn.
void candidate_panel() {
    // Rejects both negative hover codes, and an index left over from a longer set of candidates.
    if (H.hover < 0 || H.hover >= H.cand_count) return;
    mamono_panel_draw(H.cand[H.hover], kParentX[0], kParentY, nullptr, 0);
    for (int32_t i = 0; i < S.skill_count; i++)
        font_draw_text_fit(font_set_14, kSkillsX, kSkillsY + 18 * i, 255, 255, 255, kGlyph, kGlyph, 100, 100, kSkillsW,
                           S.skills[i]);
}

void info_panel() {
    if (S.info_tex) sprite_draw_part(S.info_tex, 0, 0, 300, 170, kInfoX, kInfoY);
    for (int32_t i = 0; i < 6; i++) {
        char text[32] = "";
        sjis_cat_num(text, kPlusSteps[i], 1);
        font_draw_text_fit(font_set_14, kInfoX + 150, kInfoY + 44 + 20 * i, 255, 255, 0, kGlyph, kGlyph, 100, 100, 120,
                           text);
    }
}

void laid_message() {
    char p1[CHR::NAME_LEN + 1], p2[CHR::NAME_LEN + 1], child[CHR::NAME_LEN + 1];
    // The names come from H.kept because the picks were already cleared when the choice was
    // committed.
    name_of(H.kept[0], p1, sizeof p1);
    name_of(H.kept[1], p2, sizeof p2);
    name_of(H.kept[2], child, sizeof child);
    char line[3 * CHR::NAME_LEN + 96];
    std::snprintf(line, sizeof line, "%sと%sは、ちからをつくして、%sの卵を産みだした！", p1, p2, child);
    info_reset();
    info_add_line(line);
    info_show();
}

void result_input() {
    const HIT_DATA* it = S.result && S.result->hit ? hit_current_item(S.result->hit) : nullptr;
    // A candidate gives its index, a button gives -1 and empty space gives -100. Going from one to
    // another refreshes the skill list, which the two negative codes empty.
    const int32_t hover = it && it->value1 < kBackValue ? it->value1 : it ? -1 : -100;
    if (hover != H.hover) {
        H.hover = hover;
        skills_list(hover);
    }
    const bool cancel = (key_trg & KEY_CANCEL) != 0;
    const HIT_DATA* pressed = castle_window_confirmed(S.result);
    if (!cancel && !pressed) return;
    // The cancel key acts as the back button and wins over a press in the same frame.
    const int32_t v = cancel ? kBackValue : pressed->value1;
    if (v == kBackValue) {
        se_play(cancel ? SEID_SYS_CANCEL : SEID_SYS_OK);
        // Just the second parent is given up, so the tab returns to picking it with the first
        // still in place.
        haigo_unpick();
        result_close();
        H.state = kHaigoBackReopen;
    } else if (v == kRetryValue) {
        se_play(SEID_SYS_OK);
        // The window goes before the candidates change, since its cells and button indices were
        // laid out for the old count.
        result_close();
        haigo_make_candidates();
        result_open();
    } else if (v < H.cand_count) {
        se_play(SEID_SYS_OK);
        // The commit comes first: the list refreshed below has to show its outcome, and
        // haigo_picks_clear then drops the pair it was made from.
        haigo_commit(v);
        result_close();
        mamono_list_refresh();
        haigo_picks_clear();
        H.state = kHaigoLaid;
    }
}

} // namespace

void mamono_haigo_start() {
    haigo_picks_clear();
    S.list_of = 0;
    S.skills_of = -1;
    skl_denju_filter(2, 0);
    mamono_list_refresh();
    go_win_open(kGoWinBreed);
    S.info_tex = tex_load("CID_HAIGO_INFO_BG");
    S.kaz_tex = tex_load("CID_HAIGO_KAZ");
    S.back_tex = tex_load("CID_HAIGO_KEKA_BTN_BACK");
    S.retry_tex = tex_load("CID_HAIGO_KEKA_BTN_RETRY");
    H.state = kHaigoPickFirst;
}

void mamono_haigo_end() {
    // The result window's buttons draw with back_tex and retry_tex, so it is closed before the
    // textures are released.
    result_close();
    castle_window_close(S.list);
    S.list_of = 0;
    go_win_close();
    info_close();
    for (TEX_DATA** t : {&S.info_tex, &S.kaz_tex, &S.back_tex, &S.retry_tex}) {
        tex_release(*t);
        *t = nullptr;
    }
    haigo_picks_clear();
}

void mamono_haigo_update() {
    switch (H.state) {
    case kHaigoReopen:
        go_win_open(kGoWinBreed);
        H.state = kHaigoPickFirst;
        break;
    case kHaigoPickFirst:
        go_win_input();
        kind_list_show(go_win_hover_id);
        break;
    case kHaigoBackReopen:
        go_win_open(kGoWinBreed);
        // Forces the kind list to be looked at again for whatever unit is under the cursor when
        // the window returns.
        S.list_of = -1;
        H.state = kHaigoPickSecond;
        break;
    case kHaigoPickSecond:
        if (key_trg & KEY_CANCEL) {
            se_play(SEID_SYS_CANCEL);
            haigo_unpick();
            kind_list_show(0);
            H.state = kHaigoPickFirst;
            break;
        }
        go_win_input();
        // If go_win_input has just moved the state on, 0 closes the kind list instead of building
        // one for a finished pair.
        kind_list_show(H.state == kHaigoPickSecond ? go_win_hover_id : 0);
        break;
    case kHaigoResultOpen:
        kind_list_show(0);
        go_win_close();
        // Reset once for a new pair; drawing again from the result window calls
        // haigo_make_candidates without this.
        H.rotation = 0;
        haigo_make_candidates();
        result_open();
        H.state = kHaigoResult;
        break;
    case kHaigoResult:
        result_input();
        break;
    case kHaigoLaid:
        laid_message();
        H.state = kHaigoLaidWait;
        break;
    case kHaigoLaidWait:
        if (!(key_trg & KEY_CONFIRM)) break;
        info_close();
        H.state = kHaigoReopen;
        // The event plays while its seen byte is still zero. The state is set beforehand, so the
        // tab goes back to picking either way.
        if (sys_para && sys_para[SP::OFF_EVENT_SEEN + kFirstBreedEvent] == 0) serifu_play_event(kFirstBreedEvent);
        break;
    default:
        H.state = kHaigoReopen;
        break;
    }
}

void mamono_haigo_panels() {
    if (H.state == kHaigoResult) {
        if (H.hover >= 0 && H.hover < H.cand_count) {
            mamono_panel_draw(H.cand[H.hover], kParentX[0], kParentY, nullptr, 0);
            // The skills take the second parent's place here, since no pair is shown beside a
            // candidate.
            for (int32_t i = 0; i < S.skill_count; i++)
                font_draw_text_fit(font_set_14, kParentX[1] + 4, kParentY + 18 * i, 255, 255, 255, kGlyph, kGlyph, 100,
                                   100, 300, S.skills[i]);
        }
        return;
    }
    if (H.state != kHaigoPickFirst && H.state != kHaigoPickSecond) return;
    info_panel();
    const uint8_t* hovered = go_win_hover_id > 0 ? chr_get_by_id(go_win_hover_id) : nullptr;
    if (H.picks == 0) {
        if (hovered) parent_panel(hovered, 1);
        return;
    }
    if (const uint8_t* p = chr_get_by_id(H.parent[0])) parent_panel(p, 1);
    // The first parent under the cursor is not repeated as the second.
    if (hovered && go_win_hover_id != H.parent[0]) parent_panel(hovered, 2);
}
