/*
 * Fills one slot per texture number and a dense list of the numbers that loaded, so a caller goes
 * from list place to number to slot.
 */
#include "editor/mapedit_textures.hpp"

#include <cstdio>
#include <cstring>

#include "editor/mapedit_files.hpp"
#include "gfx/texture_pool.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/sjis_text.hpp"

TEX_DATA* mapedit_tex[kMapTexNumbers];
int32_t mapedit_tex_list[kMapTexNumbers];
int32_t mapedit_tex_count = 0;

void mapedit_tex_load() {
    // Besides freeing the old textures this sets the count back to 0, so a repeated load fills the
    // list from its start again.
    mapedit_tex_release_all();
    std::memset(mapedit_atlas, 0, sizeof(mapedit_atlas));
    // Number 0 is left out because it stands for no texture, as in mapedit_tex_number.
    for (int32_t n = 1; n < kMapTexNumbers; n++) {
        const char* label = mapedit_tex_label(n);
        if (!cls_filectrl_exists(label)) continue;
        mapedit_tex[n] = tex_load(label);
        if (mapedit_tex[n]) mapedit_tex_list[mapedit_tex_count++] = n;
    }
}

void mapedit_tex_release_all() {
    for (TEX_DATA*& t : mapedit_tex) {
        tex_release(t);
        t = nullptr;
    }
    mapedit_tex_count = 0;
}

int32_t mapedit_tex_number(int32_t index) {
    return index >= 0 && index < mapedit_tex_count ? mapedit_tex_list[index] : 0;
}

const char* mapedit_tex_label(int32_t number) {
    static char label[32];
    // 7 gives CID_MAP_TEX_07 and 255 gives CID_MAP_TEX_255.
    std::snprintf(label, sizeof label, "CID_MAP_TEX_%02d", number < 0 ? 0 : number % 1000);
    return label;
}

// The master data of this game names no map textures: each is shown by its number.
const char* mapedit_tex_name(int32_t number) {
    static char name[64];
    std::strcpy(name, "テクスチャ");
    sjis_cat_num2(name, number < 0 ? 0 : number % 1000);
    return name;
}
