// The settings dialog of the window menu: volumes, speeds, sound switches and the full-screen options.
#include <cstring>

#include "platform/bytes.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/dialogs/dialogs.hpp"
#include "shell/sound/sound.hpp"

using plat::dlg::Ctl;
using plat::dlg::ctl;

namespace {

// Shows the stored volumes, speeds and switches and, on OK, writes them back to the system save.
// One table, kTracks, drives the track bars in the layout, the loading and the storing, so a row
// added there reaches all three. The check boxes are handled one by one, and the screen radios go
// through the shared helpers. OK ends the dialog first and still reads the controls afterwards;
// the save is written once, after the fields are set. For the music, OK also starts or stops
// playback.
constexpr int kVoiceOff = 1005, kBgmOff = 1007, kSeOff = 1009, kMesInstant = 1016, kBtlMesInstant = 1018;
constexpr int kRunInactive = 1073;
constexpr ScreenRadios kScreen = {1107, 1108, 1109, 1054};
constexpr uint32_t kChoiceInstantBattle = 4;

struct Track {
    int id;
    uint32_t off; // u32, 0-10
    const char* label;
};
constexpr Track kTracks[] = {
    {1006, OFF_SYS_SAVE_VOICE_VOLUME, "ボイス音量"},       {1008, OFF_SYS_SAVE_BGM_VOLUME, "ＢＧＭ音量"},
    {1010, OFF_SYS_SAVE_SE_VOLUME, "効果音音量"},          {1017, OFF_SYS_SAVE_MES_SPEED, "メッセージ速度"},
    {1012, OFF_SYS_SAVE_MES_AUTO_SPEED, "オート送り速度"}, {1019, OFF_SYS_SAVE_BTL_SPEED, "戦闘速度"},
};

// Options of other versions of this dialog: their bytes are written as 0 on OK.
constexpr uint32_t kClearedOptions[] = {
    OFF_SYS_SAVE_CFG_RADIO_B,     OFF_SYS_SAVE_CFG_RADIO_C,     OFF_SYS_SAVE_CFG_FLAGS_D,
    OFF_SYS_SAVE_CFG_FLAGS_D + 1, OFF_SYS_SAVE_CFG_FLAGS_D + 2, OFF_SYS_SAVE_CFG_FLAG_E,
    OFF_SYS_SAVE_LAUNCHER_TEXT,   OFF_SYS_SAVE_CFG_FLAG_G,      OFF_SYS_SAVE_CFG_FLAG_H};
// Both ends are included: OK sets bytes 1 to 28 of the table to 1, and its loop leaves byte 0
// alone.
constexpr uint32_t kCfgTableFirst = 1, kCfgTableLast = 28;

void ok(plat::dlg::Modal& m) {
    m.end(plat::dlg::kIdOk);
    sys_save[OFF_SYS_SAVE_MES_INSTANT] = m.value(kMesInstant) ? 1 : 0;
    plat::wr_u32(sys_save, OFF_SYS_SAVE_BTL_MES_INSTANT, m.value(kBtlMesInstant) ? 1 : 0);
    // The box says off while the byte says on, so the value is inverted here and again when the
    // dialog opens.
    sys_save[OFF_SYS_SAVE_VOICE_ON] = m.value(kVoiceOff) ? 0 : 1;
    // Acts only when the box differs from the stored flag, so OK with the box untouched neither
    // restarts nor stops the track.
    if (!m.value(kBgmOff) && sys_save[OFF_SYS_SAVE_BGM_ON] == 0) {
        sys_save[OFF_SYS_SAVE_BGM_ON] = 1;
        bgm_replay();
    } else if (m.value(kBgmOff) && sys_save[OFF_SYS_SAVE_BGM_ON] == 1) {
        bgm_stop(); // the track's name stays for the replay
        sys_save[OFF_SYS_SAVE_BGM_ON] = 0;
    }
    sys_save[OFF_SYS_SAVE_SE_ON] = m.value(kSeOff) ? 0 : 1;
    for (const Track& t : kTracks) plat::wr_u32(sys_save, t.off, static_cast<uint32_t>(m.value(t.id)));
    dlg_screen_radios_store(m, kScreen);
    // Ticked stores 4 here beside the 1 in the battle message field above. Opening ticks the box
    // for either value, so both have to be cleared together for the box to stay off.
    plat::wr_u32(sys_save, OFF_SYS_SAVE_CFG_CHOICE_A, m.value(kBtlMesInstant) ? kChoiceInstantBattle : 0);
    sys_save[OFF_SYS_SAVE_RUN_INACTIVE] = m.value(kRunInactive) ? 1 : 0;
    for (uint32_t off : kClearedOptions) sys_save[off] = 0;
    for (uint32_t i = kCfgTableFirst; i <= kCfgTableLast; i++) sys_save[OFF_SYS_SAVE_CFG_TABLE + i] = 1;
    sys_save_write();
}

} // namespace

