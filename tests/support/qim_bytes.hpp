// QIM container images built in memory for the tests: the head, then each entry's record and its data.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/qim_layout.hpp"
#include "platform/bytes.hpp"

// One picture to be put in a container by qim_file, which copies width, height and format into the
// record as given and does not check them against the data. Only the data size is taken from the
// data itself, so a test can describe a picture that its bytes do not match.
struct QimEntry {
    std::string name;
    uint32_t width, height, format;
    std::vector<uint8_t> data;
};

inline std::vector<uint8_t> qim_file(const std::vector<QimEntry>& entries, const char* magic = "QIM") {
    std::vector<uint8_t> f(QIM_FILE_HEAD_SIZE, 0);
    std::memcpy(f.data(), magic, std::strlen(magic));
    for (const QimEntry& e : entries) {
        std::vector<uint8_t> h(QIM_ENTRY_SIZE, 0);
        // A name of QIM_NAME_SIZE bytes or more fills the field and leaves no zero byte behind it.
        std::memcpy(h.data(), e.name.data(), std::min<size_t>(e.name.size(), QIM_NAME_SIZE));
        plat::wr_u32(h.data(), OFF_QIM_ENTRY_WIDTH, e.width);
        plat::wr_u32(h.data(), OFF_QIM_ENTRY_HEIGHT, e.height);
        plat::wr_u32(h.data(), OFF_QIM_ENTRY_FORMAT, e.format);
        plat::wr_u32(h.data(), OFF_QIM_ENTRY_DATA_SIZE, static_cast<uint32_t>(e.data.size()));
        f.insert(f.end(), h.begin(), h.end());
        f.insert(f.end(), e.data.begin(), e.data.end());
    }
    return f;
}
