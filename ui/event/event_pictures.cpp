// The event sprite set and the commands on the background and the picture slots: loading, hiding, clearing, the
// cross-fade, the fades through white, the alpha fades and the alpha group.
#include "ui/event/event_pictures.hpp"

#include <cstring>

#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "ui/event/event_commands.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"

// Owns the sprites and textures of an event's background, picture slots, figures and shadows, and
// carries out the commands on them. An executor loads R.label into a place, positions it, moves
// R.line on and, for a fade, starts a numbered wait; the matching wait function then sets the
// alpha from the fade progress until it reaches 255. Between ALPHA_SET and the end of a group fade
// the loads are also recorded, so they can fade together. event_sprites_create has to run first,
// because a place without a sprite loads nothing.
EVENT_PICS event_pics;

namespace {

EVENT_RUNNER& R = event_runner;
EVENT_PICS& P = event_pics;

template <typename F> void each_place(F f) {
    f(P.bg);
    for (EVENT_PIC& p : P.pic) f(p);
    for (int32_t i = 0; i < kEventFigurePlaces; i++) {
        f(P.figure[i]);
        f(P.shadow[i]);
    }
}

// The priority of a picture slot, with the upper-layer mark; the stand pictures take the lower-layer mark too.
int32_t pic_priority(int32_t slot, bool stand) {
    if (R.upper_layer) {
        R.upper_layer = 0;
        if (stand) R.lower_layer = 0;
        return kPriPictureHigh + slot;
    }
    if (stand && R.lower_layer) {
        R.lower_layer = 0;
        return kPriPictureLow + slot;
    }
    return kPriPicture + slot;
}

EVENT_PIC& slot_of(int32_t slot) {
    // A slot outside the array falls back to slot 0.
    return P.pic[slot >= 0 && slot < kEventPicSlots ? slot : 0];
}

void place(EVENT_PIC& p, int32_t x, int32_t y) {
    if (!p.spr) return;
    p.spr->x = x;
    p.spr->y = y;
}

// CG0 .. CG3 and the fades that load like them: the label into the slot, placed by the window variant and the
// stand-picture alias.
EVENT_PIC& load_cg(int32_t code) {
    const int32_t slot = R.pic_slot;
    EVENT_PIC& p = slot_of(slot);
    event_pic_load(p, R.label, pic_priority(slot, false), true);
    if (R.sd_alias)
        place(p, R.variant ? 230 : 242, 100);
    else
        place(p, R.variant ? 100 : 0, 0);
    event_alpha_record(code, slot);
    return p;
}

// The entry of the alpha group as a place: the background, a picture slot or a figure place; null for the rest.
EVENT_PIC* group_place(const EVENT_ALPHA_ENTRY& e, EVENT_PIC** shadow) {
    *shadow = nullptr;
    const int32_t c = e.code;
    if (c == kEvBg) return &P.bg;
    if ((c >= kEvCg0 && c <= kEvCg3) || (c >= kEvCgAinFirst && c <= kEvCgAoutLast) || (c >= kEvStm && c <= kEvStr))
        return &slot_of(e.slot);
    const bool figure = (c >= kEvFigureFirst && c <= kEvFigureOnLast) || (c >= kEvSideFirst && c <= kEvSideOnLast) ||
                        (c >= kEvSideInFirst && c <= kEvSideInLast);
    if (figure && e.slot >= 0 && e.slot < kEventFigurePlaces) {
        *shadow = &P.shadow[e.slot];
        return &P.figure[e.slot];
    }
    return nullptr;
}

void group_alpha(int32_t alpha) {
    for (int32_t i = 0; i < P.alpha_count; i++) {
        EVENT_PIC* shadow = nullptr;
        EVENT_PIC* p = group_place(P.alpha_group[i], &shadow);
        if (!p) continue;
        event_pic_alpha(*p, alpha);
        // Shadows reach 160 at most: a figure at 255 has a shadow of 160, one at 128 a shadow of
        // 80.
        if (shadow) event_pic_alpha(*shadow, alpha * 160 / 255);
    }
}

int32_t fade_speed_units() {
    return event_fade_units(R.fade_speed, kEventDefaultFadeSpeed);
}

int32_t alpha_speed_units() {
    return event_fade_units(R.alpha_speed, kEventDefaultAlphaSpeed);
}

} // namespace

// --- the set and its places ---

void event_sprites_create() {
    // Frees the old set first, so a second call does not lose sprites.
    event_sprites_free();
    each_place([](EVENT_PIC& p) {
        p.spr = spr_create();
        if (p.spr) p.spr->visible = 0;
    });
    if (P.bg.spr) P.bg.spr->priority = kPriBackgroundIdle;
    for (int32_t i = 0; i < kEventPicSlots; i++)
        if (P.pic[i].spr) P.pic[i].spr->priority = i == kEventWhiteSlot ? kPriWhite : kPriPicture + i;
    for (int32_t i = 0; i < kEventFigurePlaces; i++) {
        // Figures and shadows alternate: figure 0 is at kPriFigure, shadow 1 one above it and
        // figure 1 two above it.
        if (P.figure[i].spr) P.figure[i].spr->priority = kPriFigure + 2 * i;
        if (P.shadow[i].spr) P.shadow[i].spr->priority = kPriFigure - 1 + 2 * i;
    }
}

