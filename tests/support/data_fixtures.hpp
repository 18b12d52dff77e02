// Master data, unit records and world state made in memory in a line or two. Names are CP932 (the tests'
// literals are compiled to CP932).
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/para_build.hpp"

class ItemSpec;
class KindSpec;

// A full-size PARA_DAT image with empty records and a few of every other table. bind() makes it the game's
// master data; the object must outlive its use (the game reads it in place).
class MasterData {
public:
    MasterData();
    // With other table sizes (start from default_counts()).
    explicit MasterData(const para::TableCounts& counts);
    ~MasterData();
    MasterData(const MasterData&) = delete;
    MasterData& operator=(const MasterData&) = delete;

    uint8_t* record(uint32_t table, uint32_t index) { return build_.rec(table, index); }
    uint8_t* skill(int32_t id, const char* name = nullptr, uint8_t type = 1);
    uint8_t* kind(int32_t id, const char* name = nullptr);
    // An item record of a type (1-5 equipment for slots 0-4, 6-8 counted) and category.
    uint8_t* item(int32_t id, const char* name = nullptr, uint8_t type = 6, uint8_t category = 0);
    uint8_t* list(uint32_t index, const char* name, std::initializer_list<uint16_t> ids, uint32_t type = 3);
    // A kind and its template, set field by field in a line (see KindSpec).
    KindSpec kind_of(int32_t id, const char* name = nullptr);
    // An item with its values, in a line (see ItemSpec).
    ItemSpec item_of(int32_t id, const char* name, uint8_t type, uint8_t category);
    // Binds the image; false when the game refuses it.
    bool bind();
    std::vector<uint8_t>& bytes() { return build_.image; }

    static constexpr uint32_t kLists = 24, kSmall = 8, kPicks = 300;
    static para::TableCounts default_counts();

private:
    para::Builder build_;
};

// Binds the save block (the one the slot layer is given) and zeroes it.
void world_clear();
// The bytes of a slot file that holds a game without units, with its header as a save writes it; edit changes the
// world record (SYS_PARA) first.
std::vector<unsigned char> slot_file_bytes(const std::function<void(uint8_t* world)>& edit = {});
// A unit in slot (default: the first of the player's units) of the bound save block: in use, id, kind, name,
// role 1, level 1. Returns the record.
uint8_t* unit_make(int32_t unit_id, int32_t kind = 8, const char* name = "テスト", int32_t slot = 245);
// Master data with one equipment item per slot (ids 10-14, types 1-5), a counted item 1889, the base items,
// the medal 2303, the take-off entry 2399, a material 1500 (category 42) and a key item 2221; bound.
void items_standard(MasterData& md);

// The image of an empty MasterData, and the same packed as the archive entry DID_VB_PARA_DAT, for runs that load
// the master data through the archives.
const std::string& master_data_image();
const std::vector<unsigned char>& master_data_archive();
// A kind record in a line: md.kind_of(8, "ヒーロー").cls(10).base({...}).skills({1, 40}).start_items({10, 20}).
// Template fields take dword numbers of the kind template; unset fields stay 0.
class KindSpec {
public:
    KindSpec(MasterData& md, int32_t kind) : rec_(md.kind(kind)) {}
    KindSpec& cls(uint8_t c);
    KindSpec& rank(uint8_t r);
    KindSpec& dword(uint32_t n, uint32_t value);
    KindSpec& dwords(uint32_t first, std::initializer_list<uint32_t> values);
    KindSpec& curve(std::initializer_list<uint32_t> v) { return dwords(0, v); }   // stats 0-9
    KindSpec& base(std::initializer_list<uint32_t> v) { return dwords(10, v); }   // stats 0-9
    KindSpec& skills(std::initializer_list<uint32_t> v) { return dwords(38, v); } // skill set 0 of a new unit
    KindSpec& specials(std::initializer_list<uint32_t> v) { return dwords(62, v); }
    KindSpec& learnable(std::initializer_list<uint32_t> v) { return dwords(74, v); }
    KindSpec& cost(uint32_t value, uint32_t ceiling) { return dwords(43, {value, ceiling}); }
    KindSpec& accessories(uint32_t base, uint32_t added) { return dwords(45, {base, added}); }
    KindSpec& start_items(std::initializer_list<uint16_t> items);
    KindSpec& weapon_groups(std::initializer_list<int32_t> groups); // bits of the weapon mask
    KindSpec& item_mask_bit(uint16_t bit);
    KindSpec& learn_set(uint32_t entry, int16_t set);
    KindSpec& aliases(std::initializer_list<const char*> names);
    // The tavern's bytes: rarity tier, days an offer lasts, hiring price base and per level, offerable.
    KindSpec& tavern(uint8_t tier, uint8_t days, uint16_t base = 0, uint16_t per_level = 0, bool offerable = true);
    uint8_t* record() const { return rec_; }

private:
    uint8_t* rec_;
};

