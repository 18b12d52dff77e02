// The two battle panels: made, shown for a unit, hidden and let go; the requests the gauges make during a frame and
// the once-a-frame refresh.
#include "battle/scene/btl_panel.hpp"

#include <cstring>

#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_skill_win.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "ui/toolkit/sprite_cut.hpp"

BTL_PANEL btl_panel_left;
BTL_PANEL btl_panel_right;

namespace {

constexpr int32_t kWinW = 1024, kWinH = 128;
constexpr int32_t kPanelY = 586, kPanelH = 102, kOwnW = 448, kWideW = 640, kPriority = 25;
// The positions keep the two panels apart: an own panel of 448 at 188 ends at 636, and a wide one
// of 640 at 2 ends at 642, both short of the right panel at 644.
constexpr int32_t kLeftX = 188, kRightX = 644, kLeftEnemyX = 2;
constexpr int32_t kReleaseFrames = 2;
constexpr uint32_t kSideOwn = 1, kSideEnemy = 2, kSideOther = 12;

// The gauge requests of the frame: right, left and the one that shows nothing (0 none).
int32_t request_right = 0, request_left = 0, request_none = 0;

uint8_t* unit_of(int32_t id) {
    return chr_get(id);
}
uint32_t role_of(const uint8_t* unit) {
    return plat::rd_u32(unit, CHR::OFF_ROLE);
}

// Id 0 means no request, and an id without a unit is skipped.
void gauge_mark_clear(int32_t id) {
    if (uint8_t* u = id != 0 ? unit_of(id) : nullptr) u[CHR::OFF_GAUGE_MARK] = 0;
}

// One slot holds one request, so the last one of the frame wins. The unit it displaces loses its
// gauge mark, since btl_panel_show will not take over its shown values; asking again for the same
// unit leaves the mark alone.
void remember(int32_t* slot, int32_t id) {
    if (*slot != id) gauge_mark_clear(*slot);
    *slot = id;
}

} // namespace

// Overwrites both panels without letting anything go. Panels still active must pass through
// btl_panels_release first, because with active at 0 btl_panel_clear returns at once and their
// windows and sprites would be lost.
void btl_panels_reset() {
    btl_panel_left = BTL_PANEL{};
    btl_panel_right = BTL_PANEL{};
    btl_panel_requests_clear();
}

void btl_panels_release() {
    btl_panel_clear(&btl_panel_left);
    btl_panel_clear(&btl_panel_right);
}

// Clears the panel first, so it can be called on one in use. Unit and gauge values are wiped here,
// which is why btl_panel_show sets them only afterwards.
void btl_panel_init(BTL_PANEL* p, int32_t mode) {
    if (!p) return;
    btl_panel_clear(p);
    p->active = 1;
    p->redraw = 1;
    std::memset(p->spare_words, 0, sizeof(p->spare_words));
    p->unit = nullptr;
    p->gauge_copy = 0;
    p->mode = static_cast<uint32_t>(mode);
    p->window = win_create(kWinW, kWinH, "ITA5");
    if (p->window) {
        p->window->draw_proc = btl_panel_draw;
        // The window carries the panel's address in its owner bytes, where btl_panel_draw and
        // btl_panel_clear read it back. The panel must therefore stay at the same address while
        // the window lives.
        std::memcpy(p->window->owner, &p, sizeof(p));
    }
    p->sprite = spr_create();
    if (p->sprite) {
        spr_set_texture(p->sprite, p->window ? p->window->target : nullptr);
        p->sprite->visible = 0;
    }
}

void btl_panel_clear(BTL_PANEL* p) {
    if (!p || !p->active) return;
    p->active = p->redraw = p->shown = p->gauge_copy = 0;
    p->unit = nullptr;
    BTL_PANEL* owner = nullptr;
    if (p->window) std::memcpy(&owner, p->window->owner, sizeof(owner));
    // The window is touched only while it is in use and still names this panel as its owner;
    // otherwise just the pointer is dropped.
    if (p->window && p->window->used && owner == p) {
        // The window goes once the frames that may still show its picture are over.
        p->window->redraw = 0;
        // Without a callback the window cannot draw from the emptied panel during its last frames.
        p->window->draw_proc = nullptr;
        p->window->release_delay = kReleaseFrames;
    }
    p->window = nullptr;
    spr_release(p->sprite);
    p->sprite = nullptr;
}

void btl_panel_show(uint8_t* unit, BTL_PANEL* p, int32_t x, int32_t variant) {
    if (!unit || !p) return;
    // Only a shown panel whose picture has been drawn takes this way out, as the draw callback is
    // what clears redraw. Position and variant are not compared, and a gauge mark on the unit
    // stays set.
    if (p->active && p->shown && !p->redraw && p->unit == unit) return;
    btl_panel_init(p, kPanelBattle);
    p->variant = static_cast<uint32_t>(variant);
    p->shown = 1;
    p->unit = unit;
    p->x = x, p->y = kPanelY;
    p->redraw = 1;
    p->gauge_copy = 0;
    // The window is larger than any panel, so the sprite cuts out just the board: 448 wide for the
    // own variant, 640 for the others.
    if (SPR_DATA* s = p->sprite)
        sprite_show_part(s, x, kPanelY, 0, 0, variant == kPanelOwn ? kOwnW : kWideW, kPanelH, kPriority);
    // A marked unit hands its shown HP and MP to the panel once. The mark is cleared after the
    // copy, and gauge_copy tells the drawing to use these values.
    if (unit[CHR::OFF_GAUGE_MARK]) {
        p->shown_hp = plat::rd_i64(unit, CHR::OFF_SHOWN_HP);
        p->shown_mp = plat::rd_i64(unit, CHR::OFF_SHOWN_MP);
        p->gauge_copy = 1;
        unit[CHR::OFF_GAUGE_MARK] = 0;
    }
}

