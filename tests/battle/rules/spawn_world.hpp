// A world for the spawner: the kind records by level, pick records, and the enemies on the field as a list that
// compares and prints field by field.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "data/chr_para_layout.hpp"
#include "data/para_layout.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "rules_world.hpp"

// World record fields, by their offsets in the save format.
constexpr uint32_t kDifficulty = 8200, kAdventureLevel = 791224, kLastSpawnLevel = 791232, kStageLevel = 791296;
constexpr uint32_t kPassMask = 791352; // 7 x 22 words: the masked stage's open cells
constexpr uint32_t kMission = 793440, kReinforcements = 793488, kChests = 793496, kColumnEnemies = 793520;
constexpr uint32_t kTreasures = 793524, kStageMask = 827800, kRounds = 827864, kStageRank = 830416;
constexpr uint32_t kFirstPopulation = 830428, kKindRecords = 830544, kLargePopulation = 2332692;
constexpr uint32_t kTurnCount = 2332736, kTallies = 2333672, kBossFlag = 2369320;
constexpr uint32_t kEncounterKind = 2369312; // the running special encounter (4 the chapter boss)
constexpr uint32_t kEnemySequence = 835504;  // the stage sends the enemy sequence to its marked cells
constexpr uint32_t kStrip = SP::OFF_STAGE_STRIP;
constexpr uint32_t kKeptTable = 793532; // the game record's 100 kept random values, after their read index

// An enemy as the field holds it.
struct Placed {
    int32_t kind, col, row;
    int64_t level;
    uint32_t state;
    bool operator==(const Placed&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Placed& p) {
    return o << "{" << p.kind << ", " << p.col << ", " << p.row << ", " << p.level << ", " << p.state << "}";
}

class SpawnWorld : public RulesWorld {
protected:
    void SetUp() override {
        RulesWorld::SetUp();
        kept_table({0});
    }
    // A cleared world whose kept table answers 0 throughout.
    static void clear() {
        battle_world_clear();
        kept_table({0});
    }
    // The game record's kept random table answers the values in turn, over and over, up to its end (99 reads).
    static void kept_table(const std::vector<int32_t>& values) {
        for (uint32_t i = 1; i < 100; i++) plat::wr_i32(sys_para, kKeptTable + 4 * i, values[(i - 1) % values.size()]);
        plat::wr_u32(sys_para, kKeptTable - 4, 1);
    }
    // As a new game leaves it: shuffled afresh by the first read.
    static void kept_table_fresh() { plat::wr_u32(sys_para, kKeptTable - 4, 0); }
    static uint32_t kept_table_reads() { return plat::rd_u32(sys_para, kKeptTable - 4) - 1; }
    static void adventure_level(int64_t v) { plat::wr_i64(sys_para, kAdventureLevel, v); }
    // Kind record r: the kinds of the levels whose (level - 1) % 100 is r - 1.
    static void kinds(uint32_t record, std::initializer_list<int32_t> words) {
        uint32_t w = 0;
        for (int32_t k : words) plat::wr_i32(sys_para, kKindRecords + 20 * record + 4 * w++, k);
    }
    // Pick record values: i16 from byte 4.
    void pick(int32_t record, std::initializer_list<int16_t> values) {
        uint8_t* r = md.record(para::TBL_PICK, static_cast<uint32_t>(record));
        uint32_t n = 0;
        for (int16_t v : values) plat::wr_u16(r, 4 + 2 * n++, static_cast<uint16_t>(v));
    }
    // Adventure level 1 with a kind for each word of records 1 and 2, and a chest kind.
    void home_strip_kinds() {
        for (int32_t k : {30, 31, 32, 33, 34, 661}) md.kind_of(k, "テキ");
        adventure_level(1);
        kinds(1, {30, 31, 32});
        kinds(2, {33, 34});
    }
    // The stage's enemy marker (object 678) on a cell of the view, in the strip's back plane.
    static void marker(int32_t col, int32_t row) {
        uint8_t* strip = sys_para + kStrip;
        const uint32_t column = plat::rd_u32(strip, 8) + static_cast<uint32_t>(col);
        plat::wr_u32(strip, 972 + 4 * (column * 10 + static_cast<uint32_t>(row) + 1), 678);
    }
    // The in-use enemies, in slot order.
    static std::vector<Placed> enemies() {
        std::vector<Placed> out;
        for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
            const uint8_t* u = chr_get_by_slot(slot);
            if (!u || plat::rd_u32(u, CHR::OFF_IN_USE) == 0 || plat::rd_u32(u, CHR::OFF_ROLE) != 2) continue;
            out.push_back({plat::rd_i32(u, CHR::OFF_KIND), plat::rd_i32(u, CHR::OFF_CELL_X),
                           plat::rd_i32(u, CHR::OFF_CELL_Y), plat::rd_i64(u, CHR::OFF_LEVEL),
                           plat::rd_u32(u, CHR::OFF_STATE)});
        }
        return out;
    }
};
