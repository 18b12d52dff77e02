// The map editor's documents: one map document per stage index 0..255, made when the stage is first chosen (its
// defaults from the stage's map record, then its file map\sav\map_%03d.sav when there is one), and the attribute
// atlas of the map textures (map\sav\map_zoku.sav). The files are read, never written.
#pragma once
#include <cstdint>

#include "editor/mapedit_layout.hpp"

constexpr int32_t kMapDocCount = 256;
extern uint8_t* mapedit_docs[kMapDocCount];
extern uint8_t mapedit_atlas[MAPZOKU::SIZE];

// The document of edit_stage, or null.
uint8_t* mapedit_doc();

// Makes stage 0 current and reads the atlas file.
void mapedit_files_load();
// Makes the stage current (its document made first when it has none) and lays its stage strip. A stage without a
// document slot (outside 0..255), or one whose document cannot be had, is refused: false, nothing changes.
bool mapedit_map_select(int32_t stage);
// A document not yet set up gets the header from the stage's map record (cut as a file's is) and every multiplier
// 100.
void mapedit_map_defaults(int32_t stage, uint8_t* doc);
// The stage's file over the document, when the file exists. A count or place of the header past its most is cut
// to it: objects 1,024, type 2, level 99, allies 19, areas 9, move 159, turns 100.
void mapedit_map_load(int32_t stage, uint8_t* doc);
// The atlas file over the atlas, when the file exists.
void mapedit_zoku_load(uint8_t* atlas);
// Gives every document back (the editor keeps them for the whole run; tests start afresh).
void mapedit_docs_release();
