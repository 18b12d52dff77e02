/*
 * Collects the HP and MP amounts of a batch and later hands them to the pop-up calls in the order
 * they were added. The four public adders differ only in the kind they pass to one shared
 * function, which also raises btl_num_large. That flag is read at flush time, so one large amount
 * changes the HP pop-ups queued before it as well. Flushing does not empty the queue;
 * btl_num_reset must run between batches, or old entries show again and the flag stays set.
 */
#include "battle/rules/btl_num_queue.hpp"

#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/units/chr_records.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"

BTL_NUM_ENTRY btl_num_queue[BTL_NUM_MAX];
int32_t btl_num_count;
int32_t btl_num_large;

namespace {

constexpr int64_t kScaledMax = 99999;
constexpr int64_t kScale = 10000;

void add(const uint8_t* unit, uint32_t kind, int64_t amount) {
    // A full queue drops the new number and keeps the earlier ones.
    if (!unit || btl_num_count >= BTL_NUM_MAX) return;
    if (plat::rd_u32(sys_save, OFF_SYS_SAVE_OPT_DAMAGE_NUMBERS) == 0) return;
    btl_num_queue[btl_num_count++] = {btl_unit::id(unit), kind, amount};
    // Reached only for entries really queued, so a dropped amount cannot switch the batch to
    // scaled numbers. MP amounts count here too, although MP pop-ups stay unscaled.
    if (amount >= BTL_NUM_LARGE) btl_num_large = 1;
}

} // namespace

void btl_num_reset() {
    btl_num_count = 0;
    btl_num_large = 0;
}

void btl_num_add_hp_damage(const uint8_t* unit, int64_t amount) {
    add(unit, BTL_NUM_HP_DAMAGE, amount);
}
void btl_num_add_mp_damage(const uint8_t* unit, int64_t amount) {
    add(unit, BTL_NUM_MP_DAMAGE, amount);
}
void btl_num_add_hp_heal(const uint8_t* unit, int64_t amount) {
    add(unit, BTL_NUM_HP_HEAL, amount);
}
void btl_num_add_mp_heal(const uint8_t* unit, int64_t amount) {
    add(unit, BTL_NUM_MP_HEAL, amount);
}

int32_t btl_num_scaled(int32_t unit_id, int64_t amount) {
    const int64_t max_hp = btl_unit::battle_value(chr_get_by_id(unit_id), 0);
    // A unit without a maximum HP (the castle, a record not yet recomputed) has nothing to be a share of.
    if (max_hp == 0) return 0;
    // Settles extreme ratios early; the cap is already reached at about ten times the maximum HP.
    if (amount / max_hp >= BTL_NUM_LARGE) return kScaledMax;
    // Pop-ups take 0..99,999.
    const __int128 v = static_cast<__int128>(amount) * kScale / max_hp;
    // The product is 128 bits wide because amount x 10,000 can exceed 64 bits. With 60,000 maximum
    // HP, 150,000 gives 25,000, while 700,000 gives 116,666 and is cut to 99,999. A negative
    // result becomes 0.
    return static_cast<int32_t>(v > kScaledMax ? kScaledMax : v < 0 ? 0 : v);
}

void btl_num_flush() {
    for (int32_t i = 0; i < btl_num_count && i < BTL_NUM_MAX; i++) {
        const BTL_NUM_ENTRY& e = btl_num_queue[i];
        switch (e.kind) {
        case BTL_NUM_HP_DAMAGE:
            if (btl_num_large)
                btl_popup_hp_damage_scaled(chr_get(e.unit), btl_num_scaled(e.unit, e.amount));
            else
                btl_popup_hp_damage(chr_get(e.unit), e.amount);
            break;
        case BTL_NUM_MP_DAMAGE:
            btl_popup_mp_damage(chr_get(e.unit), e.amount);
            break;
        case BTL_NUM_HP_HEAL:
            if (btl_num_large)
                btl_popup_hp_heal_scaled(chr_get(e.unit), btl_num_scaled(e.unit, e.amount));
            else
                btl_popup_hp_heal(chr_get(e.unit), e.amount);
            break;
        case BTL_NUM_MP_HEAL:
            btl_popup_mp_heal(chr_get(e.unit), e.amount);
            break;
        default:
            break;
        }
    }
}
