// The bag: counted items as one stack count per item id, equipment as instance records (ITEM_INST) in the world
// record. Everything outside refers to a bag item by an ITEM_HANDLE (kind in bits 28-31, id in bits 0-15);
// bag_add and bag_remove are the only ways in and out. Also the equipment slots of a unit.
#pragma once
#include <cstdint>

constexpr uint32_t kHandleInstBase = 0x40008000;
constexpr uint32_t kHandleStack = 0x90000000;
constexpr uint32_t kHandleShop = 0xA0000000;
constexpr int32_t kItemMedal = 2303;
constexpr int32_t kInstPerItemMax = 99;
constexpr uint32_t kStackMax = 999;

// Item classes by the type byte; item id 0 counts as an instance item.
bool item_is_type6(int32_t id);
bool item_is_type7(int32_t id);
bool item_is_type8(int32_t id);
bool item_is_stack(int32_t id);
bool item_is_inst(int32_t id);

uint32_t bag_handle_make(int32_t kind, uint32_t value);
uint32_t bag_handle_new_inst();
uint32_t bag_handle_stack(int32_t item_id);
uint32_t bag_handle_shop(uint32_t index);
int32_t handle_kind(uint32_t handle);
// The ITEM_INST behind a handle, or null. A counted handle resolves to a scratch record that the next
// resolution overwrites.
uint8_t* bag_handle_resolve(uint32_t handle);
uint32_t bag_handle_of_item(int32_t item_id);
int32_t bag_handle_slot(uint32_t handle);
int32_t bag_handle_type(uint32_t handle);
bool item_is_2399(uint32_t handle);
int32_t bag_sell_price(uint32_t handle);
bool bag_is_stat_up(uint32_t handle);
// The item id of an instance record (signed 16-bit).
int32_t inst_item_id(const uint8_t* inst);

int32_t bag_limit();
int32_t bag_limit_hard();
int32_t bag_count();
bool bag_has_room();
bool bag_has_room_shop();
uint32_t bag_stack_count(int32_t item_id);
int32_t bag_inst_count_all(int32_t item_id);
int32_t bag_inst_count_free(int32_t item_id);
int32_t bag_count_of(int32_t item_id);
int32_t bag_count_free_of(int32_t item_id);
bool bag_can_add(int32_t item_id);

uint32_t bag_inst_id_alloc();
void bag_inst_id_take(uint32_t id);
void bag_inst_id_free(uint32_t id);
uint8_t* bag_inst_free_slot();
uint32_t bag_inst_add(int32_t item_id);
void bag_inst_init(uint8_t* record, uint32_t handle, int32_t item_id);

uint32_t bag_add(int32_t item_id);
uint32_t bag_add_fwd(int32_t item_id);
uint32_t bag_stack_add(int32_t item_id);
int32_t bag_stack_add_cur();
void bag_mark_obtained_cur();
int32_t bag_remove(uint32_t handle);
int32_t bag_discard(uint32_t handle);
void bag_mark_dirty();
void bag_compact();

// Equipment of a unit record (CHR_PARA), on its current equipment set.
int32_t soubi_equip(uint8_t* unit, uint32_t handle, int32_t slot);
int32_t soubi_equip_swap(uint32_t handle, int32_t slot);
int32_t soubi_mark(uint8_t* unit, uint32_t handle);
int32_t soubi_unequip(uint8_t* unit, uint32_t handle);
int32_t soubi_unequip_any(uint32_t handle);
void soubi_clear_all(uint8_t* unit);
