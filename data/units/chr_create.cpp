/*
 * Builds unit records from a kind's template and turns them into party members, tavern offers,
 * hires, stage units or conversions of an existing unit. Creation runs in layers: chr_new takes a
 * slot and an id and has chr_init_from_kind fill the record, chr_create adds the learned-skill
 * flags and a serial, and chr_create_at_level learns skills on top. The joining functions then set
 * group, role, state and gear. Changes to level, skills or gear must come before chr_recalc, and
 * full_hp_mp after it, since it copies the computed finals. World-wide marks and counters live in
 * sys_para, and the helpers here skip them while it is null.
 */
#include "data/units/chr_create.hpp"

#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/growth/skill_learning.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "platform/text.hpp"

namespace {

// chr_hire moves an offered unit from group 12 to group 1.
constexpr int32_t kGroupNormal = 1, kGroupOffer = 12;

// n counts 4-byte words, not bytes. A missing template reads as zeros, so such a kind still gets a
// record, with empty skills, costs and accessories.
uint32_t tmpl_dword(const uint8_t* t, uint32_t n) {
    return t ? plat::rd_u32(t, 4 * n) : 0;
}

int32_t listed_or_zero(uint32_t id) {
    return skl_is_listed(static_cast<int32_t>(id)) ? static_cast<int32_t>(id) : 0;
}

// Clears the whole field and copies at most NAME_LEN - 1 bytes, so the stored name always ends in
// a zero. A null name leaves it empty.
void put_name(uint8_t* unit, const char* name) {
    std::memset(unit + CHR::OFF_NAME, 0, CHR::NAME_LEN);
    if (name) std::strncpy(reinterpret_cast<char*>(unit + CHR::OFF_NAME), name, CHR::NAME_LEN - 1);
}

const char* own_name(int32_t kind) {
    const uint8_t* kd = kind_data_get(kind);
    return kd ? reinterpret_cast<const char*>(kd + KIND::OFF_NAME) : "";
}

// One byte per id, only ever set to 1 here. An id outside the table is ignored, so it cannot write
// into the field that follows.
void mark_world(uint32_t off, uint32_t size, int32_t id) {
    if (sys_para && id >= 0 && static_cast<uint32_t>(id) < size) sys_para[off + id] = 1;
}

void mark_skill_seen(int32_t skill) {
    mark_world(SP::OFF_SKILL_SEEN, SP::OFF_NEW_GAME_STAMP - SP::OFF_SKILL_SEEN, skill);
}

void mark_owned(int32_t kind) {
    mark_world(SP::OFF_KIND_OWNED, SP::KIND_FLAGS, kind);
}

int64_t adventure_level() {
    return sys_para ? plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL) : 0;
}

// HP and MP are filled from the first two 64-bit finals, so the unit must have been recomputed
// since its last change or old maxima are copied.
void full_hp_mp(uint8_t* unit) {
    plat::wr_i64(unit, CHR::OFF_HP, plat::rd_i64(unit, CHR::OFF_FINAL));
    plat::wr_i64(unit, CHR::OFF_MP, plat::rd_i64(unit, CHR::OFF_FINAL + 8));
}

// Each skill has four bytes and the flags are the upper two, hence the + 2: skill 5 has its flags
// 22 bytes into the table. Bits are added, never cleared.
void set_flag(uint8_t* unit, int32_t skill, uint16_t bits) {
    if (skill < 0 || skill >= static_cast<int32_t>(CHR::SKILL_FLAG_IDS)) return;
    uint32_t off = CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(skill) + 2;
    plat::wr_u16(unit, off, static_cast<uint16_t>(plat::rd_u16(unit, off) | bits));
}

// The two lists are static scratch space for the call and are not read afterwards; their contents
// last only until the next call.
void learn_all(uint8_t* unit) {
    static int32_t ids[kLearnListMax];
    static int64_t levels[kLearnListMax];
    chr_learn_skills(unit, ids, levels, kLearnAll);
}

