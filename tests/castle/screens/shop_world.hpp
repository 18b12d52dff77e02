// The shop on the null device: the demo's windows, pictures and fonts, a bound game, and either the demo's master
// data (its shop lists 店１ and 店２) or master data made in the test; a frame driver that points a window's cursor at
// a row and confirms it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../mainscene/main_world.hpp"
#include "castle/kaitori.hpp"
#include "castle/screens/shop.hpp"
#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/item_lists.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/yesno.hpp"

namespace shop_test {

constexpr int32_t kSword = 1, kSeed = 1856, kHerb = 1889;

class ShopWorld : public main_test::MainWorld {
protected:
    void TearDown() override {
        shop_term();
        shop_focus_buy = shop_focus_sell = -1;
        main_mode_req = -1;
        para_dat_unbind();
        MainWorld::TearDown();
    }
    void demo_data() {
        para_dat_load();
        ASSERT_TRUE(para_dat_loaded());
    }
    static void gold(int64_t g) { plat::wr_i64(sys_para, SP::OFF_GOLD, g); }
    static int64_t gold() { return plat::rd_i64(sys_para, SP::OFF_GOLD); }
    // The list row (window index) whose handle names the item, -1 when none is shown.
    static int32_t row_of(int32_t item) {
        if (!sakaba_list_win || !sakaba_list_win->hit) return -1;
        for (int32_t i = 0; i < sakaba_list_win->hit->count; i++) {
            const uint8_t* r = bag_handle_resolve(static_cast<uint32_t>(sakaba_list_win->hit->items[i].value1));
            if (r && inst_item_id(r) == item) return i;
        }
        return -1;
    }
    // One frame with the window's cursor on row `index` and a confirm (or `keys`) pressed.
    void pick(WAKU_WINDOW* w, int32_t index, uint32_t keys = KEY_CONFIRM) {
        hover(w, index);
        press(keys);
        shop_update();
        release();
    }
    // The row of a window whose first value is `value`.
    static int32_t row_valued(WAKU_WINDOW* w, int32_t value) {
        for (int32_t i = 0; w && w->hit && i < w->hit->count; i++)
            if (w->hit->items[i].value1 == value) return i;
        return -1;
    }
    static std::vector<int32_t> values(WAKU_WINDOW* w) {
        std::vector<int32_t> v;
        for (int32_t i = 0; w && w->hit && i < w->hit->count; i++) v.push_back(w->hit->items[i].value1);
        return v;
    }
    static std::vector<int32_t> listed_items() {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < shop.list_count; i++) ids.push_back(shop_entry_item(shop.list[i].handle));
        return ids;
    }
};

} // namespace shop_test
