// The texture pool: pictures by archive label.
#pragma once
#include <cstdint>

class CTexture;

struct TEX_DATA {
    uint8_t used;
    uint8_t render_target;
    uint8_t image_kept;
    int32_t id;
    int32_t width, height;
    int32_t origin_x, origin_y;
    int32_t first_origin_x, first_origin_y;
    int32_t packed_width, packed_height;
    CTexture* texture;
    char name[256];
    void* kept_image;
    uint32_t kept_image_size;
};

// The slot of the picture, or null.
TEX_DATA* tex_load(const char* label);
void tex_release(TEX_DATA* slot);

// The pool as a whole: cleared at the game's start, released at its end.
void tex_pool_clear();
void tex_release_all();
