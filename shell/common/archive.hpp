// The data archives named in QX_BOOT.DAT and the label table over their entries. Labels are ASCII, at most
// 38 characters, compared byte for byte; when a label is defined again, the entry met last wins.
#pragma once
#include <cstddef>
#include <cstdint>

#include "shell/common/archive_layout.hpp"

// The result of a lookup, handed to the loads.
struct CLS_FILECTRL_FIND {
    int32_t set;     // set index
    int32_t label;   // label index within the set
    int32_t archive; // archive index within the set
    char name[kArchiveLabelMax + 1];
};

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
// As cls_filectrl_load for data the archives always hold; null all the same when the label is missing.
void* cls_filectrl_load_data(const char* label);
// As cls_filectrl_load, after asking the frame clock to restart its measurement.
void* cls_filectrl_load_tex(const char* label);
// 1 when found (the result, when given, is filled), 0 when not (the result is cleared).
int cls_filectrl_lookup(const char* label, CLS_FILECTRL_FIND* result);

// The boot list's text routines. str_skip_blank skips blanks and tabs (null gives null). str_get_token copies the
// token (up to a blank, tab, line end or NUL; a byte of 0x80 and above takes the next byte with it) into out,
// cut to cap - 1 bytes, and returns the position behind it, or null when the token is empty or the text null.
const char* str_skip_blank(const char* text);
const char* str_get_token(const char* text, char* out, size_t cap);