// The first unit of the kind, or a new one at level 1.
uint8_t* unit_of_kind(int32_t kind, int32_t* id) {
    if (uint8_t* u = chr_get_by_kind(kind)) {
        *id = plat::rd_i32(u, CHR::OFF_UNIT_ID);
        return u;
    }
    *id = chr_create_at_level(kind, 1);
    // On failure the result of the creation stays in *id, and the callers return it as their own
    // error value.
    return *id > 0 ? chr_get_by_id(*id) : nullptr;
}

// A new companion of the kind at the level: numbered, marked new and owned, with its starting gear. The gear
// changes the unit after its last recomputation, so it is recomputed once more to show it.
int32_t join_at_level(int32_t kind, int64_t level) {
    int32_t id = chr_create_at_level(kind, level);
    uint8_t* unit = id > 0 ? chr_get_by_id(id) : nullptr;
    if (!unit) return id;
    unit[CHR::OFF_GROUP] = kGroupNormal;
    plat::wr_u32(unit, CHR::OFF_ROLE, CHR::ROLE_PLAYER);
    // chr_create has already numbered this pool unit, so a join uses two serials and keeps the
    // later: with the counter at 7, creation takes 8 and the unit ends with 9.
    plat::wr_u32(unit, CHR::OFF_SERIAL, chr_serial_next());
    unit[CHR::OFF_NEW_MARK] = 1;
    chr_starting_gear(unit);
    mark_owned(kind);
    chr_recalc(unit);
    full_hp_mp(unit);
    return id;
}

// On the hard difficulties tavern units start over at level 1.
void hard_level_one(uint8_t* unit) {
    plat::wr_i64(unit, CHR::OFF_LEVEL, 1);
    plat::wr_i64(unit, CHR::OFF_CREATION_LEVEL, 1);
}

} // namespace

// Counts up before returning, so a counter at 0 hands out 1 first. 0 comes back only without
// sys_para or on wrap-around, and chr_create reads a 0 serial as not yet numbered.
uint32_t chr_serial_next() {
    if (!sys_para) return 0;
    uint32_t n = plat::rd_u32(sys_para, SP::OFF_UNIT_SERIAL) + 1;
    plat::wr_u32(sys_para, SP::OFF_UNIT_SERIAL, n);
    return n;
}

// A null record, a kind out of range or a kind without data returns before anything is written.
// Otherwise the record is cleared first, so fields not set below are zero.
void chr_init_from_kind(int32_t kind, uint8_t* unit, int64_t level, const char* name, int32_t bank) {
    if (!unit || kind < 0 || kind >= static_cast<int32_t>(para::KIND_COUNT) || !kind_data_get(kind)) return;
    std::memset(unit, 0, CHR::SIZE);
    bool stage = bank != kBankPool;
    plat::wr_u32(unit, CHR::OFF_STAGE_UNIT, stage ? 1 : 0);
    plat::wr_u32(unit, CHR::OFF_ROLE, stage ? CHR::ROLE_STAGE : CHR::ROLE_PLAYER);
    plat::wr_i64(unit, CHR::OFF_LEVEL, level);
    plat::wr_i64(unit, CHR::OFF_CREATION_LEVEL, level);
    plat::wr_u32(unit, CHR::OFF_IN_USE, 1);
    plat::wr_u32(unit, CHR::OFF_BASE_KIND, static_cast<uint32_t>(kind));
    plat::wr_u32(unit, CHR::OFF_KIND, static_cast<uint32_t>(kind));
    put_name(unit, name);

    const uint8_t* t = kind_tmpl_get(kind);
    // On the hard difficulties a pool unit starts with only the first two template skills; stage
    // units get the full set on any difficulty.
    bool short_set = diff_is_hard_any() && !stage;
    for (uint32_t e = 0; e < KIND::TMPL_FIRST_SKILLS; e++) {
        if (e >= 2 && short_set) break;
        // An unlisted skill leaves a 0 in its own position, and the later ones do not move up.
        plat::wr_i32(unit, CHR::skillset_entry(0, e), listed_or_zero(tmpl_dword(t, KIND::TMPL_DW_FIRST_SKILLS + e)));
    }
    int32_t first = plat::rd_i32(unit, CHR::skillset_entry(0, 0));
    plat::wr_i32(unit, CHR::OFF_SEL_SKILL, first);
    plat::wr_i32(unit, CHR::OFF_SEL_CLASS, skl_class(first));
    plat::wr_i64(unit, CHR::OFF_TMPL_VALUE1, tmpl_dword(t, KIND::TMPL_DW_COST));
    plat::wr_i64(unit, CHR::OFF_COST_MAX_LIMIT, tmpl_dword(t, KIND::TMPL_DW_COST + 1));
    plat::wr_u32(unit, CHR::OFF_ACC_BASE, tmpl_dword(t, KIND::TMPL_DW_ACCESSORY));
    plat::wr_u32(unit, CHR::OFF_ACC_ITEMS, tmpl_dword(t, KIND::TMPL_DW_ACCESSORY + 1));

    if (kind_is_monster(kind)) {
        // Unlike the first skill set, this list is packed: n advances only for an id that is kept,
        // so a template with a listed id, 0 and another listed id fills entries 0 and 1.
        uint32_t n = 0;
        for (uint32_t i = 0; i < KIND::TMPL_SPECIALS; i++) {
            int32_t id = static_cast<int32_t>(tmpl_dword(t, KIND::TMPL_DW_SPECIALS + i));
            if (id == 0 || !skl_is_listed(id)) continue;
            plat::wr_i32(unit, CHR::OFF_SPECIAL_SKILLS + 4 * n++, id);
            mark_skill_seen(id);
        }
    }
}

