// What the set-up screen's launch makes of the formation: the sortie list of a battle, or the party of an expedition
// written on its map; and the sortie target with the message texts it names.
#include <algorithm>
#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/growth/unit_state.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "quest/formation.hpp"
#include "quest/haken_power.hpp"
#include "quest/quest_records.hpp"
#include "quest/quest_rewards.hpp"
#include "quest/quest_sortie.hpp"
#include "quest/quest_texts.hpp"
#include "quest/stage_build.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "shell/common/boxes.hpp"

namespace {

constexpr int32_t kRunMap = 1, kRunQuest = 2;
constexpr uint32_t kCandidatesMax = 16;
constexpr uint32_t kSequenceStateBytes = 12; // +835,496 .. +835,507
constexpr int32_t kExpeditionSlots = 10;
constexpr const char* kDefaultPlace = "塔";
constexpr const char* kDefaultItem = "アイテム";
constexpr const char* kUnknown = "？？？";

void world_u32(uint32_t off, uint32_t v) {
    plat::wr_u32(sys_para, off, v);
}

void default_texts() {
    quest_subst_set(kSubstPlace, kDefaultPlace);
    quest_subst_set(kSubstItem, kDefaultItem);
}

// The second word means a map id for a map run but a stage number for a quest run;
// quest_stage_build reads it according to the kind.
void target_words(uint32_t kind, int32_t stage_or_map, int32_t quest) {
    world_u32(SP::OFF_RUN_KIND, kind);
    plat::wr_i32(sys_para, SP::OFF_RUN_MAP, stage_or_map);
    plat::wr_i32(sys_para, SP::OFF_RUN_QUEST, quest);
}

void target_block_clear() {
    for (uint32_t off : {SP::OFF_QUEST_TOWNSPERSON, SP::OFF_QUEST_PLACE, SP::OFF_QUEST_WORD_364,
                         SP::OFF_QUEST_EVENT_ACCEPT, SP::OFF_QUEST_EVENT, SP::OFF_QUEST_JOIN_KIND})
        world_u32(off, 0);
}

// The limit-break quests' rules for the sortie: who gets no drops, who moves first, the enemy sequence.
void limit_break_flags(int32_t definition) {
    // Sets flags and never clears them, so sortie_party_build has to zero them first. Definition
    // 0, meaning no fixed quest, sets nothing.
    switch (definition) {
    case 111:
        sys_para[SP::OFF_DROP_BLOCK] = 1;
        break;
    case 110:
    case 112:
    case 113:
    case 115:
        sys_para[SP::OFF_FIELD_PHASE5] = 1;
        sys_para[SP::OFF_DROP_BLOCK] = 1;
        break;
    case 114:
        sys_para[SP::OFF_DROP_BLOCK] = 1;
        world_u32(SP::OFF_STAGE_SCALE_FLAG, 1);
        break;
    default:
        break;
    }
    if (definition >= 110 && definition <= 115) world_u32(SP::OFF_LIMIT_BREAK_MODE, 1);
}

bool candidate(const uint8_t* u) {
    if (!u) return false;
    const uint32_t shown = chr_disp_state(u);
    // A unit shown as training still goes if its stored state is ready; the shown state alone
    // would turn it away.
    return shown == CHR::STATE_READY ||
           (shown == CHR::STATE_SHOWN_TRAINING && plat::rd_u32(u, CHR::OFF_STATE) == CHR::STATE_READY);
}

// The party of the current group on the sortie target's map; false when the map cannot go or nobody can.
bool expedition_register(int32_t (*duration)(const uint8_t*)) {
    if (!sys_para) return false;
    uint8_t* map = tizu_find(plat::rd_i32(sys_para, SP::OFF_RUN_MAP));
    if (!map || plat::rd_i32(map, TIZU::OFF_STATUS) != TIZU::ST_IDLE) return false;
    // The old party goes first, so a call that finds nobody free leaves the map with an empty
    // party and no length.
    plat::wr_i32(map, TIZU::OFF_PARTY_SIZE, 0);
    plat::wr_i32(map, TIZU::OFF_LENGTH, 0);
    for (uint32_t i = 0; i < TIZU::PARTY_MAX; i++) plat::wr_i32(map, TIZU::OFF_PARTY + 4 * i, 0);
    // The map's own limit, held to the size of the party array so the loop can't write past it.
    const int32_t room = std::min<int32_t>(map[TIZU::OFF_PARTY_MAX], TIZU::PARTY_MAX);
    int32_t n = 0;
    for (int32_t s = 0; s < kExpeditionSlots && n < room; s++) {
        const uint8_t* u = btl_setup_slot_unit(btl_setup_group, s);
        if (!u || !chr_is_free(u)) continue;
        // n moves on only for a unit that is accepted, so the party has no gaps: free units in
        // slots 1 and 4 become members 0 and 1.
        plat::wr_i32(map, TIZU::OFF_PARTY + 4 * static_cast<uint32_t>(n++), plat::rd_i32(u, CHR::OFF_UNIT_ID));
    }
    plat::wr_i32(map, TIZU::OFF_PARTY_SIZE, n);
    if (n == 0) return false;
    // The duration function is given just the map, so the members and their number have to be
    // written before it is called.
    const int32_t minutes = duration(map);
    plat::wr_i32(map, TIZU::OFF_LENGTH, minutes);
    if (plat::rd_i32(map, TIZU::OFF_PARTY) == 0 || minutes == 0) fatal_box("メモリの書き換えに失敗しました");
    return true;
}

} // namespace

