// Master data: a valid full-size image, patched by the input (u32 cut, then patches of u32 offset, u8 length and
// the bytes), is checked and bound; then every accessor is walked over its range.
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/para_build.hpp"
#include "data/para_dat.hpp"
#include "data/skill.hpp"

namespace {

const std::vector<uint8_t>& base_image() {
    static const std::vector<uint8_t> image = [] {
        para::TableCounts c = para::full_size_counts();
        for (uint32_t k : {para::TBL_LIST, para::TBL_SKILL_LEARN, para::TBL_KIND_GROUP, para::TBL_ZUKAN, para::TBL_MAP,
                           para::TBL_STAGE, para::TBL_QUEST, para::TBL_PICK, para::TBL_MAP2})
            c.n[k] = 4;
        para::Builder b(c);
        para::put_text(b.rec(para::TBL_LIST, 1), LIST::OFF_NAME, LIST::NAME_LEN, "SHOP");
        plat::wr_u32(b.rec(para::TBL_LIST, 1), LIST::OFF_TYPE, LIST::TYPE_NAMED);
        plat::wr_u32(b.rec(para::TBL_KIND, 1), KIND::OFF_ALIAS_COUNT, 1);
        return b.image;
    }();
    return image;
}

uint32_t rd32(const uint8_t* p) {
    // Little-endian. The top byte is widened to unsigned first, since 0x80 or more shifted by 24
    // would not fit an int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<uint8_t> image;
    // Copied afresh for each input, so that patches of the last one do not carry over.
    image = base_image();
    if (size >= 4) {
        // The remainder runs from 0 to the full size, so a cut can leave the image empty; the
        // patch loop is then skipped, which also avoids a remainder by zero.
        uint32_t cut = rd32(data) % (image.size() + 1);
        data += 4, size -= 4;
        if (cut) image.resize(image.size() - cut);
    }
    while (size >= 5 && !image.empty()) {
        uint32_t off = rd32(data) % image.size();
        size_t len = data[4];
        data += 5, size -= 5;
        if (len > size) len = size;
        // A patch is clipped at the image's end and only the clipped length is consumed: with 10
        // bytes left and a length of 200, the other 190 are read as further patches.
        if (len > image.size() - off) len = image.size() - off;
        std::memcpy(image.data() + off, data, len);
        data += len, size -= len;
    }
    para_dat_bind(image.data(), static_cast<uint32_t>(image.size()));
    for (int32_t id = -1; id <= kSkillIdMax + 1; id += 7) {
        skl_name(id);
        skl_name(id + kHissatsuBase);
        char l1[64], l2[64], l3[64];
        skl_desc_lines(id, 20, l1, l2, l3);
    }
    for (int32_t k = -1; k <= 1498; k++) {
        kind_alias_entry(k, 0);
        kind_alias_entry(k, 70);
        serifu_line(kind_serifu_set(k), 3);
        kind_group_find(k);
    }
    item_find_by_name("SHOP");
    if (const uint8_t* list = list_data_find("SHOP"))
        for (int32_t i = -1; i <= list_data_count(list); i++) list_data_id(list, i), list_data_row(list, i, 2);
    // With four records in the small tables as built, -1 to 8 tries indexes below, within and past
    // them.
    for (int32_t i = -1; i <= 8; i++) {
        pick20_value(i, 3), stage_map_id(i), map_para_layer(i, 1), map_para_kind(i), skill_learn_get(i);
        zukan_data_get(i), map_para2_get(i), quest_para_get(i), stage_para_body(i);
    }
    // Unbound before the next input reassigns the buffer.
    para_dat_unbind();
    return 0;
}
