// Scene and kind-seen flags of the bound game, ORed into the system file's.
#include "ui/toolkit/seen_merge.hpp"

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"

void sys_save_merge_seen() {
    if (!sys_para) return;
    for (uint32_t i = 0; i < SIZE_SYS_SAVE_SCENE_SEEN_SYS; i++)
        if (sys_para[SP::OFF_SCENE_FLAGS + i]) sys_save[OFF_SYS_SAVE_SCENE_SEEN_SYS + i] = 1;
    for (uint32_t i = 0; i < SIZE_SYS_SAVE_SEEN_B_SYS; i++)
        sys_save[OFF_SYS_SAVE_SEEN_B_SYS + i] |= sys_para[SP::OFF_KIND_SEEN + i];
}
