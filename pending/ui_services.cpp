// Stand-ins for the UI toolkit and story presentation: each records its call; the gallery, events and ending answer
// as the test script says, through the same requests the real screens make.
#include "ui/ui_services.hpp"

#include <string>

#include "pending/call_record.hpp"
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
void event_fx_update() {
    stand_in_record("event_fx_update");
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
int32_t title_mode_select() {
    stand_in_record("title_mode_select");
    return 1;
}
void tutorial_close() {
    stand_in_record("tutorial_close");
}
void tutorial_reset() {
    stand_in_record("tutorial_reset");
}

// The gallery's flag.
uint8_t cgmode_flag = 0;
