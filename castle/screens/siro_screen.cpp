// The castle screen as a mode of the scene "main": its enter, leave and frame, the background under the tabs, the
// command bar's tab buttons that switch them, and the refusal to leave while a room is set aside.
#include "castle/screens/siro_screen.hpp"

#include "castle/castle_services.hpp"
#include "castle/screens/siro_tabs.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/notices/tutorial.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

int32_t siro_tab = kSiroTabSakaba;
int32_t siro_state = kSiroIdle;

namespace {

constexpr int32_t kBgW = 1280, kBgH = 687, kBgPriority = 11;
constexpr BGM_TRACK kTavernMusic = 4;

SPR_DATA* bg_sprite = nullptr;
TEX_DATA* bg_tex = nullptr;

bool confirmed() {
    return (key_trg & KEY_CONFIRM) != 0;
}

const HIT_DATA* current(WAKU_WINDOW* w) {
    return w && w->hit ? hit_current_item(w->hit) : nullptr;
}

void tab_start() {
    switch (siro_tab) {
    case kSiroTabMake:
        siro_make_init();
        break;
    case kSiroTabChr:
        siro_chr_init();
        break;
    case kSiroTabShop:
        shop_init(kSiroTabShop, -1);
        break;
    case kSiroTabSakaba:
        sakaba_init(kSiroTabSakaba);
        break;
    case kSiroTabDrop:
        drop_item_init();
        break;
    case kSiroTabShopBuy:
        shop_init(kSiroTabShopBuy, 50);
        break;
    case kSiroTabShopSell:
        shop_init(kSiroTabShopSell, 51);
        break;
    case kSiroTabShopBook:
        shop_init(kSiroTabShopBook, 52);
        break;
    default:
        break;
    }
}

void tab_update() {
    switch (siro_tab) {
    case kSiroTabMake:
        siro_make_update();
        break;
    case kSiroTabChr:
        siro_chr_update();
        break;
    case kSiroTabShop:
    case kSiroTabShopBuy:
    case kSiroTabShopSell:
    case kSiroTabShopBook:
        shop_update();
        break;
    case kSiroTabSakaba:
        sakaba_update();
        break;
    case kSiroTabDrop:
        drop_item_update();
        break;
    default:
        break;
    }
}

// The screen cannot be left, nor its tab changed, while a room waits set aside: the pop-up says so.
void refusal_step() {
    if (siro_state == kSiroRefuse) {
        hit_suspend_all();
        info_reset();
        info_set_title("");
        info_add_line("部屋を退避した状態では抜けられません！");
        info_show();
        siro_state = kSiroRefuseShown;
        return;
    }
    if (!confirmed()) return;
    info_close();
    hit_resume_all();
    siro_state = kSiroIdle;
}

// A confirm on an enabled system-bar button; true when it took the frame.
bool sysbar_press() {
    const HIT_DATA* it = current(sysbar_win);
    if (!it || !confirmed() || it->value2 == 0) return false;
    if (!siro_aside_active) return main_sysbar_click();
    se_play(SEID_SYS_OK);
    siro_leave_refused();
    return true;
}

// A confirm on one of the castle's tab buttons; true when it took the frame.
bool tab_press() {
    const HIT_DATA* it = comk_bar.hit ? hit_current_item(comk_bar.hit) : nullptr;
    if (!it || !confirmed() || it->value1 < 31 || it->value1 > 38) return false;
    se_play(SEID_SYS_OK);
    if (main_com_enabled(it->value1) == 0) return true;
    if (siro_leave_refused()) return true;
    const int32_t tab = main_com_to_tab(it->value1);
    if (tab == siro_tab) return true;
    siro_term();
    siro_tab = tab;
    bgm_request(tab == kSiroTabSakaba
                    ? kTavernMusic
                    : static_cast<BGM_TRACK>(sys_para ? plat::rd_u32(sys_para, SP::OFF_MUSIC_FIELD) : 0));
    siro_init();
    comk_build();
    return true;
}

} // namespace

bool siro_leave_refused() {
    if (!siro_aside_active) return false;
    siro_state = kSiroRefuse;
    return true;
}

void siro_enter() {
    siro_init();
}

void siro_leave() {
    siro_term();
}

void siro_init() {
    siro_state = kSiroIdle;
    bg_tex = tex_load("CID_SIRO_BG");
    bg_sprite = sprite_new_cut(bg_tex, 0, 0, kBgW, kBgH, kBgPriority);
    if (bg_sprite) bg_sprite->visible = 1;
    tab_start();
}

void siro_term() {
    drop_item_term();
    siro_make_term();
    siro_chr_term();
    sakaba_term();
    shop_term();
    spr_release(bg_sprite);
    bg_sprite = nullptr;
    tex_release(bg_tex);
    bg_tex = nullptr;
}

void siro_update() {
    if (tutorial_update() != 0) return;
    if (siro_state != kSiroIdle) {
        refusal_step();
        return;
    }
    if (main_input_lock) return;
    if (tutorial_check() != 0) {
        main_input_lock = 0;
        return;
    }
    if (sysbar_press()) return;
    if (tab_press()) return;
    tab_update();
}
