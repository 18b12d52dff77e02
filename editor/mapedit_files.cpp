#include "editor/mapedit_files.hpp"

#include <cstdio>
#include <cstring>

#include "data/para_dat.hpp"
#include "editor/mapedit_state.hpp"
#include "platform/bytes.hpp"
#include "quest/map_strip.hpp"
#include "shell/common/file_routines.hpp"
#include "shell/common/memory.hpp"

uint8_t* mapedit_docs[kMapDocCount];
uint8_t mapedit_atlas[MAPZOKU::SIZE];

namespace {

constexpr const char* kZokuFile = "map\\sav\\map_zoku.sav";
constexpr uint32_t kNewMultiplier = 100;

// The map record's words that a new document's header takes.
struct HeaderCopy {
    uint32_t header, record;
};
constexpr HeaderCopy kHeaderCopies[] = {
    {MAPDOC::OFF_COPY_16, 168}, {MAPDOC::OFF_TYPE, 160},    {MAPDOC::OFF_LEVEL, 176},
    {MAPDOC::OFF_ALLIES, 200},  {MAPDOC::OFF_COPY_36, 192}, {MAPDOC::OFF_COPY_40, 196},
    {MAPDOC::OFF_AREAS, 164},   {MAPDOC::OFF_MOVE, 168},    {MAPDOC::OFF_TURNS, 172},
};

// The most each count and place of the header can hold: the object count the document's objects, the others the
// ends of the editor's value lists. The area count sets the scroll (16 columns an area) and the move the limit line:
// past these a damaged file would take the map view off the document.
struct HeaderLimit {
    uint32_t offset, most;
};
constexpr HeaderLimit kHeaderLimits[] = {
    {MAPDOC::OFF_OBJ_COUNT, MAPDOC::OBJ_COUNT},
    {MAPDOC::OFF_TYPE, 2},
    {MAPDOC::OFF_LEVEL, 99},
    {MAPDOC::OFF_ALLIES, 19},
    {MAPDOC::OFF_AREAS, 9},
    {MAPDOC::OFF_MOVE, 159},
    {MAPDOC::OFF_TURNS, 100},
};

// A document block: the allocator is asked once more when it refuses.
uint8_t* doc_alloc() {
    void* p = mem_alloc(MAPDOC::SIZE, "mpf");
    if (!p) p = mem_alloc(MAPDOC::SIZE, "mpf");
    if (p) std::memset(p, 0, MAPDOC::SIZE);
    return static_cast<uint8_t*>(p);
}

// A larger number is cut to the most (the object count is also the index the next new object takes).
void header_cut(uint8_t* doc) {
    for (const HeaderLimit& l : kHeaderLimits)
        if (plat::rd_u32(doc, l.offset) > l.most) plat::wr_u32(doc, l.offset, l.most);
}

void map_file_name(int32_t stage, char* out, size_t size) {
    std::snprintf(out, size, "map\\sav\\map_%03d.sav", stage);
}

} // namespace

uint8_t* mapedit_doc() {
    return edit_stage >= 0 && edit_stage < kMapDocCount ? mapedit_docs[edit_stage] : nullptr;
}

void mapedit_files_load() {
    mapedit_map_select(0);
    mapedit_zoku_load(mapedit_atlas);
}

bool mapedit_map_select(int32_t stage) {
    // Documents exist for stages 0..255 only; the stage list and the next-stage key reach further.
    if (stage < 0 || stage >= kMapDocCount) return false;
    if (!mapedit_docs[stage]) {
        uint8_t* doc = doc_alloc();
        if (!doc) return false;
        mapedit_map_defaults(stage, doc);
        mapedit_map_load(stage, doc);
        mapedit_docs[stage] = doc;
    }
    edit_stage = stage;
    map_setup(stage);
    return true;
}

void mapedit_map_defaults(int32_t stage, uint8_t* doc) {
    if (!doc || plat::rd_u32(doc, MAPDOC::OFF_INIT) != 0) return;
    plat::wr_u32(doc, MAPDOC::OFF_INIT, 1);
    const uint8_t* record = map_para2_get(stage);
    for (const HeaderCopy& c : kHeaderCopies) plat::wr_u32(doc, c.header, record ? plat::rd_u32(record, c.record) : 0);
    header_cut(doc);
    for (uint32_t i = 0; i < MAPDOC::OBJ_COUNT; i++)
        for (uint32_t s = 0; s < MAPOBJ::SETS; s++)
            for (uint32_t r = 0; r < MAPOBJ::STAT_ROWS; r++)
                plat::wr_u32(doc, MAPDOC::object(i) + MAPOBJ::multiplier(s, r), kNewMultiplier);
}

void mapedit_map_load(int32_t stage, uint8_t* doc) {
    if (!doc) return;
    char name[64];
    map_file_name(stage, name, sizeof name);
    if (!file_exists(name)) return;
    // A file that cannot be read (or is gone by now) leaves the document cleared: it starts again from the defaults.
    if (file_load(name, doc, MAPDOC::SIZE) <= 0) {
        mapedit_map_defaults(stage, doc);
        return;
    }
    header_cut(doc);
}

void mapedit_zoku_load(uint8_t* atlas) {
    if (atlas && file_exists(kZokuFile)) file_load(kZokuFile, atlas, MAPZOKU::SIZE);
}

void mapedit_docs_release() {
    for (uint8_t*& doc : mapedit_docs) {
        mem_free(doc);
        doc = nullptr;
    }
}
