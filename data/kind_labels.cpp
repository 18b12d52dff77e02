// Image labels of unit kinds, built from each kind's label stem.
#include <array>
#include <cstdio>

#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/ui_calls.hpp"

namespace {

// The label stem of every kind: "K" and the kind id in four digits (the demo images carry the same names).
struct Stem {
    // Five characters are filled in; the zeroed remainder supplies the NUL.
    char text[8];
};
// Runs at compile time. The thousands digit is not reduced modulo 10, so KIND_COUNT must not
// exceed 10000. Kind 1497 gives 1, 14 % 10, 149 % 10 and 7, hence "K1497".
constexpr std::array<Stem, para::KIND_COUNT> make_stems() {
    std::array<Stem, para::KIND_COUNT> stems{};
    for (uint32_t k = 0; k < para::KIND_COUNT; k++) {
        stems[k].text[0] = 'K';
        stems[k].text[1] = static_cast<char>('0' + k / 1000);
        stems[k].text[2] = static_cast<char>('0' + k / 100 % 10);
        stems[k].text[3] = static_cast<char>('0' + k / 10 % 10);
        stems[k].text[4] = static_cast<char>('0' + k % 10);
    }
    return stems;
}
constexpr std::array<Stem, para::KIND_COUNT> kind_base_names = make_stems();
static_assert(kind_base_names[8].text[4] == '8' && kind_base_names[1497].text[1] == '1');

// The story characters that have a face picture of their own.
struct Face {
    // Compared with the signed character id, so -149 and 149 are different faces.
    int32_t id;
    const char* stem;
};
constexpr Face kFaces[] = {{-149, "RIVAL"}, {3, "ALMA"},   {4, "BERTA"},   {5, "CELIA"},   {8, "HERO"},  {11, "DORA"},
                           {15, "ELSA"},    {25, "FIONA"}, {31, "GRETA"},  {32, "HILDA"},  {33, "IRIS"}, {34, "JUNO"},
                           {35, "KARLA"},   {36, "LENA"},  {37, "MIRA"},   {53, "NORA"},   {54, "OLGA"}, {95, "PIA"},
                           {97, "QUINN"},   {98, "ROSA"},  {108, "SELMA"}, {109, "TILDA"}, {110, "UMA"}, {111, "VERA"},
                           {114, "WANDA"},  {149, "XENIA"}};
// Adding or removing a face means changing this count too.
static_assert(sizeof(kFaces) / sizeof(kFaces[0]) == 26);

// Shared by the label functions: the next label overwrites the last, so copy one that must be
// kept.
char label_buf[256];

// pattern is used as a format and must hold exactly one %s. "CID_MON_SD_%s" with kind 8 gives
// "CID_MON_SD_K0008"; a kind out of range leaves the stem empty.
const char* kind_label(const char* pattern, int32_t kind) {
    std::snprintf(label_buf, sizeof(label_buf), pattern, kind_base_name(kind_id_fwd(kind)));
    return label_buf;
}

} // namespace

// Points into the constant table, so the result outlasts later label calls.
const char* kind_base_name(int32_t kind) {
    if (kind < 0 || kind >= static_cast<int32_t>(para::KIND_COUNT)) return "";
    return kind_base_names[kind].text;
}

// Every kind label passes its kind through here, so a change affects them all at once; the face
// table is searched without it.
int32_t kind_id_fwd(int32_t kind) {
    return kind;
}

const char* chr_cid_z_sd(int32_t kind) {
    return kind_label("CID_MON_Z_SD_%s", kind);
}
const char* chr_cid_zk_sd(int32_t kind) {
    return kind_label("CID_MON_ZK_SD_%s", kind);
}
const char* chr_cid_nora(int32_t kind) {
    return kind_label("CID_MON_NORA_%s", kind);
}
const char* chr_cid_sd(int32_t kind) {
    return kind_label("CID_MON_SD_%s", kind);
}
const char* chr_cid_serifu(int32_t kind) {
    return kind_label("CID_MON_SERIFU_%s", kind);
}
const char* chr_cid_talk(int32_t kind) {
    return kind_label("CID_MON_TALK_%s", kind);
}
// Uses the value of event_sel_kind at the moment of the call, so the selection must be made first.
const char* chr_cid_sd_a_cur() {
    return kind_label("CID_MON_SD_A_%s", event_sel_kind);
}
const char* chr_cid_sd_a_k_cur() {
    return kind_label("CID_MON_SD_A_%s_K", event_sel_kind);
}
const char* chr_cid_sd_b_cur() {
    return kind_label("CID_MON_SD_B_%s", event_sel_kind);
}
const char* chr_cid_sd_b_k_cur() {
    return kind_label("CID_MON_SD_B_%s_K", event_sel_kind);
}

// Id 8 gives "CID_FACE_HERO". An id without a row is taken as a kind and gets the serifu label
// instead.
const char* chr_cid_face(int32_t character_id) {
    for (const Face& f : kFaces) {
        if (f.id != character_id) continue;
        std::snprintf(label_buf, sizeof(label_buf), "CID_FACE_%s", f.stem);
        return label_buf;
    }
    return chr_cid_serifu(character_id);
}
