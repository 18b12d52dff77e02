// The character detail window on the null device: master data with a human and a monster kind, a sword, armour, a
// shield, a helmet and a ring the human may wear, a hero in the bound game, and a frame driver that moves the
// pointer, presses and lets go as the input layer would.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "castle/castle_services.hpp"
#include "castle_rooms.hpp"
#include "data/bag.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/event_ids.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_layout.hpp"
#include "data/rules/kana_order.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "main_world.hpp"
#include "mainscene/equ_chr.hpp"
#include "mainscene/equ_desc.hpp"
#include "mainscene/equ_forge.hpp"
#include "mainscene/equ_job.hpp"
#include "mainscene/equ_soubi.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/main_services.hpp"
#include "platform/audio_test.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/game_sound.hpp"
#include "shell/sound/sound.hpp"
#include "sound_probe.hpp"
#include "tone.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/ita_label.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

namespace equ_test {

constexpr int32_t kHuman = 8, kMonster = 700;
constexpr int32_t kSword = 101, kSword2 = 102, kArmour = 110, kShield = 120, kHelmet = 130, kRing = 140;
constexpr int32_t kHerb = 1889, kSeed = 1860, kMaterial = 1500;

// The difficulty word of the world record.
constexpr uint32_t kDifficulty = SP::OFF_DIFFICULTY;

class EquWorld : public main_test::MainWorld {
protected:
    void SetUp() override {
        MainWorld::SetUp();
        if (HasFatalFailure()) return;
        md.kind_of(kHuman, "ヒーロー").cls(10).weapon_groups({1, 20, 29, 33});
        md.kind_of(kMonster, "スライム");
        md.item_of(kSword, "ソード", 1, 1).bonus(2, 10).cost(5);
        md.item_of(kSword2, "ロングソード", 1, 1).bonus(2, 30).cost(8);
        md.item_of(kArmour, "ローブ", 2, 20);
        md.item_of(kShield, "シールド", 3, 29);
        md.item_of(kHelmet, "ぼうし", 4, 33);
        md.item_of(kRing, "リング", 5, 39);
        md.item(kHerb, "やくそう", 6, 40);
        md.item(kSeed, "ちからのたね", 6, 40);
        md.item(kMaterial, "てっこう", 8, 42);
        md.item(2399, "はずす", 0, 0);
        ASSERT_TRUE(md.bind());
        kana_order_clear();
        kana_order_init();
        chr_gfx_reset(); // the faces an earlier test cached lie in its texture pool, released since
        plat::wr_u32(sys_para, kDifficulty, 3);
        hero = UnitSpec(kHuman).name("ゆうしゃ").make();
        ASSERT_NE(hero, nullptr);
        accessories(hero, 3);
        equ_soubi = EQU_SOUBI{};
        equ_win = EQU_WIN{};
        ita_close();
        shop_sell_lock_clear();
        equ_desc_close();
        forge_sel_handle = 0;
        std::fill(equ_forge_mats, equ_forge_mats + kForgeMaterials, 0u);
        equ_soubi_dialog = 0;
        equ_job_dialog = 0;
        equ_para_view = 0;
        equ_use = EQU_USE{};
        item_use_count = 1;
    }
    void TearDown() override {
        equ_win_close();
        equ_win_tex_release();
        party_sel_unit = nullptr;
        shop_cat_bar_close();
        MainWorld::TearDown();
    }

    // The castle's shop, synthesis and separation rooms.
    void castle(bool shop, bool synth, bool sep) {
        sys_para[SP::OFF_EVENT_SEEN + kEventUnlockShop] = shop;
        sys_para[SP::OFF_EVENT_SEEN + kEventUnlockForge] = synth;
        sys_para[SP::OFF_EVENT_SEEN + kEventUnlockSplitPot] = sep;
        castle_rooms_set(11, shop);
        castle_rooms_set(14, synth);
        castle_rooms_set(15, sep);
    }
    static void accessories(uint8_t* unit, uint32_t n) {
        plat::wr_u32(unit, CHR::OFF_ACC_BASE, n);
        plat::wr_u32(unit, CHR::OFF_ACC_USABLE, n);
    }
    static uint32_t slot(const uint8_t* unit, uint32_t s) { return plat::rd_u32(unit, chr_equip_slot_off(unit, s)); }
    static uint16_t wearer(uint32_t handle) {
        const uint8_t* r = bag_handle_resolve(handle);
        return r ? plat::rd_u16(r, IINST::OFF_WEARER) : 0xFFFF;
    }
    static std::vector<int32_t> listed_rows() {
        return std::vector<int32_t>(equ_soubi.rows, equ_soubi.rows + equ_soubi.row_count);
    }
    // The item ids of the list in order (0 for the remove entry's handle that no longer resolves).
    static std::vector<int32_t> listed_items() {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < equ_soubi.length; i++) {
            const uint8_t* r = bag_handle_resolve(equ_list[i].id);
            out.push_back(r ? inst_item_id(r) : 0);
        }
        return out;
    }