void btl_panel_show_left(uint8_t* unit) {
    btl_panel_show(unit, &btl_panel_left, kLeftX, kPanelOwn);
}
void btl_panel_show_left_other(uint8_t* unit) {
    btl_panel_show(unit, &btl_panel_left, kLeftX, kPanelOther);
}
void btl_panel_show_right(uint8_t* unit) {
    btl_panel_show(unit, &btl_panel_right, kRightX, kPanelEnemy);
}
void btl_panel_show_right_other(uint8_t* unit) {
    btl_panel_show(unit, &btl_panel_right, kRightX, kPanelOther);
}
void btl_panel_left_by_id(int32_t id) {
    btl_panel_show(unit_of(id), &btl_panel_left, kLeftX, kPanelOwn);
}
void btl_panel_right_own_by_id(int32_t id) {
    btl_panel_show(unit_of(id), &btl_panel_right, kRightX, kPanelOwn);
}
void btl_panel_right_by_id(int32_t id) {
    btl_panel_show(unit_of(id), &btl_panel_right, kRightX, kPanelEnemy);
}
void btl_panel_left_enemy_by_id(int32_t id) {
    btl_panel_show(unit_of(id), &btl_panel_left, kLeftEnemyX, kPanelEnemy);
}
void btl_panel_left_other_by_id(int32_t id) {
    btl_panel_show(unit_of(id), &btl_panel_left, kLeftX, kPanelOther);
}
void btl_panel_right_other_by_id(int32_t id) {
    btl_panel_show(unit_of(id), &btl_panel_right, kRightX, kPanelOther);
}

// The skill window is closed before the lookup, so it stays open for own units only. An unknown id
// leaves both panels as they were.
void btl_panel_show_unit(int32_t id) {
    btl_skill_win_close();
    uint8_t* u = unit_of(id);
    if (!u) return;
    switch (role_of(u)) {
    case kSideOwn:
        btl_panel_show_left(u);
        btl_skill_win_open(u);
        break;
    case kSideEnemy:
        btl_panel_show_right(u);
        break;
    case kSideOther:
        btl_panel_show_left_other(u);
        break;
    default:
        btl_panel_show_right_other(u);
        break;
    }
}

void btl_panel_show_hover() {
    btl_skill_win_close();
    uint8_t* u = unit_of(btl_hover_unit);
    if (!u) return;
    if (role_of(u) == kSideOwn)
        btl_panel_right_own_by_id(btl_hover_unit);
    else
        btl_panel_show_right(u);
}

// An own actor stands on the left with its target on the right. For any other actor the sides
// swap, so the actor is on the right and its target on the left.
void btl_panel_show_pair(int32_t target_id) {
    btl_skill_win_close();
    uint8_t* actor = unit_of(btl_actor);
    uint8_t* target = unit_of(target_id);
    if (actor && role_of(actor) == kSideOwn) {
        btl_panel_show_left(actor);
        btl_skill_win_open(actor);
        if (target)
            btl_panel_show(target, &btl_panel_right, kRightX, role_of(target) == kSideOwn ? kPanelOwn : kPanelEnemy);
        return;
    }
    if (actor) btl_panel_show_right(actor);
    if (!target) return;
    // A target that is not an own unit gets the wide board at x 2; from 188 it would reach to 828
    // and run under the right panel.
    if (role_of(target) == kSideOwn)
        btl_panel_show_left(target);
    else
        btl_panel_show(target, &btl_panel_left, kLeftEnemyX, kPanelEnemy);
}

// Keeps the window and the sprite. With shown at 0, the next btl_panel_show builds the panel anew
// even for the same unit.
void btl_panel_hide(BTL_PANEL* p) {
    if (!p) return;
    p->shown = 0;
    p->unit = nullptr;
    if (p->sprite) p->sprite->visible = 0;
}

void btl_panels_hide() {
    btl_panel_hide(&btl_panel_left);
    btl_panel_hide(&btl_panel_right);
    btl_skill_win_close();
}

void btl_panels_redraw() {
    btl_panel_left.redraw = btl_panel_right.redraw = 1;
}

void btl_panel_refresh(BTL_PANEL* p) {
    if (!p || !p->active) return;
    // A shown panel is drawn again every frame, whether or not redraw is set.
    if ((p->redraw || p->shown) && p->window) p->window->redraw = 1;
    if (p->sprite) p->sprite->visible = p->shown ? 1 : 0;
}

void btl_panels_refresh() {
    btl_panel_refresh(&btl_panel_left);
    btl_panel_refresh(&btl_panel_right);
}

void btl_panel_requests_clear() {
    request_right = request_left = request_none = 0;
}
void btl_panel_request_right(int32_t id) {
    remember(&request_right, id);
}
void btl_panel_request_left(int32_t id) {
    remember(&request_left, id);
}
void btl_panel_request_none(int32_t id) {
    remember(&request_none, id);
}

void btl_panel_requests_flush() {
    if (request_right != 0) btl_panel_right_by_id(request_right);
    if (request_left != 0) btl_panel_left_by_id(request_left);
    // Comes after the two panels are shown, so a unit that was also requested on a panel has its
    // shown values copied before its mark goes.
    gauge_mark_clear(request_none);
    btl_panel_requests_clear();
}
