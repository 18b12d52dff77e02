/*
 * Keeps a sell-instead-of-keep byte per item id in the world record and turns marked grants into
 * gold.
 */
#include "castle/kaitori.hpp"

#include "data/item.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"

namespace {

// Guards every access to the mark bytes: flips on a bad id do nothing, and grants return false.
bool valid(int32_t item) {
    return sys_para && item >= 0 && item < static_cast<int32_t>(SP::ITEM_IDS);
}

} // namespace

bool kaitori_is_marked(int32_t item) {
    return valid(item) && sys_para[SP::OFF_ITEM_AUTO_SELL + static_cast<uint32_t>(item)] != 0;
}

void kaitori_flip(int32_t item) {
    if (!valid(item)) return;
    uint8_t& mark = sys_para[SP::OFF_ITEM_AUTO_SELL + static_cast<uint32_t>(item)];
    mark = mark ? 0 : 1;
}

bool kaitori_sell_on_grant(int32_t item) {
    if (!kaitori_is_marked(item)) return false;
    gold_add(item_sell_price(item));
    return true;
}
