// The texture pool's slots and the ways a picture gets into one.
#include "gfx/texture_pool.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gfx/critical_section.hpp"
#include "gfx/device_caps_layout.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game3d.hpp"
#include "gfx/texfile.hpp"
#include "gfx/texture.hpp"
#include "gfx/tga_image.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/archive_presence.hpp"
#include "shell/common/fileok.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/sys_save.hpp"

// Keeps a fixed table of picture slots, split into an image part and a render target part, and
// fills them from archive labels, memory, the back buffer or blank textures. A load by label
// fetches the bytes, claims a slot, expands packed data and then makes the texture, giving back
// what it holds when a step fails. Deferred loads stop at the expanded image, and tex_restore
// makes the texture from it later. Slots, cursors and the count are shared state, changed together
// by tex_alloc and tex_release.
TEX_DATA tex_table[kTexSlots];
// One search position per part: 0 for images, 1 for render targets. It may equal the part's size,
// which tex_alloc wraps.
int32_t tex_cursor[2];
int32_t tex_count;

namespace {

constexpr uint32_t kClass32 = 12;
constexpr uint32_t kClass16 = 13;

uint32_t load_format_class() {
    return sys_save[OFF_SYS_SAVE_DRAW16] ? kClass16 : kClass32;
}

void set_name(TEX_DATA* slot, const char* name) {
    // A null name becomes an empty one, and a name too long for the field is cut but still
    // terminated.
    std::snprintf(slot->name, sizeof(slot->name), "%s", name ? name : "");
}

void drop_texture(TEX_DATA* slot) {
    // The pointer is cleared after the release, so dropping twice is harmless.
    if (!slot->texture) return;
    CSectionLock guard(texture_lock);
    slot->texture->Release();
    slot->texture = nullptr;
}

void take_image_size(TEX_DATA* slot) {
    // Without a texture the slot's earlier size stays, which tex_make_size relies on.
    if (!slot->texture) return;
    slot->width = static_cast<int32_t>(slot->texture->GetImageWidth());
    slot->height = static_cast<int32_t>(slot->texture->GetImageHeight());
}

// Makes the slot's texture from image bytes (a file image or an expanded TGA) and takes its size.
void make_texture(TEX_DATA* slot, const void* bytes, uint32_t size, uint32_t format_class) {
    // Overwrites the pointer without releasing it, so the slot must hold no texture here;
    // tex_restore drops the old one first.
    slot->texture = LoadTextureMemoryLocked(bytes, size, format_class, 0, false);
    take_image_size(slot);
}

// Packed data becomes the expanded image (the packed bytes are given back either way); other data stays as it is.
// False when the expansion failed.
bool expand_if_packed(TEX_DATA* slot, uint8_t** bytes, uint32_t* size) {
    if (!texfile_check(*bytes, *size)) return true;
    uint8_t* image = texfile_tenkai(*bytes, *size, slot);
    // After a failed expansion the caller's pointer is null, so callers release only the slot.
    mem_free(*bytes);
    *bytes = image;
    *size = image ? tga_size(image) : 0;
    return image != nullptr;
}

// The label's bytes and an image slot named after it; null (with nothing held) when either is missing.
TEX_DATA* fetch_into_slot(const char* label, uint8_t** bytes, uint32_t* size) {
    *bytes = static_cast<uint8_t*>(cls_filectrl_load_tex(label));
    if (!*bytes) return nullptr;
    TEX_DATA* slot = tex_alloc(0);
    if (!slot) {
        mem_free(*bytes);
        *bytes = nullptr;
        return nullptr;
    }
    set_name(slot, label);
    *size = cls_filectrl_size(label);
    return slot;
}

bool square_only() {
    return Game3D::caps[OFF_CAPS_TEXTURE_FLAGS + 4] != 0;
}

void square_up(int32_t* width, int32_t* height) {
    if (!square_only()) return;
    // Negative sizes count as 0 before the cast, which would otherwise turn -1 into 4294967295.
    // Both sides then get the larger rounded value.
    uint32_t side = std::max(pow2_ceil(static_cast<uint32_t>(std::max(*width, 0))),
                             pow2_ceil(static_cast<uint32_t>(std::max(*height, 0))));
    *width = *height = static_cast<int32_t>(side);
}

} // namespace