// Returns the new unit id, or the negative result of the slot allocation. A bank number above
// kBankStage is treated as the mission bank.
int32_t chr_new(int32_t kind, const char* name, int64_t level, int32_t bank) {
    if (bank > kBankStage) bank = kBankMission;
    int32_t slot = chr_slot_alloc(bank);
    if (slot < 0) return slot;
    uint8_t* unit = chr_get_by_slot(slot);
    chr_init_from_kind(kind, unit, level, name, bank);
    plat::wr_u32(unit, CHR::OFF_IN_USE, 1);
    int32_t id = chr_id_alloc(bank);
    plat::wr_i32(unit, CHR::OFF_UNIT_ID, id);
    bool mission = sys_para && plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG) != 0;
    // The mark is 1 for a stage unit made while the mission flag is set and 2 for the mission
    // bank; other units keep the 0 from the cleared record.
    if (bank == kBankStage && mission) plat::wr_u32(unit, CHR::OFF_MISSION_MARK, 1);
    if (bank == kBankMission) plat::wr_u32(unit, CHR::OFF_MISSION_MARK, 2);
    unit[CHR::OFF_NEW_MARK] = 1;
    return id;
}

int32_t chr_create(int32_t kind, const char* name, int64_t level, int32_t bank) {
    int32_t id = chr_new(kind, name, level, bank);
    if (id < 0) return id;
    uint8_t* unit = chr_get_by_id(id);
    if (!unit) return 0;
    if (bank != kBankPool) {
        plat::wr_i32(unit, CHR::OFF_STAGE_KIND, kind);
        plat::wr_u32(unit, CHR::OFF_STAGE_UNIT, 1);
    }
    chr_recalc(unit);
    // While probe mode is on, creating a unit does not mark its kind as seen.
    if (!sys_para || plat::rd_u32(sys_para, SP::OFF_PROBE_MODE) == 0)
        mark_world(SP::OFF_KIND_SEEN, SP::KIND_FLAGS, kind);
    static int32_t learned[kLearnListMax];
    int32_t n = kind_skills_to_level(kind, learned, level);
    for (int32_t i = 0; i < n && i < kLearnListMax; i++) {
        set_flag(unit, learned[i], CHR::SKF_LEARNED);
        mark_skill_seen(learned[i]);
    }
    // Only pool units are numbered here; stage and mission units keep serial 0.
    if (bank == kBankPool && plat::rd_u32(unit, CHR::OFF_SERIAL) == 0)
        plat::wr_u32(unit, CHR::OFF_SERIAL, chr_serial_next());
    // Recomputed again because the learned flags were set after the first pass, and full_hp_mp
    // needs the resulting finals.
    chr_recalc(unit);
    full_hp_mp(unit);
    return id;
}

