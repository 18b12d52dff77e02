// The panel's picture, drawn by its window: the body, the portrait and name, the room and squad marks, the skill
// column, the party rows' buttons and level-up frame, and the stamp of what the unit is busy with.
#include <algorithm>
#include <cstring>

#include "battle/scene/btl_panel.hpp"
#include "castle/castle_services.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/growth/experience.hpp"
#include "data/growth/jobs.hpp"
#include "data/growth/unit_state.hpp"
#include "data/main_scene_calls.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "data/units/unlocks.hpp"
#include "gfx/game3d.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/window_pool.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_services.hpp"
#include "quest/stage_build.hpp"
#include "shell/common/numbers.hpp"
#include "shell/input/key_words.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/sprite_cut.hpp"

namespace {

constexpr int32_t kEggKind = 604;
constexpr int32_t kPortrait = 80, kPortraitAt = 3;
constexpr int32_t kNameX = 86, kNameY = 4, kNameW = 120;
constexpr int32_t kMark = 20, kMarkBand = 24, kSquadMarkX = 32, kRoomMarkX = 62, kSquadMarkAt = 4;
constexpr int32_t kSkillX = 379, kSkillY = 5, kSkillStep = 19, kSkillW = 64, kSkillBandW = 66, kSkillBandH = 16;
constexpr int32_t kSpecialX = 448, kSpecialColumn = 69, kSpecialsShown = 8;
constexpr int32_t kMoveX = 599, kMoveY = 5, kMoveW = 40;
constexpr int32_t kFamilyX[2] = {584, 586}, kFamilyY[2] = {24, 43}, kFamilyW[2] = {45, 40};
constexpr int32_t kStampW = 448, kStampH = 102;
constexpr int32_t kRestLabelY = 66, kRestLabelW = 80, kRestLabelH = 32;
constexpr int32_t kRestDigitX = 96, kRestDigitW = 12, kRestDigitH = 15, kRestDigitRow = 16, kRestOnesX = 28,
                  kRestTensX = 16, kRestDigitY = 84;
constexpr int32_t kLvupX = 445, kLvupW = 122, kLvupH = 100;
constexpr int32_t kPendingX = 503, kMissingX = 563, kLevelsY = 59;
// While the pointer is over the level-up column, the rows show their units as the pending levels would make them.
constexpr int32_t kLevelColumnLeft = 772, kLevelColumnRight = 893;
constexpr int32_t kButtonBand = 64;
constexpr uint8_t kGreyed = 128;
constexpr int32_t kPurposeBreed = 59;
constexpr int32_t kPlacementPurposes[] = {45, 54, 55, 56, 63};

// The party rows' buttons: the row part each one is, and where its picture lies on the sheet (lit one band down).
struct PartyButton {
    int32_t part, sx, sy;
};
constexpr PartyButton kButtons[8] = {{1, 0, 0},   {2, 40, 0},  {3, 80, 0},  {4, 120, 0},
                                     {5, 160, 0}, {6, 208, 0}, {7, 248, 0}, {8, 288, 0}};
constexpr int32_t kPartBuy = 5, kPartJob = 7;

// The two unit families' names; entry 0 is none.
constexpr const char* kFamilies[20] = {
    "",           "スライム系", "けもの系", "ドラゴン系", "鳥系",   "植物系", "虫系",   "悪魔系", "ゾンビ系", "物質系",
    "水の生き物", "ゴーレム系", "精霊系",   "人間系",     "魔獣系", "妖精系", "巨人系", "幽霊系", "竜人系",   "神獣系",
};
constexpr const char* kMoveClasses[3] = {"陸", "水", "空"};
constexpr const char* kNoEntry = "－－－";

// The one scratch record behind party_view; each call overwrites it, so the returned pointer is
// good only until the next row is drawn.
uint8_t recomputed[CHR::SIZE];

// Draws a picture from its top left corner, cut to at most 448 x 102; a missing texture draws
// nothing.
void whole(TEX_DATA* tex, int32_t x, int32_t y) {
    if (tex) sprite_draw_part(tex, 0, 0, std::min(tex->width, kStampW), std::min(tex->height, kStampH), x, y);
}

void text(WIN_DATA* win, int32_t x, int32_t y, int32_t width, const char* s) {
    if (s && *s) font_draw_text(win, 14, x, y, width, 255, 255, 255, 255, s, 0);
}

// The party row's unit as the screen shows it: recomputed, at the limit-break set-up's full rate while that is
// open, with its pending level-ups while the pointer is over their column.
const uint8_t* party_view(const uint8_t* unit) {
    // All changes go to the copy, so the unit itself keeps its level and stats.
    std::memcpy(recomputed, unit, CHR::SIZE);
    // Only the pointer's x counts, both ends included, so every row changes at once. A unit of
    // level 50 with 3 pending levels is recomputed as level 53.
    if (mouse_x >= kLevelColumnLeft && mouse_x <= kLevelColumnRight)
        plat::wr_i64(recomputed, CHR::OFF_LEVEL,
                     add_clamp64(plat::rd_i64(unit, CHR::OFF_LEVEL), plat::rd_i64(unit, CHR::OFF_PENDING_LEVELS)));
    const bool limit = btl_setup_limit_break_active() && sys_para;
    const uint32_t kept = limit ? plat::rd_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE) : 0;
    // The mode lives in the shared system record, so it is set to 100 for chr_recalc alone and put
    // back right after. A return between the two writes would leave the altered mode in force.
    if (limit) plat::wr_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE, 100);
    chr_recalc(recomputed);
    if (limit) plat::wr_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE, kept);
    return recomputed;
}

