// The treasure-map screen, MAIN_MODE 7 of the scene "main": the player's maps in a list on six tabs (battle,
// dispatch, exploration, fusion, sale, lock) with filter and sort rows and an information window. Picking a map for
// a battle or an expedition opens the battle set-up screen over the list; the other tabs fuse, sell and lock maps.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;

constexpr int32_t kTizuRowsShown = 20;
constexpr int32_t kTizuListMax = 512;
constexpr int32_t kTizuKindFilters = 3, kTizuClearFilters = 3, kTizuStarFilters = 5;

// The message states (a notice shown until a confirm) and the dialog states (the sale and fusion questions).
enum TizuMessage : int32_t {
    kTizuMsgIdle = 0,
    kTizuMsgBalloon = 10,
    kTizuMsgNotice = 20,
    kTizuMsgBonus = 100,
    kTizuMsgFadeIn = 110,
    kTizuMsgFull = 1000,
};
enum TizuDialog : int32_t {
    kTizuDlgIdle = 0,
    kTizuDlgSale = 10,
    kTizuDlgFusion = 20,
    kTizuDlgFused = 30, // the fused map's name shows until a confirm
};

struct TIZU_SCREEN {
    int32_t all[kTizuListMax];
    int32_t all_count;
    int32_t shown[kTizuListMax];
    int32_t shown_count;
    int32_t kind_filter, clear_filter, star_filter;
    int32_t sort_key; // a sort key id (0-5, 8-11)
    int32_t first[kTizuKindFilters];
    int32_t hovered; // map id, 0 none
    int32_t selected;
    int32_t pick_count, pick_a, pick_b;
    int32_t message;
    int32_t dialog;
    int32_t info_shown;  // the map the information window shows, 0 none
    int32_t preview_for; // the second map the fusion preview was made for
    int32_t built;
    SPR_DATA* bg;
    SPR_DATA* hover;    // the bars' hover frame
    SPR_DATA* row_band; // the list's row under the pointer
    TEX_DATA* bg_tex;
    TEX_DATA* sort_tex;
    TEX_DATA* mark_tex[2]; // the sale and lock marks
    TEX_DATA* sell_tex[2]; // the sell button and its label
    WAKU_WINDOW* info;
    WAKU_WINDOW* preview; // the fusion preview
    WAKU_WINDOW* sale;    // the running sale total
    WAKU_WINDOW* buttons; // the sell button
};
extern TIZU_SCREEN tizu_screen;

void tizu_info_close();
void tizu_info_show_hovered();
void tizu_info_show_selected();
void tizu_list_rebuild();
void tizu_windows_close();

// The list's steps and input (tizu_list.cpp).
void tizu_list_collect();
void tizu_list_filter();
void tizu_list_sort();
void tizu_list_window();
void tizu_bars_build();
void tizu_list_input();
// The fusion preview, the sale window and the sell button (tizu_info.cpp).
void tizu_preview_update();
void tizu_preview_close();
// The fusion of the two maps into out: the one the open preview shows for them, else made now.
void tizu_preview_fusion(int32_t a, int32_t b, uint8_t* out);
void tizu_sale_window_build();
void tizu_buttons_build();
// The sale and fusion questions (tizu_dialogs.cpp): the sell button's press (true when it took the frame), the
// fusion question once both maps are picked, and the open question's frame.
bool tizu_sell_press();
void tizu_fusion_ask();
void tizu_dialog_update();
