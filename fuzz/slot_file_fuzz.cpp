// A slot file as a load finds it: a valid save of four units, patched by the input (u32 cut or growth of the file,
// then patches of u32 offset, u8 length and the bytes), is read; when it passes the check it is bound and the repair
// pass of a game entry runs over it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/chr_para_layout.hpp"
#include "data/para_build.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "fuzz_folder.hpp"
#include "shell/common/savefile.hpp"
#include "silent_boxes.hpp"

namespace {

constexpr uint32_t kRecords = 5;
constexpr uint32_t kLength = SAVE::OFF_CHR_PARA + kRecords * SAVE::CHR_PARA_SIZE;

const std::vector<uint8_t>& master_data() {
    static const std::vector<uint8_t> image = [] {
        para::TableCounts c = para::full_size_counts();
        for (uint32_t k : {para::TBL_LIST, para::TBL_SKILL_LEARN, para::TBL_KIND_GROUP, para::TBL_ZUKAN, para::TBL_MAP,
                           para::TBL_STAGE, para::TBL_QUEST, para::TBL_PICK, para::TBL_MAP2})
            c.n[k] = 4;
        return para::Builder(c).image;
    }();
    return image;
}

const std::vector<uint8_t>& base_file() {
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> f(kLength, 0);
        std::memcpy(f.data(), SHEAD::MAGIC, 4);
        plat::wr_u32(f.data(), SHEAD::OFF_CHR_STORED, kRecords);
        plat::wr_u32(f.data(), SHEAD::OFF_TOTAL_BYTES, kLength);
        plat::wr_u32(f.data(), SHEAD::OFF_SYS_PARA_SIZE, SAVE::SYS_PARA_SIZE);
        plat::wr_u32(f.data(), SHEAD::OFF_CHR_PARA_SIZE, SAVE::CHR_PARA_SIZE);
        for (uint32_t slot = 1; slot < kRecords; slot++) {
            uint8_t* u = f.data() + SAVE::OFF_CHR_PARA + slot * CHR::SIZE;
            plat::wr_u32(u, CHR::OFF_IN_USE, 1);
            plat::wr_i32(u, CHR::OFF_UNIT_ID, static_cast<int32_t>(3071 + slot));
            plat::wr_u32(u, CHR::OFF_KIND, 8);
            plat::wr_u32(u, CHR::OFF_ROLE, slot % 2 ? CHR::ROLE_PLAYER : CHR::ROLE_STAGE);
            plat::wr_i64(u, CHR::OFF_LEVEL, slot);
        }
        return f;
    }();
    return file;
}

uint32_t rd32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    static SilentBoxes boxes;
    static std::vector<uint8_t> master;
    static bool ready = false;
    if (!ready) {
        master = master_data();
        para_dat_bind(master.data(), static_cast<uint32_t>(master.size()));
        savefile_init();
        savefile_set_buffer(save_static_block());
        ready = true;
    }
    std::vector<uint8_t> file = base_file();
    if (size >= 4) {
        // Below 2^31 the file is cut by that many bytes, above it grows.
        const uint32_t change = rd32(data);
        data += 4, size -= 4;
        if (change & 0x80000000u)
            file.resize(file.size() + (change & 0xFFFF));
        else
            file.resize(file.size() - change % (file.size() + 1));
    }
    while (size >= 5) {
        const uint32_t at = rd32(data);
        const size_t n = data[4] < size - 5 ? data[4] : size - 5;
        data += 5, size -= 5;
        if (!file.empty()) {
            const size_t off = at % file.size();
            std::memcpy(file.data() + off, data, n < file.size() - off ? n : file.size() - off);
        }
        data += n, size -= n;
    }
    folder.write("SAV/QX_001.SAV", file.data(), file.size());
    save_slot_set(1);
    if (save_slot_load() == kSaveReadOk) {
        game_start_fix_name();
        game_start_fix_para();
    }
    return 0;
}
