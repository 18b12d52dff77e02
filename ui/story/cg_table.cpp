// The picture table's look-ups: a heroine's row and labels, how many of her pictures count as seen, the download
// edition's thumbnails, and the unlocking the camp menu offers.
#include <cstdio>
#include <cstring>

#include "shell/common/archive.hpp"
#include "shell/common/archive_presence.hpp"
#include "shell/common/fileok.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "ui/story/cgmode.hpp"

namespace {

// The character whose count ignores the system file's flags.
constexpr int32_t kCgListOnly = 99;
constexpr int32_t kCgFlagScenes = 16; // flags are indexed by character x 16 + scene

bool label_at(const CG_ENTRY* e, int32_t i) {
    return e && i >= 0 && i < kCgLabels && e->labels[i] && e->labels[i][0];
}

// The row's picture or scene flag in the system file.
bool flagged(int32_t character, int32_t scene) {
    const int64_t at = static_cast<int64_t>(character) * kCgFlagScenes + scene;
    if (character < 0 || scene < 0 || at >= SIZE_SYS_SAVE_CG_OPEN) return false;
    return sys_save[OFF_SYS_SAVE_CG_OPEN + at] != 0 || sys_save[OFF_SYS_SAVE_SCENE_SEEN_SYS + at] != 0;
}

} // namespace

const CG_ENTRY* cg_find(int32_t character, int32_t scene) {
    for (const CG_ENTRY* e = cg_entry_tbl; e->character != -1; e++)
        if (e->character == character && e->scene == scene) return e;
    return nullptr;
}

int32_t cg_label_count(int32_t character, int32_t scene) {
    const CG_ENTRY* e = cg_find(character, scene);
    int32_t n = 0;
    while (label_at(e, n)) n++;
    return n;
}

const char* cg_label(int32_t character, int32_t scene, int32_t i) {
    const CG_ENTRY* e = cg_find(character, scene);
    return i < cg_label_count(character, scene) && label_at(e, i) ? e->labels[i] : nullptr;
}

int32_t cg_seen_count(int32_t character, int32_t scene) {
    const int32_t count = cg_label_count(character, scene);
    int32_t seen = 0;
    for (int32_t i = 0; i < count; i++) seen += fileok_find(cg_label(character, scene, i)) ? 1 : 0;
    if (character == kCgListOnly) return seen;
    return flagged(character, scene) ? count : seen;
}

const char* cg_dl_label(const char* label) {
    static char buffer[kCgThumbLabelSize + 4];
    std::snprintf(buffer, sizeof(buffer), "%s", label ? label : "");
    if (!label || !dat_is_dl_edition()) return buffer;
    for (const char* dl : cg_dl_label_tbl) {
        if (std::strcmp(dl, label) != 0) continue;
        char variant[sizeof(buffer)];
        std::snprintf(variant, sizeof(variant), "%s_DL", label);
        if (cls_filectrl_exists(variant)) std::snprintf(buffer, sizeof(buffer), "%s", variant);
        break;
    }
    return buffer;
}

void cg_unlock_row(int32_t row) {
    if (row < 0 || row >= kCgRows) return;
    const CG_ENTRY& e = cg_entry_tbl[row];
    for (int32_t i = 0; label_at(&e, i); i++) fileok_add(e.labels[i]);
}

void cg_unlock_all() {
    for (int32_t row = 0; row < kCgRows && cg_entry_tbl[row].character != -1; row++) cg_unlock_row(row);
}
