// The texture pool: pictures by archive label, render targets of the off-screen windows, screen copies. A fixed
// table of slots in two parts; the caller keeps the slot, binds it to sprites and gives it back.
#pragma once
#include <cstdint>

#include "gfx/tex_data.hpp"

constexpr int32_t kTexImageSlots = 1632;
constexpr int32_t kTexTargetSlots = 192;
constexpr int32_t kTexSlots = kTexImageSlots + kTexTargetSlots;

extern TEX_DATA tex_table[kTexSlots];
// The index to try next in each part, and the slots in use over both parts.
extern int32_t tex_cursor[2];
extern int32_t tex_count;

// A cleared slot named "create" of the image part (0) or the render-target part (otherwise), or null when full.
TEX_DATA* tex_alloc(int32_t part);
// Null and free slots are left alone.
void tex_release(TEX_DATA* slot);
void tex_release_all();

// The slot of the picture, or null. Every loaded label joins the seen-picture list.
TEX_DATA* tex_load(const char* label);
// The label's picture for a cache that keeps its slot for good: the kept slot while it still holds that picture,
// else a fresh load (the pool may have given the slot back, or handed it to another picture, since).
TEX_DATA* tex_load_kept(TEX_DATA** kept, const char* label);
// As tex_load, preferring the label's "_DL" picture and laying the "_M" overlay over it where it applies.
TEX_DATA* tex_load_variant(const char* label);
// Keeps the expanded picture in the slot and makes no texture; tex_restore makes it (again).
TEX_DATA* tex_load_deferred(const char* label);
void tex_restore(TEX_DATA* slot);
TEX_DATA* tex_create_target(int32_t width, int32_t height, const char* name);
// Replaces the slot's texture by an empty one of that size.
void tex_make_size(TEX_DATA* slot, int32_t width, int32_t height);
TEX_DATA* tex_capture_screen();
TEX_DATA* tex_create_from_memory(const void* bytes, uint32_t size);

// The pool as a whole: cleared at the game's start, released at its end.
void tex_pool_clear();
