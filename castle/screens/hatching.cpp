/*
 * Runs one hatching as a sequence of states: begin picks the egg and loads its portrait, then
 * update is called until it returns 1. The egg is looked up by its id at each use, so no pointer
 * to it is kept between frames. The newborn is committed only once the name input has ended.
 */
#include "castle/screens/hatching.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "castle/tamago_hatch.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "ui/story/name_input.hpp"
#include "ui/toolkit/sprite_cut.hpp"

TAMAGO_HATCH tamago_hatch;

namespace {

TAMAGO_HATCH& T = tamago_hatch;
constexpr int32_t kPortraitX = -40, kPortraitY = 69, kPortraitPriority = 162;
constexpr int32_t kNameChars = 6, kNameLayout = 4;

uint8_t* egg() {
    return tamago_hatch_id > 0 ? chr_get_by_id(tamago_hatch_id) : nullptr;
}

void news() {
    // The extra byte keeps the text terminated when the name fills its whole field.
    char name[CHR::NAME_LEN + 1] = {};
    if (const uint8_t* e = egg()) std::memcpy(name, e + CHR::OFF_NAME, CHR::NAME_LEN);
    char line[CHR::NAME_LEN + 64];
    std::snprintf(line, sizeof line, "%sの卵が孵化しました！！", name);
    info_reset();
    info_add_line(line);
    info_show();
}

void naming() {
    info_close();
    const uint8_t* e = egg();
    std::memset(name_edit_buf, 0, sizeof name_edit_buf);
    // The input opens with a name picked for the egg's kind already in the buffer.
    if (e) chr_pick_name(plat::rd_i32(e, CHR::OFF_KIND), name_edit_buf);
    name_input_open(name_edit_buf, kNameChars, 0, kNameLayout, "名前をいれてください");
}

// The name accepted: it becomes the newborn's, and the newborn and its warmers are set free.
bool named() {
    name_input_update();
    if (name_input_state() == kNameRunning) return false;
    name_input_close();
    if (uint8_t* e = egg()) {
        std::memset(e + CHR::OFF_NAME, 0, CHR::NAME_LEN);
        // The field is zeroed and at most NAME_LEN - 1 bytes are copied, so the stored name always
        // ends in a zero.
        std::memcpy(e + CHR::OFF_NAME, name_edit_buf, std::min<size_t>(std::strlen(name_edit_buf), CHR::NAME_LEN - 1));
        game_start_fix_name();
        tamago_hatch_commit();
    }
    return true;
}

} // namespace

void tamago_hatch_begin() {
    tamago_hatch_free();
    tamago_hatch_id = tamago_find_hatchable();
    T.state = kHatchNews;
    const uint8_t* e = egg();
    if (!e) return;
    T.portrait_tex = tex_load(chr_cid_serifu(plat::rd_i32(e, CHR::OFF_KIND)));
    // A missing picture does not stop the hatching: the state is already set, and the news and
    // naming go on without a portrait.
    if (!T.portrait_tex) return;
    T.portrait = spr_create();
    if (!T.portrait) return;
    sprite_fit_picture(T.portrait, T.portrait_tex);
    T.portrait->x = kPortraitX, T.portrait->y = kPortraitY;
    T.portrait->priority = kPortraitPriority;
    T.portrait->visible = 1;
}

int32_t tamago_hatch_update() {
    switch (T.state) {
    case kHatchNews:
        news();
        T.state = kHatchNaming;
        return 0;
    case kHatchNaming:
        if (!(key_trg & KEY_CONFIRM)) return 0;
        naming();
        T.state = kHatchNamed;
        return 0;
    case kHatchNamed:
        if (named()) T.state = kHatchOver;
        return 0;
    // Reached one call after the naming ends; only here is the portrait released and 1 returned.
    default:
        tamago_hatch_free();
        return 1;
    }
}

// The sprite goes before the texture it shows. Nulling both keeps the next begin, which starts
// with this call, from releasing them twice.
void tamago_hatch_free() {
    spr_release(T.portrait);
    T.portrait = nullptr;
    tex_release(T.portrait_tex);
    T.portrait_tex = nullptr;
}
