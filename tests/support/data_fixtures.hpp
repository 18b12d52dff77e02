// Master data, unit records and world state made in memory in a line or two. Names are CP932 (the tests'
// literals are compiled to CP932).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "data/para_build.hpp"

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
// A unit in slot (default: the first of the player's units) of the bound save block: in use, id, kind, name,
// role 1, level 1. Returns the record.
uint8_t* unit_make(int32_t unit_id, int32_t kind = 8, const char* name = "テスト", int32_t slot = 245);
// Master data with one equipment item per slot (ids 10-14, types 1-5), a counted item 1889, the base items,
// the medal 2303, the take-off entry 2399, a material 1500 (category 42) and a key item 2221; bound.
void items_standard(MasterData& md);
