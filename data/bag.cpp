// Item handles, the stack counts and the instance store of the bag.
#include "data/bag.hpp"

#include <cstring>

#include "castle/castle_services.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/main_scene_calls.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "platform/bytes.hpp"

namespace {

// bag_has_room refuses at this count, so bag_add leaves at least one store record empty.
constexpr int32_t kStoreFull = SP::INST_STORE_COUNT - 1; // bag_limit_hard + 1
constexpr uint32_t kMedalCap = 99'999'999;
constexpr uint32_t kMedalCapScript = 9'999;

// Set by removal, cleared by compaction; not saved.
bool store_dirty = false;

bool valid_item(int32_t id) {
    return id >= 0 && id < static_cast<int32_t>(SP::ITEM_IDS);
}
// Needs a loaded sys_para; the callers check it first.
uint8_t* store(uint32_t i) {
    return sys_para + SP::OFF_INST_STORE + i * IINST::SIZE;
}
uint8_t* scratch() {
    return sys_para + SP::OFF_INST_SCRATCH;
}
uint32_t stack_off(int32_t id) {
    return SP::OFF_STACK_COUNTS + 4 * id;
}

int32_t item_type(int32_t id) {
    const uint8_t* r = item_data_get(id);
    return r ? r[ITEMD::OFF_TYPE] : 0;
}

// Presents a bare item id as an instance record, so callers read counted items and equipment the
// same way; forge count and wearer read as 0.
uint8_t* scratch_with(uint32_t handle, int32_t item_id) {
    uint8_t* s = scratch();
    std::memset(s, 0, IINST::SIZE);
    plat::wr_u32(s, IINST::OFF_HANDLE, handle);
    plat::wr_u16(s, IINST::OFF_ITEM_ID, static_cast<uint16_t>(item_id));
    return s;
}

// Recounts the whole store instead of adjusting the old number, so the cached count cannot drift
// from the records.
void refresh_count_cache() {
    if (sys_para) plat::wr_u32(sys_para, SP::OFF_INST_COUNT_CACHE, static_cast<uint32_t>(bag_count()));
}

void mark_obtained(int32_t id) {
    if (sys_para && valid_item(id)) sys_para[SP::OFF_ITEM_OBTAINED + id] = 1;
}

// Adds one and returns the new value: with a cap of 999, 998 becomes 999 and 999 stays. A value
// above the cap is brought down to it.
uint32_t add_capped(uint32_t off, uint32_t cap) {
    uint32_t v = plat::rd_u32(sys_para, off);
    v = v >= cap ? cap : v + 1;
    plat::wr_u32(sys_para, off, v);
    return v;
}

// One medal: the medal count, the count beyond the first 25 and the stack of the medal item, with one cap.
void medal_add(uint32_t cap) {
    uint32_t medals = add_capped(SP::OFF_MEDALS, cap);
    // The value is the one after adding, so the 26th medal is the first counted here.
    if (medals > 25) add_capped(SP::OFF_MEDALS_BEYOND25, cap);
    add_capped(stack_off(kItemMedal), cap);
}

} // namespace

bool item_is_type6(int32_t id) {
    return item_type(id) == ITEMD::TYPE_COUNTED;
}
bool item_is_type7(int32_t id) {
    return item_type(id) == ITEMD::TYPE_KEY;
}
bool item_is_type8(int32_t id) {
    return item_type(id) == ITEMD::TYPE_MATERIAL;
}
bool item_is_stack(int32_t id) {
    return id != 0 && (item_is_type6(id) || item_is_type7(id) || item_is_type8(id));
}
bool item_is_inst(int32_t id) {
    return !item_is_stack(id);
}

// A stored 0xFFFF reads as -1, which valid_item refuses.
int32_t inst_item_id(const uint8_t* inst) {
    return static_cast<int16_t>(plat::rd_u16(inst, IINST::OFF_ITEM_ID));
}

