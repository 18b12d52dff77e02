// Stand-ins for the castle's screens and the shop: an empty shop lineup; each call
// that changes something is recorded.
#include "castle/castle_services.hpp"

#include <string>
#include <vector>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "pending/call_record.hpp"
#include "pending/go_win_drag_end.hpp"
#include "platform/bytes.hpp"

uint8_t shop_lineup[kShopLineupMax * 68];

uint32_t sakaba_pick = 0;

int64_t shop_purchase_total = 0;

// Nothing fills the caches until the castle screens exist.
TEX_DATA* shop_tex[kShopTextures];
int32_t shop_tex_loaded = 0;
TEX_DATA* kind_tex_cache[kKindTextures];

// The castle's screen and the special-drop event as modes of the scene "main": each records its call.
int32_t siro_tab = 46;
void siro_enter() {
    stand_in_record("siro_enter");
}
void siro_update() {
    stand_in_record("siro_update");
}
void siro_leave() {
    stand_in_record("siro_leave");
}
void drop_item_event_enter() {
    stand_in_record("drop_item_event_enter");
}
void drop_item_event_update() {
    stand_in_record("drop_item_event_update");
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

bool siro_make_drop_ok(int32_t target) {
    stand_in_record(("siro_make_drop_ok " + std::to_string(target)).c_str());
    return true;
}

// The character selection window's placement calls: recorded; the two drag handlers end their drags as the tab
// would after a refused drop.
void siro_chr_click() {
    stand_in_record("siro_chr_click");
}
void siro_chr_drag_from_list() {
    stand_in_drag_end("siro_chr_drag_from_list");
}
void siro_chr_drag_from_slot() {
    stand_in_drag_end("siro_chr_drag_from_slot");
}
