// The effect pictures: the pop-up sheets (kept loaded) and the frame sequences (dropped whenever the field is
// quiet, loaded again on first use).
#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_popup.hpp"
#include "gfx/texture_pool.hpp"

// Holds one picture per index for the effects and their frame sequences. btl_eff_tex_load fills
// the whole table, btl_eff_tex_release empties a single slot, and btl_eff_tex_get fills an empty
// slot again when it is asked for.
TEX_DATA* btl_eff_tex[kBtlEffTexCount];

namespace {

// The position is the index the frame sequences use: 16 to 19 are the skill frames, 28 to 33 the
// recovery and 47 to 54 the turn flash. Inserting a label in the middle would shift every later
// one.
constexpr const char* kLabels[kBtlEffTexCount] = {
    "CID_VB_DAMEGE_KAZ",     "CID_VB_DAMEGE_BG",     "CID_VB_DAMEGE_BG2",   "CID_VB_DAMEGE_KAISIN",
    "CID_VB_DAMEGE_MISS",    "CID_VB_DAMEGE_TUKON",  "CID_VB_KAIFUKU_BG",   "CID_VB_KAIFUKU_ZENKAI",
    "CID_BTL_STAT_EFF",      "CID_BTL_STAT_EFF",     "CID_BTL_STAT_EFF_AO", "CID_BTL_STAT_EFF_MIZU",
    "CID_BTL_STAT_EFF_MURA", "CID_BTL_STAT_EFF_AKA", "CID_BTL_STAT_EFF_KI", "CID_BTL_STAT_EFF_MIDORI",
    "CID_EFF_TOKUGI_0",      "CID_EFF_TOKUGI_1",     "CID_EFF_TOKUGI_2",    "CID_EFF_TOKUGI_3",
    "CID_EFF_MAG_0",         "CID_EFF_MAG_1",        "CID_EFF_MAG_2",       "CID_EFF_MAG_3",
    "CID_EFF_SYOKAN_0",      "CID_EFF_SYOKAN_1",     "CID_EFF_SYOKAN_2",    "CID_EFF_SYOKAN_3",
    "CID_EFF_KAIFUKU_0",     "CID_EFF_KAIFUKU_1",    "CID_EFF_KAIFUKU_2",   "CID_EFF_KAIFUKU_3",
    "CID_EFF_KAIFUKU_4",     "CID_EFF_KAIFUKU_5",    "CID_EFF_SOSEI_0",     "CID_EFF_SOSEI_1",
    "CID_EFF_SOSEI_2",       "CID_EFF_SOSEI_3",      "CID_EFF_SOSEI_4",     "CID_EFF_SOSEI_5",
    "CID_EFF_IJYO_SIRO_0",   "CID_EFF_IJYO_SIRO_1",  "CID_EFF_IJYO_SIRO_2", "CID_EFF_IJYO_SIRO_3",
    "CID_EFF_IJYO_SIRO_4",   "CID_EFF_IJYO_SIRO_5",  "CID_EFF_IJYO_SIRO_6", "CID_EFF_TAMERU_1",
    "CID_EFF_TAMERU_2",      "CID_EFF_TAMERU_3",     "CID_EFF_TAMERU_4",    "CID_EFF_TAMERU_5",
    "CID_EFF_TAMERU_6",      "CID_EFF_TAMERU_7",     "CID_EFF_TAMERU_8",
};

} // namespace

void btl_eff_tex_load() {
    btl_popup_reset_all();
    for (int32_t i = 0; i < kBtlEffTexCount; i++) btl_eff_tex[i] = tex_load(kLabels[i]);
}

TEX_DATA* btl_eff_tex_get(int32_t index) {
    if (index < 0 || index >= kBtlEffTexCount) return nullptr;
    // A slot left null by a load is tried again at the next request.
    if (!btl_eff_tex[index]) btl_eff_tex[index] = tex_load(kLabels[index]);
    return btl_eff_tex[index];
}

void btl_eff_tex_release(int32_t index) {
    if (index < 0 || index >= kBtlEffTexCount) return;
    tex_release(btl_eff_tex[index]);
    // The null is what makes btl_eff_tex_get load the picture again instead of returning the
    // released one.
    btl_eff_tex[index] = nullptr;
}
