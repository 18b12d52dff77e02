/*
 * Keeps the party's places in the world record, with the member count stored beside them. Joining
 * takes the first empty place and leaving closes the gap, so members stay packed at the front in
 * joining order. Both finish by recounting, so the stored count follows the places.
 */
#include "data/units/party.hpp"

#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"

namespace {

int32_t slot_id(int32_t s) {
    return plat::rd_i32(sys_para, SP::OFF_PARTY_SLOTS + 4 * s);
}
void set_slot(int32_t s, int32_t id) {
    plat::wr_i32(sys_para, SP::OFF_PARTY_SLOTS + 4 * s, id);
}

bool member(int32_t id) {
    return id != CHR::ID_NONE && id >= 256;
}

void recount() {
    plat::wr_i32(sys_para, SP::OFF_PARTY_COUNT, party_count());
}

} // namespace

int32_t party_free_slot() {
    if (!sys_para) return -1;
    for (int32_t s = 0; s < kPartySlots; s++)
        if (slot_id(s) == CHR::ID_NONE) return s;
    return -1;
}

int32_t party_slot_of(int32_t unit_id) {
    if (!sys_para) return -1;
    for (int32_t s = 0; s < kPartySlots; s++)
        if (slot_id(s) == unit_id) return s;
    return -1;
}

int32_t party_count() {
    if (!sys_para) return 0;
    int32_t n = 0;
    for (int32_t s = 0; s < kPartySlots; s++) n += member(slot_id(s)) ? 1 : 0;
    return n;
}

// Does nothing when the world record is missing, the party is full or the unit is already in it.
void party_in(int32_t unit_id) {
    int32_t s = party_free_slot();
    if (s < 0 || party_slot_of(unit_id) >= 0) return;
    set_slot(s, unit_id);
    recount();
    if (uint8_t* u = chr_get_by_id(unit_id)) u[CHR::OFF_GROUP] = 1;
}

void party_out(int32_t unit_id) {
    if (!sys_para) return;
    for (int32_t s = 0; s < kPartySlots; s++) {
        int32_t id = slot_id(s);
        // Also clears places whose id lies outside 256-4095.
        if (id == unit_id || id == 0 || id < 256 || id >= 4096) set_slot(s, CHR::ID_NONE);
    }
    // Close the gaps from the back, so the members keep their order at the front.
    for (int32_t s = kPartySlots - 2; s >= 0; s--) {
        // Going backwards, the places behind s are already packed, so one shift fills the gap: A,
        // empty, empty, D becomes A, empty, D, then A, D.
        if (slot_id(s) != CHR::ID_NONE) continue;
        for (int32_t k = s; k < kPartySlots - 1; k++) set_slot(k, slot_id(k + 1));
        set_slot(kPartySlots - 1, CHR::ID_NONE);
    }
    recount();
}
