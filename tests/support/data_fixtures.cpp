/*
 * Builds the master data tables, a zeroed save block and unit records for tests. MasterData owns
 * one table image; ItemSpec and KindSpec write into its records at once, while UnitSpec only
 * gathers settings and writes them in make(). A test fills the tables, binds them and clears the
 * world before it makes units, since make() draws on the kind's data and on slots in the save
 * block.
 */
#include "data_fixtures.hpp"

#include <cstring>
#include <string>

#include "archive_bytes.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"

// Starts from full-size tables and shrinks those listed here. A record index in a shrunk table has
// to stay below its reduced count.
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
// Unbinds the tables, so the object has to live as long as the test reads master data.
MasterData::~MasterData() {
    para_dat_unbind();
}

// Gives the skill a target kind and an area kind of 2. The returned record can be changed further
// by the caller; a null name leaves the name field as it was.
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

// The ids are stored as consecutive 16-bit values and the count is taken from them; entries past
// the last id are not touched.
uint8_t* MasterData::list(uint32_t index, const char* name, std::initializer_list<uint16_t> ids, uint32_t type) {
    uint8_t* r = build_.rec(para::TBL_LIST, index);
    para::put_text(r, LIST::OFF_NAME, LIST::NAME_LEN, name);
    plat::wr_u32(r, LIST::OFF_TYPE, type);
    plat::wr_u16(r, LIST::OFF_COUNT, static_cast<uint16_t>(ids.size()));
    uint32_t i = 0;
    for (uint16_t id : ids) plat::wr_u16(r, LIST::OFF_IDS + 2 * i++, id);
    return r;
}

ItemSpec MasterData::item_of(int32_t id, const char* name, uint8_t type, uint8_t category) {
    return ItemSpec(item(id, name, type, category));
}

KindSpec MasterData::kind_of(int32_t id, const char* name) {
    kind(id, name);
    return KindSpec(*this, id);
}

bool MasterData::bind() {
    return para_dat_bind(build_.image.data(), static_cast<uint32_t>(build_.image.size()));
}

// Points the globals at the static block and zeroes it. sys_para points into the same block, so
// the two are always set together.
void world_clear() {
    // Bound as a game in play binds it: the block the slot layer is given.
    game_para = save_static_block();
    sys_para = game_para + SAVE::OFF_SYS_PARA;
    std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
}

// Makes a slot file that stops where the unit records would begin: the length and the total in the
// header are both OFF_CHR_PARA. The edit callback gets the file's own copy of the system block,
// not the bound world, and may be empty.
std::vector<unsigned char> slot_file_bytes(const std::function<void(uint8_t* world)>& edit) {
    std::vector<unsigned char> bytes(SAVE::OFF_CHR_PARA, 0);
    std::memcpy(bytes.data(), "VB10", 4);
    plat::wr_u32(bytes.data(), SHEAD::OFF_DATE1, SHEAD::DATE1);
    plat::wr_u32(bytes.data(), SHEAD::OFF_DATE2, SHEAD::DATE2);
    plat::wr_u32(bytes.data(), SHEAD::OFF_TOTAL_BYTES, SAVE::OFF_CHR_PARA);
    plat::wr_u32(bytes.data(), SHEAD::OFF_SYS_PARA_SIZE, SAVE::SYS_PARA_SIZE);
    plat::wr_u32(bytes.data(), SHEAD::OFF_CHR_PARA_SIZE, SAVE::CHR_PARA_SIZE);
    plat::wr_u32(bytes.data(), SHEAD::OFF_ITEM_INST_SIZE, 68);
    if (edit) edit(bytes.data() + SAVE::OFF_SYS_PARA);
    return bytes;
}

// Writes a bare record into the given slot, erasing what was there. Unlike UnitSpec::make() it
// takes nothing from the kind and computes no values, so HP and stats stay 0. The slot is used as
// given and must be a valid index.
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
    // Items 10 to 14 get types 1 to 5, and only the first has category 1: s = 2 gives item 12 with
    // type 3 and category 30.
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

// Built on the first call and kept. The bytes are copied because the temporary MasterData goes at
// the end of the block; its destructor also unbinds the tables, so a test binds its own after this
// call.
const std::string& master_data_image() {
    static std::string image;
    if (image.empty()) {
        MasterData md;
        image.assign(md.bytes().begin(), md.bytes().end());
    }
    return image;
}