// Party rows draw from the recomputed copy and ignore gauge_copy; the other modes draw from the
// unit itself.
void body(const BTL_PANEL* p) {
    const int32_t variant = static_cast<int32_t>(p->variant), mode = static_cast<int32_t>(p->mode);
    if (p->mode == kPanelParty) {
        btl_panel_body_draw(party_view(p->unit), 0, 0, variant, mode);
        return;
    }
    if (!p->gauge_copy) {
        btl_panel_body_draw(p->unit, 0, 0, variant, mode);
        return;
    }
    // The gauge effect's values in place of the unit's own, for this drawing only.
    const int64_t hp = plat::rd_i64(p->unit, CHR::OFF_HP), mp = plat::rd_i64(p->unit, CHR::OFF_MP);
    // btl_panel_body_draw reads HP and MP from the unit's record, so the shown values are written
    // into the live unit for the length of the call. Both must be restored before anything else
    // reads the unit; do not add a return in between.
    plat::wr_i64(p->unit, CHR::OFF_HP, p->shown_hp);
    plat::wr_i64(p->unit, CHR::OFF_MP, p->shown_mp);
    btl_panel_body_draw(p->unit, 0, 0, variant, mode);
    plat::wr_i64(p->unit, CHR::OFF_HP, hp);
    plat::wr_i64(p->unit, CHR::OFF_MP, mp);
}

void portrait(const BTL_PANEL* p) {
    // A unit with the egg mark shows the picture of kind 604 in place of its own kind's.
    const bool egg = plat::rd_u32(p->unit, CHR::OFF_EGG_MARK) != 0;
    const CHR_GFX* g = chr_gfx_get(egg ? kEggKind : plat::rd_i32(p->unit, CHR::OFF_KIND));
    if (!g || !g->main) return;
    SPR_DATA s{};
    spr_reset(&s);
    sprite_fit_picture(&s, g->main);
    s.x = s.y = kPortraitAt;
    // Set after the fit, so each portrait comes out 80 x 80 whatever the size of its picture.
    s.w = s.h = kPortrait;
    s.mirror = p->variant == kPanelEnemy ? 1 : 0;
    spr_draw(&s);
}

// The marks lie 24 pixels apart on the sheet and are 20 high: squad 2 is cut from (32, 48). A
// negative category and squad 0 have no mark, while category 0 uses the first band.
void marks(const uint8_t* unit) {
    TEX_DATA* sheet = go_win.tex[kGoImgAreaIcon];
    const int32_t category = siro_chr_category(unit);
    if (category >= 0) sprite_draw_part(sheet, 0, kMarkBand * category, kMark, kMark, kRoomMarkX, kNameY);
    const uint8_t squad = unit[CHR::OFF_GROUP];
    if (squad != 0) sprite_draw_part(sheet, kSquadMarkX, kMarkBand * squad, kMark, kMark, kSquadMarkAt, kNameY);
}

