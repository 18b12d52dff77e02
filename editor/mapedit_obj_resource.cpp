// The map-object dialog's resource and the names it shows.
#include <cstdio>
#include <string>

#include "data/para_dat.hpp"
#include "editor/mapedit_obj.hpp"

namespace OBJDLG {
// Entry r belongs to stat r here and in the two tables below, so all three must keep the same
// order. The ids jump from 1154 to 1157 and can't be computed from the row.
const int multiplier[STAT_ROWS] = {1147, 1148, 1149, 1150, 1151, 1152, 1153, 1154, 1157, 1158, 1159, 1160, 1161, 1162,
                                   1163, 1164, 1165, 1166, 1167, 1168, 1169, 1170, 1171, 1172, 1173, 1174, 1175};
const int addition[STAT_ROWS] = {1120, 1121, 1122, 1123, 1124, 1125, 1126, 1127, 1128, 1129, 1130, 1131, 1132, 1133,
                                 1134, 1135, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1143, 1144, 1145, 1146};
// Starts at 1155 and goes on from 1176, so row 1 is 1176 and not 1156.
const int predicted[STAT_ROWS] = {1155, 1176, 1177, 1178, 1179, 1180, 1181, 1182, 1183, 1184, 1185, 1186, 1187, 1188,
                                  1189, 1190, 1191, 1192, 1193, 1194, 1195, 1196, 1197, 1198, 1199, 1200, 1201};
// Entry r edits resistance r of the object. The order has to match resist_short and the row names
// further down.
const int resist_list[RESIST_ROWS] = {1109, 1110, 1232, 1233, 1234, 1235, 1236, 1237, 1238, 1239, 1240,
                                      1241, 1242, 1243, 1244, 1245, 1246, 1247, 1248, 1249, 1250, 1251,
                                      1252, 1253, 1254, 1255, 1256, 1257, 1258, 1259, 1260};
const int resist_short[RESIST_ROWS] = {1263, 1264, 1265, 1266, 1267, 1268, 1269, 1270, 1271, 1272, 1273,
                                       1274, 1275, 1276, 1277, 1278, 1279, 1280, 1281, 1282, 1283, 1284,
                                       1285, 1286, 1287, 1288, 1289, 1290, 1291, 1292, 1293};
// Entry k edits skill slot k. The first id stands apart from the rest, so a lookup has to search
// the table.
const int skill_list[SKILLS] = {1294, 1312, 1313, 1314, 1315, 1316, 1317, 1318,
                                1319, 1320, 1321, 1322, 1323, 1324, 1325, 1326};
// Text controls that show the names of the first six skill slots; they are not edited themselves.
const int skill_label[SKILL_LABELS] = {1311, 1327, 1328, 1329, 1330, 1331};
} // namespace OBJDLG

// The position is the type number stored in the object, so inserting or moving a name would change
// the meaning of existing documents. Entries 1 to 17, up to the fifth enemy reinforcement, are the
// types for which the dialog fills the skill lists; entry 18 is already outside.
const char* const mapedit_obj_type_names[kObjTypeCount] = {"未設定",
                                                           "味方初期",
                                                           "味方増援１",
                                                           "味方増援２",
                                                           "味方増援３",
                                                           "味方増援４",
                                                           "味方増援５",
                                                           "味方移動１",
                                                           "味方移動２",
                                                           "味方移動３",
                                                           "味方移動４",
                                                           "味方移動５",
                                                           "敵初期",
                                                           "敵増援１",
                                                           "敵増援２",
                                                           "敵増援３",
                                                           "敵増援４",
                                                           "敵増援５",
                                                           "敵復活",
                                                           "移動１",
                                                           "移動２",
                                                           "移動３",
                                                           "移動４",
                                                           "移動５",
                                                           "宝箱",
                                                           "破壊＿宝箱",
                                                           "敵＿宝箱",
                                                           "スイッチ",
                                                           "破壊できないＯＢＪ",
                                                           "破壊できるＯＢＪ",
                                                           "消えるＯＢＪ",
                                                           "押せるＯＢＪ",
                                                           "ＯＢＪ予備１",
                                                           "ＯＢＪ予備２",
                                                           "ＯＢＪ予備３",
                                                           "イベントフラグ"};

// In the order of the stat rows: name r stands beside multiplier, addition and predicted value r.
const char* const mapedit_stat_names[OBJDLG::STAT_ROWS] = {
    "LV",   "HP",   "MP",     "移動",   "物射", "魔射", "回射",   "攻撃", "守備",
    "攻魔", "回魔", "魔抵",   "素早",   "器用", "魅力", "命中",   "回避", "復活",
    "会心", "暴走", "ふとば", "再行動", "拡大", "反撃", "コスト", "素質", "アルゴ"};

