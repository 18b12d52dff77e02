// Field information notices: a column of small notices at the screen's left edge on the home field that tells what
// is going on (a trial under way, bonus turns, a full party, a full bag ...) and which units are busy (resting,
// training a job, warming an egg, away on a dispatch or an exploration). Each frame the probes compare the game with
// the notices shown, remove what no longer holds and ask for at most one new notice, which is put in its group's
// place a frame or two later.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;

struct FIELD_NOTICE {
    int32_t in_use;
    int32_t kind;   // 0-19
    int32_t group;  // 0-3: the order class
    int32_t height; // pixels
    int32_t moved;
    int32_t dropped; // pushed past the column's end; left out at the next rebuild
    int32_t spare;
    int32_t unit_id;
    int32_t unit_word; // the unit's current kind: its face
};

constexpr int32_t kFieldNotices = 100;
constexpr int32_t kFieldNoticesOfKind = 36;
constexpr int32_t kFieldColumnHeight = 1024;

struct FIELD_INFO_LIST {
    FIELD_NOTICE notice[kFieldNotices];
    int32_t count;
    FIELD_NOTICE work[kFieldNotices]; // the rebuild's working copy
    int32_t work_count;
    FIELD_NOTICE request; // in_use while one is pending
    int32_t place;        // where the pending one goes, as the last prepare found
    int32_t state;        // 0 idle, 10 waiting a frame, 20 inserting
};
extern FIELD_INFO_LIST field_info_list;
// The unit notices' page (0 turns, 1 advances, 2 minutes) and its time in frame_step units.
extern int32_t field_info_page;
extern int32_t field_info_page_time;
// "CID_INFO_PARA", "CID_INFO_STAT", "CID_INFO_SIREN", "CID_INFO_PARU".
extern TEX_DATA* field_info_tex[4];

void field_info_load();
void field_info_free();
void field_info_reset();
void field_info_update();

// The first notice of the kind, of the unit, of both; null when none.
FIELD_NOTICE* field_info_find_kind(int32_t kind);
FIELD_NOTICE* field_info_find_unit(int32_t unit_id);
FIELD_NOTICE* field_info_find(int32_t unit_id, int32_t kind);
// Clears the notice and closes the gap.
void field_info_remove(FIELD_NOTICE* notice);
// Asks for a global notice of the kind (nothing while one is pending); a unit's notice of the kind.
void field_info_request(int32_t kind);
void field_info_request_unit(int32_t unit_id, int32_t kind);
// The pending notice's group, height and place, and the notices it moves: 0 none pending, 1 it goes between
// others, 2 it goes to the end.
int32_t field_info_prepare();
void field_info_insert();
void field_info_probe_all();

// Paints the column with the fog layer's draw record; one notice at the height y.
void field_info_paint_panel(SPR_DATA* sprite);
void field_info_paint(const FIELD_NOTICE* notice, SPR_DATA* sprite, int32_t y);