// Kind 4 ignores the value and reserves a fresh instance id at once; the id stays taken until
// bag_inst_id_free. The first instance gets 0x40008001, and the stack of item 2303 is 0x900008FF.
uint32_t bag_handle_make(int32_t kind, uint32_t value) {
    switch (kind) {
    case 4: {
        // With every instance id in use there is no handle to give (a handle of id 0 would name nothing).
        const uint32_t id = bag_inst_id_alloc();
        if (id == 0) return 0;
        bag_inst_id_take(id);
        return kHandleInstBase | id;
    }
    case 9:
        return kHandleStack | (value & 0xFFFF);
    case 10:
        return kHandleShop | (value & 0xFFFF);
    default:
        return 0;
    }
}
uint32_t bag_handle_new_inst() {
    return bag_handle_make(4, 0);
}
uint32_t bag_handle_stack(int32_t item_id) {
    return bag_handle_make(9, static_cast<uint32_t>(item_id));
}
uint32_t bag_handle_shop(uint32_t index) {
    return bag_handle_make(10, index);
}
int32_t handle_kind(uint32_t handle) {
    return static_cast<int32_t>(handle >> 28);
}

// The top four bits choose where to look and the low 16 bits name the record, stack or lineup
// place there. Instance kinds return the live record, so writes through the pointer change the
// bag.
uint8_t* bag_handle_resolve(uint32_t handle) {
    uint16_t low = static_cast<uint16_t>(handle);
    // Outside a game only the shop's lineup resolves.
    if (!sys_para) return handle_kind(handle) == 10 && low < kShopLineupMax ? shop_lineup + low * IINST::SIZE : nullptr;
    if (handle == 0) {
        // Blanks the scratch record, so a pointer kept from an earlier counted handle no longer
        // shows that item.
        scratch_with(0, 0);
        return nullptr;
    }
    switch (handle_kind(handle)) {
    case 1:
        return sys_para + SP::OFF_INST_FIXED1;
    case 2:
        for (uint32_t i = 0; i < SP::INST_FIXED2_COUNT; i++) {
            uint8_t* r = sys_para + SP::OFF_INST_FIXED2 + i * IINST::SIZE;
            if (plat::rd_u16(r, IINST::OFF_HANDLE) == low) return r;
        }
        return nullptr;
    case 4:
        // Ids from bag_inst_id_alloc carry bit 0x8000, so they cannot match an empty record, whose
        // handle is 0.
        for (uint32_t i = 0; i < SP::INST_STORE_COUNT; i++)
            if (plat::rd_u16(store(i), IINST::OFF_HANDLE) == low) return store(i);
        return nullptr;
    case 9:
        if (!valid_item(low)) return nullptr;
        // A count of zero means the item is not held and nothing resolves; kItemNone is the
        // exception and resolves without a stack.
        if (plat::rd_u32(sys_para, stack_off(low)) == 0) return low == kItemNone ? scratch_with(handle, low) : nullptr;
        return scratch_with(handle, low);
    case 10:
        return low < kShopLineupMax ? shop_lineup + low * IINST::SIZE : nullptr;
    case 11:
        // Unlike kind 9, this resolves whether or not any of the item is held.
        return valid_item(low) ? scratch_with(handle, low) : nullptr;
    default:
        return nullptr;
    }
}

// For equipment only an unforged copy that nobody wears qualifies, the same test as
// bag_inst_count_free. With several such copies the last in the store wins.
uint32_t bag_handle_of_item(int32_t item_id) {
    if (!sys_para || !valid_item(item_id)) return 0;
    if (item_is_stack(item_id)) return bag_stack_count(item_id) ? bag_handle_stack(item_id) : 0;
    uint32_t found = 0;
    for (uint32_t i = 0; i < SP::INST_STORE_COUNT; i++) {
        const uint8_t* r = store(i);
        uint32_t h = plat::rd_u32(r, IINST::OFF_HANDLE);
        if (h && r[IINST::OFF_FORGE_COUNT] == 0 && plat::rd_u16(r, IINST::OFF_WEARER) == 0 &&
            inst_item_id(r) == item_id)
            found = h;
    }
    return found;
}

int32_t bag_handle_slot(uint32_t handle) {
    const uint8_t* r = bag_handle_resolve(handle);
    // An unresolved handle gives -1 because 0 is a real slot number, the weapon's.
    return r ? item_equip_slot(inst_item_id(r)) : -1;
}
int32_t bag_handle_type(uint32_t handle) {
    const uint8_t* r = bag_handle_resolve(handle);
    return r ? item_type(inst_item_id(r)) : 0;
}
bool item_is_2399(uint32_t handle) {
    const uint8_t* r = bag_handle_resolve(handle);
    return r && inst_item_id(r) == kItemNone;
}
int32_t bag_sell_price(uint32_t handle) {
    const uint8_t* r = bag_handle_resolve(handle);
    return r ? item_sell_price(inst_item_id(r)) : 0;
}
bool bag_is_stat_up(uint32_t handle) {
    const uint8_t* r = bag_handle_resolve(handle);
    return r && item_is_stat_up(inst_item_id(r));
}