// The position is the stored level, 0 to 6, and also the row in each resistance list.
const char* const mapedit_resist_long[kResistLevels] = {"変化なし", "弱い", "普通", "強い", "半減", "無効", "回復"};
// Same order as the long names. Entry 0 is shown only for a level outside the table, as a stored 0
// is displayed with entry 2.
const char* const mapedit_resist_short[kResistLevels] = {"－", "弱", "普", "強", "半", "無", "回"};

namespace {

// The item whose name stands for item type 3.
constexpr int32_t kMedalItem = 2303;
// Entry 3 is left blank because its name is looked up in the item data; the place must stay so
// that the later types keep their numbers.
constexpr const char* kItemTypeNames[kItemTypeCount] = {"なし",       "アイテム",     "ゴールド",   "",
                                                        "ランダム種", "乱数ゴールド", "ランダムＡ", "ランダムＢ",
                                                        "ランダムＣ", "ランダムＤ",   "ランダムＥ"};

// The rows of resistances: the game's attack elements and status effects.
constexpr const char* kResistRowNames[OBJDLG::RESIST_ROWS] = {
    "炎息系",   "氷息系",   "雷系",     "大地系",   "攻撃呪文", "火の呪文", "氷の呪文", "風の呪文",
    "土の呪文", "光の呪文", "闇の呪文", "雷の呪文", "爆の呪文", "水の呪文", "星の呪文", "即死",
    "眠り",     "混乱",     "麻痺",     "毒",       "幻影",     "踊り",     "休み",     "魅力",
    "強打撃",   "魔封じ",   "守り崩し", "速さ下げ", "力下げ",   "ＭＰ吸収", "呪文消し"};

// The fields of the object's first column: label, control kind and id.
struct Field {
    // Null marks the row of the two check boxes, whose ids and captions are set where the row is
    // laid out; the row's own kind and id are not used.
    const char* label;
    plat::dlg::Ctl kind;
    int id;
};
// The order is the layout from top to bottom. Each entry takes one step of 13 units, so a new one
// pushes the skill labels below it down.
constexpr Field kFields[] = {
    {"タイプ", plat::dlg::Ctl::combo, OBJDLG::TYPE},
    {"エリア", plat::dlg::Ctl::edit, OBJDLG::AREA},
    {"POS_X", plat::dlg::Ctl::edit, OBJDLG::POS_X},
    {"POS_Y", plat::dlg::Ctl::edit, OBJDLG::POS_Y},
    {nullptr, plat::dlg::Ctl::check, 0}, // the two check boxes
    {"アイテムタイプ", plat::dlg::Ctl::combo, OBJDLG::ITEM_TYPE},
    {"アイテム", plat::dlg::Ctl::combo, OBJDLG::ITEM},
    {"GOLD", plat::dlg::Ctl::edit, OBJDLG::GOLD},
    {"EXP", plat::dlg::Ctl::edit, OBJDLG::EXP},
    {"キャラ", plat::dlg::Ctl::combo, OBJDLG::CHARACTER},
    {"スイッチ状況", plat::dlg::Ctl::combo, OBJDLG::SWITCH_STATE},
    {"スイッチID", plat::dlg::Ctl::edit, OBJDLG::SWITCH_ID},
    {"コントロールID", plat::dlg::Ctl::edit, OBJDLG::CONTROL_ID},
    {"イベント", plat::dlg::Ctl::combo, OBJDLG::EVENT},
    {"移動後エリア", plat::dlg::Ctl::edit, OBJDLG::DEST_AREA},
    {"移動後ID", plat::dlg::Ctl::edit, OBJDLG::DEST_ID},
    {"移動後X", plat::dlg::Ctl::edit, OBJDLG::DEST_X},
    {"移動後Y", plat::dlg::Ctl::edit, OBJDLG::DEST_Y},
};

// Two units less than the 13-unit row step, and one less than the 12-unit step of the resistances,
// so neighbouring boxes don't touch.
constexpr int kRowH = 11;

} // namespace

const char* mapedit_item_type_name(int32_t type) {
    // A number outside the table gives an empty text and not null, so the result can go straight
    // into a string.
    if (type < 0 || type >= kItemTypeCount) return "";
    if (type != 3) return kItemTypeNames[type];
    // Looked up on each call, so the item data should be loaded by then; a missing or empty name
    // falls back to the fixed word. The pointer may lead into the item data and is not the
    // caller's to free.
    const char* medal = item_data_name(kMedalItem);
    return medal && *medal ? medal : "メダル";
}