// Creates in the pool under the kind's own name. Learning changes the unit after chr_create has
// finished it, so the recomputation and the refill are repeated. An id below 1 is passed on as the
// failure value.
int32_t chr_create_at_level(int32_t kind, int64_t level) {
    int32_t id = chr_create(kind, own_name(kind), level, kBankPool);
    if (id < 1) return id;
    uint8_t* unit = chr_get_by_id(id);
    learn_all(unit);
    chr_recalc(unit);
    full_hp_mp(unit);
    return id;
}

int32_t chr_create_stage_unit(int32_t kind, int32_t code, int64_t level) {
    return chr_create(kind, own_name(kind), level, code == 10 ? kBankMission : kBankStage);
}

int32_t nakama_add_lv1(int32_t kind) {
    return join_at_level(kind, 1);
}

// The kind comes from the running event script's selection, so that must be set before the call.
// The level is 1 on the hard difficulties, otherwise the adventure level.
int32_t nakama_add() {
    return join_at_level(static_cast<int32_t>(event_sel_kind), diff_is_hard_any() ? 1 : adventure_level());
}

// Reuses the first unit of the kind, or makes one at level 1, and puts it on offer. Skills are not
// learned again at the raised level here; chr_hire does that when the unit joins.
int32_t chr_offer_prepare(int32_t kind) {
    int32_t id;
    uint8_t* unit = unit_of_kind(kind, &id);
    if (!unit) return id;
    if (diff_is_hard_any())
        hard_level_one(unit);
    else
        plat::wr_i64(unit, CHR::OFF_LEVEL, adventure_level());
    // Outside the hard difficulties only the current level was changed above: a unit made here
    // keeps creation level 1.
    unit[CHR::OFF_GROUP] = kGroupOffer;
    plat::wr_u32(unit, CHR::OFF_ROLE, CHR::ROLE_PLAYER);
    plat::wr_u32(unit, CHR::OFF_STATE, CHR::STATE_OFFERED);
    chr_recalc(unit);
    full_hp_mp(unit);
    return id;
}

// Normally finds the unit that chr_offer_prepare left on offer and keeps its level outside the
// hard difficulties. If there is none of the kind, a new one joins at level 1.
int32_t chr_hire(int32_t kind) {
    int32_t id;
    uint8_t* unit = unit_of_kind(kind, &id);
    if (!unit) return id;
    unit[CHR::OFF_GROUP] = kGroupNormal;
    plat::wr_u32(unit, CHR::OFF_ROLE, CHR::ROLE_PLAYER);
    plat::wr_u32(unit, CHR::OFF_HIRED, 1);
    if (diff_is_hard_any()) hard_level_one(unit);
    plat::wr_u32(unit, CHR::OFF_STATE, CHR::STATE_READY);
    chr_recalc(unit);
    mark_owned(kind);
    if (sys_para) plat::wr_u32(sys_para, SP::OFF_TAVERN_HIRES, plat::rd_u32(sys_para, SP::OFF_TAVERN_HIRES) + 1);
    // Learning follows the level change, and the gear comes after learning; the recomputation
    // below then takes in both before HP and MP are filled.
    learn_all(unit);
    chr_starting_gear(unit);
    plat::wr_u32(unit, CHR::OFF_SERIAL, chr_serial_next());
    unit[CHR::OFF_NEW_MARK] = 1;
    chr_recalc(unit);
    full_hp_mp(unit);
    return id;
}

