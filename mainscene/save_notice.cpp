// The save notice: the save is written on entering, a pop-up says so, and after one second or a confirm the field
// comes back.
#include <cstring>

#include "battle/scene/btl_scene_services.hpp"
#include "data/save.hpp"
#include "mainscene/exp_rule.hpp"
#include "mainscene/main_mode.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/info_popup.hpp"

SAVE_NOTE save_note;

namespace {

constexpr int32_t kShowing = 10;
constexpr int32_t kOneSecond = 960;
constexpr int32_t kSaved = 5; // save_status: the slot and the system file written

} // namespace

void save_note_enter() {
    save_note.timer = 0;
    autosave_run();
    save_note_show();
}

void save_note_show() {
    save_note.state = kShowing;
    se_play(SEID_PF_FUKATU);
    info_reset();
    info_set_title("");
    if (save_status == kSaved) {
        info_add_line("　　セーブしました　　");
    } else {
        // A failed write is not announced as a save: the pop-up carries the save layer's own text.
        char line[sizeof(save_message)];
        std::strcpy(line, save_message);
        if (char* nl = std::strchr(line, '\n')) *nl = 0;
        info_add_line(line);
    }
    info_show();
}

void save_note_update() {
    if (save_note.state != kShowing) return;
    save_note.timer += frame_step();
    if (save_note.timer < kOneSecond && !(key_trg & KEY_CONFIRM)) return;
    main_mode_request(MAIN_MODE_FIELD);
    info_close();
    save_note.state = 0;
}

void save_note_leave() {
    info_close();
    btl_ui_hide_indicator = 0;
}
