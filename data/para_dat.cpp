/*
 * Turns a PARA_DAT image into a set of table views and answers record lookups from them. Loading
 * fetches the image and hands it to the binding step, which runs the structural check, fills one
 * view per directory pair and then writes the derived skill fields into the image itself. The
 * lookups share those file-wide views and go through one bounds-tested helper, so before a
 * successful bind they answer with null, 0 or -1. Pointers handed out lie inside the image and die
 * with it on a reload.
 */
#include "data/para_dat.hpp"

#include <cstring>

#include "data/chr_gfx.hpp"
#include "data/para_check.hpp"
#include "data/para_layout.hpp"
#include "data/skill_lists.hpp"
#include "platform/bytes.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/savefile.hpp"

namespace {

// One bound table. The base is writable because skl_flags_build changes skill records in place; a
// null base means nothing is bound.
struct Table {
    uint8_t* base = nullptr;
    uint32_t count = 0;
};

// Indexed directly by directory pair number, so slot 0 and the reserved pairs stay empty.
Table tables[para::PAIR_LAST + 1];

// The 64-bit index takes both signed ids and unsigned loop counters without wrapping, so -1 is
// rejected as negative. The 32-bit product cannot overflow for an accepted index, because
// check_image has proved that the whole table ends within the image.
const uint8_t* record(uint32_t k, int64_t i) {
    const Table& t = tables[k];
    if (!t.base || i < 0 || i >= t.count) return nullptr;
    return t.base + static_cast<uint32_t>(i) * para::record_size(k);
}

// Needs the skill table bound already, since it tests ids through skl_data_get. The listed flags
// are cleared first, so whatever the image held there does not survive.
void skl_flags_build() {
    Table& t = tables[para::TBL_SKILL];
    for (uint32_t i = 0; i < t.count; i++) t.base[i * para::SKILL_SIZE + SKL::OFF_LISTED] = 0;
    for (const SKL_VALUE_ROW* row = skl_value_tbl; row->id >= 0; row++) {
        if (!skl_data_get(row->id)) continue;
        uint8_t* r = t.base + row->id * para::SKILL_SIZE;
        plat::wr_i32(r, SKL::OFF_VALUE_MIN, row->v[0]);
        plat::wr_i32(r, SKL::OFF_VALUE_MAX, row->v[1]);
        plat::wr_i32(r, SKL::OFF_SPREAD, row->v[2]);
    }
    // Category lists are numbered from 1 and end at a negative lo. Both ends of a range count: lo
    // 10 and hi 12 flag skills 10, 11 and 12.
    for (int n = 1; n <= kSkillCategoryLists; n++)
        for (const SKL_RANGE* r = skl_category_list(n); r->lo >= 0; r++)
            for (int32_t id = r->lo; id <= r->hi; id++)
                if (skl_data_get(id)) t.base[id * para::SKILL_SIZE + SKL::OFF_LISTED] = 1;
}

} // namespace

// Unbinding comes first, so a refused image leaves the tables empty rather than still showing the
// previous one.
bool para_dat_bind(uint8_t* data, uint32_t size) {
    para_dat_unbind();
    char why[160];
    if (!para::check_image(data, size, why, sizeof(why))) {
        log_txt_printf("para_dat_load %s: %s Failed!\n", kParaDatLabel, why);
        return false;
    }
    for (uint32_t k = para::PAIR_FIRST; k <= para::PAIR_LAST; k++) {
        if (para::record_size(k) == 0) continue;
        tables[k].base = data + plat::rd_u32(data, para::offset_word(k) * 4);
        tables[k].count = plat::rd_u32(data, para::count_word(k) * 4);
    }
    // Must follow the loop above, which binds the skill table it writes to.
    skl_flags_build();
    return true;
}

void para_dat_unbind() {
    for (Table& t : tables) t = Table{};
}

// One table is enough to test: a bind that passes the check sets them all, and the skill table may
// not be empty.
bool para_dat_loaded() {
    return tables[para::TBL_SKILL].base != nullptr;
}

uint32_t para_count(uint32_t k) {
    return k <= para::PAIR_LAST ? tables[k].count : 0;
}

