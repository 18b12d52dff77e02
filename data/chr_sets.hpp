// The current skill set and equipment set of a unit record. The set numbers come from saved files, so a number
// outside its range reads as set 0 instead of reaching past the record.
#pragma once
#include <cstdint>

#include "data/chr_para_layout.hpp"
#include "platform/bytes.hpp"

inline uint32_t chr_skillset_cur(const uint8_t* unit) {
    uint32_t s = plat::rd_u32(unit, CHR::OFF_SKILLSET_CUR);
    return s < CHR::SKILLSET_COUNT ? s : 0;
}
inline uint32_t chr_skillset_entry_off(const uint8_t* unit, uint32_t entry) {
    return CHR::skillset_entry(chr_skillset_cur(unit), entry);
}
inline uint32_t chr_equipset_cur(const uint8_t* unit) {
    uint32_t s = plat::rd_u32(unit, CHR::OFF_EQUIPSET_CUR);
    return s < CHR::EQUIPSET_COUNT ? s : 0;
}
inline uint32_t chr_equip_slot_off(const uint8_t* unit, uint32_t slot) {
    return CHR::equip_slot(chr_equipset_cur(unit), slot);
}
// The selected entry of the current skill set (0-7; others read as 0).
inline uint32_t chr_sel_entry(const uint8_t* unit) {
    uint32_t e = plat::rd_u32(unit, CHR::OFF_SEL_ENTRY);
    return e < CHR::SKILLSET_ENTRIES ? e : 0;
}
