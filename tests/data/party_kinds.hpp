// The kinds that come into the party as adventurers, read from the loaded master data: the hero, the tavern's
// adventurers and the companions who join by an event.
#pragma once
#include <cstdint>
#include <set>

#include "battle/scene/flow/nakama_join_table.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/units/roster.hpp"
#include "data/units/sakaba.hpp"

inline std::set<int32_t> party_kinds() {
    std::set<int32_t> kinds{kKindHero};
    for (int32_t kind = 1; kind <= kSakabaKindMax; kind++)
        if (kind_tmpl_get(kind)[KIND::TMPL_OFF_TAVERN_OFFERABLE]) kinds.insert(kind);
    for (const NAKAMA_JOIN_EVENT& join : nakama_join_events) kinds.insert(join.kind);
    return kinds;
}
