// The automatic choice's ladder between the five slots: defeats and damage first, a heal when the damage is small,
// a state for the own side when the unit runs low on HP, a revival or a state for the foes by threshold, then a
// random override weighted by each slot's best sum, and as a last resort the first class that found anything. Ties
// go to the lower slot.
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/turn/btl_ai_choose.hpp"
#include "data/chr_para_layout.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"

namespace {

// The classes as the trial ranks its outcomes (btl_ai_outcome_class).
constexpr int32_t kClassHarm = 0, kClassHeal = 1, kClassRevive = 2, kClassFoeState = 3, kClassOwnState = 4;
constexpr int32_t kClasses = 7;

// The slot of the class with the highest best sum (or best defeat count), -1 when none is above 0.
int32_t best_of(int32_t cls, bool by_defeats) {
    int32_t found = -1;
    uint32_t best = 0;
    for (int32_t s = 0; s < kAiSlots; s++) {
        const BTL_AI_SLOT& slot = btl_ai_slots[s];
        const uint32_t v = by_defeats ? slot.best_defeats : slot.best_sum;
        if (slot.cls != cls || v <= best) continue;
        best = v;
        found = s;
    }
    return found;
}
uint32_t sum_of(int32_t slot) {
    return slot >= 0 ? btl_ai_slots[slot].best_sum : 0;
}

// The share of its battle maximum that the actor's HP is, in per cent; 0 when it has no maximum.
int64_t hp_percent(const uint8_t* actor) {
    const int64_t max = btl_unit::battle_value(actor, 0);
    if (max <= 0) return 0;
    return static_cast<int64_t>(static_cast<__int128>(btl_unit::hp(actor)) * 100 / max);
}

struct Chooser {
    BTL_AI_CHOICE choice{-1, nullptr};
    // An empty pick chooses nothing.
    void take(int32_t slot, bool b) {
        if (slot < 0) return;
        const BTL_AI_CAND& p = b ? btl_ai_slots[slot].pick_b : btl_ai_slots[slot].pick_a;
        if (p.stand == kAiNoCell) return;
        choice = {slot, &p};
    }
    bool chosen() const { return choice.pick != nullptr; }
};

} // namespace

BTL_AI_CHOICE btl_ai_decide(const uint8_t* actor) {
    Chooser c;
    const int32_t k = best_of(kClassHarm, true), s = best_of(kClassHarm, false), t = best_of(kClassHeal, false);
    const uint32_t s0 = sum_of(s), s1 = sum_of(t);
    // Little harm to do and much to heal: the heal, unless a slot past the first can fell somebody.
    if (k <= 0 && s0 < 5000 && s1 >= 10000) {
        c.take(t, false);
    } else if (!(k < 0 && s0 < 2500)) {
        c.take(s, false);
        c.take(k, true);
    }
    if (!c.chosen()) {
        const int32_t h = best_of(kClassOwnState, false);
        const int64_t v = sum_of(h) / 100, p = hp_percent(actor);
        if ((p <= 75 && v >= 25 && v <= 49) || (p <= 50 && p + v >= 60) || (p <= 25 && p + v >= 40)) c.take(h, false);
    }
    if (!c.chosen()) {
        const int32_t m = best_of(kClassRevive, false);
        if (sum_of(m) / 100 >= 16) c.take(m, false);
    }
    if (!c.chosen()) {
        const int32_t m = best_of(kClassFoeState, false);
        if (sum_of(m) / 100 >= 33) c.take(m, false);
    }
    uint64_t total = 0;
    for (const BTL_AI_SLOT& slot : btl_ai_slots) total += slot.best_sum;
    if (total != 0) {
        int32_t index = rnd_get() & 0xFFFF;
        for (int32_t i = 0; i < kAiSlots; i++) {
            index = (index + 1) % kAiSlots;
            const int64_t share = static_cast<int64_t>(uint64_t{btl_ai_slots[index].best_sum} * 100 / total);
            if (share > 0 && share > rand_table_next()) c.take(index, false);
        }
    }
    for (int32_t cls = 0; cls < kClasses && !c.chosen(); cls++) {
        const int32_t m = best_of(cls, true);
        if (m >= 0)
            c.take(m, true);
        else
            c.take(best_of(cls, false), false);
    }
    return c.choice;
}
