// The tavern, tab 49 of the castle screen: the adventurers on offer at its seven seats drawn as status panels in
// the shared list window, their prices and days left beside them; one picked, asked, greeted and paid joins the
// party.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/scene/btl_panel.hpp"
#include "castle/castle_services.hpp"
#include "castle/screens/siro_tabs.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/sakaba.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/serifu.hpp"
#include "ui/notices/tutorial.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/held_icon.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

uint32_t sakaba_pick = 0;

namespace {

// A hire runs through kList, kAsk, kAnswer, kGreet, kGreeting and kHire back to kList; a refusal
// goes from kAnswer by way of kBack. Each sakaba_update handles one state, so the question opens
// an update after the pick.
enum SakabaState : int32_t { kList = 0, kAsk = 10, kAnswer = 12, kBack = 13, kGreet = 15, kGreeting = 20, kHire = 30 };

constexpr int32_t kSeats = 7;
constexpr int32_t kListX = 320, kListW = 1024, kListH = 576, kListPriority = 25;
// The steps are one pixel more than the panel's size. Seven panels in two columns fill four rows,
// the last at y 365.
constexpr int32_t kPanelX = 48, kPanelStepX = 449, kPanelY = 56, kPanelStepY = 103, kPanelW = 448, kPanelH = 102;
constexpr int32_t kPortrait = 80, kPortraitAt = 3, kNameX = 86, kNameY = 4, kNameW = 120;
constexpr int32_t kSkillX = 379, kSkillY = 5, kSkillStep = 19, kSkillW = 64;
constexpr int32_t kSideX = 4, kSideY = 56, kSideStepY = 80, kSidePriority = 20, kBgPriority = 14;
constexpr int32_t kPriceX = 200, kPriceY = 26, kDaysX = 200, kDaysY = 50;
constexpr int32_t kGreetLine = 18, kMusicFade = 960;
constexpr uint32_t kHoverColour = 0x80FFFF00;
constexpr int32_t kKeeperKinds[2] = {277, 276};

enum SakabaImage : int32_t { kImgBg, kImgInfoBg, kImgParaBg, kImgParaKaz, kImgChrWinBg, kImgCount };
constexpr const char* kImages[kImgCount] = {"CID_SIRO_SAKABA_BG", "CID_SIRO_SAKABA_INFO_BG", "CID_SIRO_SAKABA_PARA_BG",
                                            "CID_SIRO_SAKABA_PARA_KAZ", "CID_SIRO_CHR_WIN_BG"};

// Holds the textures and sprites from sakaba_init to sakaba_term. The state field is not cleared
// in between visits, so built is what tells the next init to start at the list.
struct SAKABA {
    int32_t built; // the first build since the tab was left is done
    int32_t state;
    int32_t tab;
    TEX_DATA* tex[kImgCount];
    SPR_DATA* bg;
    SPR_DATA* side; // the prices and days left, drawn each frame
    SPR_DATA* hover;
} T;

// One buffer serves all offers: what shown returns is overwritten by its next call, so a caller
// must finish with one offer before asking for another.
uint8_t shown_record[CHR::SIZE];

// The offer's record as the list shows it: at level 1 on the hard difficulties, HP and MP full.
const uint8_t* shown(const uint8_t* unit) {
    // Works on a copy, so the lowered level and the filled HP and MP do not reach the offer's own
    // record.
    std::memcpy(shown_record, unit, CHR::SIZE);
    if (diff_is_hard_any()) {
        plat::wr_i64(shown_record, CHR::OFF_LEVEL, 1);
        plat::wr_i64(shown_record, CHR::OFF_CREATION_LEVEL, 1);
        chr_recalc(shown_record);
    }
    // Comes after chr_recalc, so that on the hard difficulties the final values copied are those
    // of the recalculated record.
    plat::wr_i64(shown_record, CHR::OFF_HP, plat::rd_i64(shown_record, CHR::OFF_FINAL));
    plat::wr_i64(shown_record, CHR::OFF_MP, plat::rd_i64(shown_record, CHR::OFF_FINAL + 8));
    return shown_record;
}

// Null for an empty seat, which shows as a kind of 0 or less; list_draw and list_build pass over
// such seats.
uint8_t* offer_unit(int32_t seat) {
    const int32_t kind = sakaba_offer_at_seat(seat);
    return kind > 0 ? chr_get_by_kind(kind) : nullptr;
}

void portrait(const uint8_t* u, int32_t x, int32_t y) {
    const CHR_GFX* g = chr_gfx_get(plat::rd_i32(u, CHR::OFF_KIND));
    if (!g || !g->main) return;
    sprite_draw_scaled(g->main, x + kPortraitAt, y + kPortraitAt, kPortrait, kPortrait);
}

void list_draw(WIN_DATA* surface, WAKU_WINDOW*) {
    int32_t k = 0;
    for (int32_t seat = 0; seat < kSeats; seat++) {
        const uint8_t* offer = offer_unit(seat);
        if (!offer) continue;
        // k counts the offers drawn and not the seats, so the panels close up over empty ones:
        // offers at seats 0, 2 and 5 get k 0, 1 and 2, the third at x 48, y 159. list_build has to
        // use the same sum, or the hit cells would part from the panels.
        const int32_t x = kPanelX + kPanelStepX * (k % 2), y = kPanelStepY * (k / 2) + kPanelY;
        k++;
        const uint8_t* u = shown(offer);
        btl_panel_body_draw(u, x, y, kPanelOwn, kPanelBody);
        portrait(u, x, y);
        font_draw_text(surface, 14, x + kNameX, y + kNameY, kNameW, 255, 255, 255, 255,
                       reinterpret_cast<const char*>(u + CHR::OFF_NAME), 0);
        const uint32_t selected = chr_sel_entry(u);
        for (uint32_t i = 0; i < CHR::SKILLSET_SLOTS; i++) {
            const int32_t sy = y + kSkillY + kSkillStep * static_cast<int32_t>(i);
            // Drawn before the name, so that the text of the selected skill set lies on top of the
            // bar.
            if (i == selected) sprite_draw_rect(x + kSkillX - 1, sy, kSkillW + 2, 16, 224, 224, 64, 255);
            const char* name = skl_name(plat::rd_i32(u, chr_skillset_entry_off(u, i)));
            if (name && *name) font_draw_text(surface, 14, x + kSkillX, sy, kSkillW, 255, 255, 255, 255, name, 0);
        }
    }
}

// The side panel: each offer's price and days left, in the order of the list.
void side_draw(SPR_DATA*) {
    int32_t k = 0;
    for (int32_t seat = 0; seat < kSeats; seat++) {
        const int32_t kind = sakaba_offer_at_seat(seat);
        if (kind <= 0) continue;
        // The rows close up here as well: the second offer stands at y 136 whatever its seat.
        const int32_t y = kSideY + kSideStepY * k++;
        TEX_DATA* row = T.tex[kImgParaBg];
        sprite_draw_part(row, 0, 0, picture_width(row), picture_height(row), kSideX, y);
        btl_num_draw(sakaba_offer_price(kind), kSideX + kPriceX, y + kPriceY);
        btl_num_draw(sakaba_offer_days_left(kind), kSideX + kDaysX, y + kDaysY);
    }
}

// Room for a panel at every seat: a window made for fewer items drops the offers past them.
void list_build() {
    WAKU_WINDOW* w = sakaba_list_begin(kListW, kListH, 14, kSeats, "CID_SIRO_CHR_WIN_BG", kListPriority, list_draw);
    if (!w) return;
    waku_set_pos(w, kListX, 0);
    int32_t k = 0;
    for (int32_t seat = 0; seat < kSeats; seat++) {
        if (!offer_unit(seat)) continue;
        // The cell is numbered by k but carries the seat as its first value, which list_step
        // passes on to pick.
        waku_add_cell(w, k, seat, 1, kPanelW, kPanelH, kPanelX + kPanelStepX * (k % 2),
                      kPanelStepY * (k / 2) + kPanelY);
        k++;
    }
    waku_items_end(w);
    waku_show(w);
}

const HIT_DATA* hovered() {
    // A missing list window or hit data counts as nothing hovered.
    return sakaba_list_win && sakaba_list_win->hit ? hit_current_item(sakaba_list_win->hit) : nullptr;
}

void pick(int32_t seat) {
    const int32_t kind = sakaba_offer_at_seat(seat);
    if (kind <= 0) return;
    const int64_t price = sakaba_offer_price(kind);
    const int64_t gold = sys_para ? plat::rd_i64(sys_para, SP::OFF_GOLD) : 0;
    // A price equal to the gold held is accepted: 500 against 500 passes, 501 does not. Without
    // sys_para the gold counts as 0. Nothing is paid yet; that waits for kHire.
    if (static_cast<uint64_t>(price) > static_cast<uint64_t>(gold)) {
        se_play(SEID_SYS_ERR);
        return;
    }
    se_play(SEID_SYS_OK);
    sakaba_pick = static_cast<uint32_t>(kind);
    // Keeps the list from answering during the question and the greeting; kBack or kHire resumes
    // it.
    hit_suspend_all();
    T.state = kAsk;
}

uint8_t* picked_unit() {
    return chr_get_by_kind(static_cast<int32_t>(sakaba_pick));
}

void list_step() {
    // While a character is being dragged the frame is given no target, so no panel is marked as
    // hovered.
    slot_hover_frame(T.hover, chr_drag.active ? nullptr : hovered(), kListPriority + 1, kHoverColour);
    // Cancel is tested first and returns, so a confirm in the same frame picks nobody.
    if (key_trg & KEY_CANCEL) {
        se_play(SEID_SYS_OK);
        main_mode_request(MAIN_MODE_FIELD);
        return;
    }
    const HIT_DATA* it = hovered();
    if (it && (key_trg & KEY_CONFIRM)) pick(it->value1);
}

} // namespace

