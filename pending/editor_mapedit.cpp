// Stand-ins for the map editor: each records its call; its state starts as the editor's own does.
#include "editor/mapedit.hpp"
#include "pending/call_record.hpp"

int32_t edit_stage = 0;
int32_t edit_class = 0;

void mapedit_init() {
    stand_in_record("mapedit_init");
}
void mapedit_loop() {
    stand_in_record("mapedit_loop");
}
void mapedit_tex_release() {
    stand_in_record("mapedit_tex_release");
}
