// One script line: its kind, its command's code, and the argument converted into the runner's fields; and the
// branch and case sections that decide which lines run.
#include <climits>
#include <cstdio>
#include <cstring>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/roster.hpp"
#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "shell/common/log.hpp"
#include "ui/event/event_commands.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/event_tables.hpp"
#include "ui/event/mes_data.hpp"

namespace {

// Reads one script line and turns it into a command code plus values in the runner.
// event_parse_line splits the line, finds its row in event_commands and lets convert store the
// argument in the fields of R, where the executors pick it up. event_line_code gives the same code
// without touching R. Branch and case rows have no argument to store but move the section states,
// and event_line_skipped reads those states to decide whether a line runs.
constexpr size_t kNameLimit = 1024; // a command name must be shorter
constexpr size_t kArgLimit = 4096;  // and its argument
constexpr int32_t kDefaultFade = 30, kDefaultAlpha = 60;
constexpr int32_t kWifeStateNow = 0; // the game keeps no wife state: the rows never match
constexpr int32_t kChoiceCountYome = 10;
constexpr const char* kYomeChoice = "嫁選択ＰＦ３Ａ";

EVENT_RUNNER& R = event_runner;

// The line's command: name and argument split at the first colon; false for a text line, the end line or a line
// whose name or argument is too long. `row` is null for a name no row has.
bool split_command(const char* line, char* name, const char** arg, const EVENT_COMMAND** row) {
    *row = nullptr;
    if (!line || line[0] != '#') return false;
    if (std::strncmp(line, "#END", 4) == 0 && line[4] != 'I') return false;
    const char* text = line + 1;
    const char* colon = std::strchr(text, ':');
    const size_t name_len = colon ? static_cast<size_t>(colon - text) : std::strlen(text);
    *arg = colon ? colon + 1 : "";
    // `name` must have room for kNameLimit bytes; this test leaves space for the closing zero.
    if (name_len >= kNameLimit || std::strlen(*arg) >= kArgLimit) return false;
    std::memcpy(name, text, name_len);
    name[name_len] = 0;
    // The table ends at a negative code, and the first row with the exact name is taken.
    for (const EVENT_COMMAND* c = event_commands; c->code >= 0; c++) {
        if (std::strcmp(c->name, name) == 0) {
            *row = c;
            break;
        }
    }
    return true;
}

// atoi: a decimal number after blanks, 0 for text that is not one; held inside the 32-bit range.
int32_t number(const char* s) {
    while (*s == ' ' || *s == '\t') s++;
    const bool negative = *s == '-';
    if (*s == '-' || *s == '+') s++;
    long long v = 0;
    for (; *s >= '0' && *s <= '9'; s++)
        if (v <= INT_MAX) v = v * 10 + (*s - '0');
    if (negative) v = -v;
    return static_cast<int32_t>(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
}

// Text into a buffer of `cap` bytes, cut on a character boundary.
void copy_text(char* out, size_t cap, const char* text) {
    // One byte is kept for the closing zero, which the copy takes along with the text.
    const std::string cut = plat::cp932_cut(text, cap - 1);
    std::memcpy(out, cut.c_str(), cut.size() + 1);
}

int32_t world_word(uint32_t off) {
    return sys_para ? plat::rd_i32(sys_para, off) : 0;
}

bool starts_with(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// An alias no table row holds keeps its fallback; the writer of the script learns where it stands from LOG.TXT.
void alias_missing(const char* what, const char* arg) {
    // The event number is checked before it indexes mes_names. The line is logged counting from 1.
    const char* script = R.event > 0 && R.event < kMesNames ? mes_names[R.event] : "?";
    log_txt_printf("%s line %d : no %s alias %s\n", script, R.line + 1, what, arg);
}

// Image labels are ASCII: an argument with a double-byte character can only have meant an alias.
bool has_double_byte(const char* s) {
    for (; *s; s++)
        if (static_cast<unsigned char>(*s) >= 0x80) return true;
    return false;
}

// The row of the heroine table that holds the character, -1 when none does or the table of pictures has no row.
int32_t wife_pic_row(int32_t character) {
    int32_t k = 0;
    for (; yome_rows[k].slot >= 0; k++)
        if (yome_rows[k].character == character && character != 0) break;
    if (yome_rows[k].slot < 0) return -1;
    // The picture table ends at a null name and may be shorter than the heroine table, so it is
    // walked up to row k before the row is used as an index into it.
    for (int32_t i = 0; i <= k; i++)
        if (!event_wife_pic_tbl[i].name) return -1;
    return k;
}

// Starts from CID_ plus the argument and then lets the special words and tables replace it. AUTO
// and MOBU_BG return early; among the rest a heroine row has the last word, over an alias too.
// R.sd_alias and R.wife_row are reset first, so nothing carries over from the previous picture.
void picture_label(const char* arg) {
    // Larger than R.label, so the real cut is made by copy_text on a character boundary and not by
    // snprintf.
    char buf[kEventLabelSize + 8];
    std::snprintf(buf, sizeof(buf), "CID_%s", arg);
    copy_text(R.label, sizeof(R.label), buf);
    R.sd_alias = 0;
    R.wife_row = -1;
    if (std::strcmp(arg, "AUTO") == 0 || std::strcmp(arg, "ＡＵＴＯ") == 0) {
        // Background 7 gives CID_BG_07.
        std::snprintf(R.label, sizeof(R.label), "CID_BG_%02d", world_word(SP::OFF_BACKGROUND));
        return;
    }
    if (std::strcmp(arg, "MOBU_BG") == 0) {
        const int32_t place = world_word(SP::OFF_QUEST_PLACE);
        // A place outside the table keeps the plain label made above.
        if (place >= 0 && place < kMobuBgs) copy_text(R.label, sizeof(R.label), event_mobu_bg_tbl[place]);
        return;
    }
    for (int32_t i = 0; event_wife_pic_tbl[i].name; i++)
        if (std::strcmp(event_wife_pic_tbl[i].name, arg) == 0) R.wife_row = i;
    bool aliased = false;
    for (const EVENT_LABEL_ALIAS* a = event_pic_alias_tbl; a->label; a++) {
        if (std::strcmp(a->alias, arg) == 0) {
            copy_text(R.label, sizeof(R.label), a->label);
            R.sd_alias = starts_with(arg, "SD") ? 1 : 0;
            aliased = true;
            break;
        }
    }
    const bool wife = std::strcmp(arg, "嫁") == 0;
    if (!aliased && !wife && R.wife_row < 0 && has_double_byte(arg)) alias_missing("picture", arg);
    int32_t row = R.wife_row;
    // The word for the current wife finds its row through yome_current_id. That row stays local:
    // R.wife_row is set by the table search alone.
    if (wife) row = wife_pic_row(yome_current_id());
    if (row >= 0) {
        copy_text(R.label, sizeof(R.label), event_wife_pic_tbl[row].pics[0]);
        R.sd_alias = 0;
    }
}

// The sound label of an alias; an unknown alias leaves the previous one. True when found.
bool se_alias(const char* arg) {
    for (const EVENT_LABEL_ALIAS* a = event_se_alias_tbl; a->label; a++) {
        if (std::strcmp(a->alias, arg) == 0) {
            copy_text(R.se_label, sizeof(R.se_label), a->label);
            return true;
        }
    }
    alias_missing("sound", arg);
    return false;
}

// The argument split at every colon into at most 32 entries; the count.
int32_t split_entries(const char* arg, char (*out)[kEventChoiceSize], bool yome_stop) {
    // An empty argument gives one empty entry, and "a:b:" gives three, the last one empty. Entries
    // beyond the limit are dropped.
    int32_t count = 0;
    const char* s = arg;
    while (count < kEventChoiceMax) {
        const char* colon = std::strchr(s, ':');
        const size_t len = colon ? static_cast<size_t>(colon - s) : std::strlen(s);
        const std::string entry(s, len);
        // The special entry ends the split and reports 10 choices, although just the entries
        // before it have been written to `out`.
        if (yome_stop && entry == kYomeChoice) return kChoiceCountYome;
        copy_text(out[count++], kEventChoiceSize, entry.c_str());
        if (!colon) break;
        s = colon + 1;
    }
    return count;
}

// Maps a command code to its picture slot. Codes do not follow slot order: 18 is slot 2, 19 is
// slot 1 and 20 is slot 3. Codes without a case use slot 0.
int32_t picture_slot(int32_t code) {
    switch (code) {
    case 16:
    case 19:
    case 40:
    case 44:
    case 264:
    case 268:
        return 1;
    case 15:
    case 18:
    case 41:
    case 45:
    case 265:
    case 269:
        return 2;
    case 8:
    case 17:
    case 20:
    case 42:
    case 46:
    case 266:
    case 270:
        return 3;
    default:
        return 0;
    }
}

// The cases name slots 1 and 2; the remaining figure codes, such as 24, 26 and 31, fall to slot 3.
int32_t figure_slot(int32_t code) {
    switch (code) {
    case 22:
    case 27:
    case 25:
    case 30:
    case 33:
    case 37:
        return 1;
    case 23:
    case 28:
    case 32:
    case 36:
        return 2;
    default:
        return 3;
    }
}

// Moves the state of the two branch blocks. A matching row sets the matched mark, and a later row
// that does not match leaves it set, so the else row knows whether an earlier one has already run.
// The close row ends the block and clears the mark.
void branch_row(const EVENT_COMMAND& row) {
    const int32_t c = row.code;
    if (c >= kEvWifeFirst && c <= kEvWifeLast) {
        R.wife_state = kBranchRunning;
        if (row.extra == kWifeStateNow)
            R.wife_matched = 1;
        else
            R.wife_state = kBranchSkipping;
    } else if (c == kEvWifeElse) {
        R.wife_state = R.wife_matched ? kBranchSkipping : kBranchRunning;
    } else if (c == kEvWifeClose) {
        R.wife_state = kBranchNone;
        R.wife_matched = 0;
    } else if (c >= kEvChrFirst && c <= kEvChrLast) {
        // The row's extra value is the character it stands for, compared with the current wife.
        if (row.extra == yome_current_id()) {
            R.chr_matched = 1;
            R.chr_state = kBranchRunning;
        } else {
            R.chr_state = kBranchSkipping;
        }
    } else if (c == kEvChrElse) {
        R.chr_state = R.chr_matched ? kBranchSkipping : kBranchRunning;
    } else if (c == kEvChrClose) {
        // A block's match ends with it, so that a second block of the same event is judged on its own rows.
        R.chr_state = kBranchNone;
        R.chr_matched = 0;
    }
}

// Stores the argument where the command's executor expects it. Whole code ranges are handled first
// and return; the switch takes the single codes. A few commands act at once instead of just
// storing: the skill-learning rows and those that call event_fx_add.
void convert(const EVENT_COMMAND& row, const char* arg) {
    const int32_t c = row.code;
    if ((c >= 6 && c <= 10) || (c >= 15 && c <= 20) || (c >= 39 && c <= 46) ||
        (c >= kEvCgAinFirst && c <= kEvCgAoutLast)) {
        picture_label(arg);
        R.pic_slot = picture_slot(c);
        return;
    }
    if (c == kEvWfl || (c >= kEvFadeSpeedFirst && c <= kEvFadeSpeedLast)) {
        // Zero, or text that is not a number, selects the default of 30.
        R.fade_speed = number(arg) ? number(arg) : kDefaultFade;
        if (c == kEvWfl) R.pic_slot = 3;
        return;
    }
    if (c >= kEvFigureFirst && c <= kEvFigureLast && c != 35) {
        event_sel_kind = static_cast<uint32_t>(event_chr_find(arg));
        R.large_figure = c >= 22 && c <= 26 ? 1 : 0;
        // Layout 2 belongs to codes 25, 26, 30 and 31, which use slots 1 and 3; the others get
        // layout 3.
        R.figure_layout = c == 25 || c == 26 || c == 30 || c == 31 ? 2 : 3;
        R.pic_slot = figure_slot(c);
        return;
    }
    if (c >= kEvSideFirst && c <= kEvSideLast) {
        event_sel_kind = static_cast<uint32_t>(event_chr_find(arg));
        const int32_t i = (c - kEvSideFirst) % 10;
        // Each run of ten codes maps to places 4, 3, 2, 1, 0 and then 9, 8, 7, 6, 5: offset 0
        // gives 4, offset 5 gives 9.
        R.pic_slot = i < 5 ? 4 - i : 14 - i;
        return;
    }
    if ((c >= kEvWifeFirst && c <= kEvWifeClose) || (c >= kEvChrFirst && c <= kEvChrClose)) return branch_row(row);
    if (c >= kEvPselFirst && c <= kEvPselLast) {
        // The old answer and case are cleared and the line of the question is kept.
        R.psel_case = R.psel_result = -1;
        R.psel_line = R.line;
        R.choice_count = 0;
        event_skill_learn(event_chr_find(arg), c);
        return;
    }
    if (c >= kEvPselCaseFirst && c <= kEvPselCaseLast) {
        // Cases are numbered from 0, so the first case row is answer 0.
        R.psel_case = c - kEvPselCaseFirst;
        return;
    }
    if (c >= kEvVselCaseFirst && c <= kEvVselCaseLast) {
        R.vsel_case = c - kEvVselCaseFirst;
        return;
    }
    if (c >= kEvFselCaseFirst && c <= kEvFselCaseLast) {
        R.fsel_case = c - kEvFselCaseFirst;
        return;
    }
    switch (c) {
    case kEvBgm:
    case kEvBgmFadeIn:
        if (std::strcmp(arg, "ワールド") == 0) {
            R.music = world_word(SP::OFF_MUSIC_WORLD);
        } else {
            R.music = event_bgm_find(arg);
            // A name unknown as music may still be one of the extra values. Results of 0 or -1 are
            // not taken, so R.music stays 0.
            if (R.music == 0 && event_ext_find(arg) > 0) R.music = event_ext_find(arg);
        }
        break;
    case kEvWorldBgm:
        R.music = event_bgm_find(arg);
        break;
    case kEvSe:
    case kEvSeWait:
        se_alias(arg);
        break;
    case kEvSel:
    case kEvVsel:
        R.choice_count = split_entries(arg, R.choices, true);
        // -1 means no case reached and no answer given yet. While vsel_case is negative,
        // event_line_skipped lets the lines through.
        R.vsel_case = event_choice_result = -1;
        R.vsel_line = R.line;
        break;
    case kEvExt:
        R.ext = event_ext_find(arg);
        break;
    case 84:
    case 85:
    case kEvFlagEnd:
        R.flag = event_flag_find(arg);
        // The extra values are the second source for a flag; if neither knows the name, R.flag is
        // -1.
        if (R.flag < 0) R.flag = event_ext_find(arg);
        break;
    case kEvMesAdd:
    case kEvCall:
        R.mes_add = mes_id_find(arg);
        break;
    case kEvWorkMes:
        R.mes_work = mes_id_find(arg);
        break;
    case kEvNextMes:
        R.mes_next = mes_id_find(arg);
        break;
    case kEvWait:
        R.wait_time = number(arg);
        break;
    case kEvItemAdd:
        event_sel_item = static_cast<uint32_t>(event_item_find(arg));
        break;
    case kEvWaza:
    case kEvYukiMedaru:
        R.skill = event_skill_find(arg);
        break;
    case kEvComRetry:
        R.retry = 1;
        break;
    case kEvWorldMap:
        R.world_map = event_ext_find(arg);
        break;
    case 108:
    case 109:
    case 110:
    case 111:
    case kEvDanAdd:
        R.map_index = 0;
        break;
    case kEvNakamaAdd:
    case kEvNakamaFuki:
    case kEvNakamaDead:
    case kEvPartyIn:
    case kEvPartyOut:
    case kEvNameInput:
    case kEvAddPtEvt:
    case kEvAddPtH: {
        // INT_MIN marks that no row was found, so other table values, negative ones included,
        // count as a find. If a name appears twice, the later row wins.
        int32_t kind = INT_MIN;
        if (c == kEvNakamaAdd)
            for (const EVENT_NAME_VALUE* n = event_nakama_add_names; n->name; n++)
                if (std::strcmp(n->name, arg) == 0) kind = n->value;
        event_sel_kind = static_cast<uint32_t>(kind != INT_MIN ? kind : event_chr_find(arg));
        break;
    }
    case kEvNakamaOut: {
        int32_t kind = INT_MIN;
        for (const EVENT_NAME_VALUE* n = event_nakama_out_names; n->name; n++)
            if (std::strcmp(n->name, arg) == 0) kind = n->value;
        event_sel_kind = static_cast<uint32_t>(kind != INT_MIN ? kind : event_chr_find(arg));
        break;
    }
    case kEvGoldAdd:
    case kEvGoldSub:
        R.gold = number(arg);
        break;
    case kEvSitaCgOn:
        R.lower_layer = 1;
        break;
    case kEvUeCgOn:
        R.upper_layer = 1;
        break;
    case kEvMse:
        // An unknown alias leaves the previous sound in R.se_label, so the effect is added just
        // when the alias was found.
        if (se_alias(arg)) event_fx_add(c, 0, R.se_label);
        break;
    case kEvMwcg:
    case kEvMxcg:
        picture_label(arg);
        event_fx_add(c, 0, R.label);
        break;
    case kEvMwfl:
        R.fx_time = number(arg);
        // The default goes to the effect alone; R.fx_time keeps the 0 that was read.
        event_fx_add(c, R.fx_time ? R.fx_time : kDefaultFade, "");
        break;
    case kEvMwflSpd:
        R.fx_time = number(arg);
        break;
    case kEvChrGetHisatu:
    case kEvChrGetItem:
        event_skill_learn(event_chr_find(arg), c);
        break;
    case kEvPend:
        R.psel_case = -1;
        break;
    case kEvVend:
        R.vsel_on = 0;
        break;
    case kEvFend:
        R.fsel_on = 0;
        break;
    case kEvFsel:
        R.fsel_count = split_entries(arg, R.fsel_entries, false);
        // The first entry names the flag to test. An unknown name gives -1, and event_line_skipped
        // then skips nothing for this section.
        R.fsel_flag = R.fsel_count > 0 ? event_flag_find(R.fsel_entries[0]) : -1; // "fsel_err" trace: silent
        R.fsel_on = 1;
        R.fsel_case = kFselCaseNone;
        break;
    case kEvFselOn:
        R.fsel_case = kFselCaseOn;
        break;
    case kEvFselOff:
        R.fsel_case = kFselCaseOff;
        break;
    case kEvAlphaSet:
        R.alpha_speed = number(arg) ? number(arg) : kDefaultAlpha;
        break;
    default:
        break; // no argument, or one that is not used
    }
}

} // namespace

// Looks at a line without changing the runner. Unknown or overlong commands count as the end of
// the script, the same as in event_parse_line.
int32_t event_line_code(const char* line) {
    char name[kNameLimit];
    const char* arg = nullptr;
    const EVENT_COMMAND* row = nullptr;
    if (!line || line[0] != '#') return kEvText;
    if (!split_command(line, name, &arg, &row)) return kEvEnd;
    return row ? row->code : kEvEnd;
}

int32_t event_parse_line(const char* line) {
    char name[kNameLimit];
    const char* arg = nullptr;
    const EVENT_COMMAND* row = nullptr;
    if (!line || line[0] != '#') return kEvText;
    if (!split_command(line, name, &arg, &row)) return kEvEnd;
    // Cleared for each command, known or not, so a command without a picture never shows the label
    // of the one before.
    R.label[0] = 0;
    if (!row) return kEvEnd; // the debug trace "err:mesbuf" stays silent
    convert(*row, arg);
    return row->code;
}

// Tells the rows that open, switch or close a section from ordinary commands. These must be
// recognised even among skipped lines, or a skipped section could not end.
bool event_is_section_row(int32_t c) {
    return (c >= kEvWifeFirst && c <= kEvChrClose) || c == kEvPend || (c >= kEvPselCaseFirst && c <= kEvVend) ||
           (c >= kEvVselCaseFirst && c <= kEvFselCaseLast);
}

bool event_line_skipped() {
    // The branch blocks come first: if either is skipping, the case sections are not looked at.
    if (R.wife_state == kBranchSkipping || R.chr_state == kBranchSkipping) return true;
    // Lines before a section's first case run for every answer.
    if (R.vsel_on && R.vsel_case >= 0 && R.vsel_case != R.vsel_value) return true;
    // Lines before the first case run, as do sections whose flag is 0 or unknown.
    if (R.fsel_on && R.fsel_flag > 0 && R.fsel_case != kFselCaseNone) {
        // Flags are 4 bytes each, so flag 5 lies 20 bytes in. Without sys_para the flag reads 0:
        // the On lines are skipped and the Off lines run.
        const uint32_t v = sys_para ? plat::rd_u32(sys_para, SP::OFF_EVENT_FLAGS + 4 * R.fsel_flag) : 0;
        if (R.fsel_case == kFselCaseOn) return v == 0;
        if (R.fsel_case == kFselCaseOff) return v != 0;
        return v != static_cast<uint32_t>(R.fsel_case);
    }
    return false;
}
