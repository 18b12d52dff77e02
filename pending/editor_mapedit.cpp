// Stand-ins for the map editor: each records its call.
#include "editor/mapedit.hpp"
#include "pending/call_record.hpp"

void mapedit_init() {
    stand_in_record("mapedit_init");
}
void mapedit_loop() {
    stand_in_record("mapedit_loop");
}