// Builds a new description on every call, laid out in columns from left to right: candidates,
// fields, stats, resistances and skills. Captions have id 0, since no code needs to find them
// again.
plat::dlg::Dialog mapedit_obj_resource() {
    using plat::dlg::Ctl;
    using plat::dlg::ctl;
    plat::dlg::Dialog d;
    d.name = "VB_ITEM_SEL";
    d.caption = "Dialog";
    d.w = 831;
    d.h = 401;
    auto add = [&](Ctl kind, int id, int x, int y, int w, int h, std::string label = {}) {
        d.controls.push_back(ctl(kind, id, x, y, w, h, std::move(label)));
    };

    add(Ctl::text, 0, 4, 4, 150, 9, "番号");
    // Ends at 14 + 380 = 394, inside the dialog's height of 401.
    add(Ctl::list, OBJDLG::NUMBERS, 4, 14, 150, 380);

    int y = 4;
    for (const Field& f : kFields) {
        if (!f.label) {
            add(Ctl::check, OBJDLG::BOSS, 160, y, 80, kRowH, "ボスフラグ");
            add(Ctl::check, OBJDLG::LOCK, 245, y, 80, kRowH, "ロックフラグ");
        } else {
            // Captions sit one unit lower than their control: a text 9 high is centred beside a
            // box 11 high.
            add(Ctl::text, 0, 160, y + 1, 62, 9, f.label);
            add(f.kind, f.id, 224, y, 106, kRowH);
        }
        y += 13;
    }
    y += 6;
    // The 18 field rows end at 4 + 18 * 13 = 238, so with the gap of 6 the labels start at 244.
    // The last one starts at 304 and ends at 313, well above the buttons at 380.
    for (int n = 0; n < OBJDLG::SKILL_LABELS; n++, y += 12) add(Ctl::text, OBJDLG::skill_label[n], 160, y, 170, 9);
    add(Ctl::button, plat::dlg::kIdOk, 160, 380, 60, 14, "OK");
    // Refers to the control added last, so it must stay directly after the OK button and before
    // the next add.
    d.controls.back().is_default = true;
    add(Ctl::button, plat::dlg::kIdCancel, 228, 380, 60, 14, "キャンセル");

    add(Ctl::text, 0, 380, 4, 44, 9, "倍率");
    add(Ctl::text, 0, 428, 4, 50, 9, "加算値");
    add(Ctl::text, 0, 482, 4, 44, 9, "予定値");
    for (int r = 0; r < OBJDLG::STAT_ROWS; r++) {
        // The first row leaves room for the three headings; the last one starts at 16 + 13 * 26 =
        // 354 and ends at 365.
        const int ry = 16 + 13 * r;
        add(Ctl::text, 0, 338, ry + 1, 40, 9, mapedit_stat_names[r]);
        add(Ctl::edit, OBJDLG::multiplier[r], 380, ry, 44, kRowH);
        add(Ctl::edit, OBJDLG::addition[r], 428, ry, 50, kRowH);
        // A plain text, since the value is worked out from the two boxes beside it and refreshed
        // with them.
        add(Ctl::text, OBJDLG::predicted[r], 484, ry + 1, 42, 9);
    }

    for (int r = 0; r < OBJDLG::RESIST_ROWS; r++) {
        // The step is 12 here because 31 rows at 13 would end at 4 + 390 + 11 = 405, below the
        // dialog's edge at 401. At 12 the last row ends at 375.
        const int ry = 4 + 12 * r;
        add(Ctl::text, 0, 532, ry + 1, 52, 9, kResistRowNames[r]);
        add(Ctl::combo, OBJDLG::resist_list[r], 586, ry, 62, kRowH);
        // Shows the stored level as a single character beside its list.
        add(Ctl::text, OBJDLG::resist_short[r], 652, ry + 1, 14, 9);
    }

    for (int k = 0; k < OBJDLG::SKILLS; k++) {
        const int ry = 4 + 13 * k;
        char label[32];
        // Captions count from 1, slots from 0: slot 0 reads 01 and slot 15 reads 16.
        std::snprintf(label, sizeof label, "スキル%02d", k + 1);
        add(Ctl::text, 0, 672, ry + 1, 36, 9, label);
        // The rightmost column, ending at 710 + 116 = 826 of the 831 units. The lists stay empty
        // here and are filled once an object's type calls for skills.
        add(Ctl::combo, OBJDLG::skill_list[k], 710, ry, 116, kRowH);
    }
    return d;
}
