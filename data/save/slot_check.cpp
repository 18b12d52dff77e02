/*
 * Tests a header from its magic to its stated length and returns the first fault as a constant
 * string. The order matters: the record count is bounded before the length is worked out from it.
 */
#include "data/save/slot_check.hpp"

#include <cstring>

#include "data/save_layout.hpp"
#include "platform/bytes.hpp"

const char* slot_file_fault(const uint8_t* head, uint64_t length) {
    if (length < SAVE::HEAD_SIZE) return "shorter than its header";
    if (std::memcmp(head + SHEAD::OFF_MAGIC, SHEAD::MAGIC, 4) != 0) return "no save header";
    if (plat::rd_u32(head, SHEAD::OFF_SYS_PARA_SIZE) != SAVE::SYS_PARA_SIZE ||
        plat::rd_u32(head, SHEAD::OFF_CHR_PARA_SIZE) != SAVE::CHR_PARA_SIZE)
        return "record sizes of another block";
    const uint32_t records = plat::rd_u32(head, SHEAD::OFF_CHR_STORED);
    if (records > SAVE::CHR_COUNT) return "more unit records than the block holds";
    // Summed in 64 bits so that it can't wrap. Three records must state 2,373,808 + 3 * 23,936 =
    // 2,445,616 bytes.
    const uint64_t stated = plat::rd_u32(head, SHEAD::OFF_TOTAL_BYTES);
    if (stated != uint64_t{SAVE::OFF_CHR_PARA} + uint64_t{SAVE::CHR_PARA_SIZE} * records)
        return "a length that does not fit its record count";
    if (length < stated) return "shorter than its header says";
    if (length > stated) return "longer than its header says";
    return nullptr;
}
