// Which kinds count as human, male, female or monster, and what their templates say about skills and moving.
#include <algorithm>

#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"

namespace {

constexpr int32_t kKindFort = 661;

// Gives -1 for a kind without a record, which equals none of the class numbers compared below, so
// such a kind is neither male, female nor class 9.
int32_t kind_class(int32_t kind) {
    const uint8_t* r = kind_data_get(kind);
    return r ? r[KIND::OFF_CLASS] : -1;
}

// n counts 32-bit words, not bytes; a kind without a template reads as 0.
uint32_t tmpl_dword(int32_t kind, uint32_t n) {
    const uint8_t* t = kind_tmpl_get(kind);
    return t ? plat::rd_u32(t, 4 * n) : 0;
}

} // namespace

bool kind_is_human(int32_t kind) {
    return kind >= 1 && kind <= 499;
}

// Not the complement of kind_is_human: 39, 40, 84 and 101 pass both tests, while 0 or a negative
// kind passes this one alone.
bool kind_is_monster(int32_t kind) {
    return !kind_is_human(kind) || kind == 39 || kind == 40 || kind == 84 || kind == 101;
}

bool kind_is_male(int32_t kind) {
    return kind_class(kind) == 10;
}

bool kind_is_female(int32_t kind) {
    return kind_class(kind) == 11;
}

bool kind_is_class9(int32_t kind) {
    return kind > 0 && kind_class(kind) == 9;
}

bool kind_is_special6(int32_t kind) {
    constexpr int32_t kKinds[6] = {242, 902, 987, 1105, 1152, 1153};
    return std::find(kKinds, kKinds + 6, kind) != kKinds + 6;
}

bool chr_is_castle(const uint8_t* unit) {
    return unit && plat::rd_i32(unit, CHR::OFF_KIND) == kKindFort;
}

bool chr_is_656_or_st171(uint8_t* unit) {
    if (!unit) return false;
    return plat::rd_i32(unit, CHR::OFF_KIND) == kKindCastle || btl_status_find(unit, 171) != nullptr;
}

bool kind_tmpl_has_skill(int32_t kind, int32_t skill) {
    // Skill 0 passes whatever the template holds, so the answer doesn't depend on one of its skill
    // words being 0.
    if (skill == 0) return true;
    for (uint32_t i = 0; i < KIND::TMPL_SPECIALS; i++)
        if (static_cast<int32_t>(tmpl_dword(kind, KIND::TMPL_DW_SPECIALS + i)) == skill) return true;
    return false;
}

uint32_t kind_tmpl_move(int32_t kind) {
    return tmpl_dword(kind, KIND::TMPL_DW_MOVE_CLASS);
}

uint32_t chr_move_class(uint8_t* unit) {
    if (!unit) return 0;
    // A non-zero attribute counter 45 (two bytes per counter) or status 164 overrides the
    // template's move class with 2.
    if (plat::rd_u16(unit, CHR::OFF_ATTR_COUNTERS + 2 * 45) != 0 || btl_status_find(unit, 164)) return 2;
    return kind_tmpl_move(plat::rd_i32(unit, CHR::OFF_KIND));
}

const char* kind_serifu_line(int32_t kind, int32_t n) {
    return serifu_line(kind_serifu_set(kind), n);
}