// The shop stops at this count, while bag_has_room goes on up to kStoreFull, so other sources can
// still add to a bag too full for buying.
int32_t bag_limit() {
    return 9999;
}
int32_t bag_limit_hard() {
    return 10199;
}

// Counts instance records only; stacks of counted items take up no room.
int32_t bag_count() {
    if (!sys_para) return 0;
    int32_t n = 0;
    for (uint32_t i = 0; i < SP::INST_STORE_COUNT; i++)
        if (plat::rd_u32(store(i), IINST::OFF_HANDLE)) n++;
    return n;
}
bool bag_has_room() {
    return bag_count() < kStoreFull;
}
bool bag_has_room_shop() {
    return bag_count() < bag_limit();
}

uint32_t bag_stack_count(int32_t item_id) {
    return sys_para && valid_item(item_id) ? plat::rd_u32(sys_para, stack_off(item_id)) : 0;
}

int32_t bag_inst_count_all(int32_t item_id) {
    if (!sys_para) return 0;
    int32_t n = 0;
    for (uint32_t i = 0; i < SP::INST_STORE_COUNT; i++)
        if (plat::rd_u32(store(i), IINST::OFF_HANDLE) && inst_item_id(store(i)) == item_id) n++;
    return n;
}

int32_t bag_inst_count_free(int32_t item_id) {
    if (!sys_para) return 0;
    int32_t n = 0;
    for (uint32_t i = 0; i < SP::INST_STORE_COUNT; i++) {
        const uint8_t* r = store(i);
        if (plat::rd_u32(r, IINST::OFF_HANDLE) && inst_item_id(r) == item_id && r[IINST::OFF_FORGE_COUNT] == 0 &&
            plat::rd_u16(r, IINST::OFF_WEARER) == 0)
            n++;
    }
    return n;
}

int32_t bag_count_of(int32_t item_id) {
    if (item_is_inst(item_id)) return bag_inst_count_all(item_id);
    return static_cast<int32_t>(bag_stack_count(item_id));
}
int32_t bag_count_free_of(int32_t item_id) {
    if (item_is_inst(item_id)) return bag_inst_count_free(item_id);
    return static_cast<int32_t>(bag_stack_count(item_id));
}

bool bag_can_add(int32_t item_id) {
    if (!sys_para || !valid_item(item_id)) return false;
    // Equipment needs both a store record and fewer than 99 copies, worn and forged ones included:
    // with 98 held one more fits.
    if (item_is_inst(item_id)) return bag_has_room() && bag_count_of(item_id) < kInstPerItemMax;
    // Every counted item, the medal item too, is refused from 999 on; only the counts behind a medal run higher.
    return bag_count_of(item_id) < static_cast<int32_t>(kStackMax);
}

// Gives the lowest unused id but does not reserve it; without bag_inst_id_take the next call
// returns the same one. Entry 0 is never handed out, so 0 can mean that none is left.
uint32_t bag_inst_id_alloc() {
    if (!sys_para) return 0;
    for (uint32_t n = 1; n < SP::INST_IDS; n++)
        if (sys_para[SP::OFF_INST_ID_USED + n] == 0) return n | 0x8000;
    return 0;
}
void bag_inst_id_take(uint32_t id) {
    if (sys_para) sys_para[SP::OFF_INST_ID_USED + (id & 0x7FFF)] = 1;
}
void bag_inst_id_free(uint32_t id) {
    // The mask lets a whole handle stand in for the id, as bag_remove passes it: 0x40008001 clears
    // entry 1.
    if (sys_para) sys_para[SP::OFF_INST_ID_USED + (id & 0x7FFF)] = 0;
}

uint8_t* bag_inst_free_slot() {
    if (!sys_para) return nullptr;
    for (uint32_t i = 0; i < SP::INST_STORE_COUNT; i++)
        if (plat::rd_u32(store(i), IINST::OFF_HANDLE) == 0) return store(i);
    return nullptr;
}

uint32_t bag_inst_add(int32_t item_id) {
    // The record is looked for before the handle is made, since making one reserves an id that
    // would stay taken if the store were full.
    uint8_t* r = bag_inst_free_slot();
    if (!r) return 0;
    uint32_t handle = bag_handle_new_inst();
    if (!handle) return 0;
    std::memset(r, 0, IINST::SIZE);
    plat::wr_u32(r, IINST::OFF_HANDLE, handle);
    plat::wr_u16(r, IINST::OFF_ITEM_ID, static_cast<uint16_t>(item_id));
    return handle;
}

