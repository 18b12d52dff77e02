// Stand-ins for the castle's screens, the shop, alchemy and the monster house: an empty shop lineup; each call
// that changes something is recorded.
#include "castle/castle_services.hpp"
#include "castle/screens/siro_tabs.hpp"

#include <string>
#include <vector>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

uint8_t shop_lineup[kShopLineupMax * 68];

// Breeding has no parent chosen yet.
bool haigo_is_first_parent(const uint8_t*) {
    return false;
}
// Every unit may be chosen.
bool skl_denju_chr_ok(const uint8_t*) {
    return true;
}
int32_t renkin_made_percent() {
    return stand_in_script().recipe_percent;
}

int64_t shop_purchase_total = 0;

// Nothing fills the caches until the castle screens exist.
TEX_DATA* shop_tex[kShopTextures];
int32_t shop_tex_loaded = 0;
TEX_DATA* kind_tex_cache[kKindTextures];

// Alchemy and the monster house as modes of the scene "main": each records its call.
int32_t mamono_tab = 59;
void renkin_enter() {
    stand_in_record("renkin_enter");
}
void renkin_frame() {
    stand_in_record("renkin_frame");
}
void renkin_leave() {
    stand_in_record("renkin_leave");
}
void mamono_enter() {
    stand_in_record("mamono_enter");
}
void mamono_update() {
    stand_in_record("mamono_update");
}
void mamono_leave() {
    stand_in_record("mamono_leave");
}

// The shop's pages on the castle screen's tabs 48 and 51-53: each records its call.
void shop_init(int32_t tab, int32_t page) {
    stand_in_record(("shop_init " + std::to_string(tab) + " " + std::to_string(page)).c_str());
}
void shop_update() {
    stand_in_record("shop_update");
}
void shop_term() {
    stand_in_record("shop_term");
}

namespace {
std::vector<uint32_t>& sell_locks() {
    static std::vector<uint32_t> locks;
    return locks;
}
} // namespace
// The sell list's rule as the shop states it: the item's type is the category (12 any type, 6 also the
// materials), a mark is its icon category, and the icon category 41 never sells.
int32_t shop_sell_filter(const uint8_t* inst, int32_t category, int32_t mark) {
    if (!inst || plat::rd_u32(inst, IINST::OFF_HANDLE) == 0) return 0;
    const int32_t id = inst_item_id(inst);
    const uint8_t* item = item_data_get(id);
    if (!item) return 0;
    const int32_t type = item[ITEMD::OFF_TYPE];
    if (category != 12 && type != category && !(category == 6 && type == 8)) return 0;
    const int32_t icon = item_icon_category(id);
    if (mark != 0 && icon != mark) return 0;
    return icon != 41 ? 1 : 0;
}
void shop_sell_lock_clear() {
    sell_locks().clear();
}
void shop_sell_lock_add(uint32_t handle) {
    sell_locks().push_back(handle);
}
int32_t shop_sell_is_locked(uint32_t handle) {
    for (uint32_t h : sell_locks())
        if (h == handle) return 1;
    return 0;
}

// The monster house's picks from the character selection window: recorded.
int32_t haigo_pick_parent(int32_t unit_id) {
    return stand_in_answer(("haigo_pick_parent " + std::to_string(unit_id)).c_str()) ? 1 : 0;
}
void skl_denju_pick(int32_t unit_id) {
    stand_in_record(("skl_denju_pick " + std::to_string(unit_id)).c_str());
}
void chr_rename_pick(int32_t unit_id) {
    stand_in_record(("chr_rename_pick " + std::to_string(unit_id)).c_str());
}
void owakare_pick(int32_t unit_id) {
    stand_in_record(("owakare_pick " + std::to_string(unit_id)).c_str());
}
