// Forging an instance with materials, and separating a forged instance's enhancement onto a base item.
#include <algorithm>
#include <cstring>

#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/item_param_detail.hpp"
#include "data/main_scene_calls.hpp"
#include "platform/bytes.hpp"

namespace {

// The one preview shared by the forging steps. forge_preview_init fills it, each forge_preview_add
// puts a material on top, and forge_commit writes the difference to the instance.
ITEM_PARAM preview;

// Entries keep their values in 12 signed bits: a forged total beyond them stops at the end of the range.
uint32_t field12(int32_t v) {
    // The mask keeps a negative value inside its field: -1 becomes 0xFFF instead of filling the
    // bits above.
    return static_cast<uint32_t>(std::clamp(v, -2048, 2047)) & 0xFFF;
}

uint32_t entry_count(const uint8_t* inst) {
    // Capped at the array size, so a damaged count cannot lead reads past the entries.
    uint32_t n = (plat::rd_u16(inst, IINST::OFF_CAP_COUNT) & IINST::ENTRY_COUNT_MASK) >> IINST::ENTRY_COUNT_SHIFT;
    return std::min<uint32_t>(n, IINST::ENTRY_MAX);
}

void set_entry_count(uint8_t* inst, uint32_t n) {
    // The other bits of this word belong to something else and are kept; n must fit the count
    // field.
    uint16_t w = plat::rd_u16(inst, IINST::OFF_CAP_COUNT) & ~IINST::ENTRY_COUNT_MASK;
    plat::wr_u16(inst, IINST::OFF_CAP_COUNT, static_cast<uint16_t>(w | (n << IINST::ENTRY_COUNT_SHIFT)));
}

} // namespace

const ITEM_PARAM* forge_preview() {
    return &preview;
}

void forge_preview_init() {
    preview = *item_param_of_inst(forge_sel_handle, 0);
    // These copies are the starting point that forge_commit subtracts, so they have to be taken
    // before a material is added.
    std::memcpy(&preview.v[IP::SAVED_BONUS], &preview.v[IP::BONUS], sizeof(int32_t) * kStatIds);
    std::memcpy(&preview.v[IP::SAVED_SECOND], &preview.v[IP::SECOND], sizeof(int32_t) * kStatIds);
    preview.v[IP::PREVIEW_START] = preview.v[IP::FORGE_POINTS];
}

void forge_preview_add(uint32_t material) {
    const uint8_t* inst = bag_handle_resolve(material);
    // A base item passes on its full bonuses, any other material half. The division rounds toward
    // zero: 7 gives 3 and -7 gives -3.
    bool full = inst && item_is_base(inst_item_id(inst));
    const ITEM_PARAM m = *item_param_of_inst(material, 0);
    preview.v[IP::FORGE_POINTS] = static_cast<int32_t>(std::clamp<int64_t>(
        static_cast<int64_t>(preview.v[IP::FORGE_POINTS]) + m.v[IP::FORGE_POINTS], INT32_MIN, INT32_MAX));
    item_param_stars(&preview);
    preview.v[IP::FORGE_COUNT]++;
    for (int k = 0; k < 10; k++) {
        preview.v[IP::BONUS + k] += full ? m.v[IP::BONUS + k] : m.v[IP::BONUS + k] / 2;
        preview.v[IP::SECOND + k] += full ? m.v[IP::SECOND + k] : m.v[IP::SECOND + k] / 2;
    }
    item_param_finish(&preview);
}

