// Engine pack files built in memory for the tests: header, entries sorted by CRC, data behind.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/bytes.hpp"
#include "shell/common/engine_files.hpp"

// Sorts the files before anything is written, because the table order and the data order both
// follow from it, then zeroes the header and the whole table and appends each file's data while
// filling in its entry.
inline std::vector<unsigned char> make_pack(std::vector<std::pair<std::string, std::vector<unsigned char>>> files) {
    std::sort(files.begin(), files.end(), [](auto& a, auto& b) {
        return Crc32(a.first.data(), static_cast<uint32_t>(a.first.size())) <
               Crc32(b.first.data(), static_cast<uint32_t>(b.first.size()));
    });
    std::vector<unsigned char> pack(kPackHeaderSize + kPackEntrySize * files.size(), 0);
    std::memcpy(pack.data(), "PACK", 4);
    plat::wr_u32(pack.data(), 4, static_cast<uint32_t>(files.size()));
    for (size_t i = 0; i < files.size(); i++) {
        // Taken anew in each round: the insert that ends the round can reallocate the vector and
        // leave an older pointer dangling.
        uint8_t* e = pack.data() + kPackHeaderSize + kPackEntrySize * i;
        // At most 63 bytes, so the name keeps a zero byte before the CRC at 64.
        std::memcpy(e, files[i].first.data(), std::min<size_t>(63, files[i].first.size()));
        plat::wr_u32(e, 64, Crc32(files[i].first.data(), static_cast<uint32_t>(files[i].first.size())));
        // The size before the data is appended is the data's offset.
        plat::wr_u32(e, 72, static_cast<uint32_t>(pack.size()));
        plat::wr_u32(e, 76, static_cast<uint32_t>(files[i].second.size()));
        pack.insert(pack.end(), files[i].second.begin(), files[i].second.end());
    }
    return pack;
}
