// The monster house (mode 8): four tabs over the character window, breeding (59), skill inheritance (60),
// renaming (61) and farewell (62); the background of each tab and the pieces the tabs share.
#pragma once
#include <cstdint>

#include "castle/castle_services.hpp"
#include "castle/screens/castle_window.hpp"

struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;

constexpr int32_t kMamonoTabBreed = 59, kMamonoTabInherit = 60, kMamonoTabRename = 61, kMamonoTabFarewell = 62;
constexpr int32_t kMamonoBgPriority = 11;

struct MAMONO_SCREEN {
    int32_t open;
    SPR_DATA* bg;
    TEX_DATA* bg_tex;
    TEX_DATA* chr_bg_tex; // the character panels' board, shared by breeding and inheritance
    SPR_DATA* panels;     // draws the tab's character panels
};
extern MAMONO_SCREEN mamono_screen;

// The unit list rebuilt from the world's filters and shown again in the character window.
void mamono_list_refresh();
// One character panel at (x, y): board, portrait, name, level, HP and MP, and a few lines under them; the lines
// whose bit is set in `marked` in the marked colour.
constexpr uint8_t kMarkedLine[3] = {140, 210, 255};
void mamono_panel_draw(const uint8_t* unit, int32_t x, int32_t y, const char* const* lines, int32_t count,
                       uint32_t marked = 0);

// The tabs' starts, ends and frames.
void mamono_haigo_start();
void mamono_haigo_end();
void mamono_haigo_update();
void mamono_haigo_panels();
void mamono_denju_start();
void mamono_denju_end();
void mamono_denju_update();
void mamono_denju_panels();
void mamono_rename_start();
void mamono_rename_end();
void mamono_rename_update();
void mamono_owakare_start();
void mamono_owakare_end();
void mamono_owakare_update();

// One pick of skill inheritance back: to none (filter mode 2, no excluded id) or to the receiver alone (mode 3).
void skl_denju_unpick();

// Renaming and farewell: the unit picked (0 none) and the tab's state.
enum MamonoPickState : int32_t { kPickReset = 0, kPickIdle = 1, kPickAsk = 10, kPickAnswer = 11, kPickGone = 20 };
struct MAMONO_PICK {
    int32_t unit;
    int32_t state;
};
extern MAMONO_PICK chr_rename, owakare;
