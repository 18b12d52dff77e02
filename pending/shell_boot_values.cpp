// Stand-ins for the start-up's screen size and its key-store value until the start-up is built: no display row
// chosen, no folder recorded.
#include "shell/boot.hpp"

int32_t disp_width = 0;
int32_t disp_height = 0;
const char kGamePathKey[] = "Software\\TAVOLINSOFT\\QX";

void reg_gamepath_read(const char*, char* out) {
    out[0] = '\0';
}