// An item record in a line: md.item_of(10, "ソード", 1, 1).bonus(2, 8).second(2, 10).cost(5). Stat numbers are
// the items' stat ids.
class ItemSpec {
public:
    explicit ItemSpec(uint8_t* rec) : rec_(rec) {}
    ItemSpec& bonus(int32_t stat, int16_t value);
    ItemSpec& second(int32_t stat, int16_t percent);
    ItemSpec& cost(int32_t forge_base); // the equipment cost it adds when worn
    ItemSpec& sex_rule(uint8_t rule);   // 1 male only, 2 female only
    ItemSpec& mask_bit(uint32_t bit);
    ItemSpec& resist(uint32_t group, int8_t value);
    ItemSpec& flags(int8_t evasion, int8_t immune, int8_t reflect);
    ItemSpec& abilities(std::initializer_list<int32_t> ids); // the eight ids from +476
    ItemSpec& attribute(uint8_t id);
    uint8_t* record() const { return rec_; }

private:
    uint8_t* rec_;
};

// A unit record in a line, written straight into the bound save block:
// UnitSpec(8).level(50).side(2).cell(3, 4).stat(2, 120).status(171).equip({10, 20}).make().
// Without slot() and id() it takes the first free slot and id of its side's bank. It starts from what a new unit
// takes from its kind (when the master data has it); skills() and specials() replace those lists. Its final
// values are what stat() sets, or what chr_recalc computes when recalc() is asked (stat() still applies over
// them); current HP and MP start full.
class UnitSpec {
public:
    explicit UnitSpec(int32_t kind = 8) : kind_(kind) {}
    UnitSpec& id(int32_t v) { return set(id_, v); }
    UnitSpec& slot(int32_t v) { return set(slot_, v); }
    UnitSpec& name(const char* v) { return set(name_, v); }
    UnitSpec& level(int64_t v) { return set(level_, v); }
    UnitSpec& created_at(int64_t v) { return set(created_, v); }
    UnitSpec& side(uint32_t role) { return set(role_, role); } // 1 the player's, 2 a stage unit
    UnitSpec& cell(uint32_t x, uint32_t y) { return set(cell_, std::make_pair(x, y)); }
    UnitSpec& state(uint32_t v) { return set(state_, v); }
    UnitSpec& job(int32_t v) { return set(job_, v); }
    UnitSpec& stat(int32_t index, int64_t value);
    UnitSpec& status(uint8_t id, uint8_t turns = 100, uint8_t level = 1);
    UnitSpec& skills(std::initializer_list<int32_t> entries); // entries 0.. of skill set 0
    UnitSpec& specials(std::initializer_list<int32_t> ids);   // the special skill list
    UnitSpec& skill_flags(int32_t skill, uint16_t flags);
    UnitSpec& equip(std::initializer_list<int32_t> items); // each into the bag and the slot of its type
    UnitSpec& equip(const std::vector<int32_t>& items);
    UnitSpec& recalc() { return set(recalc_, true); }
    uint8_t* make() const;

private:
    template <typename T, typename V> UnitSpec& set(T& field, V v) {
        field = v;
        return *this;
    }
    int32_t kind_;
    int32_t id_ = -1, slot_ = -1, job_ = 0;
    const char* name_ = "テスト";
    int64_t level_ = 1, created_ = -1;
    uint32_t role_ = 1, state_ = 0;
    std::pair<uint32_t, uint32_t> cell_{0, 0};
    bool recalc_ = false;
    std::vector<std::pair<int32_t, int64_t>> stats_;
    std::vector<std::pair<int32_t, uint16_t>> flags_;
    std::vector<uint32_t> statuses_; // id | turns << 8 | level << 16
    std::vector<int32_t> skills_, specials_, items_;
};
