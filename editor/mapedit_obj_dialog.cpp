// The map-object dialog's procedure: the candidate objects of the tile, the lists filled from the master data, and
// every control's command writing its field of the current object.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/skill.hpp"
#include "editor/mapedit_files.hpp"
#include "editor/mapedit_obj.hpp"
#include "editor/mapedit_stamps.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sjis_text.hpp"
#include "ui/event/event_tables.hpp"

// Column first, then row. Set before the dialog is shown, because the opening compares every
// object's position with it.
int32_t mapedit_dialog_cell[2] = {0, 0};

namespace {

// An exclusive bound: the item list gets rows for ids 0 to 2399.
constexpr int32_t kItemIds = 2400;
constexpr int32_t kSkillIds = 2030;
// Both ends are included, so row 0 of the event list stands for event 1 and row 89 for event 90.
constexpr int32_t kEventFirst = 1, kEventLast = 90;
constexpr uint8_t kSkillTypesLast = 17; // types 1..17 are the placement points, which carry skills

// What the open dialog works on.
struct DialogState {
    // Entry i belongs to row i of the list, so a row number must go through this table to become
    // an object index.
    std::vector<int32_t> candidates; // object indexes of the list "番号"
    // May equal the document's object count while the line for a new object is chosen.
    int32_t current = -1;            // an object index, -1 none
    std::vector<int32_t> characters; // the unit-kind codes of the list "キャラ"
    std::vector<int32_t> events;     // the event-flag numbers of the list "イベント"
    // Empty until the skill lists are filled; until then every skill looks unlisted.
    std::vector<int32_t> skills;     // the skill ids of the skill lists
    bool skills_filled = false;
};
// One state shared by all the handlers below, so it serves one open dialog at a time. The init
// message starts it afresh.
DialogState st;

// The stored count is cut to the capacity, so loops over the objects stay inside the object table
// whatever the document holds.
uint32_t count_of(const uint8_t* doc) {
    const uint32_t n = plat::rd_u32(doc, MAPDOC::OFF_OBJ_COUNT);
    return n > MAPDOC::OBJ_COUNT ? MAPDOC::OBJ_COUNT : n;
}

// The limit is the table's capacity, not the count in use, because the new-object line points at
// the slot just after the last counted object. The pointer leads into the document itself, so a
// write through it is a change to the document.
uint8_t* current_object() {
    uint8_t* doc = mapedit_doc();
    if (!doc || st.current < 0 || st.current >= static_cast<int32_t>(MAPDOC::OBJ_COUNT)) return nullptr;
    return doc + MAPDOC::object(static_cast<uint32_t>(st.current));
}

std::string kind_name(int32_t kind) {
    const uint8_t* k = kind_data_at(kind);
    if (!k) return {};
    const char* name = reinterpret_cast<const char*>(k + KIND::OFF_NAME);
    // The length is bounded by the field, so a name that fills it without a terminating zero is
    // still read correctly.
    return std::string(name, strnlen(name, KIND::NAME_LEN));
}

// The position of a value in a list of values; `fallback` when it is not there.
int position_of(const std::vector<int32_t>& values, int32_t v, int fallback) {
    // With duplicates the first match wins, so a kind found in both the enemy and the ally codes
    // selects its earlier row.
    for (size_t i = 0; i < values.size(); i++)
        if (values[i] == v) return static_cast<int>(i);
    return fallback;
}

std::string number_text(uint32_t v) {
    return std::to_string(v);
}

// The fields the edit boxes stand for: control id, offset and width in bytes.
struct EditField {
    int id;
    uint32_t offset, width;
};
// Object index 0 is passed to the offset helpers, which makes the results relative to the start of
// an object; they are then added to whichever object is current.
std::vector<EditField> edit_fields() {
    std::vector<EditField> f = {
        {OBJDLG::AREA, MAPOBJ::OFF_AREA, 1},
        {OBJDLG::POS_X, MAPOBJ::OFF_COLUMN, 1},
        {OBJDLG::POS_Y, MAPOBJ::OFF_ROW, 1},
        {OBJDLG::DEST_AREA, MAPOBJ::OFF_DEST_AREA, 1},
        {OBJDLG::DEST_ID, MAPOBJ::OFF_DEST_ID, 1},
        {OBJDLG::DEST_X, MAPOBJ::OFF_DEST_COLUMN, 1},
        {OBJDLG::DEST_Y, MAPOBJ::OFF_DEST_ROW, 1},
        {OBJDLG::SWITCH_ID, MAPOBJ::OFF_SWITCH_ID, 2},
        {OBJDLG::CONTROL_ID, MAPOBJ::OFF_CONTROL_ID, 2},
        {OBJDLG::GOLD, MAPOBJ::OFF_GOLD, 4},
        {OBJDLG::EXP, MAPOBJ::OFF_EXP, 4},
    };
    for (int r = 0; r < OBJDLG::STAT_ROWS; r++) {
        f.push_back({OBJDLG::multiplier[r], MAPOBJ::multiplier(0, static_cast<uint32_t>(r)), 4});
        f.push_back({OBJDLG::addition[r], MAPOBJ::addition(0, static_cast<uint32_t>(r)), 4});
    }
    return f;
}
// Built on the first call and kept, since the table depends on constants only and is walked on
// every refresh.
const std::vector<EditField>& edits() {
    static const std::vector<EditField> f = edit_fields();
    return f;
}

// Values widen without a sign: four bytes of 0xFF show as 4294967295 in the edit box, although
// predicted_value reads the same multiplier or addition as -1.
uint32_t read_field(const uint8_t* obj, const EditField& f) {
    return f.width == 1 ? obj[f.offset] : f.width == 2 ? plat::rd_u16(obj, f.offset) : plat::rd_u32(obj, f.offset);
}

void write_field(uint8_t* obj, const EditField& f, uint32_t v) {
    if (f.width == 1)
        obj[f.offset] = static_cast<uint8_t>(v);
    else if (f.width == 2)
        plat::wr_u16(obj, f.offset, static_cast<uint16_t>(v));
    else
        plat::wr_u32(obj, f.offset, v);
}

// A base of 100 with the row's multiplier and addition, as a signed 32-bit sum.
int32_t predicted_value(const uint8_t* obj, int r) {
    const int32_t mul = plat::rd_i32(obj, MAPOBJ::multiplier(0, static_cast<uint32_t>(r)));
    const int32_t add = plat::rd_i32(obj, MAPOBJ::addition(0, static_cast<uint32_t>(r)));
    // The product is taken in 64 bits so that a large multiplier can't overflow. A multiplier of
    // 150 and an addition of 20 give 100 * 150 / 100 + 20 = 170.
    const int64_t v = int64_t{100} * mul / 100 + add;
    // Going through the unsigned type keeps the low 32 bits, so a sum past the signed range wraps
    // around.
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Rows and st.candidates must grow together, one entry each per line, or a chosen row would lead
// to the wrong object.
void candidates_fill(plat::dlg::Modal& m) {
    st.candidates.clear();
    std::vector<std::string> rows;
    const uint8_t* doc = mapedit_doc();
    if (doc) {
        const uint32_t n = count_of(doc);
        for (uint32_t i = 0; i < n; i++) {
            const uint8_t* o = doc + MAPDOC::object(i);
            const uint8_t type = o[MAPOBJ::OFF_TYPE];
            const bool here =
                o[MAPOBJ::OFF_COLUMN] == mapedit_dialog_cell[0] && o[MAPOBJ::OFF_ROW] == mapedit_dialog_cell[1];
            // Free slots are offered for every tile, used ones only on their own. On tile (5, 7),
            // a chest at (5, 8) is left out while an object of type 0 stays in whatever its
            // position.
            if (type != 0 && !here) continue;
            char line[96];
            if (type == 0)
                std::snprintf(line, sizeof line, "%3u:空き", i);
            else
                std::snprintf(line, sizeof line, "%3u:使用中:%s", i,
                              type < kObjTypeCount ? mapedit_obj_type_names[type] : "");
            st.candidates.push_back(static_cast<int32_t>(i));
            rows.emplace_back(line);
        }
        // The next index is offered as a new object while the document has room for it.
        if (n < MAPDOC::OBJ_COUNT) {
            char line[32];
            std::snprintf(line, sizeof line, "%3u:新規", n);
            st.candidates.push_back(static_cast<int32_t>(n));
            rows.emplace_back(line);
        }
    }
    if (plat::dlg::Control* c = m.item(OBJDLG::NUMBERS)) c->items = rows;
    m.set_value(OBJDLG::NUMBERS, rows.empty() ? -1 : 0);
    // Follows the row selected above: the first candidate is current as soon as the dialog opens,
    // or none when the list is empty.
    st.current = st.candidates.empty() ? -1 : st.candidates[0];
}

// Fills the lists that stay the same for every object, together with the tables that turn rows
// into stored values. It has to run before mapedit_item_list, which searches those tables for the
// rows to select.
void lists_fill(plat::dlg::Modal& m) {
    auto set_items = [&](int id, std::vector<std::string> items) {
        if (plat::dlg::Control* c = m.item(id)) c->items = std::move(items);
    };
    std::vector<std::string> events;
    st.events.clear();
    for (int32_t e = kEventFirst; e <= kEventLast; e++) {
        char line[96];
        // An event without a name still gets its number, so the rows stay in step with st.events.
        std::snprintf(line, sizeof line, "%2d:%s", e, event_flag_names[e] ? event_flag_names[e] : "");
        events.emplace_back(line);
        st.events.push_back(e);
    }
    set_items(OBJDLG::EVENT, std::move(events));
    set_items(OBJDLG::TYPE, std::vector<std::string>(mapedit_obj_type_names, mapedit_obj_type_names + kObjTypeCount));
    for (int r = 0; r < OBJDLG::RESIST_ROWS; r++)
        set_items(OBJDLG::resist_list[r],
                  std::vector<std::string>(mapedit_resist_long, mapedit_resist_long + kResistLevels));
    std::vector<std::string> items;
    for (int32_t i = 0; i < kItemIds; i++) {
        const char* name = item_data_name(i);
        // A nameless item keeps an empty row. Leaving it out would shift the later rows, and the
        // row number itself is stored as the item id.
        items.emplace_back(name ? name : "");
    }
    set_items(OBJDLG::ITEM, std::move(items));
    std::vector<std::string> characters;
    st.characters.clear();
    auto add_character = [&](int32_t kind) {
        characters.push_back(kind_name(kind));
        st.characters.push_back(kind);
    };
    // Kind 0 comes first so that row 0 exists as the fallback for a character code that is in
    // neither list.
    add_character(0);
    for (uint16_t code : mapedit_enemy_codes) add_character(code);
    for (uint16_t code : mapedit_ally_codes) add_character(code);
    set_items(OBJDLG::CHARACTER, std::move(characters));
    set_items(OBJDLG::SWITCH_STATE, {"ＯＦＦ", "ＯＮ"});
    std::vector<std::string> types;
    for (int32_t t = 0; t < kItemTypeCount; t++) types.emplace_back(mapedit_item_type_name(t));
    set_items(OBJDLG::ITEM_TYPE, std::move(types));
}

// The handlers of the controls whose value is a list's choice.
bool choose_value(plat::dlg::Modal& m, int id, uint8_t* obj) {
    // Depending on the list, the row is either the stored value itself (item, item type, switch
    // state, resistance level) or an index into a table of values (character, event).
    const int row = m.value(id);
    // With no row chosen the command counts as handled and the field keeps its value.
    if (row < 0) return true;
    auto store8 = [&](uint32_t off, uint32_t v) {
        if (obj[off] != static_cast<uint8_t>(v)) obj[off] = static_cast<uint8_t>(v);
    };
    auto store16 = [&](uint32_t off, uint32_t v) {
        if (plat::rd_u16(obj, off) != static_cast<uint16_t>(v)) plat::wr_u16(obj, off, static_cast<uint16_t>(v));
    };
    switch (id) {
    case OBJDLG::ITEM:
        store16(MAPOBJ::OFF_ITEM, static_cast<uint32_t>(row));
        return true;
    case OBJDLG::ITEM_TYPE:
        store8(MAPOBJ::OFF_ITEM_TYPE, static_cast<uint32_t>(row));
        return true;
    case OBJDLG::SWITCH_STATE:
        store8(MAPOBJ::OFF_SWITCH_STATE, static_cast<uint32_t>(row));
        return true;
    case OBJDLG::CHARACTER:
        // The row is checked against the table before it is used as an index; a row outside it
        // changes nothing.
        if (static_cast<size_t>(row) < st.characters.size())
            store16(MAPOBJ::OFF_CHARACTER, static_cast<uint32_t>(st.characters[static_cast<size_t>(row)]));
        return true;
    case OBJDLG::EVENT:
        if (static_cast<size_t>(row) < st.events.size())
            store16(MAPOBJ::OFF_EVENT, static_cast<uint32_t>(st.events[static_cast<size_t>(row)]));
        return true;
    default:
        break;
    }
    // The resistance lists share one rule: list r writes the level byte r, and its row 0 to 6 is
    // the level.
    for (int r = 0; r < OBJDLG::RESIST_ROWS; r++)
        if (id == OBJDLG::resist_list[r]) {
            store8(MAPOBJ::resist(0, static_cast<uint32_t>(r)), static_cast<uint32_t>(row));
            return true;
        }
    return false;
}

void choose_candidate(plat::dlg::Modal& m) {
    const int row = m.value(OBJDLG::NUMBERS);
    if (row < 0 || static_cast<size_t>(row) >= st.candidates.size()) return;
    const int32_t chosen = st.candidates[static_cast<size_t>(row)];
    // Choosing the current object again needs no refresh, as the controls already show it.
    if (chosen == st.current) return;
    st.current = chosen;
    // The id passed as the one being edited is neither a list nor an edit box that the refresh
    // sets, so every one of them is updated for the new object.
    mapedit_item_list(m, OBJDLG::NUMBERS);
}

void choose_type(plat::dlg::Modal& m, uint8_t* obj) {
    const int row = m.value(OBJDLG::TYPE);
    // A choice equal to the stored type stops here. A new slot whose type byte is 0 is therefore
    // not taken into use by choosing row 0.
    if (row < 0 || row >= kObjTypeCount || obj[MAPOBJ::OFF_TYPE] == row) return;
    uint8_t* doc = mapedit_doc();
    // The line of the new object: choosing its type puts it in use, on the dialog's tile.
    if (doc && static_cast<uint32_t>(st.current) == count_of(doc) && count_of(doc) < MAPDOC::OBJ_COUNT) {
        // With 12 objects in use the new line is index 12: the count becomes 13 and the slot is
        // now counted. A later change of type finds 12 != 13 and leaves count and position alone.
        plat::wr_u32(doc, MAPDOC::OFF_OBJ_COUNT, count_of(doc) + 1);
        obj[MAPOBJ::OFF_COLUMN] = static_cast<uint8_t>(mapedit_dialog_cell[0]);
        obj[MAPOBJ::OFF_ROW] = static_cast<uint8_t>(mapedit_dialog_cell[1]);
    }
    obj[MAPOBJ::OFF_TYPE] = static_cast<uint8_t>(row);
    // A full refresh, because the new type may be the first one that needs the skill lists filled.
    mapedit_item_list(m, 0);
}

// Returns false only when the id is none of the skill lists, which lets the caller try the next
// handler.
bool choose_skill(plat::dlg::Modal& m, int id, uint8_t* obj) {
    for (int k = 0; k < OBJDLG::SKILLS; k++) {
        if (id != OBJDLG::skill_list[k]) continue;
        const int row = m.value(id);
        if (row >= 0 && static_cast<size_t>(row) < st.skills.size()) {
            const uint32_t off = MAPOBJ::skill(0, static_cast<uint32_t>(k));
            // Rows skip ids that have no record, so the skill id comes from the table and not from
            // the row.
            const uint16_t skill = static_cast<uint16_t>(st.skills[static_cast<size_t>(row)]);
            if (plat::rd_u16(obj, off) != skill) plat::wr_u16(obj, off, skill);
        }
        mapedit_item_list(m, 0);
        return true;
    }
    return false;
}

bool edit_number(plat::dlg::Modal& m, int id, uint8_t* obj) {
    for (const EditField& f : edits()) {
        if (f.id != id) continue;
        uint32_t v = 0;
        // Text that is no number changes nothing; a number too wide for the field keeps its low bytes.
        if (dlg_parse_unsigned(m.text(id), &v)) {
            // Cut before comparing, so that the comparison sees what would be stored: 300 in a
            // one-byte field becomes 300 - 256 = 44, and 70000 in a two-byte field becomes 70000 -
            // 65536 = 4464.
            const uint32_t cut = f.width == 1 ? (v & 0xFFu) : f.width == 2 ? (v & 0xFFFFu) : v;
            if (read_field(obj, f) != cut) write_field(obj, f, cut);
        }
        // The box being typed in keeps its text even when the stored number was cut or the text
        // was no number; the predicted values and the other boxes follow at once.
        mapedit_item_texts(m, id);
        return true;
    }
    return false;
}

} // namespace

// All the skill lists get the same rows and share st.skills. If only ids 0 and 3 had records, row
// 1 would stand for skill 3.
void mapedit_skill_lists(plat::dlg::Modal& m) {
    std::vector<std::string> rows;
    st.skills.clear();
    for (int32_t s = 0; s < kSkillIds; s++) {
        // Skills without a record get no row; the rows keep their skill ids beside them.
        if (!skl_data_get(s)) continue;
        const char* name = skl_name(s);
        rows.emplace_back(name ? name : "");
        st.skills.push_back(s);
    }
    for (int k = 0; k < OBJDLG::SKILLS; k++)
        if (plat::dlg::Control* c = m.item(OBJDLG::skill_list[k])) c->items = rows;
    st.skills_filled = true;
}

void mapedit_item_list(plat::dlg::Modal& m, int editing) {
    const uint8_t* obj = current_object();
    if (!obj) return;
    const uint8_t type = obj[MAPOBJ::OFF_TYPE];
    // Must come before the selections below, which look up their rows in st.skills. For other
    // types the table may still be empty, and each skill list then gets row -1.
    if (type >= 1 && type <= kSkillTypesLast && !st.skills_filled) mapedit_skill_lists(m);
    auto select = [&](int id, int row) {
        if (id != editing) m.set_value(id, row);
    };
    select(OBJDLG::EVENT, position_of(st.events, plat::rd_u16(obj, MAPOBJ::OFF_EVENT), -1));
    select(OBJDLG::TYPE, type);
    for (int r = 0; r < OBJDLG::RESIST_ROWS; r++)
        select(OBJDLG::resist_list[r], obj[MAPOBJ::resist(0, static_cast<uint32_t>(r))]);
    // Read as signed, so a stored 0xFFFF becomes row -1, which means no choice, and not row 65535.
    select(OBJDLG::ITEM, static_cast<int16_t>(plat::rd_u16(obj, MAPOBJ::OFF_ITEM)));
    select(OBJDLG::CHARACTER,
           position_of(st.characters, static_cast<int16_t>(plat::rd_u16(obj, MAPOBJ::OFF_CHARACTER)), 0));
    // Only the value 1 shows as on; any other byte shows as off.
    select(OBJDLG::SWITCH_STATE, obj[MAPOBJ::OFF_SWITCH_STATE] == 1 ? 1 : 0);
    select(OBJDLG::ITEM_TYPE, obj[MAPOBJ::OFF_ITEM_TYPE]);
    for (int k = 0; k < OBJDLG::SKILLS; k++)
        select(OBJDLG::skill_list[k],
               position_of(st.skills, plat::rd_u16(obj, MAPOBJ::skill(0, static_cast<uint32_t>(k))), -1));
    // The texts come from the same object, so each change of the selections ends with them;
    // callers need not call both.
    mapedit_item_texts(m, editing);
}

void mapedit_item_texts(plat::dlg::Modal& m, int editing) {
    const uint8_t* obj = current_object();
    if (!obj) return;
    for (int n = 0; n < OBJDLG::SKILL_LABELS; n++) {
        char label[128] = "基本スキル";
        // Written at the end of the text so far. The labels number the skill slots from 0, whereas
        // the captions beside the skill lists start at 01.
        sjis_itoa(n, label + std::strlen(label));
        std::strcat(label, "：");
        const char* name = skl_name(plat::rd_u16(obj, MAPOBJ::skill(0, static_cast<uint32_t>(n))));
        // The bound counts what is already in the label and leaves one byte for the terminator, so
        // a long skill name is cut to fit.
        std::strncat(label, name ? name : "", sizeof label - 1 - std::strlen(label));
        m.set_text(OBJDLG::skill_label[n], label);
    }
    for (int r = 0; r < OBJDLG::RESIST_ROWS; r++) {
        const uint8_t level = obj[MAPOBJ::resist(0, static_cast<uint32_t>(r))];
        // Nothing stored reads as the ordinary level.
        m.set_text(OBJDLG::resist_short[r], mapedit_resist_short[level == 0 ? 2 : level < kResistLevels ? level : 0]);
    }
    // The box with the id `editing` is skipped, since rewriting it would replace the user's text
    // during typing: an emptied box would get its old number back.
    for (const EditField& f : edits())
        if (f.id != editing) m.set_text(f.id, number_text(read_field(obj, f)));
    for (int r = 0; r < OBJDLG::STAT_ROWS; r++)
        m.set_text(OBJDLG::predicted[r], std::to_string(predicted_value(obj, r)));
    m.set_value(OBJDLG::BOSS, obj[MAPOBJ::OFF_BOSS] != 0);
    m.set_value(OBJDLG::LOCK, obj[MAPOBJ::OFF_LOCK] != 0);
}

// The order of the checks matters: opening, closing and choosing a candidate must work without a
// current object, while everything after them writes to one and so comes after the null check.
bool mapedit_obj_dialog_proc(plat::dlg::Modal& m, DlgMsg msg, int id) {
    if (msg == DlgMsg::init) {
        // Also clears skills_filled, because a newly opened dialog starts with empty skill lists
        // again.
        st = DialogState{};
        // The three steps build on each other: the tables of values, then the current object, then
        // the selections that need both.
        lists_fill(m);
        candidates_fill(m);
        mapedit_item_list(m, 0);
        return true;
    }
    if (id == plat::dlg::kIdOk || id == plat::dlg::kIdCancel) {
        m.end(id); // both keep every change made so far
        return true;
    }
    if (id == OBJDLG::NUMBERS) {
        choose_candidate(m);
        return true;
    }
    uint8_t* obj = current_object();
    if (!obj) return false;
    if (id == OBJDLG::TYPE) {
        choose_type(m, obj);
        return true;
    }
    if (id == OBJDLG::BOSS || id == OBJDLG::LOCK) {
        const uint32_t off = id == OBJDLG::BOSS ? MAPOBJ::OFF_BOSS : MAPOBJ::OFF_LOCK;
        const uint8_t v = m.value(id) ? 1 : 0;
        if (obj[off] != v) obj[off] = v;
        mapedit_item_texts(m, 0);
        return true;
    }
    // These two go before choose_value, which reports any id without a chosen row as handled and
    // could keep an edit box's command from reaching edit_number.
    if (choose_skill(m, id, obj) || edit_number(m, id, obj)) return true;
    if (choose_value(m, id, obj)) {
        mapedit_item_texts(m, 0);
        return true;
    }
    return false;
}

void mapedit_obj_dialog_open(int32_t column, int32_t row) {
    // The cell has to be set before the dialog is shown, as its opening already picks the
    // candidates for it.
    mapedit_dialog_cell[0] = column;
    mapedit_dialog_cell[1] = row;
    dlg_show(mapedit_obj_resource(), mapedit_obj_dialog_proc);
}