plat::dlg::Dialog dlg_config_resource() {
    plat::dlg::Dialog d;
    d.name = "VB_CONFIG_EX";
    d.caption = "設定";
    d.w = 270;
    d.h = 210;
    int y = 8;
    for (const Track& t : kTracks) {
        d.controls.push_back(ctl(Ctl::text, 0, 8, y + 1, 70, 10, t.label));
        d.controls.push_back(ctl(Ctl::track, t.id, 80, y, 100, 10));
        // Six rows of 15 units put the last track at 83 to 93; a seventh would start at 98 and run
        // into the check box at 100.
        y += 15;
    }
    d.controls.push_back(ctl(Ctl::check, kVoiceOff, 188, 8, 78, 10, "ボイスなし"));
    d.controls.push_back(ctl(Ctl::check, kBgmOff, 188, 23, 78, 10, "ＢＧＭなし"));
    d.controls.push_back(ctl(Ctl::check, kSeOff, 188, 38, 78, 10, "効果音なし"));
    d.controls.push_back(ctl(Ctl::check, kMesInstant, 188, 53, 78, 10, "瞬間表示"));
    d.controls.push_back(ctl(Ctl::check, kBtlMesInstant, 8, 100, 180, 10, "戦闘メッセージを瞬間表示"));
    d.controls.push_back(ctl(Ctl::check, kRunInactive, 8, 113, 180, 10, "非アクティブ時も動作する"));
    dlg_add_screen_radios(d, kScreen, 5, 127, 128, 50, 132, true);
    d.controls.push_back(ctl(Ctl::button, plat::dlg::kIdOk, 160, 188, 50, 14, "OK"));
    d.controls.back().is_default = true;
    d.controls.push_back(ctl(Ctl::button, plat::dlg::kIdCancel, 215, 188, 50, 14, "キャンセル"));
    return d;
}

bool dlg_config_proc(plat::dlg::Modal& m, DlgMsg msg, int id) {
    if (msg == DlgMsg::init) {
        for (const Track& t : kTracks) {
            // The layout sets no range, so the bar gets the 0 to 10 of the stored field here,
            // before its position.
            if (plat::dlg::Control* c = m.item(t.id)) c->lo = 0, c->hi = 10;
            m.set_value(t.id, static_cast<int>(plat::rd_u32(sys_save, t.off)));
        }
        m.set_value(kVoiceOff, sys_save[OFF_SYS_SAVE_VOICE_ON] == 0);
        m.set_value(kBgmOff, sys_save[OFF_SYS_SAVE_BGM_ON] == 0);
        m.set_value(kSeOff, sys_save[OFF_SYS_SAVE_SE_ON] == 0);
        m.set_value(kMesInstant, sys_save[OFF_SYS_SAVE_MES_INSTANT] == 1);
        m.set_value(kBtlMesInstant, plat::rd_u32(sys_save, OFF_SYS_SAVE_BTL_MES_INSTANT) == 1 ||
                                        plat::rd_u32(sys_save, OFF_SYS_SAVE_CFG_CHOICE_A) == kChoiceInstantBattle);
        m.set_value(kRunInactive, sys_save[OFF_SYS_SAVE_RUN_INACTIVE] != 0);
        dlg_screen_radios_load(m, kScreen);
        return true;
    }
    if (id == plat::dlg::kIdOk) {
        ok(m);
        return true;
    }
    return false; // Cancel closes without changes
}