void tex_pool_clear() {
    // Wipes the pointers without releasing textures or kept images, so slots still in use must go
    // through tex_release_all first.
    std::memset(tex_table, 0, sizeof(tex_table));
    tex_cursor[0] = tex_cursor[1] = 0;
    tex_count = 0;
}

// Searches round-robin from the part's cursor and returns null when the part is full. Index 0 of
// each part is never handed out. The id is the slot's position in the whole table: index 3 of the
// target part gets kTexImageSlots + 3.
TEX_DATA* tex_alloc(int32_t part) {
    const int32_t p = part == 0 ? 0 : 1;
    const int32_t n = p == 0 ? kTexImageSlots : kTexTargetSlots;
    TEX_DATA* base = p == 0 ? tex_table : tex_table + kTexImageSlots;
    int32_t cursor = tex_cursor[p];
    for (int32_t tries = 0; tries < kTexSlots + 1; tries++) {
        // After slot n - 1 the stored cursor is n; n % n gives 0, which moves on to 1.
        int32_t index = cursor % n;
        if (index == 0) index = 1;
        TEX_DATA* slot = &base[index];
        if (!slot->used) {
            std::memset(slot, 0, sizeof(*slot));
            tex_count++;
            slot->id = p == 0 ? index : kTexImageSlots + index;
            tex_cursor[p] = index + 1;
            set_name(slot, "create");
            slot->image_kept = 0;
            slot->used = 1;
            return slot;
        }
        cursor = (index + 1) % n;
        if (cursor == 0) cursor = 1;
    }
    return nullptr;
}

void tex_release(TEX_DATA* slot) {
    if (!slot || !slot->used) return;
    // The kept image belongs to the slot and must be freed before the memset loses its pointer.
    if (slot->kept_image) mem_free(slot->kept_image);
    drop_texture(slot);
    std::memset(slot, 0, sizeof(*slot));
    tex_count--;
}

void tex_release_all() {
    for (TEX_DATA& slot : tex_table) tex_release(&slot);
}

TEX_DATA* tex_load(const char* label) {
    const uint32_t format_class = load_format_class();
    frame_resync = 10;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    TEX_DATA* slot = fetch_into_slot(label, &bytes, &size);
    if (!slot) return nullptr;
    if (!expand_if_packed(slot, &bytes, &size)) {
        tex_release(slot);
        return nullptr;
    }
    make_texture(slot, bytes, size, format_class);
    mem_free(bytes);
    fileok_add(label);
    return slot;
}

TEX_DATA* tex_load_kept(TEX_DATA** kept, const char* label) {
    TEX_DATA* slot = *kept;
    // A released slot is zeroed and a reused one carries another name, so a stale pointer leads to
    // a fresh load.
    if (!slot || !slot->used || std::strcmp(slot->name, label) != 0) *kept = tex_load(label);
    return *kept;
}

