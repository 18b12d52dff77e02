// The aura kinds 682-712: enemies whose presence changes the rules for everybody. Each rule asks how many of a kind
// are present; this is where they are counted and where the actions they seal are refused.
#pragma once
#include <cstdint>

constexpr int32_t kAuraKindFirst = 682, kAuraKindLast = 712;

// A kind from a file may be any 32-bit value: the offset is taken in unsigned arithmetic, where it wraps.
constexpr bool btl_is_aura_kind(int32_t kind) {
    return static_cast<uint32_t>(kind) - static_cast<uint32_t>(kAuraKindFirst) <=
           static_cast<uint32_t>(kAuraKindLast - kAuraKindFirst);
}

// Present, standing enemies of that current kind.
int32_t btl_aura_kind_count(int32_t kind);
// The counts of all 31 kinds from one scan, for the rules that ask many of them at once.
struct BTL_AURA_COUNTS {
    int32_t n[kAuraKindLast - kAuraKindFirst + 1];
    int32_t of(int32_t kind) const { return btl_is_aura_kind(kind) ? n[kind - kAuraKindFirst] : 0; }
};
void btl_aura_counts(BTL_AURA_COUNTS* out);
// While one lives, the counts come from a single scan made when the first was taken, for the work that asks them
// again and again while no enemy appears, falls or changes its kind (an action's execution into its log).
class BtlAuraFreeze {
public:
    BtlAuraFreeze();
    ~BtlAuraFreeze();
    BtlAuraFreeze(const BtlAuraFreeze&) = delete;
    BtlAuraFreeze& operator=(const BtlAuraFreeze&) = delete;
};

// clang-format off
#define BTL_AURA_COUNTS(X)                                                                          \
    X(682) X(683) X(684) X(685) X(686) X(687) X(688) X(689) X(690) X(691) X(692) X(693) X(694)      \
    X(695) X(696) X(697) X(698) X(699) X(700) X(701) X(702) X(703) X(704) X(705) X(706) X(707)      \
    X(708) X(709) X(710) X(711) X(712)
// clang-format on
#define BTL_AURA_COUNT_DECLARE(k) int32_t btl_aura_##k##_count();
BTL_AURA_COUNTS(BTL_AURA_COUNT_DECLARE)
#undef BTL_AURA_COUNT_DECLARE

// 1 when the unit may use the action under the trial rules and the aura kinds present, 0 when it is sealed (or
// there is no unit). Enemies are never sealed.
int32_t btl_skill_permitted(const uint8_t* unit, int32_t action);
