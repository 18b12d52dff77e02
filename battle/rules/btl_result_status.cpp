/*
 * Collects status changes in the lists of a battle result and later carries them out on the units.
 * The add functions fill the lists while an action is resolved and touch no unit; the apply
 * functions read them back and change the target. Landed, secondary and extra effects are applied
 * by separate calls, so each group can take effect without the others. The result's skill field
 * links the two halves, as it is handed on with each added status.
 */
#include "battle/rules/btl_result_status.hpp"

#include <cstring>

#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"

namespace {

// Inflicted states that end the target's tension.
constexpr int32_t kStopsTension[] = {34, 37, 40, 41, 42, 43, 46, 63};
constexpr uint32_t kErasedFallWord = 10;

// A kind already set, such as a heal, is kept. The skill is overwritten by each entry, so on
// applying, all lists of the result use the action added last.
void mark_status_change(BTL_RESULT* r, int32_t action) {
    if (r->kind == BTL_RESULT_NONE) r->kind = BTL_RESULT_STATUS;
    r->skill = action;
}

bool push(BTL_RESULT* r, BTL_STATUS_LIST& list, int32_t action, int32_t id, int32_t turns, int32_t level) {
    // A full list refuses the entry before anything is marked, so a refused status changes neither
    // the kind nor the skill.
    if (list.count >= BTL_STATUS_LIST_MAX) return false;
    list.ids[list.count] = static_cast<uint32_t>(id);
    list.turns[list.count] = static_cast<uint32_t>(turns);
    list.levels[list.count] = level;
    list.count++;
    mark_status_change(r, action);
    return true;
}

// What statuses 11 and 163 do to the target before they are stored.
void hp_effects(uint8_t* target, int32_t id) {
    // Both ids bring the HP and its working copy to 0 together; kStatusErase also clears 16 bytes
    // from OFF_STAGE_EXP and sets the word after that.
    if (id != kStatusKill && id != kStatusErase) return;
    plat::wr_i64(target, CHR::OFF_HP, 0);
    plat::wr_i64(target, CHR::OFF_HP_WORK, 0);
    if (id != kStatusErase) return;
    std::memset(target + CHR::OFF_STAGE_EXP, 0, 16);
    plat::wr_u32(target, CHR::OFF_WORD_5192, kErasedFallWord);
}

// The list's entries, each with the HP effects first, added with the given operation.
template <typename Add> void apply_list(uint8_t* target, const BTL_STATUS_LIST& list, int32_t action, Add add) {
    // The count is held to the list's size again on reading, so a wrong count in a result cannot
    // run past the arrays.
    const uint32_t n = list.count < BTL_STATUS_LIST_MAX ? list.count : BTL_STATUS_LIST_MAX;
    for (uint32_t i = 0; i < n; i++) {
        const int32_t id = static_cast<int32_t>(list.ids[i]);
        hp_effects(target, id);
        add(target, id, static_cast<int32_t>(list.turns[i]), list.levels[i], action);
    }
}

} // namespace

void btl_result_add_status(BTL_RESULT* result, int32_t action, int32_t id, int32_t turns, int32_t level) {
    if (result) push(result, result->status_list, action, id, turns, level);
}

void btl_result_add_inflicted(BTL_RESULT* result, int32_t action, int32_t id, int32_t turns, int32_t level) {
    // The tension goes only if the state itself found room. State 37, for example, adds one entry
    // here and one kStatusTension entry to the removal list, as the stopping ids are all
    // different.
    if (!result || !push(result, result->inflicted_list, action, id, turns, level)) return;
    for (int32_t stop : kStopsTension)
        if (id == stop) btl_result_add_removal(result, kStatusTension);
}

void btl_result_add_removal(BTL_RESULT* result, int32_t id) {
    if (!result) return;
    BTL_REMOVAL_LIST& list = result->removal_list;
    if (list.count >= BTL_STATUS_LIST_MAX) return;
    list.ids[list.count++] = static_cast<uint32_t>(id);
    // A removal names no action, so the result's skill stays what the other lists made it.
    if (result->kind == BTL_RESULT_NONE) result->kind = BTL_RESULT_STATUS;
}

void btl_result_add_secondary(BTL_RESULT* result, int32_t action, int32_t id, int32_t turns, int32_t level) {
    if (result) push(result, result->secondary_list, action, id, turns, level);
}

void btl_result_add_extra(BTL_RESULT* result, int32_t action, int32_t id, int32_t turns, int32_t level) {
    if (result) push(result, result->extra_list, action, id, turns, level);
}

void btl_result_apply_landed(const BTL_RESULT* result) {
    if (!result) return;
    // The actor's tension is spent before the target is looked up, so it is gone even when the
    // target no longer exists.
    if (result->consume_charge) btl_status_remove(chr_get_by_id(result->actor), kStatusTension);
    uint8_t* target = chr_get_by_id(result->target);
    if (!target) return;
    const BTL_REMOVAL_LIST& removals = result->removal_list;
    const uint32_t n = removals.count < BTL_STATUS_LIST_MAX ? removals.count : BTL_STATUS_LIST_MAX;
    // Removals go first: a status that is both removed and added by one result is cleared and then
    // given afresh, where the other order would lose it.
    for (uint32_t i = 0; i < n; i++) btl_status_remove(target, static_cast<int32_t>(removals.ids[i]));
    apply_list(target, result->inflicted_list, result->skill, btl_status_add_stack);
    // kStatusBorrow is not stored as a status: it goes to chr_skillset_borrow with the result's
    // aimed value. Other ids are added in the usual way.
    apply_list(target, result->status_list, result->skill,
               [result](uint8_t* t, int32_t id, int32_t turns, int32_t level, int32_t value) {
                   if (id == kStatusBorrow)
                       chr_skillset_borrow(t, result->aimed);
                   else
                       btl_status_add(t, id, turns, level, value);
               });
}

void btl_result_apply_secondary(const BTL_RESULT* result) {
    if (!result) return;
    if (uint8_t* target = chr_get_by_id(result->target))
        apply_list(target, result->secondary_list, result->skill, btl_status_add);
}

void btl_result_apply_extra(const BTL_RESULT* result) {
    if (!result) return;
    uint8_t* target = chr_get_by_id(result->target);
    if (!target) return;
    const BTL_STATUS_LIST& list = result->extra_list;
    const uint32_t n = list.count < BTL_STATUS_LIST_MAX ? list.count : BTL_STATUS_LIST_MAX;
    for (uint32_t i = 0; i < n; i++) {
        const int32_t id = static_cast<int32_t>(list.ids[i]);
        // Both conditions are needed: 0 turns with level 0, or 3 turns with level -1, is still an
        // addition. A removal skips the HP effects, so taking kStatusKill away does not bring the
        // HP to 0.
        if (list.turns[i] == 0 && list.levels[i] < 0) {
            btl_status_remove(target, id);
            continue;
        }
        hp_effects(target, id);
        btl_status_add(target, id, static_cast<int32_t>(list.turns[i]), list.levels[i], result->skill);
    }
}
