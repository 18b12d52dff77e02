#include "data_fixtures.hpp"

#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "platform/bytes.hpp"

para::TableCounts MasterData::default_counts() {
    para::TableCounts c = para::full_size_counts();
    c.n[para::TBL_LIST] = MasterData::kLists;
    for (uint32_t k : {para::TBL_MAP2, para::TBL_SKILL_LEARN, para::TBL_KIND_GROUP, para::TBL_ZUKAN, para::TBL_MAP,
                       para::TBL_STAGE, para::TBL_QUEST})
        c.n[k] = MasterData::kSmall;
    c.n[para::TBL_PICK] = MasterData::kPicks;
    return c;
}

MasterData::MasterData() : build_(default_counts()) {}
MasterData::MasterData(const para::TableCounts& counts) : build_(counts) {}
MasterData::~MasterData() {
    para_dat_unbind();
}

uint8_t* MasterData::skill(int32_t id, const char* name, uint8_t type) {
    uint8_t* r = build_.rec(para::TBL_SKILL, id);
    if (name) para::put_text(r, SKL::OFF_NAME, SKL::NAME_LEN, name);
    r[SKL::OFF_TYPE] = type;
    r[SKL::OFF_TARGET_KIND] = 2;
    plat::wr_i32(r, SKL::OFF_AREA_KIND, 2);
    return r;
}

uint8_t* MasterData::kind(int32_t id, const char* name) {
    uint8_t* r = build_.rec(para::TBL_KIND, id);
    if (name) para::put_text(r, KIND::OFF_NAME, KIND::NAME_LEN, name);
    return r;
}

uint8_t* MasterData::item(int32_t id, const char* name, uint8_t type, uint8_t category) {
    uint8_t* r = build_.rec(para::TBL_ITEM, id);
    if (name) para::put_text(r, ITEMD::OFF_NAME, ITEMD::NAME_LEN, name);
    r[ITEMD::OFF_TYPE] = type;
    r[ITEMD::OFF_CATEGORY] = category;
    return r;
}

uint8_t* MasterData::list(uint32_t index, const char* name, std::initializer_list<uint16_t> ids, uint32_t type) {
    uint8_t* r = build_.rec(para::TBL_LIST, index);
    para::put_text(r, LIST::OFF_NAME, LIST::NAME_LEN, name);
    plat::wr_u32(r, LIST::OFF_TYPE, type);
    plat::wr_u16(r, LIST::OFF_COUNT, static_cast<uint16_t>(ids.size()));
    uint32_t i = 0;
    for (uint16_t id : ids) plat::wr_u16(r, LIST::OFF_IDS + 2 * i++, id);
    return r;
}

bool MasterData::bind() {
    return para_dat_bind(build_.image.data(), static_cast<uint32_t>(build_.image.size()));
}

void world_clear() {
    // Bound as a game in play binds it: the block the slot layer is given.
    game_para = save_static_block();
    sys_para = game_para + SAVE::OFF_SYS_PARA;
    std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
}

uint8_t* unit_make(int32_t unit_id, int32_t kind, const char* name, int32_t slot) {
    uint8_t* u = game_para + SAVE::OFF_CHR_PARA + slot * CHR::SIZE;
    std::memset(u, 0, CHR::SIZE);
    plat::wr_u32(u, CHR::OFF_IN_USE, 1);
    para::put_text(u, CHR::OFF_NAME, CHR::NAME_LEN, name);
    plat::wr_i32(u, CHR::OFF_UNIT_ID, unit_id);
    plat::wr_u32(u, CHR::OFF_BASE_KIND, kind);
    plat::wr_u32(u, CHR::OFF_KIND, kind);
    plat::wr_u32(u, CHR::OFF_ROLE, 1);
    plat::wr_i64(u, CHR::OFF_LEVEL, 1);
    return u;
}

void items_standard(MasterData& md) {
    const char* names[5] = {"ソード", "ローブ", "シールド", "ぼうし", "リング"};
    for (int s = 0; s < 5; s++) md.item(10 + s, names[s], static_cast<uint8_t>(s + 1), s == 0 ? 1 : 30);
    md.item(577, "ぶき", 1, 1);
    md.item(1074, "よろい", 2, 30);
    md.item(1185, "たて", 3, 45);
    md.item(1424, "かぶと", 4, 34);
    md.item(1889, "やくそう", 6, 40);
    md.item(2303, "メダル", 6, 40);
    md.item(2399, "はずす", 0, 0);
    md.item(1500, "てっこう", 8, 42);
    md.item(2221, "かぎ", 7, 41);
    md.bind();
}
