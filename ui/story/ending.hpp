// The ending: the closing credits after the last battle, a timeline of full-screen pages (the title page with its
// name plates, one page per heroine with her picture and credit lines, two staff lists and the logo), each fading
// in, sliding into place, holding and fading out while it shrinks, over the ending music, while two endless
// strips of monster icons run along the top and bottom edges. The caller runs ending_setup, then ending_update
// every frame until it returns 1, then ending_release.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;
struct WIN_DATA;

// One row of the timeline; times are ticks of about 1/60 s since the ending began.
enum EndingRowKind : int32_t { kEndingRowEnd = 1, kEndingRowFadeIn = 3, kEndingRowShow = 4 };
enum EndingFadeOutKind : int32_t { kEndingFadeNone = 1, kEndingFadeAlpha = 2 };
struct ENDING_ROW {
    int32_t index;
    int32_t start; // -1 never
    int32_t fade_in, hold, fade_out;
    int32_t kind;          // an EndingRowKind
    int32_t fade_out_kind; // an EndingFadeOutKind
    const char* label;     // the page's picture, "" none
    int32_t first_id;      // a heroine's kind 1-999, a staff list (kEndingStaffA, kEndingStaffB), or -1
    int32_t second_id;     // not used by any page
    int32_t pos[4];        // not used by any page
};
constexpr int32_t kEndingRows = 27;
constexpr int32_t kEndingStaffA = 100009, kEndingStaffB = 100010;
constexpr int32_t kEndingHeroines = 21; // rows 1-21
constexpr int32_t kEndingPictures = 20; // event pictures of the heroine pages 1-20
constexpr int32_t kEndingLogoRow = 24;  // the strips stop while it holds
extern const ENDING_ROW ending_row_tbl[kEndingRows];
// A heroine page: rows 1-21 with a kind as their first id.
bool ending_heroine_page(const ENDING_ROW& r);

// Game content: each heroine page's three credit lines, the two staff lists (ended by an empty string), the
// heroine pages' event pictures, and the kind groups of the icon strips (each group ended by a value <= 0).
constexpr int32_t kEndingCreditLines = 3;
extern const char* const ending_credit_tbl[kEndingHeroines][kEndingCreditLines];
extern const char* const ending_staff_a_tbl[];
extern const char* const ending_staff_b_tbl[];
extern const char* const ending_picture_tbl[kEndingPictures];
constexpr int32_t kEndingStripGroups = 13, kEndingStripGroupSize = 85;
extern const int32_t ending_strip_tbl[kEndingStripGroups][kEndingStripGroupSize + 1];

// Page states, by their numbers.
enum EndingPageState : int32_t {
    kEndingClear = 0, // the screen fade cleared
    kEndingWait = 1,  // waiting for the current row's start
    kEndingFadeInStart = 100,
    kEndingFadeIn = 101,
    kEndingHold = 200,
    kEndingFadeOut = 300,
    kEndingOver = 1000,
};

constexpr int32_t kEndingStripIcons = 18;
constexpr int32_t kEndingListMax = 7 * kEndingStripGroupSize;
enum EndingStrip : int32_t { kStripTop = 0, kStripBottom = 1 };

struct ENDING_WORK {
    int32_t row;
    int32_t state;
    int32_t ticks, last_ticks; // the ending's tick clock and its value in the last frame
    int32_t page_timer;
    int32_t alpha;          // the page's fade
    int32_t direction;      // the last slide direction 0-3
    int32_t off_x, off_y;   // the slide
    int32_t zoom_x, zoom_y; // per cent
    int32_t strips_on;
    int32_t strip_ofs[2], strip_first[2];
    int32_t list[2][kEndingListMax], list_count[2];
    int32_t plate_step, plate_timer, plate_alpha;
    int32_t event_pic[kEndingHeroines]; // 1 when the heroine's page shows her event picture
    TEX_DATA* heroine_tex[kEndingHeroines];
    TEX_DATA* page_tex; // the title or logo picture
    TEX_DATA *black_tex, *name_tex, *name2_tex;
    WIN_DATA* win;
    SPR_DATA *black, *page, *plate, *strips;
};
extern ENDING_WORK ending_work;

void ending_setup();
// 1 when the ending is over: after its end row, or on confirm once the second heroine page has begun.
int32_t ending_update();
// Harmless when nothing is loaded.
void ending_release();
// The page window's draw callback and the strips' custom draw.
void ending_draw_page(WIN_DATA* win);
void ending_draw_strips(SPR_DATA* sprite);
