/*
 * Probes the game folder for the four archives and keeps the result in file-local state that the
 * small getters report, so they mean something only after dat_check_files has run. The first
 * absent name ends that check, which is why QX_ADD.DAT is looked for last and the add flag implies
 * that the other three exist. Edition markers are labels looked up through cls_filectrl_exists
 * instead.
 */
#include "shell/common/archive_presence.hpp"

#include <initializer_list>

#include "shell/common/archive.hpp"
#include "shell/common/file_routines.hpp"

int32_t tex_m_overlay_off = 0;

namespace {

int32_t add_flag = 0;
int32_t plus_flag = 0;
const char* missing = nullptr;

constexpr uint32_t kDummyOverlaySize = 1073741824u; // 1 GiB

} // namespace

int dat_check_files() {
    add_flag = 0;
    plus_flag = 0;
    missing = nullptr;
    for (const char* name : {"QX_BASE.DAT", "QX_CG.DAT", "QX_VOI.DAT"}) {
        if (!file_exists(name)) {
            missing = name;
            return 0;
        }
    }
    if (!file_exists("QX_ADD.DAT")) {
        missing = "QX_ADD.DAT";
        return 0;
    }
    add_flag = 1;
    return add_flag;
}

int dat_add_present() {
    return add_flag != 0;
}
int dat_add_missing() {
    return add_flag == 0;
}
int dat_plus_flag() {
    return plus_flag;
}
const char* dat_missing_name() {
    return missing;
}

void dat_dummy_check() {
    if (!file_exists("QX_DUMMY.DAT")) return;
    if (dummy_file_size() >= kDummyOverlaySize) tex_m_overlay_off = 0;
}

int dat_is_dl_edition() {
    for (const char* label : {"FID_DL", "FID_DL_DAT", "DID_DL", "DID_DL_DAT"})
        if (cls_filectrl_exists(label)) return 1;
    return 0;
}