void sakaba_init(int32_t tab) {
    T.tab = tab;
    // The pictures come first, since the sprites below are cut from them and take their sizes.
    for (int32_t i = 0; i < kImgCount; i++) T.tex[i] = tex_load(kImages[i]);
    T.bg =
        sprite_new_cut(T.tex[kImgBg], 0, 0, picture_width(T.tex[kImgBg]), picture_height(T.tex[kImgBg]), kBgPriority);
    if (T.bg) T.bg->visible = 1;
    TEX_DATA* info = T.tex[kImgInfoBg];
    T.side = sprite_new_cut(info, 0, 0, picture_width(info), picture_height(info), kSidePriority);
    if (T.side) {
        // side_draw asks for prices and days as it draws, so a change in them needs no rebuild of
        // the panel.
        T.side->draw_proc = side_draw;
        T.side->visible = 1;
    }
    sakaba_offer_release_all();
    for (int32_t kind : kKeeperKinds) chr_gfx_get(kind);
    slot_sprite_take(T.hover);
    // Only the first init after sakaba_term resets the state; a further one without it would leave
    // a conversation where it stood.
    if (!T.built) {
        T.state = kList;
        T.built = 1;
    }
    list_build();
}

// Keeps the tab number and sakaba_pick. Clearing built makes the next sakaba_init begin at the
// list, even if the tab was left in the middle of a conversation.
void sakaba_term() {
    sakaba_list_close();
    spr_release(T.bg);
    spr_release(T.side);
    spr_release(T.hover);
    T.bg = T.side = T.hover = nullptr;
    // Taken by reference, so that the array's own entries are nulled and not copies of them.
    for (TEX_DATA*& t : T.tex) {
        tex_release(t);
        t = nullptr;
    }
    T.built = 0;
}

