// Field information notices: the probes that compare the game with the notices shown, once a frame.
#include <iterator>

#include "battle/scene/btl_scene_services.hpp"
#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "quest/haken_party.hpp"
#include "ui/notices/field_info.hpp"

namespace {

// Before the save is loaded sys_para is null and the value reads as 0, so the rules built on it do
// not hold.
uint32_t world_u32(uint32_t off) {
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}
bool world_byte(uint32_t off) {
    return sys_para && sys_para[off] != 0;
}

bool bonus_turns() {
    return sys_para && plat::rd_i32(sys_para, SP::OFF_BONUS_TURNS) > 0;
}
bool companions_full() {
    return pool_monster_count() >= party_cap_get();
}
bool recruiting() {
    return nakama_recruiter_count() > 0;
}
bool bag_marks() {
    return world_byte(SP::OFF_RUN_736 + 1) || world_byte(SP::OFF_RUN_738);
}
bool bag_warning() {
    return world_byte(SP::OFF_BAG_FULL_WARN);
}
bool bag_warning2() {
    return world_byte(SP::OFF_BAG_FULL_WARN + 1);
}
bool encounter() {
    return world_u32(SP::OFF_ENCOUNTER_PHASE) != 0;
}
bool quest_running() {
    return world_u32(SP::OFF_QUEST_CURRENT) != 0;
}
bool tavern_news() {
    return world_u32(SP::OFF_TAVERN_ADDED) != 0;
}
bool quest_news() {
    return world_u32(SP::OFF_NEW_QUEST_MARK) != 0;
}
bool never() {
    return false;
}

// The global kinds in the order they are probed; a kind whose rule is `never` is only ever removed.
struct Probe {
    int32_t kind;
    bool (*holds)();
};
// The order is also the priority: a request is refused while one is pending, so the first missing
// kind that holds wins and the later ones wait for another frame.
constexpr Probe kProbes[] = {
    {11, never},        {12, bonus_turns}, {14, companions_full}, {13, recruiting}, {17, bag_marks}, {18, bag_warning},
    {19, bag_warning2}, {16, encounter},   {10, quest_running},   {0, tavern_news}, {1, never},      {2, quest_news}};

// The unit kinds in the order of their passes, and the kind a unit's state stands for (-1 none, -2 no notice).
constexpr int32_t kUnitPasses[] = {7, 8, 9, 6, 5, 4, 3};
// kNoNotice makes unit_pass remove the unit's notices, while kSkip leaves any it has untouched.
constexpr int32_t kNoNotice = -2, kSkip = -1;

int32_t unit_kind(const uint8_t* unit, int32_t id) {
    switch (plat::rd_u32(unit, CHR::OFF_STATE)) {
    case CHR::STATE_READY:
    case 1:
    case CHR::STATE_PLACED:
    case CHR::STATE_STANDING:
        return kNoNotice;
    case CHR::STATE_RESTING:
        return 3;
    case CHR::STATE_DISPATCHED:
        // A party shows one notice, on its leader; the other members are skipped. Exploring and
        // warming units follow the same rule.
        return haken_is_leader(id) ? 7 : kSkip;
    case CHR::STATE_EXPLORING:
        return tansaku_is_leader(id) ? 8 : kSkip;
    case CHR::STATE_WARMING:
        return siro_tamago_is_lead(id) ? 5 : kSkip;
    case 13:
        return 9;
    case 14:
        return 6;
    case CHR::STATE_TRAINING:
        return 4;
    default:
        return kSkip;
    }
}

// Every notice of the unit but one of the kept kind (-1 keeps none).
void remove_unit_notices(int32_t id, int32_t kept_kind) {
    for (int32_t k = 3; k <= 9; k++)
        if (k != kept_kind)
            if (FIELD_NOTICE* n = field_info_find(id, k)) field_info_remove(n);
}

// Walks all slots once per kind, so a dispatch in the last slot is asked for before a rest in the
// first. Units that are ready or placed lose their notices in whichever pass comes first.
void unit_pass(int32_t pass_kind) {
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        const uint8_t* unit = chr_get_by_slot(slot);
        if (!unit || plat::rd_u32(unit, CHR::OFF_IN_USE) == 0) continue;
        if (plat::rd_u32(unit, CHR::OFF_ROLE) != CHR::ROLE_PLAYER) continue;
        const int32_t id = plat::rd_i32(unit, CHR::OFF_UNIT_ID);
        if (id <= 0) continue;
        const int32_t kind = unit_kind(unit, id);
        if (kind == kNoNotice) remove_unit_notices(id, -1);
        if (kind != pass_kind) continue;
        // Runs even when the request below is refused, so a notice of the unit's former state goes
        // at once although the new one may take some frames to come.
        remove_unit_notices(id, kind);
        field_info_request_unit(id, kind);
    }
}

int32_t count_of_kind(int32_t kind) {
    int32_t n = 0;
    for (int32_t i = 0; i < field_info_list.count; i++)
        if (field_info_list.notice[i].in_use && field_info_list.notice[i].kind == kind) n++;
    return n;
}

} // namespace

// Refused when the unit already has this notice, 36 of the kind are shown, the list holds 100 or
// another request is pending. On success only the request is filled; the list itself grows later,
// in field_info_insert.
void field_info_request_unit(int32_t unit_id, int32_t kind) {
    FIELD_INFO_LIST& l = field_info_list;
    if (field_info_find(unit_id, kind) || count_of_kind(kind) >= kFieldNoticesOfKind) return;
    if (l.count >= kFieldNotices || l.request.in_use) return;
    const uint8_t* unit = chr_get_by_id(unit_id);
    l.request = FIELD_NOTICE{};
    l.request.in_use = 1;
    l.request.kind = kind;
    l.request.unit_id = unit_id;
    l.request.unit_word = unit ? plat::rd_i32(unit, CHR::OFF_KIND) : 0;
    // Repeats what unit_pass has done, for callers that come here directly; a unit must not show
    // two states at once.
    remove_unit_notices(unit_id, kind);
}

void field_info_probe_all() {
    // Drops any request not yet inserted, so this must not run between a request and its
    // insertion. Each run then starts free to take one new request.
    field_info_list.request = FIELD_NOTICE{};
    for (const Probe& p : kProbes) {
        FIELD_NOTICE* shown = field_info_find_kind(p.kind);
        const bool holds = p.holds();
        if (holds && !shown) field_info_request(p.kind);
        if (!holds && shown) field_info_remove(shown);
    }
    // Unit passes come after the global probes, so a missing global notice is requested before any
    // unit's.
    for (int32_t kind : kUnitPasses) unit_pass(kind);
}