// Applies the preview's gain to the selected instance. The saved starting values are not moved
// along, so a second commit without a new init would add the same gain again.
void forge_commit() {
    uint8_t* inst = bag_handle_resolve(forge_sel_handle);
    if (!inst) return;
    int32_t bonus[kStatIds], second[kStatIds];
    for (int k = 0; k < kStatIds; k++) {
        // Only the gain counts, because the preview also contains values the instance does not
        // store as entries. A bonus going from 30 to 37 adds 7 to an existing entry of 5, making
        // 12.
        bonus[k] = preview.v[IP::BONUS + k] - preview.v[IP::SAVED_BONUS + k];
        second[k] = preview.v[IP::SECOND + k] - preview.v[IP::SAVED_SECOND + k];
    }
    for (uint32_t i = 0, n = entry_count(inst); i < n; i++) {
        uint32_t w = plat::rd_u32(inst, IINST::OFF_ENTRIES + 4 * i);
        // An entry holds the stat in its low six bits, the bonus from bit 8 and the second value
        // from bit 20. Two entries for one stat are merged here.
        uint32_t stat = w & 0x3F;
        if (stat >= static_cast<uint32_t>(kStatIds)) continue;
        bonus[stat] += sign12(w >> 8);
        second[stat] += sign12(w >> 20);
    }
    uint32_t n = 0;
    // Rewrites the entries in stat order without empty ones. Once the array is full, the remaining
    // higher stats are left out.
    for (int k = 0; k < kStatIds && n < IINST::ENTRY_MAX; k++) {
        if (bonus[k] == 0 && second[k] == 0) continue;
        // Stat 2 with bonus 12 and second value -1 packs to 0xFFF00C02.
        uint32_t w = static_cast<uint32_t>(k) | field12(bonus[k]) << 8 | field12(second[k]) << 20;
        plat::wr_u32(inst, IINST::OFF_ENTRIES + 4 * n++, w);
    }
    set_entry_count(inst, n);
    uint16_t forge = plat::rd_u16(inst, IINST::OFF_FORGE);
    // An instance with 100 points whose preview rose from 150 to 400 ends at 350, within the
    // limits of the field.
    int64_t points = (forge & IINST::FORGE_POINTS_MASK) + static_cast<int64_t>(preview.v[IP::FORGE_POINTS]) -
                     preview.v[IP::PREVIEW_START];
    points = std::clamp<int64_t>(points, 0, IINST::FORGE_POINTS_MASK);
    uint32_t stars = static_cast<uint32_t>(std::clamp(preview.v[IP::STAR_RANK], 0, 3));
    forge = static_cast<uint16_t>((forge & ~(IINST::FORGE_POINTS_MASK | IINST::FORGE_STAR_MASK)) | points |
                                  stars << IINST::FORGE_STAR_SHIFT);
    plat::wr_u16(inst, IINST::OFF_FORGE, forge);
    inst[IINST::OFF_FORGE_COUNT] = static_cast<uint8_t>(std::clamp<int32_t>(preview.v[IP::FORGE_COUNT], 0, 99));
}

bool forge_can_separate(uint32_t handle) {
    const uint8_t* inst = bag_handle_resolve(handle);
    if (!inst || inst[IINST::OFF_FORGE_COUNT] == 0) return false;
    int32_t id = inst_item_id(inst);
    if (item_is_base(id)) return false;
    int32_t base = item_base_of_slot(item_equip_slot(id));
    return base != 0 && bag_can_add(base);
}

uint32_t forge_separate(uint32_t handle) {
    if (!forge_can_separate(handle)) return 0;
    uint8_t* source = bag_handle_resolve(handle);
    uint32_t made = bag_add(item_base_of_slot(item_equip_slot(inst_item_id(source))));
    uint8_t* target = bag_handle_resolve(made);
    // A failed add returns here, before anything is taken from the source.
    if (!target) return 0;
    uint16_t points = plat::rd_u16(source, IINST::OFF_FORGE) & IINST::FORGE_POINTS_MASK;
    uint32_t n = entry_count(source);
    target[IINST::OFF_FORGE_COUNT] = source[IINST::OFF_FORGE_COUNT];
    std::memcpy(target + IINST::OFF_ENTRIES, source + IINST::OFF_ENTRIES, 4 * n);
    set_entry_count(target, n);
    uint16_t tf = plat::rd_u16(target, IINST::OFF_FORGE);
    // The new item takes over the points, starts with its star bits at zero and gets the init
    // flag; its other bits stay.
    tf = static_cast<uint16_t>((tf & ~(IINST::FORGE_POINTS_MASK | IINST::FORGE_STAR_MASK)) | points |
                               IINST::FORGE_INIT_FLAG);
    plat::wr_u16(target, IINST::OFF_FORGE, tf);
    // The source is emptied after its values have been copied. A count of zero is enough to drop
    // its entries, whose bytes stay in place.
    source[IINST::OFF_FORGE_COUNT] = 0;
    set_entry_count(source, 0);
    uint16_t sf = plat::rd_u16(source, IINST::OFF_FORGE);
    // Keeping just these two flags removes the points and stars in one step.
    plat::wr_u16(source, IINST::OFF_FORGE, sf & (IINST::FORGE_INIT_FLAG | IINST::FORGE_OWN_STATS_FLAG));
    return made;
}
