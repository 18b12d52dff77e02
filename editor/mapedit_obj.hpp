// The map-object dialog VB_ITEM_SEL: the map objects of one tile of the current document (chests, switches, start
// and reinforcement points, objects and event points) with their stats, skills and resistances. Every change goes
// into the document at once; OK and Cancel both close it and keep what was changed.
#pragma once
#include <cstdint>

#include "platform/dialog/dialog.hpp"
#include "shell/dialogs/dialogs.hpp"

// Controls by id.
namespace OBJDLG {
constexpr int ITEM = 1103, TYPE = 1104, ITEM_TYPE = 1105, SWITCH_STATE = 1106, CHARACTER = 1107, EVENT = 1108;
constexpr int AREA = 1111, POS_X = 1112, POS_Y = 1113, DEST_AREA = 1114, DEST_X = 1115, DEST_Y = 1116;
constexpr int DEST_ID = 1117, SWITCH_ID = 1118, CONTROL_ID = 1119, GOLD = 1042, EXP = 1261;
constexpr int BOSS = 1081, LOCK = 1082;
constexpr int NUMBERS = 1262; // the candidate list "番号"
constexpr int STAT_ROWS = 27, RESIST_ROWS = 31, SKILLS = 16, SKILL_LABELS = 6;
extern const int multiplier[STAT_ROWS], addition[STAT_ROWS], predicted[STAT_ROWS];
extern const int resist_list[RESIST_ROWS], resist_short[RESIST_ROWS];
extern const int skill_list[SKILLS], skill_label[SKILL_LABELS];
} // namespace OBJDLG

constexpr int32_t kObjTypeCount = 36, kItemTypeCount = 11, kResistLevels = 7;
extern const char* const mapedit_obj_type_names[kObjTypeCount];
extern const char* const mapedit_stat_names[OBJDLG::STAT_ROWS];
extern const char* const mapedit_resist_long[kResistLevels];
extern const char* const mapedit_resist_short[kResistLevels];
// The item type's name (type 3 is named after the medal item).
const char* mapedit_item_type_name(int32_t type);

// The dialog's resource, every list still empty.
plat::dlg::Dialog mapedit_obj_resource();
// The dialog procedure: the opening and the commands of its controls.
bool mapedit_obj_dialog_proc(plat::dlg::Modal& dlg, DlgMsg msg, int id);
// Every list's choice and every text from the current object (the skill lists filled first when its type needs
// them); `editing` is the edit box being typed in, which is left alone (0 none).
void mapedit_item_list(plat::dlg::Modal& dlg, int editing);
void mapedit_item_texts(plat::dlg::Modal& dlg, int editing);
// Fills the sixteen skill lists (once a dialog).
void mapedit_skill_lists(plat::dlg::Modal& dlg);

// The tile whose objects the dialog edits.
extern int32_t mapedit_dialog_cell[2];
// Shows the dialog for the tile (column, row) of the current document and returns when it has closed.
void mapedit_obj_dialog_open(int32_t column, int32_t row);