const std::vector<unsigned char>& master_data_archive() {
    static std::vector<unsigned char> bytes;
    if (bytes.empty()) bytes = archive_bytes({{"DID_VB_PARA_DAT", master_data_image()}});
    return bytes;
}

// Negative values keep their bits: -5 is stored as 0xFFFB and is -5 again when read as a signed
// 16-bit number.
ItemSpec& ItemSpec::bonus(int32_t stat, int16_t value) {
    plat::wr_u16(rec_, ITEMD::OFF_STAT_BONUS + 2 * stat, static_cast<uint16_t>(value));
    return *this;
}

ItemSpec& ItemSpec::second(int32_t stat, int16_t percent) {
    plat::wr_u16(rec_, ITEMD::OFF_STAT_SECOND + 2 * stat, static_cast<uint16_t>(percent));
    return *this;
}

// The cap follows the base at a fixed distance: cost(50) sets a base of 50 and a cap of 150.
ItemSpec& ItemSpec::cost(int32_t forge_base) {
    plat::wr_i32(rec_, ITEMD::OFF_FORGE_BASE, forge_base);
    plat::wr_i32(rec_, ITEMD::OFF_FORGE_CAP, forge_base + 100);
    return *this;
}

ItemSpec& ItemSpec::sex_rule(uint8_t rule) {
    rec_[ITEMD::OFF_EQUIP_RULE] = rule;
    return *this;
}

