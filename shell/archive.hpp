// The data archives named in QX_BOOT.DAT and the label table over their entries. Labels are ASCII, at most
// 38 characters, compared byte for byte.
#pragma once
#include <cstdint>

constexpr int kArchiveLabelMax = 38;

void cls_filectrl_init();
// Mounts the archives of the boot list; the set handle (0-31), or -1.
int cls_filectrl_open_boot();
int cls_filectrl_exists(const char* label);
// Byte size of the label's data (for a link, the outside file's size); 0 when missing.
uint32_t cls_filectrl_size(const char* label);
// Reads the label's bytes into a buffer sized with cls_filectrl_size; the buffer, or null when missing.
void* cls_filectrl_load_into(const char* label, void* buffer);
// A new allocation tagged with the label (free it with mem_free), or null.
void* cls_filectrl_load(const char* label);
void* cls_filectrl_load_data(const char* label);
// As cls_filectrl_load, after asking the frame clock to restart its measurement.
void* cls_filectrl_load_tex(const char* label);