void skills(WIN_DATA* win, const BTL_PANEL* p) {
    const uint8_t* u = p->unit;
    const uint32_t selected = chr_sel_entry(u);
    for (uint32_t i = 0; i < CHR::SKILLSET_SLOTS; i++) {
        const int32_t y = kSkillY + kSkillStep * static_cast<int32_t>(i);
        // The band goes down before the name, which would otherwise be covered. It starts one
        // pixel left of the text and is two wider.
        if (i == selected) sprite_draw_rect(kSkillX - 1, y, kSkillBandW, kSkillBandH, 224, 224, 64, 255);
        const int32_t skill = plat::rd_i32(u, chr_skillset_entry_off(u, i));
        text(win, kSkillX, y, kSkillW, go_win_purpose == kPurposeBreed ? kNoEntry : skl_name(skill));
    }
    // What follows stands to the right of x 448, where only the wide board has room.
    if (p->variant != kPanelEnemy) return;
    // Five names fill the first column and the rest go to a second one 69 pixels on: entry 6 lands
    // at (517, 24). An empty entry leaves its place blank, and the later ones do not move up.
    for (int32_t i = 0; i < kSpecialsShown; i++) {
        const int32_t skill = plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS + 4 * static_cast<uint32_t>(i));
        if (skill != 0)
            text(win, kSpecialX + kSpecialColumn * (i / 5), kSkillY + kSkillStep * (i % 5), kSkillW, skl_name(skill));
    }
    const uint32_t move = chr_move_class(const_cast<uint8_t*>(u));
    if (move < 3) text(win, kMoveX, kMoveY, kMoveW, kMoveClasses[move]);
    for (int32_t k = 0; k < 2; k++) {
        // The byte is checked against the table's 20 entries before it is used as an index; a
        // larger one gives no name. Only the second family shows dashes for 0, the first stays
        // blank.
        const uint8_t family = u[CHR::OFF_KIND_BYTE29 + static_cast<uint32_t>(k)];
        const char* name = family < 20 ? kFamilies[family] : "";
        text(win, kFamilyX[k], kFamilyY[k], kFamilyW[k], k == 1 && family == 0 ? kNoEntry : name);
    }
}

// Takes the unit itself and not party_view's copy, so the pending levels and the missing
// experience are the real ones even while the row previews the new level.
void party_controls(const uint8_t* u) {
    whole(go_win.tex[kGoImgLvup], kLvupX, 0);
    const int32_t id = plat::rd_i32(u, CHR::OFF_UNIT_ID);
    for (const PartyButton& b : kButtons) {
        // Size and place on the row come from go_win_row_parts; kButtons gives only the corner of
        // the picture on the sheet.
        const GO_WIN_PART& r = go_win_row_parts[b.part];
        const bool lit = go_win_hover_id == id && go_win_hover_part == b.part;
        // Only the buy and the job button can be greyed. The job button needs both the job change
        // to be usable and the unit to be allowed one.
        const bool usable = b.part == kPartBuy   ? chr_can_buy_level(id)
                            : b.part == kPartJob ? siro_jobchange_usable() && job_change_allowed(u)
                                                 : true;
        SPR_DATA s{};
        spr_reset(&s);
        spr_set_texture(&s, go_win.tex[kGoImgLvupCom]);
        if (!s.tex) continue;
        sprite_cut(&s, b.sx, b.sy + (lit ? kButtonBand : 0), r.w, r.h);
        s.x = r.x, s.y = r.y;
        if (!usable) s.r = s.g = s.b = kGreyed;
        spr_draw(&s);
    }
    const int64_t pending = plat::rd_i64(u, CHR::OFF_PENDING_LEVELS);
    btl_num_draw(pending, kPendingX, kLevelsY);
    btl_num_draw(chr_exp_missing(u, pending), kMissingX, kLevelsY);
}

void rest_turns(const uint8_t* u) {
    TEX_DATA* label = go_win.tex[kGoImgFukatuName];
    sprite_draw_part(label, 0, 0, kRestLabelW, kRestLabelH, 0, kRestLabelY);
    // The label has room for two digits, so the count is held within 0 to 99. For 34 the ones are
    // cut at row 64 and the tens at row 48; below 10 the tens place stays empty.
    const int64_t turns = std::clamp<int64_t>(chr_rest_left(u), 0, 99);
    sprite_draw_part(label, kRestDigitX, kRestDigitRow * static_cast<int32_t>(turns % 10), kRestDigitW, kRestDigitH,
                     kRestOnesX, kRestDigitY);
    if (turns >= 10)
        sprite_draw_part(label, kRestDigitX, kRestDigitRow * static_cast<int32_t>(turns / 10), kRestDigitW, kRestDigitH,
                         kRestTensX, kRestDigitY);
}