    // --- the input of one frame: hit areas resolve, then the window runs ---
    static void point(int32_t x, int32_t y) { mouse_x = x, mouse_y = y; }
    static void frame() {
        hit_update();
        equ_win_update();
        key_trg = 0;
    }
    static void press_at(int32_t x, int32_t y) {
        point(x, y);
        hit_update();
        key_trg = KEY_LBUTTON;
        key_hold |= KEY_LBUTTON;
        equ_win_update();
        key_trg = 0;
    }
    static void click_at(int32_t x, int32_t y) {
        press_at(x, y);
        key_hold &= ~KEY_LBUTTON;
    }
    static void release_at(int32_t x, int32_t y) {
        point(x, y);
        key_hold &= ~KEY_LBUTTON;
        frame();
    }
    // Picks at one point, moves over the other for a frame and lets go there.
    static void drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        press_at(x0, y0);
        point(x1, y1);
        frame();
        release_at(x1, y1);
    }
    // A click on an item of a menu window: its first item with that first value.
    static void click_item(const WAKU_WINDOW* w, int32_t value) {
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->hit, nullptr);
        for (int32_t i = 0; i < w->hit->count; i++) {
            const HIT_DATA& it = w->hit->items[i];
            if (it.value1 != value) continue;
            click_at(it.x + it.w / 2, it.y + it.h / 2);
            return;
        }
        FAIL() << "no item " << value;
    }
    // The answer to the yes/no window.
    static void answer(bool yes) { click_item(yesno_window, yes ? 0 : 1); }
    static void cancel() {
        key_trg = KEY_CANCEL;
        frame();
    }
    // Turns the yes/no question down: by cancel, or by "いいえ".
    static void refuse(bool by_cancel) {
        if (by_cancel)
            cancel();
        else
            answer(false);
    }
    // The list's row that holds the item, -1 when it is not listed.
    static int32_t list_row_of(int32_t item) {
        for (int32_t i = 0; i < equ_soubi.length; i++) {
            const uint8_t* r = bag_handle_resolve(equ_list[i].id);
            if (r && inst_item_id(r) == item) return i - equ_soubi.first;
        }
        return -1;
    }
    // Points inside list row i and panel row r.
    static int32_t list_x() { return 1084 + 20; }
    static int32_t list_y(int32_t i) { return (equ_soubi.mode == kEquModeTools ? 70 : 139) + 23 * i + 10; }
    static int32_t row_x(int32_t r) { return kEquPanelX + equ_row_tbl[r].x + 20; }
    static int32_t row_y(int32_t r) { return kEquPanelY + equ_row_tbl[r].y + 10; }

    uint8_t* hero = nullptr;
};

// The sounds of the page made audible: each effect the page plays is a tone of its own pitch, so that the mix of
// a frame tells which one played.
class EquSound : public EquWorld {
protected:
    struct Heard {
        SE_ID id;
        double hz;
    };
    void SetUp() override {
        EquWorld::SetUp();
        if (HasFatalFailure()) return;
        plat::wr_u32(sys_save, OFF_SYS_SAVE_SE_VOLUME, 10);
        plat::wr_u8(sys_save, OFF_SYS_SAVE_SE_ON, 1);
        engine_config.window_active = 1;
        ASSERT_TRUE(plat::audio_open_manual());
        ASSERT_TRUE(GameSound::Initialize());
        se_init();
        int32_t k = 0;
        for (const Heard& h : kTones) {
            tones[k] = tone_wav({h.hz, 200, 44100, 2, 0.5});
            se_preload_table[k] = SE_PRELOAD{h.id, tones[k].data(), static_cast<uint32_t>(tones[k].size()), 1};
            k++;
        }
    }
    void TearDown() override {
        se_stop_all();
        for (SE_PRELOAD& p : se_preload_table) p = SE_PRELOAD{};
        GameSound::Release();
        plat::wr_u8(sys_save, OFF_SYS_SAVE_SE_ON, 0);
        EquWorld::TearDown();
    }
    // The effect heard since the last call ("" for silence, "?" for a pitch no effect has), then silence again.
    static std::string heard() {
        const std::vector<int16_t> pcm = render_frames(2048);
        se_stop_all();
        if (peak(pcm) < 1000) return "";
        const double hz = pitch(pcm);
        for (const Heard& h : kTones)
            if (hz > h.hz - 60 && hz < h.hz + 60) return se_id_label[h.id];
        return "?";
    }
    static constexpr Heard kTones[] = {{SEID_SYS_OK, 300},  {SEID_SYS_ERR, 600}, {SEID_TORU, 900},     {SEID_OKU, 1200},
                                       {SEID_HANASU, 1500}, {SEID_MA_OK, 1800},  {SEID_PF_AGARI, 2100}};
    std::vector<uint8_t> tones[std::size(kTones)];
};

} // namespace equ_test
