// Stand-ins for the save-slot buffers and the seen-picture list: each records its call.
#include "pending/call_record.hpp"
#include "shell/savefile.hpp"

void savefile_reset() {
    stand_in_record("savefile_reset");
}
void savefile_init() {
    stand_in_record("savefile_init");
}
void savefile_set_buffer(void*) {
    stand_in_record("savefile_set_buffer");
}
void savefile_use_main() {
    stand_in_record("savefile_use_main");
}
void fileok_init() {
    stand_in_record("fileok_init");
}