// The stamp of each display state (kGoImgCount: none).
constexpr GoWinImage kStamps[18] = {
    kGoImgCount,  kGoImgCount,  kGoImgDeru,   kGoImgYasumi, kGoImgDeru,   kGoImgDeru,
    kGoImgDeru,   kGoImgDeru,   kGoImgDeru,   kGoImgCount,  kGoImgHaken,  kGoImgTansaku,
    kGoImgTamago, kGoImgRental, kGoImgSaibai, kGoImgDoujyo, kGoImgHoudan, kGoImgJob,
};
// States past the end of the table have no stamp.
GoWinImage stamp_of(uint32_t state) {
    return state < 18 ? kStamps[state] : kGoImgCount;
}

// Several stamps can apply at once, and each is painted over the ones before it, so the order of
// the tests decides which ends up on top.
void stamps(const uint8_t* u) {
    const uint32_t state = chr_disp_state(u);
    // The cost and the full-deployment warnings are for units in these two states only; a unit in
    // another state shows what it is busy with instead.
    if (state == CHR::STATE_READY || state == 1) {
        if (plat::rd_i64(u, CHR::OFF_COST_USED) > plat::rd_i64(u, CHR::OFF_COST_LIMIT))
            whole(go_win.tex[kGoImgCostOver], 0, 0);
        if (deploy_is_full()) whole(go_win.tex[kGoImgNizuOver], 0, 0);
    }
    const GoWinImage stamp = stamp_of(state);
    if (stamp != kGoImgCount) whole(go_win.tex[stamp], 0, 0);
    if (state == CHR::STATE_RESTING) rest_turns(u);
    // A half-transparent grey over the first 448 pixels of the panel, so the body stays readable
    // below it.
    if (state == CHR::STATE_OFFERED) sprite_draw_rect(0, 0, kStampW, kStampH, 128, 128, 128, 128);
    // Job 0 is left out, so its points never bring up the stamp.
    if (plat::rd_u32(u, CHR::OFF_JOB) != 0 && plat::rd_i64(u, CHR::OFF_JOB_POINTS) >= diff_job_point_cap())
        whole(go_win.tex[kGoImgJmax], 0, 0);
    if (genkai_unit_blocked(u)) whole(go_win.tex[kGoImgFusoku], 0, 0);
    if (genkai_unit_done(u)) whole(go_win.tex[kGoImgSumi], 0, 0);
    // The mark for units already in the party appears only under the purposes listed in
    // kPlacementPurposes.
    const bool placing = std::find(std::begin(kPlacementPurposes), std::end(kPlacementPurposes), go_win_purpose) !=
                         std::end(kPlacementPurposes);
    if (placing && btl_setup_in_party(u)) whole(go_win.tex[kGoImgHaiti], 0, 0);
    if (go_win_purpose == kPurposeBreed && haigo_is_first_parent(u))
        sprite_draw_rect(0, 0, kStampW, kStampH, 0, 0, 0, 128);
}

} // namespace

void btl_panel_draw(WIN_DATA* win) {
    if (!win) return;
    BTL_PANEL* p = nullptr;
    std::memcpy(&p, win->owner, sizeof(p));
    // The window must be the one the panel holds now. One the panel has since replaced, or one
    // whose panel is cleared or has no unit, draws nothing.
    if (!p || p->window != win || !p->active || !p->unit) return;
    if (!p->shown) {
        if (p->sprite) p->sprite->visible = 0;
        return;
    }
    // A fresh picture each time; a window drawing itself onto the screen keeps what lies under it.
    if (!win->direct_sprite) Game3D::ClearTarget(0);
    // The body lays down the board, so it has to come before everything that stands on it.
    body(p);
    portrait(p);
    // One byte longer than the name field and zeroed, so a name that fills the whole field still
    // ends in a zero.
    char name[CHR::NAME_LEN + 1] = {};
    std::memcpy(name, p->unit + CHR::OFF_NAME, CHR::NAME_LEN);
    text(win, kNameX, kNameY, kNameW, name);
    // Own units get these marks in the plain body and the party rows; the battle panels go
    // without.
    if (p->variant == kPanelOwn && (p->mode == kPanelBody || p->mode == kPanelParty)) marks(p->unit);
    skills(win, p);
    if (p->mode == kPanelParty) party_controls(p->unit);
    // Last of the drawing, since the stamps and veils are meant to lie over the finished panel.
    stamps(p->unit);
    // Cleared only after a full drawing; the early returns above leave the request standing.
    // btl_panel_show relies on this to tell a finished picture from a pending one.
    p->redraw = 0;
}
