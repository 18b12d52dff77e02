/*
 * Counts the standing enemies of each aura kind by walking the unit slots, and refuses actions
 * that those auras or the trial rules seal. The single-kind and the all-kinds counts share one
 * filter, so they agree on who counts. While a freeze is held, both answer from one stored
 * snapshot, and the permission check follows it too, since it asks through the generated per-kind
 * functions.
 */
#include "battle/rules/btl_aura.hpp"

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/save_layout.hpp"
#include "data/skill.hpp"
#include "data/units/chr_records.hpp"
#include "quest/siren.hpp"

namespace {

// Actions that kind 687 seals.
constexpr int32_t kSealedBy687[] = {422, 459, 481, 482};

// Each present, standing enemy, in slot order.
template <typename F> void each_standing_enemy(F f) {
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (!btl_unit_present(u) || btl_unit::side(u) != BTL_SIDE_ENEMY) continue;
        if (btl_unit::state(u) != BTL_STATE_FALLEN) f(u);
    }
}

void scan_counts(BTL_AURA_COUNTS* out) {
    *out = {};
    each_standing_enemy([&](const uint8_t* u) {
        const int32_t kind = btl_unit::kind(u);
        // The range test keeps the index within 0 to 30: kind 684 lands in n[2], and a unit of an
        // ordinary kind is passed over.
        if (btl_is_aura_kind(kind)) out->n[kind - kAuraKindFirst]++;
    });
}

int32_t freeze_depth = 0;
BTL_AURA_COUNTS frozen;

} // namespace

BtlAuraFreeze::BtlAuraFreeze() {
    // Only the outermost freeze scans; a nested one raises the depth and keeps the snapshot
    // already held.
    if (freeze_depth++ == 0) scan_counts(&frozen);
}

BtlAuraFreeze::~BtlAuraFreeze() {
    freeze_depth--;
}

int32_t btl_aura_kind_count(int32_t kind) {
    // The snapshot holds kinds 682 to 712 only, so any other kind is scanned for even during a
    // freeze.
    if (freeze_depth > 0 && btl_is_aura_kind(kind)) return frozen.of(kind);
    int32_t n = 0;
    each_standing_enemy([&](const uint8_t* u) {
        if (btl_unit::kind(u) == kind) n++;
    });
    return n;
}

void btl_aura_counts(BTL_AURA_COUNTS* out) {
    if (freeze_depth > 0)
        *out = frozen;
    else
        scan_counts(out);
}

#define BTL_AURA_COUNT_DEFINE(k)                                                                                       \
    int32_t btl_aura_##k##_count() {                                                                                   \
        return btl_aura_kind_count(k);                                                                                 \
    }
BTL_AURA_COUNTS(BTL_AURA_COUNT_DEFINE)
#undef BTL_AURA_COUNT_DEFINE

int32_t btl_skill_permitted(const uint8_t* unit, int32_t action) {
    if (!unit) return 0;
    if (btl_unit::side(unit) == BTL_SIDE_ENEMY) return 1;
    const int32_t base = btl_base_action(action);
    if (skl_is_spell(action) && (siren_no_magic() || btl_aura_684_count() > 0)) return 0;
    if (skl_is_heal(action) && (siren_no_heal() || btl_aura_685_count() > 0)) return 0;
    // Under 686 only actions that need an item, or whose base action is 1 or 40, get past this
    // line.
    if (btl_aura_686_count() > 0 && !skl_needs_item(action) && base != 1 && base != 40) return 0;
    if (btl_aura_687_count() > 0)
        for (int32_t sealed : kSealedBy687)
            if (base == sealed) return 0;
    return 1;
}
