// The editor's undo: a ring of four snapshots of the attribute atlas and the current document. An edit takes a
// snapshot first; undo brings the newest one back, as often as it is asked, until the next edit takes another.
#pragma once
#include <cstdint>

#include "editor/mapedit_layout.hpp"

// Newest first; null until mapedit_undo_init.
extern uint8_t* mapedit_snaps[SNAP::RING];

// Takes the four blocks (or clears them when they are held already).
void mapedit_undo_init();
// The oldest block becomes the newest and receives the atlas and the current document.
void mapedit_undo_push();
// The newest snapshot back, when it was taken on the current stage: a snapshot of another stage's document is
// never laid over this one. False when nothing was restored.
bool mapedit_undo_pop();
// Gives the blocks back.
void mapedit_undo_release();