// Adds to the bits already set, so calls can be chained. Bit 10 is in byte 1 with the value 4.
ItemSpec& ItemSpec::mask_bit(uint32_t bit) {
    rec_[ITEMD::OFF_EQUIP_MASK + bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
    return *this;
}

ItemSpec& ItemSpec::resist(uint32_t group, int8_t value) {
    rec_[ITEMD::OFF_RESIST + group] = static_cast<uint8_t>(value);
    return *this;
}

ItemSpec& ItemSpec::flags(int8_t evasion, int8_t immune, int8_t reflect) {
    rec_[ITEMD::OFF_EVASION] = static_cast<uint8_t>(evasion);
    rec_[ITEMD::OFF_SPELL_IMMUNE] = static_cast<uint8_t>(immune);
    rec_[ITEMD::OFF_SPELL_REFLECT] = static_cast<uint8_t>(reflect);
    return *this;
}

ItemSpec& ItemSpec::abilities(std::initializer_list<int32_t> ids) {
    uint32_t i = 0;
    for (int32_t id : ids) plat::wr_i32(rec_, ITEMD::OFF_ABILITIES_A + 4 * i++, id);
    return *this;
}

ItemSpec& ItemSpec::attribute(uint8_t id) {
    rec_[ITEMD::OFF_SPECIAL_FEATURE] = id;
    return *this;
}

KindSpec& KindSpec::cls(uint8_t c) {
    rec_[KIND::OFF_CLASS] = c;
    return *this;
}

// The offsets count from the template inside the kind record, not from the record's start.
KindSpec& KindSpec::tavern(uint8_t tier, uint8_t days, uint16_t base, uint16_t per_level, bool offerable) {
    uint8_t* t = rec_ + KIND::OFF_TEMPLATE;
    t[KIND::TMPL_OFF_TAVERN_TIER] = tier;
    t[KIND::TMPL_OFF_TAVERN_OFFERABLE] = offerable ? 1 : 0;
    t[KIND::TMPL_OFF_TAVERN_DAYS] = days;
    plat::wr_u16(t, KIND::TMPL_OFF_HIRE_BASE, base);
    plat::wr_u16(t, KIND::TMPL_OFF_HIRE_PER_LEVEL, per_level);
    return *this;
}

KindSpec& KindSpec::rank(uint8_t r) {
    rec_[KIND::OFF_RANK] = r;
    return *this;
}

// Counts 32-bit words from the start of the template, where tavern() writes as well; where both
// touch the same bytes, the later call wins.
KindSpec& KindSpec::dword(uint32_t n, uint32_t value) {
    plat::wr_u32(rec_, KIND::OFF_TEMPLATE + 4 * n, value);
    return *this;
}

// dwords(3, {7, 8}) sets word 3 to 7 and word 4 to 8.
KindSpec& KindSpec::dwords(uint32_t first, std::initializer_list<uint32_t> values) {
    for (uint32_t v : values) dword(first++, v);
    return *this;
}

KindSpec& KindSpec::start_items(std::initializer_list<uint16_t> items) {
    uint32_t e = 0;
    for (uint16_t id : items) plat::wr_u16(rec_, KIND::OFF_START_ITEMS + 2 * e++, id);
    return *this;
}

// Group 9 sets bit 1 of mask byte 1; groups set earlier stay.
KindSpec& KindSpec::weapon_groups(std::initializer_list<int32_t> groups) {
    for (int32_t g : groups) rec_[KIND::OFF_WEAPON_MASK + g / 8] |= static_cast<uint8_t>(1u << (g % 8));
    return *this;
}

KindSpec& KindSpec::item_mask_bit(uint16_t bit) {
    plat::wr_u16(rec_, KIND::OFF_ITEM_MASK_BIT, bit);
    return *this;
}

KindSpec& KindSpec::learn_set(uint32_t entry, int16_t set) {
    plat::wr_u16(rec_, KIND::OFF_LEARN_SETS + 2 * entry, static_cast<uint16_t>(set));
    return *this;
}

// The count becomes the number of names given, so a second call replaces the first one's list
// instead of extending it.
KindSpec& KindSpec::aliases(std::initializer_list<const char*> names) {
    uint32_t n = 0;
    for (const char* name : names)
        para::put_text(rec_, KIND::OFF_ALIASES + KIND::ALIAS_LEN * n++, KIND::ALIAS_LEN, name);
    plat::wr_u32(rec_, KIND::OFF_ALIAS_COUNT, n);
    return *this;
}

// Kept in call order and written after the recompute, so a later value for the same index wins.
UnitSpec& UnitSpec::stat(int32_t index, int64_t value) {
    stats_.emplace_back(index, value);
    return *this;
}

// Packs the three bytes into one number that make() takes apart again: status 35 with 3 turns at
// level 1 is 35 + 768 + 65536 = 66339.
UnitSpec& UnitSpec::status(uint8_t id, uint8_t turns, uint8_t level) {
    statuses_.push_back(id | turns << 8 | static_cast<uint32_t>(level) << 16);
    return *this;
}

UnitSpec& UnitSpec::skills(std::initializer_list<int32_t> entries) {
    skills_ = entries;
    return *this;
}

UnitSpec& UnitSpec::specials(std::initializer_list<int32_t> ids) {
    specials_ = ids;
    return *this;
}

UnitSpec& UnitSpec::skill_flags(int32_t skill, uint16_t flags) {
    flags_.emplace_back(skill, flags);
    return *this;
}

UnitSpec& UnitSpec::equip(std::initializer_list<int32_t> items) {
    items_ = items;
    return *this;
}
UnitSpec& UnitSpec::equip(const std::vector<int32_t>& items) {
    items_ = items;
    return *this;
}

// Writes the gathered settings in a fixed order: the kind's data, the spec's own fields,
// equipment, the recompute, and last the fixed stats. It can be called again; with no fixed slot
// or id, each call allocates anew.
uint8_t* UnitSpec::make() const {
    int32_t bank = role_ == CHR::ROLE_STAGE ? kBankStage : kBankPool;
    // A slot set by the test is used even when it is occupied, and its old unit is wiped. When the
    // slot yields no record, the result is null and nothing has been written.
    int32_t slot = slot_ >= 0 ? slot_ : chr_slot_alloc(bank);
    uint8_t* u = chr_get_by_slot(slot);
    if (!u) return nullptr;
    std::memset(u, 0, CHR::SIZE);
    int32_t id = id_ >= 0 ? id_ : chr_id_alloc(bank);
    // What a new unit takes from its kind (first skills, cost and accessory values, a monster's specials).
    chr_init_from_kind(kind_, u, level_, name_, bank);
    // These fields come after the kind's setup, so the spec's values replace whatever it put
    // there.
    plat::wr_u32(u, CHR::OFF_IN_USE, 1);
    para::put_text(u, CHR::OFF_NAME, CHR::NAME_LEN, name_);
    plat::wr_i32(u, CHR::OFF_UNIT_ID, id);
    plat::wr_u32(u, CHR::OFF_BASE_KIND, static_cast<uint32_t>(kind_));
    plat::wr_u32(u, CHR::OFF_KIND, static_cast<uint32_t>(kind_));
    plat::wr_u32(u, CHR::OFF_ROLE, role_);
    plat::wr_u32(u, CHR::OFF_STAGE_UNIT, role_ == CHR::ROLE_STAGE ? 1 : 0);
    plat::wr_u32(u, CHR::OFF_STATE, state_);
    plat::wr_i64(u, CHR::OFF_LEVEL, level_);
    // Without a creation level of its own, the unit counts as created at its present level.
    plat::wr_i64(u, CHR::OFF_CREATION_LEVEL, created_ >= 0 ? created_ : level_);
    plat::wr_u32(u, CHR::OFF_CELL_X, cell_.first);
    plat::wr_u32(u, CHR::OFF_CELL_Y, cell_.second);
    plat::wr_i32(u, CHR::OFF_JOB, job_);
    u[CHR::OFF_GROUP] = 1;
    for (uint32_t s = 0; s < CHR::STAT_COUNT; s++) plat::wr_i64(u, CHR::OFF_BASE_PCT + 8 * s, 100);
    // A given list replaces the whole of set 0: two ids fill entries 0 and 1, the others become 0,
    // and the first id is also selected. An empty list keeps what the kind gave.
    if (!skills_.empty()) {
        for (uint32_t e = 0; e < CHR::SKILLSET_ENTRIES; e++)
            plat::wr_i32(u, CHR::skillset_entry(0, e), e < skills_.size() ? skills_[e] : 0);
        plat::wr_i32(u, CHR::OFF_SEL_SKILL, skills_[0]);
    }
    if (!specials_.empty())
        for (uint32_t e = 0; e < CHR::SPECIAL_SKILLS; e++)
            plat::wr_i32(u, CHR::OFF_SPECIAL_SKILLS + 4 * e, e < specials_.size() ? specials_[e] : 0);
    // Each skill has four bytes here and the flags are the upper two: skill 5 writes at offset 22
    // and leaves offsets 20 and 21 alone.
    for (const auto& [skill, flags] : flags_) plat::wr_u16(u, CHR::OFF_SKILL_FLAGS + 4 * skill + 2, flags);
    uint32_t n = 0;
    for (uint32_t st : statuses_) {
        uint8_t* e = u + CHR::OFF_STATUS + STATUS::SIZE * n++;
        e[STATUS::OFF_ID] = static_cast<uint8_t>(st);
        e[STATUS::OFF_TURNS] = static_cast<uint8_t>(st >> 8);
        e[STATUS::OFF_LEVEL] = static_cast<uint8_t>(st >> 16);
    }
    plat::wr_u32(u, CHR::OFF_STATUS_COUNT, n);
    plat::wr_u32(u, CHR::OFF_ACC_USABLE, 9);
    // An item has to be in the bag first, because soubi_equip takes the bag's handle; a handle of
    // 0 skips it. Slots 0 to 3 are used directly, 4 is redirected to the first free accessory
    // slot, and an item with a higher slot stays in the bag.
    for (int32_t item : items_) {
        uint32_t h = bag_add(item);
        int32_t slot_of = item_equip_slot(item);
        if (h && slot_of <= 3) soubi_equip(u, h, slot_of);
        if (h && slot_of == 4) soubi_equip(u, h, static_cast<int32_t>(CHR::SLOT_FIRST_FREE_ACCESSORY));
    }
    // The recompute runs once everything is worn, and the fixed stats are written after it, so
    // stat(0, 500) gives exactly 500 whatever the equipment adds.
    if (recalc_) chr_recalc(u);
    for (const auto& [s, v] : stats_) plat::wr_i64(u, CHR::OFF_FINAL + 8 * static_cast<uint32_t>(s), v);
    // Final values 0 and 1 are the HP and MP maxima; reading them last makes the unit start full,
    // fixed stats included.
    plat::wr_i64(u, CHR::OFF_HP, plat::rd_i64(u, CHR::OFF_FINAL));
    plat::wr_i64(u, CHR::OFF_MP, plat::rd_i64(u, CHR::OFF_FINAL + 8));
    return u;
}