void para_dat_load() {
    // Loaded once per run; a second load gives the earlier image back first.
    static void* image = nullptr;
    savefile_clear_active();
    // The tables must let go of the old image before it is freed, or they would point into
    // released memory.
    para_dat_unbind();
    if (image) mem_free(image);
    uint32_t size = cls_filectrl_size(kParaDatLabel);
    image = size ? cls_filectrl_load_data(kParaDatLabel) : nullptr;
    if (!image) {
        log_txt_printf("para_dat_load %s: not in the archives Failed!\n", kParaDatLabel);
    } else if (!para_dat_bind(static_cast<uint8_t*>(image), size)) {
        mem_free(image); // refused: nothing points into it
        image = nullptr;
    }
    // Runs whether or not the load succeeded.
    chr_gfx_reset();
}

// Ids 16384 to 18383 are folded onto 0 to 1999, so 16390 reads skill 6. The unsigned comparison
// then rejects negative ids together with those above 2030.
const uint8_t* skl_data_get(int32_t id) {
    if (id >= kHissatsuBase && id < kHissatsuBase + 2000) id -= kHissatsuBase;
    if (static_cast<uint32_t>(id) > static_cast<uint32_t>(kSkillIdMax)) return nullptr;
    return record(para::TBL_SKILL, id);
}

// Kinds and items are used without a test by the game; the loader guarantees full-size tables, and an id
// outside them still gives null here instead of a read past the image.
const uint8_t* kind_data_at(int32_t kind) {
    return record(para::TBL_KIND, kind);
}
const uint8_t* kind_data_get(int32_t kind) {
    return record(para::TBL_KIND, kind);
}

const uint8_t* kind_tmpl_get(int32_t kind) {
    const uint8_t* r = kind_data_at(kind);
    return r ? r + KIND::OFF_TEMPLATE : nullptr;
}

// The stored alias count is a safe bound because check_image refuses more than ALIAS_MAX, which is
// (1365 - 1204) / 18 = 8.
const char* kind_alias_entry(int32_t kind, int32_t n) {
    const uint8_t* r = kind_data_at(kind);
    if (!r || n < 0 || static_cast<uint32_t>(n) >= plat::rd_u32(r, KIND::OFF_ALIAS_COUNT)) return nullptr;
    return reinterpret_cast<const char*>(r + KIND::OFF_ALIASES + n * KIND::ALIAS_LEN);
}

// A missing kind gives 0, which serifu_line also accepts as a set number.
uint32_t kind_serifu_set(int32_t kind) {
    const uint8_t* r = kind_data_at(kind);
    return r ? plat::rd_u16(r, KIND::OFF_SERIFU_SET) : 0;
}

const char* serifu_line(uint32_t set, int32_t n) {
    if (set >= para::SERIFU_COUNT || n < 0 || n >= static_cast<int32_t>(SERIFU::LINE_COUNT)) return nullptr;
    const uint8_t* r = record(para::TBL_SERIFU, set);
    return r ? reinterpret_cast<const char*>(r + SERIFU::OFF_LINES + n * SERIFU::LINE_LEN) : nullptr;
}

const uint8_t* item_data_get(int32_t id) {
    return record(para::TBL_ITEM, id);
}
// The name lies at offset 0, so the record pointer doubles as the text; a missing item gives null.
const char* item_data_name(int32_t id) {
    return reinterpret_cast<const char*>(item_data_get(id));
}
const char* item_data_desc(int32_t id) {
    const uint8_t* r = item_data_get(id);
    return r ? reinterpret_cast<const char*>(r + ITEMD::OFF_DESC) : nullptr;
}

// Compares whole names byte for byte; with duplicate names the lowest id wins.
int32_t item_find_by_name(const char* text) {
    if (!text) return -1;
    for (uint32_t i = 0; i < tables[para::TBL_ITEM].count; i++)
        if (std::strcmp(item_data_name(i), text) == 0) return static_cast<int32_t>(i);
    return -1;
}

// Lists of another type are skipped even when their name matches, and the first match wins.
const uint8_t* list_data_find(const char* name) {
    if (!name || !*name) return nullptr;
    for (uint32_t i = 0; i < tables[para::TBL_LIST].count; i++) {
        const uint8_t* r = record(para::TBL_LIST, i);
        if (plat::rd_u32(r, LIST::OFF_TYPE) != LIST::TYPE_NAMED) continue;
        if (std::strcmp(reinterpret_cast<const char*>(r + LIST::OFF_NAME), name) == 0) return r;
    }
    return nullptr;
}