void event_sprites_free() {
    each_place([](EVENT_PIC& p) {
        tex_release(p.tex);
        spr_release(p.spr);
        // Clearing the place drops both released pointers, so freeing again finds nothing.
        p = EVENT_PIC{};
    });
    P.alpha_recording = P.alpha_count = 0;
}

void event_sprites_hide() {
    each_place([](EVENT_PIC& p) { event_pic_hide(p); });
}

// Replaces the picture of a place. The old texture is released even when there is no sprite. Alpha
// is set to 255 here, so a caller that wants to fade in must set 0 after the load, not before.
void event_pic_load(EVENT_PIC& p, const char* label, int32_t priority, bool variant) {
    tex_release(p.tex);
    p.tex = nullptr;
    if (!p.spr) return; // no sprite to show it: nothing is loaded
    p.tex = variant ? tex_load_variant(label) : tex_load(label);
    p.spr->priority = priority;
    spr_set_texture(p.spr, p.tex);
    p.spr->a = 255;
    spr_fit_texture(p.spr);
    p.spr->visible = p.tex ? 1 : 0; // with no picture the place shows nothing
}

void event_pic_release(EVENT_PIC& p) {
    event_pic_hide(p);
    tex_release(p.tex);
    p.tex = nullptr;
    // Detaches the texture so that the sprite does not point at one already released.
    if (p.spr) spr_set_texture(p.spr, nullptr);
}

void event_pic_hide(EVENT_PIC& p) {
    if (p.spr) p.spr->visible = 0;
}

void event_pic_alpha(EVENT_PIC& p, int32_t alpha) {
    if (p.spr) p.spr->a = static_cast<uint8_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
}

// Attaches the place's texture again, as needed after event_pic_move. Position, priority and alpha
// stay as the sprite had them.
void event_pic_show(EVENT_PIC& p) {
    if (!p.spr) return;
    spr_set_texture(p.spr, p.tex);
    spr_fit_texture(p.spr);
    p.spr->visible = p.tex ? 1 : 0;
}

// Hands the texture over instead of loading it twice: the target's old one is released and the
// source is emptied, so it has one owner. The target shows it after event_pic_show.
void event_pic_move(EVENT_PIC& from, EVENT_PIC& to) {
    tex_release(to.tex);
    to.tex = from.tex;
    from.tex = nullptr;
    event_pic_hide(from);
    if (from.spr) spr_set_texture(from.spr, nullptr);
}

int32_t event_fade_units(int32_t speed, int32_t fallback) {
    // Computed in 64 bits because a script may give a huge speed; the result is held at INT32_MAX.
    // A speed of 30 gives 480 units, and zero or less uses the fallback.
    const int64_t units = static_cast<int64_t>(speed > 0 ? speed : fallback) * 16;
    return units > INT32_MAX ? INT32_MAX : static_cast<int32_t>(units);
}

bool event_alpha_record(int32_t code, int32_t slot) {
    if (!P.alpha_recording) return false;
    // A full group drops further entries, yet the result is still true, since it tells whether
    // recording is on.
    if (P.alpha_count < kEventAlphaGroupMax) P.alpha_group[P.alpha_count++] = {code, slot};
    return true;
}

// --- executors ---

void event_exec_bg(int32_t code) {
    int32_t priority = kPriBackground;
    if (R.lower_layer) { // the upper mark does not reach the background: it waits for the next picture
        R.lower_layer = 0;
        priority = kPriBackgroundLow;
    }
    event_pic_load(P.bg, R.label, priority, true);
    place(P.bg, 0, 0);
    event_alpha_record(code, 0);
    R.line++;
}

void event_exec_bg_off(int32_t) {
    event_pic_release(P.bg);
    R.line++;
}

void event_exec_cg(int32_t code) {
    load_cg(code);
    R.line++;
}

void event_exec_cg_ain(int32_t code) {
    EVENT_PIC& p = load_cg(code);
    R.line++;
    if (P.alpha_recording) return; // the group's fade takes it
    // Hidden before the wait starts, so the picture is not seen at full strength before its fade.
    event_pic_alpha(p, 0);
    event_wait_begin(25);
}

void event_exec_cg_aout(int32_t code) {
    load_cg(code);
    R.line++;
    if (P.alpha_recording) return;
    event_wait_begin(26);
}

void event_exec_stand(int32_t code) {
    const int32_t slot = R.pic_slot; // STL 1, STM 2, STR 3
    EVENT_PIC& p = slot_of(slot);
    event_pic_load(p, R.label, pic_priority(slot, true), true);
    // Slots 1, 2 and 3 land at x = -256, 0 and 256.
    place(p, (slot - 2) * 256, 0);
    event_alpha_record(code, slot);
    R.line++;
}

void event_exec_pic_off(int32_t) {
    event_pic_hide(slot_of(R.pic_slot));
    R.line++;
}