// Works in two passes: the formation is first noted as candidates, then those are made ready and
// entered in the sortie list that quest_stage_build places. The sortie target must be set before,
// since the limit-break rules come from its quest definition.
void sortie_party_build() {
    if (!sys_para) return;
    world_u32(SP::OFF_SORTIE_CANDIDATE_COUNT, 0);
    world_u32(SP::OFF_QUEST_REWARD_UNIT, 0);
    world_u32(SP::OFF_LIMIT_BREAK_MODE, 0);
    sys_para[SP::OFF_FIELD_PHASE5] = 0;
    sys_para[SP::OFF_DROP_BLOCK] = 0;
    std::memset(sys_para + SP::OFF_ENEMY_SEQ_POS, 0, kSequenceStateBytes);
    limit_break_flags(sortie_fixed_definition());

    uint32_t count = 0;
    const int32_t slots = std::min(btl_setup_capacity, kFormationSlots);
    for (int32_t s = 0; s < slots && count < kCandidatesMax; s++) {
        uint8_t* u = btl_setup_slot_unit(btl_setup_group, s);
        if (!candidate(u)) continue;
        // Keeps the slot and not the place in the list: with slots 0, 2 and 5 filled the list is
        // dense, yet place_party still aims for start cells 0, 2 and 5 where the stage has that
        // many.
        plat::wr_i32(u, CHR::OFF_SORTIE_POS, s);
        plat::wr_i32(sys_para, SP::OFF_SORTIE_CANDIDATES + 4 * count++, plat::rd_i32(u, CHR::OFF_UNIT_ID));
    }
    world_u32(SP::OFF_SORTIE_CANDIDATE_COUNT, count);

    const bool limit_break = plat::rd_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE) != 0;
    world_u32(SP::OFF_SORTIE_COUNT, 0);
    for (uint32_t i = 0; i < count; i++) {
        const int32_t id = plat::rd_i32(sys_para, SP::OFF_SORTIE_CANDIDATES + 4 * i);
        uint8_t* u = chr_get_by_id(id);
        if (!u) continue;
        // The mark comes before the recalculation and that before the refill below, so HP and MP
        // are filled to the recalculated values.
        if (limit_break) {
            u[CHR::OFF_SORTIE_MEMBER] = 1;
            chr_recalc(u);
        }
        plat::wr_i64(u, CHR::OFF_HP, plat::rd_i64(u, CHR::OFF_FINAL));
        plat::wr_i64(u, CHR::OFF_MP, plat::rd_i64(u, CHR::OFF_FINAL + 8));
        plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
        const uint32_t n = plat::rd_u32(sys_para, SP::OFF_SORTIE_COUNT);
        plat::wr_i32(sys_para, SP::OFF_SORTIE_LIST + 4 * n, id);
        world_u32(SP::OFF_SORTIE_COUNT, n + 1);
    }
    // The first unit of the sortie list stands for the party here; with an empty list the word
    // stays 0 from above.
    if (plat::rd_u32(sys_para, SP::OFF_SORTIE_COUNT) > 0)
        world_u32(SP::OFF_QUEST_REWARD_UNIT, plat::rd_u32(sys_para, SP::OFF_SORTIE_LIST));
}

void btl_setup_target_clear() {
    if (!sys_para) return;
    target_words(0, 0, 0);
    target_block_clear();
    default_texts();
}

void btl_setup_target_tizu(int32_t map_id) {
    if (!sys_para) return;
    target_words(kRunMap, map_id, 0);
    target_block_clear();
    default_texts();
}

void btl_setup_target_quest(int32_t id) {
    if (!sys_para) return;
    target_words(kRunQuest, quest_stage_of(id), id);
    world_u32(SP::OFF_QUEST_TOWNSPERSON, static_cast<uint32_t>(quest_area_of(id)));
    world_u32(SP::OFF_QUEST_PLACE, static_cast<uint32_t>(quest_client_of(id)));
    world_u32(SP::OFF_QUEST_WORD_364, 0);
    world_u32(SP::OFF_QUEST_EVENT_ACCEPT, static_cast<uint32_t>(quest_target_value(id)));
    world_u32(SP::OFF_QUEST_EVENT, static_cast<uint32_t>(quest_target_value2(id)));
    world_u32(SP::OFF_QUEST_JOIN_KIND, static_cast<uint32_t>(quest_join_kind(id)));
    // Unknowns are written first, so a text that the calls below don't set shows as unknown and
    // not as that of an earlier target.
    for (int32_t t : {kSubstPlace, kSubstItem, kSubstItemA, kSubstItemB}) quest_subst_set(t, kUnknown);
    quest_subst_set(kSubstGold, "？？？Ｇ");
    quest_subst_set(kSubstPlace, quest_place_name(quest_place_of(id)));
    quest_reward_window_text(id);
}

// haken_register and tansaku_register differ only in the function that works out the length; the
// choice of party and the failure cases are the same.
bool haken_register() {
    return expedition_register(haken_duration);
}

bool tansaku_register() {
    return expedition_register(tansaku_duration);
}
