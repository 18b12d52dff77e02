/*
 * Writes names into fixed-size fields that are zeroed before the cut text goes in. A unit's name
 * first passes through a terminated local copy into the world record's table, and the system
 * file's entry is then copied from that table, so both hold the same cut.
 */
#include "data/save/names.hpp"

#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/text_cut.hpp"

void name_copy(uint8_t* field, uint32_t cap, const char* text) {
    std::memset(field, 0, cap);
    text_copy_cut(reinterpret_cast<char*>(field), cap, text);
}

void char_name_set(uint32_t entry, const char* text) {
    if (sys_para && entry < SP::CHAR_NAME_COUNT)
        name_copy(sys_para + SP::OFF_CHAR_NAMES + SP::CHAR_NAME_LEN * entry, SP::CHAR_NAME_LEN, text);
}

void char_name_from_unit(uint32_t entry, const uint8_t* unit) {
    if (!sys_para || !unit || entry >= SP::CHAR_NAME_COUNT) return;
    // A record read from a file need not end its name.
    char name[CHR::NAME_LEN + 1];
    std::memcpy(name, unit + CHR::OFF_NAME, CHR::NAME_LEN);
    name[CHR::NAME_LEN] = 0;
    char_name_set(entry, name);
    // The system file's table has its own entry count, so the index is bounded a second time.
    if (entry < SIZE_SYS_SAVE_NAME_TABLE / SIZE_SYS_SAVE_NAME)
        std::memcpy(sys_save + OFF_SYS_SAVE_NAME_TABLE + SIZE_SYS_SAVE_NAME * entry,
                    sys_para + SP::OFF_CHAR_NAMES + SP::CHAR_NAME_LEN * entry, SIZE_SYS_SAVE_NAME);
}