void event_exec_stand_all_off(int32_t) {
    for (int32_t slot = 1; slot <= 3; slot++) event_pic_hide(P.pic[slot]);
    R.line++;
}

// Slots 0 to 3 and the background give up their textures; the white layer, figures and shadows are
// just hidden and keep theirs.
void event_exec_cg_clr(int32_t) {
    for (int32_t slot = 0; slot < 4; slot++) event_pic_release(P.pic[slot]);
    event_pic_release(P.bg);
    event_pic_hide(P.pic[kEventWhiteSlot]);
    for (int32_t i = 0; i < kEventFigurePlaces; i++) {
        event_pic_hide(P.figure[i]);
        event_pic_hide(P.shadow[i]);
    }
    R.line++;
}

// The new picture comes up in slot 3 over the old one in slot 0; event_wait_xcg moves it down to
// slot 0 at the end, which leaves slot 3 free for the next cross-fade.
void event_exec_xcg(int32_t code) {
    EVENT_PIC& p = P.pic[3];
    event_pic_load(p, R.label, pic_priority(3, false), true);
    place(p, 0, 0);
    event_pic_alpha(p, 0);
    event_alpha_record(code, 3);
    R.line++;
    event_wait_begin(3);
}

void event_exec_wcg(int32_t code) {
    EVENT_PIC& p = P.pic[0];
    event_pic_load(p, R.label, pic_priority(0, false), true);
    place(p, 0, 0);
    event_alpha_record(code, 0);
    // White covers the new picture in slot 0 and then fades off it. This uses slot 3, so a picture
    // there is replaced.
    event_pic_load(P.pic[3], kLabelWhite, kPriWhite, true);
    place(P.pic[3], 0, 0);
    R.line++;
    // The wait number also carries the speed: event_wait_wcg takes the script's fade speed for 5
    // and the slow fade for 4.
    event_wait_begin(code == kEvWcgs ? 5 : 4);
}

// WFL, WHITE_IN and WHITE_OUT: the white layer over everything, fading away or coming up.
void event_exec_white(int32_t code) {
    EVENT_PIC& w = P.pic[kEventWhiteSlot];
    event_pic_load(w, kLabelWhite, kPriWhite, code != kEvWfl);
    place(w, 0, 0);
    R.line++;
    if (code == kEvWhiteOut) {
        event_pic_alpha(w, 0);
        event_wait_begin(7);
    } else {
        event_wait_begin(6);
    }
}

void event_exec_alpha_set(int32_t) {
    P.alpha_recording = 1;
    P.alpha_count = 0;
    R.line++;
}

void event_exec_alpha_fade(int32_t code) {
    // Puts the group at 0 before its fade in begins; a fade out starts from the alpha the pictures
    // have.
    if (code == kEvAlphaIn) group_alpha(0);
    R.line++;
    event_wait_begin(code == kEvAlphaIn ? 27 : 28);
}

// --- waits ---

int32_t event_wait_xcg() {
    const int32_t p = event_fade_progress(kEventSlowFade);
    event_pic_alpha(P.pic[3], p);
    if (p < 255) return 0;
    event_pic_move(P.pic[3], P.pic[0]);
    event_pic_show(P.pic[0]);
    return 1;
}

int32_t event_wait_wcg() {
    const int32_t p = event_fade_progress(R.wait == 5 ? fade_speed_units() : kEventSlowFade);
    event_pic_alpha(P.pic[3], 255 - p);
    if (p < 255) return 0;
    event_pic_release(P.pic[3]);
    event_pic_show(P.pic[0]);
    return 1;
}

int32_t event_wait_white_away() {
    const int32_t p = event_fade_progress(fade_speed_units());
    event_pic_alpha(P.pic[kEventWhiteSlot], 255 - p);
    if (p < 255) return 0;
    event_pic_release(P.pic[kEventWhiteSlot]);
    return 1;
}

int32_t event_wait_white_up() {
    const int32_t p = event_fade_progress(fade_speed_units());
    event_pic_alpha(P.pic[kEventWhiteSlot], p);
    // The white layer stays loaded at full strength, covering the screen until a later command
    // removes it.
    return p >= 255 ? 1 : 0;
}

int32_t event_wait_cg_ain() {
    const int32_t p = event_fade_progress(alpha_speed_units());
    event_pic_alpha(slot_of(R.pic_slot), p);
    return p >= 255 ? 1 : 0;
}

int32_t event_wait_cg_aout() {
    const int32_t p = event_fade_progress(alpha_speed_units());
    event_pic_alpha(slot_of(R.pic_slot), 255 - p);
    if (p < 255) return 0;
    // R.pic_slot must still name the same slot as when the fade began.
    event_pic_release(slot_of(R.pic_slot));
    return 1;
}

int32_t event_wait_alpha_group() {
    const int32_t p = event_fade_progress(alpha_speed_units());
    group_alpha(R.wait == 27 ? p : 255 - p);
    if (p < 255) return 0;
    // Recording ends with the fade and not when it starts. After a fade out the pictures stay
    // loaded at alpha 0, unlike in event_wait_cg_aout, which releases its picture.
    P.alpha_recording = 0;
    return 1;
}
