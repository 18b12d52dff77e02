// The two dialogs no menu item opens: the automatic-play options and the debug panel over the debug block.
#include <array>
#include <cstdio>
#include <iterator>
#include <string>

#include "platform/bytes.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/dialogs/dialogs.hpp"

using plat::dlg::Ctl;
using plat::dlg::ctl;

namespace {

constexpr int kMjautoIds[8] = {1030, 1287, 1019, 1289, 1290, 1020, 1291, 1292};

struct Numeric {
    int id;
    uint32_t off; // u32
    const char* label;
    bool starts_empty;
};
constexpr Numeric kNumerics[] = {
    {1261, 35728, "経験値追加", false}, {1012, 35668, "勝利数追加", false}, {1014, 35720, "味方のLV", false},
    {1015, 35724, "敵のＬＶ", false},   {1042, 35732, "金", false},         {1043, 35656, "パラ補正", true},
    {1045, 35740, "マップLV", false},   {1044, 35736, "冒険LV", false},     {1046, 36148, "ワールド", false},
};

struct Choice {
    int id;
    uint32_t off; // u32: the chosen row
};
constexpr Choice kChoices[] = {{1081, 35680}, {1082, 35684}, {1083, 35688}, {1084, 35692}, {1085, 35696},
                               {1086, 35700}, {1087, 35704}, {1088, 35708}, {1090, 35712}, {1089, 35716}};
// The list that no panel shows: its field is always written as 0.
constexpr uint32_t kHiddenChoiceOff = 35672;
constexpr int kChoiceRows = 10;

constexpr int kPadOff = 1134;

// The panel's switches: one check box per byte of the debug block. Opening ticks the boxes whose bytes are set; OK
// clears every switch byte, then sets the bytes of the ticked boxes, so that each switch can be turned off again.
struct Switch {
    int id;
    uint32_t off; // u8
    const char* label;
};
constexpr int kSwitchCount = 80;
constexpr const char* kSwitchLabels[] = {
    "敵のＬＶ",     "戦闘スキップ", "アイテム100%", "スカウト100%", "命中100%",  "会心100%",
    "回避100%",     "被弾0",        "移動自由",     "射程自由",     "行動回数∞", "ＭＰ消費0",
    "勝利固定",     "敗北固定",     "ドロップ100%", "宝箱100%",     "卵孵化即",  "時間経過0",
    "クエスト開発", // byte 35,762: the quest board's developer test mode
};
// Ids 1013 and 1016-1041, 1047-1079, 1091-1110 (the numbers, lists and the pad box keep theirs); bytes 35,744 on
// (35,762 among them), then the further debug bytes at 36,000 and 36,184.
constexpr int switch_id(int i) {
    return i == 0 ? 1013 : i <= 26 ? 1015 + i : i <= 59 ? 1047 + (i - 27) : 1091 + (i - 60);
}
constexpr uint32_t switch_off(int i) {
    return i < 66 ? 35744 + i : i < 71 ? OFF_SYS_SAVE_DEBUG_BYTES + (i - 66) : OFF_SYS_SAVE_DEBUG_BYTES_B + (i - 71);
}
constexpr auto kSwitches = [] {
    std::array<Switch, kSwitchCount> t{};
    for (int i = 0; i < kSwitchCount; i++)
        t[i] = {switch_id(i), switch_off(i),
                i < static_cast<int>(std::size(kSwitchLabels)) ? kSwitchLabels[i] : nullptr};
    return t;
}();
static_assert(switch_id(kSwitchCount - 1) == 1110 && switch_off(kSwitchCount - 1) == 36192);
static_assert(switch_off(18) == OFF_SYS_SAVE_QUEST_TEST_MODE && switch_off(65) < OFF_SYS_SAVE_CFG_FLAG_H);

} // namespace

plat::dlg::Dialog dlg_mjauto_resource() {
    plat::dlg::Dialog d;
    d.name = "MJAUTO";
    d.caption = "麻雀自動設定";
    d.w = 150;
    d.h = 130;
    static const char* const kLabels[8] = {"自動設定１", "自動設定２", "自動設定３", "自動設定４",
                                           "自動設定５", "自動設定６", "自動設定７", "自動設定８"};
    for (int i = 0; i < 8; i++)
        d.controls.push_back(ctl(Ctl::check, kMjautoIds[i], 10, 8 + i * 12, 130, 10, kLabels[i]));
    d.controls.push_back(ctl(Ctl::button, plat::dlg::kIdOk, 20, 108, 50, 14, "OK"));
    d.controls.back().is_default = true;
    d.controls.push_back(ctl(Ctl::button, plat::dlg::kIdCancel, 80, 108, 50, 14, "キャンセル"));
    return d;
}

