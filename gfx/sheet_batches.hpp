// The batches of a text sprite, one per glyph sheet: made again for the sheets there are (each bound to its
// sheet's texture on stage 0, under the family's lock), passed the per-frame calls in sheet order, let go together.
#pragma once
#include <cstdint>

#include "gfx/critical_section.hpp"
#include "gfx/qif_layout.hpp"

class CTexture;

template <typename Batch, typename Call> void each_sheet_batch(Batch* (&batches)[FONT_SHEET_MAX], Call call) {
    for (Batch* b : batches)
        if (b) call(b);
}

template <typename Batch> void drop_sheet_batches(Batch* (&batches)[FONT_SHEET_MAX]) {
    for (Batch*& b : batches) {
        if (b) b->Release();
        b = nullptr;
    }
}

// make: the family manager's new batch, or null (that sheet then draws nothing).
template <typename Batch, typename Make>
void make_sheet_batches(Batch* (&batches)[FONT_SHEET_MAX], CTexture* const (&sheets)[FONT_SHEET_MAX], uint32_t count,
                        CCriticalSection& lock, Make make) {
    drop_sheet_batches(batches);
    for (uint32_t i = 0; i < count && i < FONT_SHEET_MAX; ++i) {
        CSectionLock guard(lock);
        batches[i] = make();
        if (batches[i]) batches[i]->SetTexture(0, sheets[i]);
    }
}