void sakaba_update() {
    // As long as the introduction returns nonzero, the state below stands still.
    if (tutorial_intro() != 0) {
        main_input_lock = 0;
        return;
    }
    switch (T.state) {
    case kList:
        list_step();
        break;
    case kAsk: {
        const uint8_t* u = picked_unit();
        char question[256];
        // A name too long for the buffer is cut by snprintf, and a missing record gives an empty
        // name.
        std::snprintf(question, sizeof(question), "%sに　はなしかけますか？",
                      u ? reinterpret_cast<const char*>(u + CHR::OFF_NAME) : "");
        yesno_open(question);
        T.state = kAnswer;
        break;
    }
    case kAnswer: {
        // Negative means not answered yet, 0 declines, and any other value goes on to the
        // greeting.
        const int answer = yesno_answer();
        if (answer < 0) break;
        yesno_close();
        if (answer == 0) {
            se_play(SEID_SYS_OK);
            T.state = kBack;
        } else {
            T.state = kGreet;
        }
        break;
    }
    case kBack:
        // Resuming has an update of its own, so the press that declined is not read again by
        // list_step.
        hit_resume_all();
        T.state = kList;
        break;
    case kGreet:
        bgm_fade_down(kMusicFade);
        // The line is chosen by the unit's id and not by its kind. Without a record no line is
        // spoken, but the sound still plays and the hire goes on.
        if (const uint8_t* u = picked_unit()) serifu_say(plat::rd_i32(u, CHR::OFF_UNIT_ID), kGreetLine);
        se_play_single("SEID_PF_NAKAMA");
        T.state = kGreeting;
        break;
    case kGreeting:
        // Confirm cuts both sound and message short. Either way the hire waits until the sound has
        // ended and the message is closed, so neither is broken off by the rebuild in kHire.
        if (key_trg & KEY_CONFIRM) {
            se_stop_single();
            serifu_close();
        }
        if ((!se_single || !se_single->used) && !serifu_active()) T.state = kHire;
        break;
    case kHire: {
        const int32_t kind = static_cast<int32_t>(sakaba_pick);
        // The price is looked up and paid while the offer still stands, before sakaba_offer_take.
        gold_sub(sakaba_offer_price(kind));
        se_stop_single();
        bgm_fade_in(kMusicFade);
        T.state = kList;
        hit_resume_all();
        sakaba_offer_take();
        const int32_t tab = T.tab;
        // Closing and building the tab again gives a list made from the offers left after the
        // hire. The music and the hit areas were restored above, as neither sakaba_term nor
        // sakaba_init does so itself.
        sakaba_term();
        sakaba_init(tab);
        break;
    }
    default:
        T.state = kList;
        break;
    }
}