// Makes a pool unit of the new kind that carries on from the old one, whose own record is not
// changed here. Returns 0 when the target kind is already hired or no source unit exists.
int32_t chr_convert(int32_t from, int32_t to) {
    if (chr_kind_is_hired(to)) return 0;
    const uint8_t* source = chr_get_by_kind(from);
    if (!source) return 0; // nothing to convert
    char name[CHR::NAME_LEN];
    std::memcpy(name, source + CHR::OFF_NAME, CHR::NAME_LEN);
    name[CHR::NAME_LEN - 1] = 0;
    int32_t id = chr_create(to, name, plat::rd_i64(source, CHR::OFF_LEVEL), kBankPool);
    uint8_t* unit = id > 0 ? chr_get_by_id(id) : nullptr;
    if (!unit) return id;
    // The new unit's record is saved before the source is copied over it, because its identity,
    // skill flags and skill sets are still needed below.
    static uint8_t fresh[CHR::SIZE];
    std::memcpy(fresh, unit, CHR::SIZE);
    std::memcpy(unit, source, CHR::SIZE);
    // Without these four the copy would have the source's kind, id and serial, and two records
    // would share one unit id.
    for (uint32_t off : {CHR::OFF_KIND, CHR::OFF_BASE_KIND, CHR::OFF_UNIT_ID, CHR::OFF_SERIAL})
        std::memcpy(unit + off, fresh + off, 4);
    plat::wr_u32(unit, CHR::OFF_ROOM_TYPE, 0);
    plat::wr_u32(unit, CHR::OFF_JOB, 0);
    plat::wr_u32(unit, CHR::OFF_STATE, CHR::STATE_READY);
    plat::wr_u32(unit, CHR::OFF_ROLE, CHR::ROLE_PLAYER);
    mark_owned(to);
    constexpr uint16_t kKept = CHR::SKF_USABLE | CHR::SKF_LEARNED | CHR::SKF_SPECIAL_LEARNED;
    // The result is a union: a skill keeps the flags copied from the source and gains the three
    // kept bits the new kind had.
    for (int32_t s = 1; s < static_cast<int32_t>(CHR::SKILL_FLAG_IDS); s++)
        set_flag(unit, s, plat::rd_u16(fresh, CHR::OFF_SKILL_FLAGS + 4 * s + 2) & kKept);
    plat::wr_u32(unit, CHR::OFF_SKILLSET_CUR, 0);
    plat::wr_u32(unit, CHR::OFF_EQUIPSET_CUR, 0);
    // The skill sets come from the new kind, so both current-set indices go back to 0. The copy
    // stops before the special skills, which stay those of the source.
    std::memcpy(unit + CHR::OFF_SKILLSETS, fresh + CHR::OFF_SKILLSETS, CHR::OFF_SPECIAL_SKILLS - CHR::OFF_SKILLSETS);
    learn_all(unit);
    chr_recalc_heal(unit);
    return id;
}

// Takes the first of up to four aliases that no unit in use bears, and falls back on the kind's
// own name, which may repeat. A null out is ignored.
void chr_pick_name(int32_t kind, char* out) {
    if (!out) return;
    std::memset(out, 0, kChrPickNameBuffer);
    // Two kinds always carry a name of their own.
    if (kind == 245) {
        std::strcpy(out, "かげのおうじ");
        return;
    }
    if (kind == 242) {
        std::strcpy(out, "まおうさま");
        return;
    }
    for (int32_t n = 0; n < 4; n++) {
        const char* alias = kind_alias_entry(kind, n);
        if (!alias) continue;
        bool worn = false;
        for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT) && !worn; slot++) {
            const uint8_t* u = chr_get_by_slot(slot);
            worn = u && plat::rd_u32(u, CHR::OFF_IN_USE) &&
                   std::strncmp(reinterpret_cast<const char*>(u + CHR::OFF_NAME), alias, CHR::NAME_LEN) == 0;
        }
        if (!worn) {
            std::strncpy(out, alias, KIND::ALIAS_LEN - 1);
            return;
        }
    }
    std::strncpy(out, own_name(kind), KIND::NAME_LEN - 1);
    // Cut at 12 bytes, or at 11 where byte 11 begins a double-byte character, so no half character is left.
    uint32_t cut = 0;
    // Steps by whole characters. Seven double-byte characters stop at 12 after six; one
    // single-byte and six double-byte ones reach 11, where the next would end at 13, so the cut
    // stays at 11.
    while (cut < kChrNameCut && out[cut]) {
        uint32_t len = plat::sjis_lead(static_cast<uint8_t>(out[cut])) ? 2 : 1;
        if (cut + len > kChrNameCut) break;
        cut += len;
    }
    std::memset(out + cut, 0, kChrPickNameBuffer - cut);
}
