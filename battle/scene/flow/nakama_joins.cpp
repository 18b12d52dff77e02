// Companions who join by themselves: the story event each one joins with, those met on the walk as the adventure
// level grows (six fixed ones, then one of eleven every eight levels, any of them past level 100), and those who
// join at the allies' turn start once the party meets their condition.
#include <algorithm>
#include <iterator>

#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/flow/nakama.hpp"
#include "battle/scene/flow/nakama_join_table.hpp"
#include "data/chr_para_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"
#include "shell/common/random.hpp"

namespace {

// The walk's fixed joins: the first whose level is reached and whose kind is not hired yet.
struct FixedJoin {
    int64_t level;
    int32_t kind;
};
constexpr FixedJoin kFixedJoins[] = {{3, 35}, {5, 11}, {10, 51}, {14, 217}, {20, 231}, {46, 219}};
// One of these every eight levels (each slot once), any of them beyond level 100.
constexpr int32_t kEleven[] = {15, 37, 36, 53, 54, 109, 5, 120, 97, 141, 494};
constexpr int32_t kElevenCount = static_cast<int32_t>(std::size(kEleven));
constexpr int64_t kLevelCap = 1000, kAnyLevel = 101, kSlotLevels = 8;

// The allies' turn start asks these in order.
constexpr int32_t kSpecialKinds[] = {236, 42, 153, 242, 39, 40, 101, 75, 44, 206};
constexpr int64_t kShopTotalNeeded = 10000;

// The first kind of the eleven not hired, from index `start` on (wrapping); 0 when all are.
int32_t first_free(uint32_t start) {
    for (int32_t i = 0; i < kElevenCount; i++) {
        const int32_t kind = kEleven[(start + static_cast<uint32_t>(i)) % kElevenCount];
        if (!chr_kind_is_hired(kind)) return kind;
    }
    return 0;
}

bool party_has(int32_t kind) {
    int32_t ids[SP::DEPLOY_MAX];
    const uint32_t n = unit_list_copy(deploy_list, ids);
    for (uint32_t i = 0; i < n; i++)
        if (btl_unit::kind(chr_get(ids[i])) == kind) return true;
    return false;
}

// The party's own unit of the kind: an enemy of that kind fighting on the field does not count.
bool has_fought(int32_t kind) {
    const uint8_t* u = chr_hired_of_kind(kind);
    return u && plat::rd_i64(u, CHR::OFF_BATTLE_COUNT) != 0;
}

} // namespace

int32_t nakama_join_event_id(int32_t kind) {
    for (const NAKAMA_JOIN_EVENT& j : nakama_join_events)
        if (j.kind == kind) return j.event;
    return 0;
}

int32_t nakama_walk_pick() {
    if (!sys_para) return 0;
    const int64_t level = std::min(btl_adventure_level(), kLevelCap);
    for (const FixedJoin& f : kFixedJoins)
        if (f.level <= level && !chr_kind_is_hired(f.kind)) return f.kind;
    int32_t hired = 0;
    for (int32_t kind : kEleven) hired += chr_kind_is_hired(kind) ? 1 : 0;
    for (uint32_t s = static_cast<uint32_t>(hired); s < SP::WALK_JOIN_SLOTS; s++)
        sys_para[SP::OFF_WALK_JOIN_FLAGS + s] = 0;
    if (level >= kAnyLevel) return first_free((rnd_get() & 0xFFFF) % kElevenCount);
    if (level < 1 || level % kSlotLevels != 0) return 0;
    const uint32_t slot = static_cast<uint32_t>(std::min<int64_t>(level / kSlotLevels, kElevenCount));
    uint8_t& joined = sys_para[SP::OFF_WALK_JOIN_FLAGS + slot];
    if (joined) return 0;
    const uint32_t start = slot <= 1 ? 2 + rnd_get() % 7 : slot == 2 ? rnd_get() % 2 : rnd_get() & 0xFFFF;
    const int32_t kind = first_free(start);
    if (kind != 0) joined = 1;
    return kind;
}

int32_t nakama_special_cond(int32_t kind) {
    switch (kind) {
    case 236:
        return party_has(225) && party_has(228) && (party_has(230) || party_has(231)) && party_has(233) &&
                       party_has(234)
                   ? 1
                   : 0;
    case 42:
        return btl_world_i64(SP::OFF_STAT_SHOP_TOTAL) >= kShopTotalNeeded ? 1 : 0;
    case 44:
        return has_fought(43) ? 1 : 0;
    case 206:
        return has_fought(202) ? 1 : 0;
    default:
        return 0;
    }
}

int32_t nakama_special_pick() {
    if (btl_mission_running()) return 0;
    for (int32_t kind : kSpecialKinds)
        if (!chr_kind_is_hired(kind) && nakama_special_cond(kind)) return kind;
    return 0;
}
