// The structural check of a PARA_DAT image, shared by the game's loader and the data tools: every table the game
// reads lies inside the image, the tables read without a count test are full size, and every text field the game
// reads as a C string ends inside its field. Header-only so that the tools, which link no game code, use the same
// rules.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/para_layout.hpp"
#include "platform/bytes.hpp"

namespace para {

// True when the field of len bytes at off holds a NUL.
inline bool text_ends(const uint8_t* rec, uint32_t off, uint32_t len) {
    return std::memchr(rec + off, 0, len) != nullptr;
}

// Checks the image; on failure writes the reason into why (cap bytes) and returns false.
inline bool check_image(const uint8_t* data, uint32_t size, char* why, size_t cap) {
    if (!data || size < DIR_BYTES) {
        std::snprintf(why, cap, "image of %u bytes is shorter than the directory", data ? size : 0);
        return false;
    }
    for (uint32_t k = PAIR_FIRST; k <= PAIR_LAST; k++) {
        uint32_t count = plat::rd_u32(data, count_word(k) * 4);
        uint32_t off = plat::rd_u32(data, offset_word(k) * 4);
        uint32_t rs = record_size(k);
        if (rs == 0) continue; // reserved: never read
        if (count < min_count(k)) {
            std::snprintf(why, cap, "table %u holds %u records, %u needed", k, count, min_count(k));
            return false;
        }
        uint64_t end = static_cast<uint64_t>(off) + static_cast<uint64_t>(count) * rs;
        if (off < DIR_BYTES || end > size) {
            std::snprintf(why, cap, "table %u (%u records at %u) runs past the end (%u bytes)", k, count, off, size);
            return false;
        }
    }
    auto table = [&](uint32_t k) { return data + plat::rd_u32(data, offset_word(k) * 4); };
    auto count = [&](uint32_t k) { return plat::rd_u32(data, count_word(k) * 4); };
    for (uint32_t i = 0; i < count(TBL_SKILL); i++) {
        const uint8_t* r = table(TBL_SKILL) + i * SKILL_SIZE;
        if (!text_ends(r, SKL::OFF_NAME, SKL::NAME_LEN) || !text_ends(r, SKL::OFF_DESC, SKL::DESC_LEN)) {
            std::snprintf(why, cap, "skill %u: name or description without an end", i);
            return false;
        }
    }
    for (uint32_t i = 0; i < count(TBL_ITEM); i++) {
        const uint8_t* r = table(TBL_ITEM) + i * ITEM_SIZE;
        if (!text_ends(r, ITEMD::OFF_NAME, ITEMD::NAME_LEN) || !text_ends(r, ITEMD::OFF_DESC, ITEMD::DESC_LEN)) {
            std::snprintf(why, cap, "item %u: name or description without an end", i);
            return false;
        }
    }
    for (uint32_t i = 0; i < count(TBL_KIND); i++) {
        const uint8_t* r = table(TBL_KIND) + i * KIND_SIZE;
        uint32_t aliases = plat::rd_u32(r, KIND::OFF_ALIAS_COUNT);
        if (!text_ends(r, KIND::OFF_NAME, KIND::NAME_LEN) || aliases > KIND::ALIAS_MAX) {
            std::snprintf(why, cap, "kind %u: name without an end or %u alternative names", i, aliases);
            return false;
        }
        for (uint32_t n = 0; n < aliases; n++) {
            if (!text_ends(r, KIND::OFF_ALIASES + n * KIND::ALIAS_LEN, KIND::ALIAS_LEN)) {
                std::snprintf(why, cap, "kind %u: alternative name %u without an end", i, n);
                return false;
            }
        }
    }
    for (uint32_t i = 0; i < count(TBL_SERIFU); i++) {
        const uint8_t* r = table(TBL_SERIFU) + i * SERIFU_SIZE;
        for (uint32_t n = 0; n < SERIFU::LINE_COUNT; n++) {
            if (!text_ends(r, SERIFU::OFF_LINES + n * SERIFU::LINE_LEN, SERIFU::LINE_LEN)) {
                std::snprintf(why, cap, "speech set %u: line %u without an end", i, n);
                return false;
            }
        }
    }
    for (uint32_t i = 0; i < count(TBL_LIST); i++) {
        const uint8_t* r = table(TBL_LIST) + i * LIST_SIZE;
        if (!text_ends(r, LIST::OFF_NAME, LIST::NAME_LEN)) {
            std::snprintf(why, cap, "list %u: name without an end", i);
            return false;
        }
    }
    return true;
}

} // namespace para
