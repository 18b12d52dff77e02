// What the data model reads of castle management: the shop's lineup, up to 1,024 records in the ITEM_INST layout
// that kind-10 item handles index; the rooms units stand in; the castle screens' texture caches.
#pragma once
#include <cstdint>

constexpr uint32_t kShopLineupMax = 1024;
extern uint8_t shop_lineup[kShopLineupMax * 68];

struct TEX_DATA;
// The shop and alchemy screens' three shared textures with their loaded mark, and the per-kind texture cache the
// castle screens fill; the story events' release frees them at exit.
constexpr int32_t kShopTextures = 3;
constexpr int32_t kKindTextures = 1498;
extern TEX_DATA* shop_tex[kShopTextures];
extern int32_t shop_tex_loaded;
extern TEX_DATA* kind_tex_cache[kKindTextures];

// Placed rooms of a room type.
int32_t siro_room_count(int32_t room_type);
// Takes the unit out of every room slot.
void siro_chr_remove(uint8_t* unit);
// The unit stands in a room that adds movement, physical range or magic range, or shortens revival.
bool siro_chr_has_mov_room(const uint8_t* unit);
bool siro_chr_has_sya_b_room(const uint8_t* unit);
bool siro_chr_has_sya_m_room(const uint8_t* unit);
bool siro_chr_has_fukatu_room(const uint8_t* unit);
// The unit stands in a room that adds experience or gold, or in the room that shortens rest after a knock-out.
bool siro_chr_has_exp_room(const uint8_t* unit);
bool siro_chr_has_gold_room(const uint8_t* unit);
bool siro_chr_has_dethpena_room(const uint8_t* unit);
// The unit stands in the room that makes a second action more likely.
bool siro_chr_has_saiko_room(const uint8_t* unit);
// Takes the unit out of every seat when it sits in an egg-warming room; nothing for a null unit.
void siro_chr_leave_tamago(uint8_t* unit);
// The adventurer kind chosen on the tavern screen.
extern uint32_t sakaba_pick;
// Once a turn an egg being warmed may take a skill from one of its warmers; nothing for other units.
void tamago_skill_inherit(uint8_t* unit);
// The unit may be chosen for skill inheritance.
bool skl_denju_chr_ok(const uint8_t* unit);
// The amount of the shop's current purchase.
extern int64_t shop_purchase_total;
// The placed rooms back to the default layout of a new game.
void siro_room_reset();
// Warmers left without an egg go back to ready and their egg group is emptied.
void siro_tamago_cleanup();
// How much of the five recipe books has been made by alchemy, in percent; closes the alchemy screen's information
// window.
int32_t renkin_made_percent();
void renkin_info_close();

// The castle's and the monster house's current tabs (a MAIN_TAB: 46-53, 59-62).
extern int32_t siro_tab;
extern int32_t mamono_tab;
// Room-slot categories with a usable slot; uses left of the special-drop item.
int32_t siro_chr_cat_count();
int32_t drop_item_uses_left();
// The modes of the scene "main" the castle owns: castle, alchemy, monster house, the special-drop event.
void siro_enter();
void siro_update();
void siro_leave();
void renkin_enter();
void renkin_frame();
void renkin_leave();
void mamono_enter();
void mamono_update();
void mamono_leave();
void drop_item_event_enter();
void drop_item_event_update();
// Whether an instance record belongs on a sell list under a category (an item type; 6 the tools, 12 all) and a
// mark (an icon category, 0 any).
int32_t shop_sell_filter(const uint8_t* inst, int32_t category, int32_t mark);
// The handles kept off the sell lists; the equipment page keeps its strengthen selection there.
void shop_sell_lock_clear();
void shop_sell_lock_add(uint32_t handle);
int32_t shop_sell_is_locked(uint32_t handle);
// Whether the character kind's special drop event has been used (the ending then shows her event picture).
bool drop_item_chr_used(int32_t kind);
// Room kits: the room type (1-29) an item builds, -1 for any other item; the label of a type's room picture; for a
// unit record that stands for a kit on the room palette, the room's size in cells (1 and 1 for any other unit).
int32_t siro_parts_room_type(int32_t item);
const char* siro_parts_cid(int32_t room_type);
int32_t siro_parts_width(const uint8_t* unit);
int32_t siro_parts_height(const uint8_t* unit);
// Set while the room-building tab holds a room set aside.
extern int32_t siro_aside_active;
// Nothing set aside any more: a game loaded or begun has every room of its own on the grid.
void siro_aside_clear();
// Whether drop target 0-2 of the room-building tab takes the tab's current drag.
bool siro_make_drop_ok(int32_t target);
// The character selection window's calls: the room-slot category a unit sits in (-1 none); the placement tab's
// per-frame click and its two drag handlers, which end their drags; the egg group that may start warming (turns
// until it hatches, and the start); the monster-house picks (breeding answers 0 when it refuses).
int32_t siro_chr_category(const uint8_t* unit);
void siro_chr_click();
void siro_chr_drag_from_list();
void siro_chr_drag_from_slot();
int32_t siro_tamago_turns();
void siro_tamago_start();
int32_t haigo_pick_parent(int32_t unit_id);
// The unit is the first parent chosen for breeding.
bool haigo_is_first_parent(const uint8_t* unit);
int32_t skl_denju_pick(int32_t unit_id);
void chr_rename_pick(int32_t unit_id);
void owakare_pick(int32_t unit_id);
// Egg warming: the unit leads an egg group; turns until its egg hatches.
bool siro_tamago_is_lead(int32_t unit_id);
int32_t tamago_turns_left(const uint8_t* unit);

// --- the field's player phase ---
// The shop level (1 + the shop-upgrade items obtained), recomputed; the egg that hatches, its sequence begun and
// one frame of it (1 once it has ended).
extern int32_t shop_level_cur;
void shop_level_calc();
void tamago_hatch_begin();
int32_t tamago_hatch_update();
