/*
 * Holds the message files in memory and turns a message id and line number into a pointer to text
 * inside a file's bytes. Loading fetches a file by label, has mesf::check_file verify its offsets,
 * then enters each script whose name is known into mes_id_map as slot and index. The look-ups
 * follow those offsets with no second check, so bytes must reach a slot through mes_file_bind.
 * mes_data_init has to run first, since binding fills the map it allocates. A returned line points
 * into the slot's bytes and is lost when the slot is freed.
 */
#include "ui/event/mes_data.hpp"

#include <cstring>

#include "platform/bytes.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"
#include "ui/event/mes_file_check.hpp"

MES_FILE_SLOT mes_files[kMesFileSlots];
MES_ID_ENTRY* mes_id_map = nullptr;

namespace {

constexpr const char* kFileLabels[2] = {"DID_MES_00_DAT", "DID_MES_01_DAT"};

int32_t loaded_set = -1;
// What a line past a script's end reads as.
const char kEmpty[2] = {0, 0};

const MES_FILE_SLOT* slot_of(int32_t id, uint32_t* script) {
    if (!mes_id_map || id < 0 || id >= kMesNames) return nullptr;
    const MES_ID_ENTRY e = mes_id_map[id];
    if (e.slot >= kMesFileSlots) return nullptr;
    const MES_FILE_SLOT& f = mes_files[e.slot];
    // A missing first file leaves every unmapped id pointing at an unloaded slot: read as empty, not through null.
    if (!f.loaded || e.index >= f.script_count) return nullptr;
    *script = MESS::SIZE * e.index;
    return &f;
}

} // namespace

void mes_data_init() {
    if (!mes_id_map) mes_id_map = static_cast<MES_ID_ENTRY*>(mem_alloc(sizeof(MES_ID_ENTRY) * kMesNames, "mesx"));
    if (mes_id_map) std::memset(mes_id_map, 0, sizeof(MES_ID_ENTRY) * kMesNames);
    for (int32_t s = 0; s < kMesFileSlots; s++) mes_file_free(s);
    // Forgetting the set forces the load below even when set 0 was the last one loaded.
    loaded_set = -1;
    mes_data_load(0);
}

void mes_data_load(int32_t set) {
    if (set == loaded_set) return;
    // Recorded before the files are read, so a load that fails is not tried again for the same
    // set. The number selects no labels: any new value reloads the same two files.
    loaded_set = set;
    for (int32_t s = 0; s < kMesFileSlots; s++) mes_file_free(s);
    mes_file_load(0, kFileLabels[0]);
    mes_file_load(1, kFileLabels[1]);
}

void mes_file_load(int32_t slot, const char* label) {
    if (slot < 0 || slot >= kMesFileSlots || !cls_filectrl_exists(label)) return;
    const uint32_t size = cls_filectrl_size(label);
    auto* bytes = static_cast<uint8_t*>(cls_filectrl_load_data(label));
    if (bytes) mes_file_bind(slot, bytes, size, label);
}

bool mes_file_bind(int32_t slot, uint8_t* bytes, uint32_t size, const char* label) {
    if (slot < 0 || slot >= kMesFileSlots) {
        mem_free(bytes);
        return false;
    }
    // The old file goes before the new one is checked, so a refused file leaves the slot empty.
    mes_file_free(slot);
    char why[128];
    if (!mesf::check_file(bytes, size, why, sizeof(why))) {
        log_txt_printf("mes_file_load %s : %s, refused\n", label ? label : "", why);
        mem_free(bytes);
        return false;
    }
    MES_FILE_SLOT& f = mes_files[slot];
    f.loaded = 1;
    f.bytes = f.base = bytes;
    f.size = size;
    f.lines = bytes + MESF::OFF_LINES;
    f.scripts = bytes + plat::rd_u32(bytes, MESF::OFF_SCRIPT_TABLE);
    f.script_count = plat::rd_i32(bytes, MESF::OFF_SCRIPT_COUNT);
    for (int32_t i = 0; i < f.script_count; i++) {
        const uint32_t name = plat::rd_u32(f.scripts, MESS::SIZE * i + MESS::OFF_NAME);
        // A name missing from mes_names gives -1, which mes_id_map_set drops; a name bound twice
        // keeps the later script.
        mes_id_map_set(mes_id_find(reinterpret_cast<const char*>(bytes + name)), slot, i);
    }
    return true;
}

void mes_file_free(int32_t slot) {
    if (slot < 0 || slot >= kMesFileSlots) return;
    MES_FILE_SLOT& f = mes_files[slot];
    if (f.loaded) {
        f.loaded = 0;
        mem_free(f.bytes);
    }
    f = MES_FILE_SLOT{};
}

int32_t mes_id_find(const char* name) {
    if (!name || !*name) return -1;
    for (int32_t id = 0; id < kMesNames; id++)
        if (std::strcmp(mes_names[id], name) == 0) return id;
    return -1;
}

void mes_id_map_set(int32_t id, int32_t slot, int32_t index) {
    // As an unsigned number -1 becomes 4294967295, so one comparison rejects both ends of the
    // range.
    if (!mes_id_map || static_cast<uint32_t>(id) >= static_cast<uint32_t>(kMesNames)) return;
    mes_id_map[id] = {static_cast<uint16_t>(slot), static_cast<uint16_t>(index)};
}

const char* mes_line_get(int32_t id, int32_t n) {
    uint32_t script = 0;
    const MES_FILE_SLOT* f = slot_of(id, &script);
    if (!f || n < 0 || n >= plat::rd_i32(f->scripts, script + MESS::OFF_LINE_COUNT)) return kEmpty;
    const uint32_t first = plat::rd_u32(f->scripts, script + MESS::OFF_FIRST_LINE);
    // With first = 10 and n = 2 the offset is read from entry 12, byte 48 of the array; it counts
    // from the file's start, hence base.
    return reinterpret_cast<const char*>(f->base + plat::rd_u32(f->lines, (first + n) * MESF::LINE_ENTRY_SIZE));
}

const char* mes_line(int32_t id, int32_t n) {
    return mes_line_get(id, n);
}

int32_t mes_line_count(int32_t id) {
    uint32_t script = 0;
    const MES_FILE_SLOT* f = slot_of(id, &script);
    return f ? plat::rd_i32(f->scripts, script + MESS::OFF_LINE_COUNT) : 0;
}
