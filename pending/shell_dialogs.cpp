// Stand-in for the start-up dialog until it is built: OK with the current settings. A display block that no
// dialog has filled yet gets the first display row (a 1280 x 720 window), as OK without a choice does.
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"
#include "shell/boot.hpp"
#include "shell/dialogs.hpp"
#include "shell/sys_save.hpp"

void dlg_kidou_open(void*) {
    stand_in_answer("dlg_kidou_open");
    if (plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_W) == 0) {
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_ROW, 0);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_KIND, 0);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_W, 1280);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_H, 720);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_FULLSCREEN, 0);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_W, 1280);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_H, 720);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_TARGET_W, 1280);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_TARGET_H, 720);
    }
    sys_save_write();
    kidou_result = 1;
}
