// The picture gallery of the title: the heroines' event pictures as thumbnails on two pages. On the picture page a
// chosen heroine's pictures are shown full screen one after another; on the scene page her story event is played
// again through the event runner. A heroine is unlocked once any of her pictures has been shown anywhere in the
// game (the seen-picture list), or her scene has been played. No game is bound while the gallery is open.
#pragma once
#include <cstdint>

struct HIT_MAS;
struct SPR_DATA;
struct TEX_DATA;
struct WIN_DATA;

// The picture table: a heroine's character id, her scene number and her picture labels (ended by an empty
// string or a null); the table ends at a character id of -1.
constexpr int32_t kCgLabels = 16;
constexpr int32_t kCgRows = 21;
struct CG_ENTRY {
    int32_t character;
    int32_t scene;
    const char* labels[kCgLabels];
};
extern const CG_ENTRY cg_entry_tbl[kCgRows + 1];
// Each row's gallery label: its thumbnails are "<label>_0" on the picture page and "<label>_1" on the scene page.
extern const char* const cg_gallery_label_tbl[kCgRows];
// The pictures that the download edition replaces with their "_DL" form.
constexpr int32_t kCgDlLabels = 8;
extern const char* const cg_dl_label_tbl[kCgDlLabels];

// The items of the two pages: 0-22 on the picture page, 23-45 on the scene page.
enum CgItemKind : int32_t { kCgItemExit = 0, kCgItemPicture = 1, kCgItemPageSwitch = 4 };
constexpr int32_t kCgPages = 2;
constexpr int32_t kCgPageItems = 23;
constexpr int32_t kCgItems = kCgPages * kCgPageItems;
constexpr int32_t kCgThumbSlots = 87;
constexpr int32_t kCgThumbLabelSize = 40;
struct CG_PAGE_ITEM {
    int32_t index;
    int32_t kind; // a CgItemKind
    int32_t column, row;
    int32_t character, scene;
    char thumb[kCgThumbLabelSize];
};
struct CG_PAGE {
    CG_PAGE_ITEM* items;
    int32_t first, count;
    int32_t columns, rows; // the keyboard grid
    const char* group_name;
};
extern CG_PAGE_ITEM cg_page_items[kCgItems];
extern CG_PAGE cg_pages[kCgPages];

// The gallery's states, by their numbers.
enum CgState : int32_t {
    kCgShowPage = 0,      // the page's sprites shown
    kCgEnableGroup = 1,   // the page's group taking input
    kCgRebuild = 5,       // everything hidden, the page rebuilt, then as kCgShowPage
    kCgChoose = 10,       // the player chooses an item
    kCgViewStart = 100,   // the chosen heroine's first picture, faded in
    kCgView = 101,        // a picture shown until confirm
    kCgViewEnd = 102,     // no picture left: fade out
    kCgViewBack = 103,    // back to the page with a fade-in
    kCgViewNext = 105,    // the next picture
    kCgExit = 200,        // fade out, then the top-level machine leaves the gallery
    kCgReplayStart = 300, // the heroine's scene starts
    kCgReplay = 301,      // the event runs
    kCgReplayText = 302,  // its text waits to be read
    kCgReplayEnd = 310,   // the event is over: back to the page once the sound has ended
};

struct CGMODE_WORK {
    int32_t state;
    int32_t page; // 0 the picture page, 1 the scene page
    int32_t page_group[kCgPages], page_group_count[kCgPages], page_first_group[kCgPages];
    int32_t group;   // the current group
    int32_t hovered; // item index, -1 none
    int32_t chosen;  // the item whose pictures or scene are shown
    int32_t picture; // index inside the chosen heroine's labels
    HIT_MAS* groups[kCgPages];
    SPR_DATA* thumb_spr[kCgThumbSlots];
    TEX_DATA* thumb_tex[kCgThumbSlots];
    SPR_DATA *bg, *page_label, *cursor, *viewer;
    TEX_DATA *bg_tex, *page_label_tex, *cursor_tex, *picture_tex;
    TEX_DATA* locked_tex; // the locked thumbnail, loaded once for every locked item of the page
    WIN_DATA* viewer_win;
    int32_t open; // between cgmode_enter and cgmode_leave
};
extern CGMODE_WORK cgmode_work;

// The picture table's row of (character, scene), or null.
const CG_ENTRY* cg_find(int32_t character, int32_t scene);
int32_t cg_label_count(int32_t character, int32_t scene);
// Label i of the row, null when i is out of range or the row is absent.
const char* cg_label(int32_t character, int32_t scene, int32_t i);
// How many of the row's pictures count as seen: those in the seen-picture list, or all of them once the row's
// picture or scene flag is set in the system file (character 99 takes the list alone).
int32_t cg_seen_count(int32_t character, int32_t scene);
// The label to load for a gallery picture: its "_DL" form where the download edition has one; a static buffer.
const char* cg_dl_label(const char* label);
// Adds the row's pictures to the seen-picture list (written each time); every row for cg_unlock_all.
void cg_unlock_row(int32_t row);
void cg_unlock_all();

// The tables, the thumbnail slots and message set 1 (at boot and before every title).
void cgmode_init();
void cgmode_enter();
void cgmode_update();
void cgmode_leave();
void cgmode_build_page();
// The viewer window's draw callback.
void cgmode_draw(WIN_DATA* win);
