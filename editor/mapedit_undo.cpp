/*
 * Copies the whole atlas and document into blocks on push and back on pop. Blocks are allocated
 * once and then change places by pointer, so a push allocates nothing.
 */
#include "editor/mapedit_undo.hpp"

#include <cstring>

#include "editor/mapedit_files.hpp"
#include "editor/mapedit_state.hpp"
#include "platform/bytes.hpp"
#include "shell/common/memory.hpp"

uint8_t* mapedit_snaps[SNAP::RING];

void mapedit_undo_init() {
    for (uint8_t*& s : mapedit_snaps) {
        if (!s) s = static_cast<uint8_t*>(mem_alloc(SNAP::SIZE, "med"));
        if (s) std::memset(s, 0, SNAP::SIZE);
    }
}

void mapedit_undo_push() {
    uint8_t* oldest = mapedit_snaps[SNAP::RING - 1];
    // Runs from the end down so that no pointer is overwritten before it has moved on.
    for (uint32_t i = SNAP::RING - 1; i > 0; i--) mapedit_snaps[i] = mapedit_snaps[i - 1];
    mapedit_snaps[0] = oldest;
    const uint8_t* doc = mapedit_doc();
    if (!oldest) return;
    // Clearing first drops the valid mark: with no document open the newest block stays invalid
    // and mapedit_undo_pop refuses it.
    std::memset(oldest, 0, SNAP::SIZE);
    if (!doc) return;
    plat::wr_u32(oldest, SNAP::OFF_VALID, 1);
    plat::wr_i32(oldest, SNAP::OFF_STAGE, edit_stage);
    std::memcpy(oldest + SNAP::OFF_ATLAS, mapedit_atlas, MAPZOKU::SIZE);
    std::memcpy(oldest + SNAP::OFF_DOCUMENT, doc, MAPDOC::SIZE);
}

bool mapedit_undo_pop() {
    const uint8_t* s = mapedit_snaps[0];
    uint8_t* doc = mapedit_doc();
    if (!s || !doc || plat::rd_u32(s, SNAP::OFF_VALID) != 1) return false;
    // The stage is compared before either copy, so a refusal leaves both atlas and document
    // untouched.
    if (plat::rd_i32(s, SNAP::OFF_STAGE) != edit_stage) return false;
    std::memcpy(mapedit_atlas, s + SNAP::OFF_ATLAS, MAPZOKU::SIZE);
    std::memcpy(doc, s + SNAP::OFF_DOCUMENT, MAPDOC::SIZE);
    return true;
}

void mapedit_undo_release() {
    for (uint8_t*& s : mapedit_snaps) {
        mem_free(s);
        s = nullptr;
    }
}
