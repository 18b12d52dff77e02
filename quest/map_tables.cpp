#include "quest/map_tables.hpp"

#include <cstring>
#include <string>

#include "platform/bytes.hpp"
#include "quest/map_col_cache.hpp"
#include "quest/map_strip.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

uint8_t map_zoku_tbl[MAPTBL::ZOKU_SIZE];
uint8_t map_haiti_tbl[MAPTBL::HAITI_SIZE];

namespace {

// Copies the entry when it has exactly the table's size; anything else is refused and the table stays zero, so
// no cell reads a stale or partial value. False when the entry is there but cannot be used.
bool load_table(const char* label, uint8_t* table, uint32_t size) {
    std::memset(table, 0, size);
    if (!cls_filectrl_exists(label)) {
        log_txt_printf("map_tables_load %s: not in the archives Failed!\n", label);
        return true;
    }
    const uint32_t got = cls_filectrl_size(label);
    if (got != size) {
        log_txt_printf("map_tables_load %s: %u bytes, not %u Failed!\n", label, got, size);
        return false;
    }
    void* data = cls_filectrl_load_data(label);
    if (!data) {
        log_txt_printf("map_tables_load %s: cannot be read Failed!\n", label);
        return false;
    }
    std::memcpy(table, data, size);
    mem_free(data);
    return true;
}

bool in_map(int32_t column, int32_t row) {
    return column >= 0 && column < static_cast<int32_t>(MAPTBL::MAP_COLUMNS) && row >= 0 &&
           row < static_cast<int32_t>(MAPTBL::MAP_ROWS);
}

} // namespace

void map_tables_init() {
    std::memset(map_zoku_tbl, 0, sizeof(map_zoku_tbl));
    std::memset(map_haiti_tbl, 0, MAPTBL::HAITI_INIT_CLEAR);
    map_strip_active = 0;
    // The picture cache goes with the strip: its textures went with the texture pool, cleared at boot before this.
    std::memset(map_col_cache, 0, sizeof(map_col_cache));
    map_tables_load();
}

void map_tables_load() {
    const bool zoku = load_table(kMapZokuLabel, map_zoku_tbl, MAPTBL::ZOKU_SIZE);
    const bool haiti = load_table(kMapHaitiLabel, map_haiti_tbl, MAPTBL::HAITI_SIZE);
    if (zoku && haiti) return;
    // Without them no stage has its obstacles or its start cells, and a sortie would place nobody: say which data
    // is at fault, once.
    std::string names = zoku ? kMapHaitiLabel : kMapZokuLabel;
    if (!zoku && !haiti) names = names + "と" + kMapHaitiLabel;
    InfoBox("データ%sは壊れているため使えません。\nステージが正しく作れません。ゲームを入れ直してください。",
            names.c_str());
}

uint8_t map_zoku_at(int32_t map, int32_t column, int32_t row) {
    if (map < 0 || map >= static_cast<int32_t>(MAPTBL::MAPS) || !in_map(column, row)) return 0;
    return map_zoku_tbl[(map * MAPTBL::MAP_COLUMNS + column) * MAPTBL::MAP_ROWS + row];
}

uint16_t map_haiti_at(int32_t slot, int32_t column, int32_t row) {
    if (slot < 0 || slot >= static_cast<int32_t>(MAPTBL::HAITI_SLOTS) || !in_map(column, row)) return 0;
    return plat::rd_u16(map_haiti_tbl, 2 * ((slot * MAPTBL::MAP_COLUMNS + column) * MAPTBL::MAP_ROWS + row));
}