// The count is read as signed 16 bits: 0xFFFF becomes -1 and gives 0, while 1500 is cut to 1024.
int32_t list_data_count(const uint8_t* list) {
    if (!list) return 0;
    int32_t n = static_cast<int16_t>(plat::rd_u16(list, LIST::OFF_COUNT));
    if (n < 0) return 0;
    return n > static_cast<int32_t>(LIST::ID_MAX) ? LIST::ID_MAX : n;
}

// A null list counts 0 entries, so it returns before anything is read.
uint16_t list_data_id(const uint8_t* list, int32_t i) {
    if (i < 0 || i >= list_data_count(list)) return 0;
    return plat::rd_u16(list, LIST::OFF_IDS + 2 * i);
}

// Rows exist only for the first 128 entries, although a list can hold 1024 ids. Word 1 of entry 3
// lies at 2128 + 48 + 4 = 2180.
uint32_t list_data_row(const uint8_t* list, int32_t i, int32_t w) {
    if (i < 0 || i >= list_data_count(list) || i >= static_cast<int32_t>(LIST::ROW_MAX) || w < 0 || w > 2) return 0;
    return plat::rd_u32(list, LIST::OFF_ROWS + LIST::ROW_SIZE * i + 4 * w);
}

// The member count is not covered by check_image, so it is clamped here to the four places a
// record has. The first group holding the kind is returned.
const uint8_t* kind_group_find(int32_t kind) {
    for (uint32_t i = 0; i < tables[para::TBL_KIND_GROUP].count; i++) {
        const uint8_t* r = record(para::TBL_KIND_GROUP, i);
        uint32_t n = plat::rd_u32(r, KGROUP::OFF_MEMBER_COUNT);
        if (n > KGROUP::MEMBER_MAX) n = KGROUP::MEMBER_MAX;
        for (uint32_t m = 0; m < n; m++)
            if (plat::rd_i32(r, KGROUP::OFF_MEMBERS + 4 * m) == kind) return r;
    }
    return nullptr;
}

// This table and those of the getters below have no minimum size, so a valid image may leave them
// short or empty and callers must expect null.
const uint8_t* zukan_data_get(int32_t i) {
    return record(para::TBL_ZUKAN, i);
}
const uint8_t* map_para2_get(int32_t i) {
    return record(para::TBL_MAP2, i);
}
const uint8_t* skill_learn_get(int32_t i) {
    return record(para::TBL_SKILL_LEARN, i);
}
const uint8_t* map_para_get(int32_t i) {
    return record(para::TBL_MAP, i);
}
const uint8_t* stage_para_get(int32_t i) {
    return record(para::TBL_STAGE, i);
}
const uint8_t* quest_para_get(int32_t i) {
    return record(para::TBL_QUEST, i);
}
const uint8_t* pick20_get(int32_t i) {
    return record(para::TBL_PICK, i);
}

int32_t map_para_kind(int32_t i) {
    const uint8_t* r = map_para_get(i);
    return r ? plat::rd_i32(r, MAPP::OFF_KIND) : 0;
}

int32_t map_para_layer(int32_t i, int32_t k) {
    const uint8_t* r = map_para_get(i);
    return r && k >= 0 && k < 2 ? plat::rd_i32(r, MAPP::OFF_LAYERS + 4 * k) : 0;
}

int32_t stage_map_id(int32_t i) {
    const uint8_t* r = stage_para_get(i);
    return r ? plat::rd_i32(r, STAGEP::OFF_MAP_ID) : 0;
}

const uint8_t* stage_para_body(int32_t i) {
    const uint8_t* r = stage_para_get(i);
    return r ? r + STAGEP::OFF_BODY : nullptr;
}

// Values are signed 16-bit, so a stored 0xFFFE gives -2. The last one, n = 7, lies at 4 + 14 = 18,
// the final two bytes of the record.
int32_t pick20_value(int32_t i, int32_t n) {
    const uint8_t* r = pick20_get(i);
    if (!r || n < 0 || n >= static_cast<int32_t>(PICK::VALUE_COUNT)) return 0;
    return static_cast<int16_t>(plat::rd_u16(r, PICK::OFF_VALUES + 2 * n));
}
