#include "battle/rules/btl_charge.hpp"

#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"

namespace {

// By charge level 0..4; a level byte beyond 3 from a damaged record counts as the highest.
constexpr int32_t kFactor[5] = {100, 170, 300, 500, 750};
constexpr int32_t kGuardFactor[5] = {100, 100, 90, 80, 70};
constexpr int32_t kResistFactor[5] = {100, 80, 75, 66, 50};

int32_t by_level(const int32_t (&table)[5], const uint8_t* unit) {
    const int32_t level = btl_charge_level(unit);
    return table[level < 4 ? level : 4];
}

} // namespace

int32_t btl_charge_level(const uint8_t* unit) {
    // Only read here: the entry is never changed.
    const uint8_t* e = btl_status_find(const_cast<uint8_t*>(unit), kStatusTension);
    return e ? e[STATUS::OFF_LEVEL] + 1 : 0;
}

int32_t btl_charge_factor(const uint8_t* unit) {
    return by_level(kFactor, unit);
}
int32_t btl_charge_guard_factor(const uint8_t* unit) {
    return by_level(kGuardFactor, unit);
}
int32_t btl_charge_resist_factor(const uint8_t* unit) {
    return by_level(kResistFactor, unit);
}