// Fills a record the caller supplies under a handle the caller already has, so no id is reserved.
// Unlike bag_inst_add it also notes the item as made and sets the initial flag in the forge word.
void bag_inst_init(uint8_t* record, uint32_t handle, int32_t item_id) {
    if (!record) return;
    if (sys_para && valid_item(item_id)) sys_para[SP::OFF_ITEM_INST_MADE + item_id] = 1;
    std::memset(record, 0, IINST::SIZE);
    plat::wr_u32(record, IINST::OFF_HANDLE, handle);
    plat::wr_u16(record, IINST::OFF_ITEM_ID, static_cast<uint16_t>(item_id));
    plat::wr_u16(record, IINST::OFF_FORGE, IINST::FORGE_INIT_FLAG);
}

uint32_t bag_add(int32_t item_id) {
    // The limits are enforced here: bag_stack_add returns a handle even when the count is already
    // at its cap, and bag_inst_add does not look at the copies held.
    if (!bag_can_add(item_id)) return 0;
    uint32_t handle;
    if (item_is_stack(item_id)) {
        mark_obtained(item_id);
        handle = bag_stack_add(item_id);
    } else {
        handle = bag_inst_add(item_id);
        mark_obtained(item_id);
    }
    refresh_count_cache();
    return handle;
}
uint32_t bag_add_fwd(int32_t item_id) {
    return bag_add(item_id);
}

uint32_t bag_stack_add(int32_t item_id) {
    if (!sys_para || !valid_item(item_id)) return 0;
    if (item_id == kItemMedal)
        medal_add(kMedalCap);
    else
        add_capped(stack_off(item_id), kStackMax);
    return bag_handle_stack(item_id);
}

// Returns 1 in every case, so the result does not tell whether the selected item was valid.
int32_t bag_stack_add_cur() {
    int32_t id = static_cast<int32_t>(event_sel_item);
    if (!sys_para || !valid_item(id)) return 1;
    mark_obtained(id);
    if (id == kItemMedal)
        medal_add(kMedalCapScript);
    else
        plat::wr_u32(sys_para, stack_off(id), 1);
    return 1;
}

void bag_mark_obtained_cur() {
    if (const uint8_t* r = bag_handle_resolve(cur_item_handle)) mark_obtained(inst_item_id(r));
}

int32_t bag_remove(uint32_t handle) {
    uint8_t* r = bag_handle_resolve(handle);
    if (!r) return 0;
    int32_t kind = handle_kind(handle);
    if (kind == 9) {
        int32_t id = inst_item_id(r);
        uint32_t n = bag_stack_count(id);
        // The test for n keeps kItemNone, which resolves even at a count of 0, from wrapping round
        // to the largest unsigned value.
        if (valid_item(id) && n > 0) plat::wr_u32(sys_para, stack_off(id), n - 1);
    } else if (kind != 10 && (handle & 0x8000)) {
        bag_inst_id_free(handle);
        std::memset(r, 0, IINST::SIZE);
        // The wiped record stays as a gap until bag_compact, so the other records do not move
        // during a removal.
        bag_mark_dirty();
    }
    if (kind != 10) refresh_count_cache();
    return 1;
}

int32_t bag_discard(uint32_t handle) {
    // Unequipping comes first, while the handle still names the item; after the removal its id can
    // go to a new instance.
    soubi_unequip_any(handle);
    return bag_remove(handle);
}

void bag_mark_dirty() {
    store_dirty = true;
}

// Moves the used records down over the gaps in their order. Handles stay good because they are
// found by search, but pointers into the store may then show another item.
void bag_compact() {
    if (!store_dirty || !sys_para) return;
    store_dirty = false;
    uint32_t to = 0;
    for (uint32_t from = 0; from < SP::INST_STORE_COUNT; from++) {
        if (plat::rd_u32(store(from), IINST::OFF_HANDLE) == 0) continue;
        if (from != to) std::memcpy(store(to), store(from), IINST::SIZE);
        to++;
    }
    // Clears the tail, where old copies of moved records remain; otherwise a handle could appear
    // twice and be counted twice.
    std::memset(store(0) + to * IINST::SIZE, 0, (SP::INST_STORE_COUNT - to) * IINST::SIZE);
}
