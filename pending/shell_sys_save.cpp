// Stand-in for the system file until it is built: the record is read and written whole, with only the window size as defaults.
#include "platform/bytes.hpp"
#include "shell/file_routines.hpp"
#include "shell/sys_save.hpp"

uint8_t sys_save[SYS_SAVE_SIZE];

int sys_save_load() {
    int r = file_load("QX_SYS.SAV", sys_save, SYS_SAVE_SIZE);
    if (r == 0) { // only the window size, so that a first start opens a usable window
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_W, 1280);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_H, 720);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_W, 1280);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_H, 720);
    }
    return r >= 0 ? 1 : 0;
}
int sys_save_write() { return file_save("QX_SYS.SAV", sys_save, SYS_SAVE_SIZE); }
