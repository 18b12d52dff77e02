// The chapter boss: its kind and the area it holds, marked on the strip by its chapter's pattern.
#include <cstring>

#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/enemy_make.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "quest/map_cells.hpp"
#include "quest/strip_layout.hpp"

namespace {

// Indexed by chapter, 0 to 13. Chapter 12 has kind 0, while chapters 11 and 13 have a kind but no
// pattern.
constexpr int32_t kBossKinds[14] = {1197, 1197, 1198, 1199, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 682, 0, 683};

// Row r, character k stands for grid cell (10 + k, r) and strip cell (110 + k, map row r + 1): '1', '2', '3'
// block the cell, 'H' blocks it and is where the boss stands. Chapters past 10 have no area.
constexpr const char* kBossPatterns[11][7] = {
    {"000000", "000000", "000000", "001000", "000000", "000000", "000000"},
    {"000000", "081119", "011110", "00H117", "001100", "080709", "000000"},
    {"001110", "091118", "011111", "00H111", "011110", "087079", "000000"},
    {"000000", "081119", "011117", "001111", "001H11", "087009", "000000"},
    {"000000", "091118", "011111", "001H11", "001011", "080779", "000000"},
    {"000000", "011117", "011111", "0H1111", "011111", "098789", "000000"},
    {"000000", "080111", "000119", "020H17", "000030", "080709", "000000"},
    {"000000", "087119", "011111", "000H11", "011111", "011879", "000000"},
    {"000110", "011111", "011118", "00H117", "001118", "097119", "000000"},
    {"000000", "011118", "011110", "00H107", "001170", "090809", "000000"},
    {"000000", "001110", "0011H0", "001110", "001110", "000000", "000000"},
};
// Each pattern must have seven strings of at least six characters, because cells are read by index
// without looking for the end of a string.
constexpr int32_t kPatternRows = 7, kPatternColumns = 6;
// The same pattern column in two coordinate systems: character 2 is grid column 12 and strip
// column 112.
constexpr int32_t kAreaColumn = 10, kAreaStripColumn = 110;
// Where the boss stands when its pattern has no 'H'.
constexpr int32_t kBossX = 12, kBossY = 3;

constexpr uint32_t kBossSpawned = 1;
constexpr int32_t kBossArrivalEffect = 27;

// The other characters in the patterns, 0 and 7 to 9, leave their cell as it is.
bool blocks(char c) {
    return c == '1' || c == '2' || c == '3' || c == 'H';
}

// Gives attribute 3 to the open strip cells the chapter's pattern blocks.
void block_area(const char* const* pattern) {
    if (!pattern || !sys_para) return;
    uint8_t* strip = sys_para + SP::OFF_STAGE_STRIP;
    for (int32_t r = 0; r < kPatternRows; r++)
        for (int32_t k = 0; k < kPatternColumns; k++) {
            if (!blocks(pattern[r][k])) continue;
            // Strip rows are one further down than pattern rows: the 'H' of chapter 1, in row 3 at
            // character 2, lands on strip cell (112, 4).
            const uint32_t off =
                STRIP::cell(STRIP::OFF_ATTR, static_cast<uint32_t>(kAreaStripColumn + k), static_cast<uint32_t>(r + 1));
            // A cell with any other attribute keeps it, so applying the same pattern again changes
            // nothing.
            if (plat::rd_u32(strip, off) == kAttrOpen) plat::wr_u32(strip, off, kAttrWall);
        }
}

// The -1 lies outside both tables, so without a record the lookups give kind 0 and a null pattern.
int32_t chapter() {
    return sys_para ? plat::rd_i32(sys_para, SP::OFF_CHAPTER) : -1;
}

} // namespace

int32_t encounter_boss_kind(int32_t chapter) {
    return chapter >= 0 && chapter < 14 ? kBossKinds[chapter] : 0;
}

const char* const* encounter_boss_pattern(int32_t chapter) {
    return chapter >= 0 && chapter < 11 ? kBossPatterns[chapter] : nullptr;
}

// A chapter without a pattern gives null here, which block_area takes as nothing to do.
void encounter_pattern_apply() {
    if (encounter_is_boss()) block_area(encounter_boss_pattern(chapter()));
}

void encounter_boss_spawn() {
    if (!sys_para) return;
    const int32_t kind = encounter_boss_kind(chapter());
    const int32_t id = chr_make_enemy(kind, plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL));
    // Id and state are stored before the unit is looked up, so they change even when none is
    // found. encounter_is_boss_unit compares the acting unit with this id.
    plat::wr_i32(sys_para, SP::OFF_ENCOUNTER_BOSS_ID, id);
    plat::wr_u32(sys_para, SP::OFF_ENCOUNTER_BOSS_STATE, kBossSpawned);
    uint8_t* unit = chr_get_by_id(id);
    if (!unit) return;

    // encounter_on_unit reads this mark when the unit falls and so knows it for the boss.
    plat::wr_u32(unit, CHR::OFF_STAGE_MARKER, kEncounterBoss);
    plat::wr_u32(unit, CHR::OFF_STATE, CHR::STATE_STANDING);
    int32_t x = kBossX, y = kBossY;
    plat::wr_u32(unit, CHR::OFF_FIXED_FLAG, 1);
    const uint32_t specials[4] = {kind == 1206 ? 985u : 984u, diff_is_hard_any() ? 958u : 957u, 963u, 987u};
    // Clears all 16 entries, so that no skill from the unit's making remains behind the four
    // written next.
    std::memset(unit + CHR::OFF_SPECIAL_SKILLS, 0, 16 * 4);
    for (uint32_t i = 0; i < 4; i++) plat::wr_u32(unit, CHR::OFF_SPECIAL_SKILLS + 4 * i, specials[i]);

    // Without an 'H' the default cell (12, 3) stays, as in chapter 0. In chapter 10 the 'H' is in
    // row 2 at character 4, which gives cell (14, 2).
    const char* const* pattern = encounter_boss_pattern(chapter());
    if (pattern)
        for (int32_t r = 0; r < kPatternRows; r++)
            for (int32_t k = 0; k < kPatternColumns; k++)
                if (pattern[r][k] == 'H') x = kAreaColumn + k, y = r;
    block_area(pattern);
    plat::wr_i32(unit, CHR::OFF_CELL_X, x);
    plat::wr_i32(unit, CHR::OFF_CELL_Y, y);

    // The boss's large picture is placed from its cell.
    plat::wr_i32(unit, CHR::OFF_PIXEL_X, 784 - x * 80);
    // A cell measures 80 pixels, and both values fall as the cell number grows: cell (12, 3) gives
    // 784 - 960 = -176 across and -21 - 240 = -261 down.
    plat::wr_i32(unit, CHR::OFF_PIXEL_Y, -21 - y * 80);
    // Runs on the finished record, with the special skills and the cell already written.
    btl_stats_recompute(unit);
    btl_eff_start(kBossArrivalEffect, id);
}