TEX_DATA* tex_load_variant(const char* label) {
    if (!label) return nullptr;
    char dl[64], overlay_label[64];
    std::snprintf(dl, sizeof(dl), "%s_DL", label);
    const char* fetched = cls_filectrl_exists(dl) ? dl : label;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    TEX_DATA* slot = fetch_into_slot(fetched, &bytes, &size);
    if (!slot) return nullptr;
    // The overlay name comes from the plain label even when the other variant was fetched: "face"
    // may load "face_DL" but looks for "face_M".
    std::snprintf(overlay_label, sizeof(overlay_label), "%s_M", label);
    const bool overlay = !dat_is_dl_edition() && !tex_m_overlay_off && cls_filectrl_exists(overlay_label);
    // The overlay is merged only into an expanded picture, before the texture is made; unpacked
    // data goes on unchanged.
    if (texfile_check(bytes, size)) {
        if (!expand_if_packed(slot, &bytes, &size)) {
            tex_release(slot);
            return nullptr;
        }
        auto* over_bytes = overlay ? static_cast<uint8_t*>(cls_filectrl_load(overlay_label)) : nullptr;
        if (over_bytes) {
            uint32_t over_size = cls_filectrl_size(overlay_label);
            // A scratch slot, needed only because expansion takes one; a full pool just means no
            // overlay.
            TEX_DATA* over_slot = tex_alloc(0);
            if (over_slot) set_name(over_slot, overlay_label);
            if (over_slot && texfile_check(over_bytes, over_size) &&
                expand_if_packed(over_slot, &over_bytes, &over_size)) {
                tex_merge_overlay(bytes, over_bytes);
            }
            // Null here when the overlay's expansion failed, as its packed bytes are already
            // freed.
            if (over_bytes) mem_free(over_bytes);
            tex_release(over_slot);
        }
    }
    make_texture(slot, bytes, size, kClass32);
    mem_free(bytes);
    fileok_add(label);
    return slot;
}

TEX_DATA* tex_load_deferred(const char* label) {
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    TEX_DATA* slot = fetch_into_slot(label, &bytes, &size);
    if (!slot) return nullptr;
    slot->image_kept = 1;
    if (texfile_check(bytes, size)) {
        if (!expand_if_packed(slot, &bytes, &size)) {
            tex_release(slot);
            return nullptr;
        }
        // The slot takes over the expanded image, so it is not freed here.
        slot->kept_image = bytes;
        slot->kept_image_size = size;
    } else {
        mem_free(bytes);
    }
    fileok_add(label);
    return slot;
}

void tex_restore(TEX_DATA* slot) {
    if (!slot) return;
    const uint32_t format_class = load_format_class();
    drop_texture(slot);
    // The kept image stays with the slot, so this can be repeated, each time with the current
    // colour depth setting. A slot without one ends up with no texture.
    if (slot->kept_image) make_texture(slot, slot->kept_image, slot->kept_image_size, format_class);
}

TEX_DATA* tex_create_target(int32_t width, int32_t height, const char* name) {
    square_up(&width, &height);
    TEX_DATA* slot = tex_alloc(1);
    if (!slot) return nullptr;
    // The slot is returned even when no texture could be made, so callers must check its texture.
    if (texture_mgr) {
        CSectionLock guard(texture_lock);
        slot->texture = texture_mgr->CreateRenderTarget(static_cast<uint32_t>(std::max(width, 0)),
                                                        static_cast<uint32_t>(std::max(height, 0)), kClass32);
    }
    set_name(slot, name);
    slot->render_target = 1;
    slot->width = width;
    slot->height = height;
    return slot;
}

void tex_make_size(TEX_DATA* slot, int32_t width, int32_t height) {
    if (!slot) return;
    square_up(&width, &height);
    drop_texture(slot);
    if (texture_mgr) {
        CSectionLock guard(texture_lock);
        slot->texture = texture_mgr->Create(static_cast<uint32_t>(std::max(width, 0)),
                                            static_cast<uint32_t>(std::max(height, 0)), kClass32);
    }
    set_name(slot, "make_size");
    slot->width = width;
    slot->height = height;
    // Replaces the requested size with the texture's picture size, if a texture was made.
    take_image_size(slot);
}

TEX_DATA* tex_capture_screen() {
    TEX_DATA* slot = tex_alloc(0);
    if (!slot) return nullptr;
    slot->texture = Game3D::CaptureBackBuffer();
    take_image_size(slot);
    return slot;
}

TEX_DATA* tex_create_from_memory(const void* bytes, uint32_t size) {
    if (!bytes) return nullptr;
    TEX_DATA* slot = tex_alloc(0);
    if (!slot) return nullptr;
    // The bytes remain the caller's and are not expanded here; the slot keeps the name "create".
    make_texture(slot, bytes, size, kClass32);
    return slot;
}
