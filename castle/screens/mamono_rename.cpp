// The renaming and farewell tabs: a unit picked from the character window gets a new name, or leaves for good
// once the player says yes.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "castle/screens/mamono.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "shell/sound/sound.hpp"
#include "ui/story/name_input.hpp"
#include "ui/toolkit/yesno.hpp"

// Keeps one small state machine for renaming and one for farewell, both going from a pick through
// a question to an outcome and back to idle. A pick function stores the unit and asks for the
// question; the tab's update does the rest, frame by frame. A nonzero unit blocks further picks
// until kPickReset clears it.
MAMONO_PICK chr_rename, owakare;

namespace {

constexpr int32_t kNameChars = 6, kNameLayout = 2;

void name_of(int32_t id, char* out, size_t size) {
    char name[CHR::NAME_LEN + 1] = {};
    // An id without a unit leaves the name empty.
    if (const uint8_t* u = chr_get_by_id(id)) std::memcpy(name, u + CHR::OFF_NAME, CHR::NAME_LEN);
    std::snprintf(out, size, "%s", name);
}

} // namespace

void chr_rename_pick(int32_t unit_id) {
    if (chr_rename.unit != 0) return;
    chr_rename.unit = unit_id;
    chr_rename.state = kPickAsk;
}

void owakare_pick(int32_t unit_id) {
    if (owakare.unit != 0) return;
    owakare.unit = unit_id;
    owakare.state = kPickAsk;
}

void mamono_rename_start() {
    chr_rename.unit = 0;
    chr_rename.state = kPickIdle;
    mamono_list_refresh();
    go_win_open(kGoWinRename);
}

void mamono_rename_end() {
    go_win_close();
    name_input_close();
    chr_rename.unit = 0;
}

void mamono_rename_update() {
    switch (chr_rename.state) {
    case kPickReset:
        chr_rename.unit = 0;
        go_win_open(kGoWinRename);
        chr_rename.state = kPickIdle;
        break;
    case kPickIdle:
        go_win_input();
        break;
    case kPickAsk:
        // The edit buffer starts with the present name, so the player edits it instead of typing
        // from nothing.
        name_of(chr_rename.unit, name_edit_buf, sizeof name_edit_buf);
        name_input_open(name_edit_buf, kNameChars, 1, kNameLayout, "名前をいれてください");
        chr_rename.state = kPickAnswer;
        break;
    case kPickAnswer: {
        name_input_update();
        const int32_t result = name_input_state();
        if (result == kNameRunning) break;
        name_input_close();
        // Looked up by id after the input has ended, so a unit that no longer exists is simply
        // left out.
        uint8_t* u = chr_get_by_id(chr_rename.unit);
        if (result == kNameAccepted && u) {
            // The field is cleared first so that no tail of a longer old name remains. At most
            // NAME_LEN - 1 bytes are then copied, which keeps the last byte zero.
            std::memset(u + CHR::OFF_NAME, 0, CHR::NAME_LEN);
            std::memcpy(u + CHR::OFF_NAME, name_edit_buf,
                        std::min<size_t>(std::strlen(name_edit_buf), CHR::NAME_LEN - 1));
            game_start_fix_name();
        }
        chr_rename.state = kPickReset;
        break;
    }
    default:
        chr_rename.state = kPickReset;
        break;
    }
}

void mamono_owakare_start() {
    owakare.unit = 0;
    owakare.state = kPickIdle;
    mamono_list_refresh();
    go_win_open(kGoWinFarewell);
}

void mamono_owakare_end() {
    yesno_close();
    go_win_close();
    owakare.unit = 0;
}

void mamono_owakare_update() {
    switch (owakare.state) {
    case kPickReset:
        owakare.unit = 0;
        go_win_open(kGoWinFarewell);
        owakare.state = kPickIdle;
        break;
    case kPickIdle:
        go_win_input();
        break;
    case kPickAsk: {
        char name[CHR::NAME_LEN + 1];
        name_of(owakare.unit, name, sizeof name);
        char line[CHR::NAME_LEN + 64];
        std::snprintf(line, sizeof line, "%sとおわかれしてよろしいですか？", name);
        // The areas behind the question are suspended until kPickAnswer has an answer and resumes
        // them.
        hit_suspend_all();
        yesno_open(line);
        owakare.state = kPickAnswer;
        break;
    }
    case kPickAnswer: {
        const int yes = yesno_answer();
        // A negative value means that no answer has been given yet.
        if (yes < 0) break;
        yesno_close();
        if (hit_suspended) hit_resume_all();
        if (!yes) se_play(SEID_SYS_OK);
        owakare.state = yes ? kPickGone : kPickReset;
        break;
    }
    case kPickGone:
        // The window is closed before the unit it lists is deleted, and opened again once the list
        // has been rebuilt without it.
        go_win_close();
        if (uint8_t* u = chr_get_by_id(owakare.unit)) chr_delete(u);
        mamono_list_refresh();
        go_win_open(kGoWinFarewell);
        go_win_update();
        // The deleted unit's id is still held here; the reset clears it, and the next pick can be
        // taken.
        owakare.state = kPickReset;
        break;
    default:
        owakare.state = kPickReset;
        break;
    }
}