bool dlg_mjauto_proc(plat::dlg::Modal& m, DlgMsg msg, int id) {
    if (msg == DlgMsg::init) {
        for (int i = 0; i < 8; i++) m.set_value(kMjautoIds[i], sys_save[OFF_SYS_SAVE_MJAUTO + i] != 0);
        return true;
    }
    if (id != plat::dlg::kIdOk) return false;
    m.end(id);
    for (int i = 0; i < 8; i++) sys_save[OFF_SYS_SAVE_MJAUTO + i] = m.value(kMjautoIds[i]) ? 1 : 0;
    sys_save_write();
    return true;
}

plat::dlg::Dialog dlg_db_resource() {
    plat::dlg::Dialog d;
    d.name = "VB_DB_MJ";
    d.caption = "MJでばっく";
    d.w = 500;
    d.h = 270;
    int y = 8;
    for (const Numeric& n : kNumerics) {
        d.controls.push_back(ctl(Ctl::text, 0, 8, y + 2, 55, 10, n.label));
        d.controls.push_back(ctl(Ctl::edit, n.id, 65, y, 55, 12));
        d.controls.back().limit = 10;
        y += 15;
    }
    y = 8;
    std::vector<std::string> rows;
    for (int r = 0; r < kChoiceRows; r++) rows.push_back(std::to_string(r));
    for (const Choice& c : kChoices) {
        d.controls.push_back(ctl(Ctl::combo, c.id, 140, y, 50, 12));
        d.controls.back().items = rows;
        d.controls.back().value = -1;
        y += 15;
    }
    d.controls.push_back(ctl(Ctl::check, kPadOff, 8, 150, 100, 10, "パッド強制オフ"));
    // The switches in four columns of twenty beside the numbers and the lists.
    for (int i = 0; i < kSwitchCount; i++) {
        const Switch& sw = kSwitches[i];
        char label[32];
        if (sw.label)
            std::snprintf(label, sizeof(label), "%s", sw.label);
        else
            std::snprintf(label, sizeof(label), "スイッチ%02d", i + 1);
        d.controls.push_back(ctl(Ctl::check, sw.id, 200 + (i / 20) * 75, 8 + (i % 20) * 12, 72, 10, label));
    }
    d.controls.push_back(ctl(Ctl::button, plat::dlg::kIdOk, 380, 250, 50, 14, "OK"));
    d.controls.back().is_default = true;
    d.controls.push_back(ctl(Ctl::button, plat::dlg::kIdCancel, 440, 250, 50, 14, "キャンセル"));
    return d;
}

bool dlg_db_proc(plat::dlg::Modal& m, DlgMsg msg, int id) {
    if (msg == DlgMsg::init) {
        m.set_value(kPadOff, sys_save[OFF_SYS_SAVE_PAD_OFF] != 0);
        for (const Switch& sw : kSwitches) m.set_value(sw.id, sys_save[sw.off] != 0);
        for (const Numeric& n : kNumerics)
            if (!n.starts_empty) m.set_text(n.id, std::to_string(plat::rd_u32(sys_save, n.off)));
        // The lists show the stored choice, so that OK without a change keeps it.
        for (const Choice& c : kChoices) m.set_value(c.id, static_cast<int>(plat::rd_u32(sys_save, c.off)));
        return true;
    }
    if (id != plat::dlg::kIdOk) return false;
    m.end(id);
    sys_save[OFF_SYS_SAVE_PAD_OFF] = 0;
    for (const Switch& sw : kSwitches) sys_save[sw.off] = 0;
    for (const Numeric& n : kNumerics) {
        uint32_t v;
        if (dlg_parse_unsigned(m.text(n.id), &v)) plat::wr_u32(sys_save, n.off, v);
    }
    plat::wr_u32(sys_save, kHiddenChoiceOff, 0);
    for (const Choice& c : kChoices)
        if (m.value(c.id) >= 0) plat::wr_u32(sys_save, c.off, static_cast<uint32_t>(m.value(c.id)));
    if (m.value(kPadOff)) sys_save[OFF_SYS_SAVE_PAD_OFF] = 1;
    for (const Switch& sw : kSwitches)
        if (m.value(sw.id)) sys_save[sw.off] = 1;
    sys_save_write();
    return true;
}
