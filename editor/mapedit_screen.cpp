// The editor's start and end: a scratch game to edit in, the documents, stamps and undo, the pictures, panels and
// bars of the screen; and the three scroll bars.
#include "editor/mapedit_screen.hpp"

#include "data/save.hpp"
#include "editor/mapedit.hpp"
#include "editor/mapedit_cursor.hpp"
#include "editor/mapedit_files.hpp"
#include "editor/mapedit_lists.hpp"
#include "editor/mapedit_panels.hpp"
#include "editor/mapedit_stamps.hpp"
#include "editor/mapedit_state.hpp"
#include "editor/mapedit_textures.hpp"
#include "editor/mapedit_undo.hpp"
#include "editor/mapedit_view.hpp"
#include "gfx/tex_data.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/screen.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/scroll_bar.hpp"

namespace {

constexpr const char* kScratchHero = "あいうえ";
constexpr int32_t kBarPriority = 110;
constexpr int32_t kMapBarSteps = 128;

SCROLL_BAR* tex_bar_v = nullptr;
SCROLL_BAR* tex_bar_h = nullptr;
SCROLL_BAR* map_bar = nullptr;

// Rounds up for a non-negative a and positive b: 42 codes at 6 a row give 47 / 6 = 7 rows.
int32_t ceil_div(int32_t a, int32_t b) {
    return (a + b - 1) / b;
}

// Steps of the texture view's bars: the rows (or columns) of 80 pixels past the view.
void texture_steps(int32_t* rows, int32_t* columns) {
    *rows = *columns = 1;
    // The palettes scroll by rows only, so columns stays 1. With 42 and 10 codes there are 7 and 2
    // rows, fewer than the 12 in view, and rows comes out as 1 too.
    if (edit_mode == kModeEnemies || edit_mode == kModeAllies) {
        const int32_t n = edit_mode == kModeEnemies ? kEnemyCodeCount : kAllyCodeCount;
        const int32_t r = ceil_div(n, kPaletteColumns) - 12 + 1;
        *rows = r > 1 ? r : 1;
        return;
    }
    const TEX_DATA* t = mapedit_tex[mapedit_tex_number(edit_texture)];
    if (!t) return;
    // The view holds 12 rows and 6 columns of 80 pixels. A texture 1600 high and 512 wide has 20
    // rows and 7 columns, giving 9 and 2 positions.
    const int32_t r = ceil_div(t->height, 80) - 12 + 1, c = ceil_div(t->width, 80) - 6 + 1;
    *rows = r > 1 ? r : 1;
    *columns = c > 1 ? c : 1;
}

// Returns a reference to the offset that belongs to the current mode, so the bar code can read and
// write it without knowing which one it is.
int32_t& texture_row() {
    if (edit_mode == kModeEnemies) return edit_palette_row[0];
    if (edit_mode == kModeAllies) return edit_palette_row[1];
    return edit_tex_scroll_y;
}

} // namespace

void mapedit_bars_update() {
    int32_t rows = 1, columns = 1;
    texture_steps(&rows, &columns);
    // Offsets are pulled back before the bars are set, since a smaller texture or another mode may
    // have fewer steps. In a palette mode columns is 1, so this also returns edit_tex_scroll_x to
    // 0.
    if (texture_row() > rows - 1) texture_row() = rows - 1;
    if (edit_tex_scroll_x > columns - 1) edit_tex_scroll_x = columns - 1;
    bar_set_range(tex_bar_v, 12, rows);
    bar_set_range(tex_bar_h, 6, columns);
    if (tex_bar_v) tex_bar_v->position = texture_row();
    if (tex_bar_h) tex_bar_h->position = edit_tex_scroll_x;
    // Only the knob is limited to the last step; edit_scroll itself is left as it is.
    if (map_bar) map_bar->position = edit_scroll < kMapBarSteps ? edit_scroll : kMapBarSteps - 1;
    for (SCROLL_BAR* b : {tex_bar_v, tex_bar_h, map_bar}) bar_redraw(b);
}

bool mapedit_bars_input() {
    const int32_t v = bar_input_tate(tex_bar_v, kEditScreenW - 576, kEditScreenW, 12, 0);
    // A bar is asked only when those before it reported nothing, so one drag cannot move two bars.
    // Result 1 means moved; another nonzero result still counts as input taken, but changes no
    // offset.
    const int32_t h = v ? 0 : bar_input_yoko(tex_bar_h, 0);
    const int32_t m = v || h ? 0 : bar_input_yoko(map_bar, 0);
    if (v == 1) texture_row() = tex_bar_v->position;
    if (h == 1) edit_tex_scroll_x = tex_bar_h->position;
    if (m == 1) {
        edit_scroll = map_bar->position;
        // The scroll number is printed when its panel is built, so the panel must be rebuilt to
        // show the new column.
        mapedit_panel_build(kPanelScroll);
    }
    if (v == 1 || h == 1 || m == 1) se_play(SEID_SYS_OK);
    return v || h || m;
}

void mapedit_init() {
    screen_layout_set(kEditScreenW, kEditScreenH);
    font_release_textures_all();
    font_set_load(font_set_16);
    font_set_load(font_set_14);
    save_bind();
    save_new_game(0, 0, kScratchHero);

    // The state is reset before anything reads it. Documents and textures are then loaded ahead of
    // the panels, which print names and counts taken from them.
    mapedit_state_reset();
    mapedit_stamp_clear();
    mapedit_files_load();
    mapedit_undo_init();

    mapedit_code_pictures_load();
    mapedit_tex_load();
    mapedit_zoku_load(mapedit_atlas);

    mapedit_view_create();
    mapedit_panels_build();
    for (int32_t p = kPanelTools; p < kPanelCount; p++) mapedit_panel_build(p);
    tex_bar_v = bar_alloc();
    tex_bar_h = bar_alloc();
    map_bar = bar_alloc();
    // The single step is provisional: mapedit_bars_update below sets the real ranges from the
    // loaded texture and the mode.
    bar_setup_tate(tex_bar_v, 12, 1, kTexViewX + kTexViewW, kTexViewY, kTexViewH, kBarPriority);
    bar_setup_yoko(tex_bar_h, 1, kTexViewX, kTexViewY + kTexViewH, kTexViewW);
    bar_setup_yoko(map_bar, kMapBarSteps, kMapViewX, kMapViewY + kMapViewH, kMapViewW);
    mapedit_bars_update();
    entryfree_add(mapedit_close);
}

// Registered through entryfree_add at the end of mapedit_init. The bar pointers are nulled after
// being freed, which the null tests in mapedit_bars_update rely on, and the 1280 by 720 layout
// replaces the editor's larger one.
void mapedit_close() {
    mapedit_list_close();
    mapedit_panels_release();
    for (SCROLL_BAR** b : {&tex_bar_v, &tex_bar_h, &map_bar}) {
        bar_free(*b);
        *b = nullptr;
    }
    mapedit_view_release();
    mapedit_tex_release_all();
    mapedit_tex_release();
    screen_layout_set(1280, 720);
}
