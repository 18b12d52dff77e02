// Stand-in for the data archives until they are built: no archive is mounted and no label exists.
#include "pending/pending_record.hpp"
#include "shell/archive.hpp"

void cls_filectrl_init() { pending_record("cls_filectrl_init"); }
int cls_filectrl_open_boot() {
    pending_record("cls_filectrl_open_boot");
    return -1;
}
int cls_filectrl_exists(const char*) { return 0; }
uint32_t cls_filectrl_size(const char*) { return 0; }
void* cls_filectrl_load_into(const char*, void*) { return nullptr; }
void* cls_filectrl_load(const char*) { return nullptr; }
void* cls_filectrl_load_data(const char*) { return nullptr; }
void* cls_filectrl_load_tex(const char*) { return nullptr; }
