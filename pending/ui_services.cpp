// Stand-ins for the UI toolkit and story presentation: each records its call; the title, gallery, events and
// ending answer as the test script says, through the same requests the real screens make.
#include "ui/ui_services.hpp"

#include <string>

#include "pending/call_record.hpp"
#include "platform/bytes.hpp"
#include "shell/common/log.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/main/ingame.hpp"
#include "shell/main/scene.hpp"
#include "ui/story_services.hpp"

void cgmode_init() {
    stand_in_record("cgmode_init");
}
void cgmode_enter() {
    stand_in_record("cgmode_enter");
}
void cgmode_update() {
    stand_in_record("cgmode_update");
    if (stand_in_script().cgmode_leave) scene_fade_req2(kSceneGalleryEnd);
}
void cgmode_leave() {
    stand_in_record("cgmode_leave");
}
void ending_setup() {
    stand_in_record("ending_setup");
}
int32_t ending_update() {
    stand_in_record("ending_update");
    return stand_in_script().ending_done;
}
void ending_release() {
    stand_in_record("ending_release");
}
void event_begin() {
    stand_in_record("event_begin");
    ingame_state = kInGameEventRun;
}
void event_run() {
    stand_in_record("event_run");
    ingame_state = stand_in_script().event_return;
}
void event_reset() {
    stand_in_record("event_reset");
}
void event_request(int32_t, int32_t) {
    stand_in_record("event_request");
    ingame_state = kInGameEventRequest;
}
void event_fx_update() {
    stand_in_record("event_fx_update");
}
void event_release_textures() {
    stand_in_record("event_release_textures");
}
void event_release_surfaces() {
    stand_in_record("event_release_surfaces");
}
void field_info_load() {
    stand_in_record("field_info_load");
}
void field_info_update() {
    stand_in_record("field_info_update");
}
void field_info_free() {
    stand_in_record("field_info_free");
}
void mes_data_init() {
    stand_in_record("mes_data_init");
}
void mes_data_load(int32_t) {
    stand_in_record("mes_data_load");
}
void title_init() {
    stand_in_record("title_init");
}
int32_t title_mode_select() {
    stand_in_record("title_mode_select");
    return 1;
}
void title_update() {
    stand_in_record("title_update");
    int to = stand_in_script().title_leave_to;
    if (to == 0 && (key_trg & 0x11200)) to = stand_in_script().title_confirm_to; // a confirm press chooses
    if (to == -1) {
        game_quit_req = 1;
    } else if (to == kSceneGameStart || to == kSceneGalleryStart) {
        if (to == kSceneGameStart) plat::wr_u8(sys_save, OFF_SYS_SAVE_INPUT_TRACE, 0);
        scene_fade_req2(to);
    }
}
void tutorial_close() {
    stand_in_record("tutorial_close");
}
void tutorial_reset() {
    stand_in_record("tutorial_reset");
}

uint32_t event_sel_kind = 0;
uint32_t event_sel_item = 0;

// The message files, the script language's character names, the runner's fallback names and choice state, and
// the gallery's flag.
const char* mes_line_get(int32_t id, int32_t n) {
    const auto m = stand_in_script().messages.find(id);
    if (m == stand_in_script().messages.end() || n < 0 || static_cast<size_t>(n) >= m->second.size()) return "";
    return m->second[static_cast<size_t>(n)].c_str();
}
int32_t mes_line_count(int32_t id) {
    const auto m = stand_in_script().messages.find(id);
    return m == stand_in_script().messages.end() ? 0 : static_cast<int32_t>(m->second.size());
}
int32_t event_chr_find(const char* name) {
    const std::string said = name ? name : "";
    stand_in_record(("event_chr_find " + said).c_str());
    const auto k = stand_in_script().speakers.find(said);
    return k == stand_in_script().speakers.end() ? 0 : k->second;
}
char* mes_subst_text(int32_t n) {
    static char slots[kMesSubstTokens][kMesSubstLen];
    return n >= 0 && n < kMesSubstTokens ? slots[n] : nullptr;
}
int32_t event_choice_state = 0;
uint8_t cgmode_flag = 0;
