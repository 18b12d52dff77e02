/*
 * Runs one breeding from the picks to the egg through the single shared haigo_house record. Picks
 * fill the parent ids and move the screen state on, haigo_make_candidates builds complete child
 * records from the pair, and haigo_commit copies one of them into a real unit slot. Candidates are
 * only buffers until then: they have no place among the units.
 */
#include "castle/haigo_house.hpp"

#include <algorithm>
#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

HAIGO_HOUSE haigo_house;

namespace {

HAIGO_HOUSE& H = haigo_house;

// Reads the first two 64-bit final values as the full HP and MP, so those must be up to date
// before the call.
void full_hp_mp(uint8_t* u) {
    plat::wr_i64(u, CHR::OFF_HP, plat::rd_i64(u, CHR::OFF_FINAL));
    plat::wr_i64(u, CHR::OFF_MP, plat::rd_i64(u, CHR::OFF_FINAL + 8));
}

void kind_name_to(uint8_t* u, int32_t kind) {
    const uint8_t* k = kind_data_get(kind);
    std::memset(u + CHR::OFF_NAME, 0, CHR::NAME_LEN);
    if (k) std::memcpy(u + CHR::OFF_NAME, k + KIND::OFF_NAME, std::min(KIND::NAME_LEN, CHR::NAME_LEN - 1));
    u[CHR::OFF_NAME + CHR::NAME_LEN - 1] = 0;
}

// Copies a record for the closing message, or clears the copy when the unit is gone.
void keep(int32_t i, const uint8_t* u) {
    if (u)
        std::memcpy(H.kept[i], u, CHR::SIZE);
    else
        std::memset(H.kept[i], 0, CHR::SIZE);
}

} // namespace

// The rotation and the screen state are left alone, so the next pair's candidates go on from where
// the last set stopped.
void haigo_picks_clear() {
    H.picks = 0;
    H.parent[0] = H.parent[1] = 0;
    H.hover = -1;
    H.cand_count = 0;
    H.kind_count = 0;
}

int32_t haigo_pick_parent(int32_t unit_id) {
    if (H.picks == 0) {
        H.parent[0] = unit_id;
        H.picks = 1;
        H.state = kHaigoPickSecond;
        return 1;
    }
    if (H.picks == 1 && unit_id != H.parent[0]) {
        H.parent[1] = unit_id;
        H.picks = 2;
        H.state = kHaigoResultOpen;
        return 1;
    }
    return 0;
}

// Takes back the latest pick first: from two picks parent[1] is cleared and parent[0] stays. The
// screen state is the caller's to change.
void haigo_unpick() {
    if (H.picks > 0) H.parent[--H.picks] = 0;
}

bool haigo_is_first_parent(const uint8_t* unit) {
    return unit && H.picks == 1 && plat::rd_i32(unit, CHR::OFF_UNIT_ID) == H.parent[0];
}

int32_t haigo_kinds_build(int32_t p_id, int32_t q_id) {
    H.kind_count = haigo_result_kind(chr_get_by_id(p_id), chr_get_by_id(q_id), H.kinds);
    H.kind_count = std::clamp(H.kind_count, 0, kHaigoResultMax);
    return H.kind_count;
}

void haigo_make_candidates() {
    const int32_t n = haigo_kinds_build(H.parent[0], H.parent[1]);
    // A pair that produces nothing has no candidates: the result screen then offers only its way back.
    H.cand_count = n > 0 ? kHaigoCandidates : 0;
    if (n == 0) return;
    // The modulo is needed because the rotation may come from a longer list. With 3 kinds and a
    // start of 2 the ten candidates use places 2, 0, 1 and so on, ending on 2, and the next set
    // starts at 0.
    int32_t r = H.rotation % n;
    for (int32_t i = 0; i < kHaigoCandidates; i++) {
        const int32_t kind = static_cast<int32_t>(H.kinds[r]);
        uint8_t* c = H.cand[i];
        std::memset(c, 0, CHR::SIZE);
        haigo_make(kind, H.parent[0], H.parent[1], c);
        kind_name_to(c, kind);
        full_hp_mp(c);
        r = (r + 1) % n;
    }
    H.rotation = r;
}

void haigo_commit(int32_t k) {
    if (k < 0 || k >= H.cand_count) return;
    for (int32_t i = 0; i < 2; i++) {
        uint8_t* p = chr_get_by_id(H.parent[i]);
        // The copy has to be taken before the deletion, since the closing message still shows the
        // parents.
        keep(i, p);
        if (p) chr_delete(p);
    }
    uint8_t* u = chr_get_by_slot(chr_slot_alloc_pool());
    if (!u) return;
    std::memcpy(u, H.cand[k], CHR::SIZE);
    // The copy above replaced the whole record, so the in-use mark and the new id can only be
    // written after it.
    plat::wr_u32(u, CHR::OFF_IN_USE, 1);
    plat::wr_i32(u, CHR::OFF_UNIT_ID, chr_id_alloc(kBankPool));
    u[CHR::OFF_NEW_MARK] = 1;
    if (plat::rd_u32(u, CHR::OFF_SERIAL) == 0) plat::wr_u32(u, CHR::OFF_SERIAL, chr_serial_next());
    chr_recalc(u);
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_LAID);
    plat::wr_u32(u, CHR::OFF_EGG_MARK, 1);
    // Filled after chr_recalc because HP and MP are taken from the final values.
    full_hp_mp(u);
    keep(2, u);
    if (sys_para)
        plat::wr_i64(sys_para, SP::OFF_STAT_BREEDINGS, add_cap64(plat::rd_i64(sys_para, SP::OFF_STAT_BREEDINGS), 1));
}
