// One slot of the texture pool. The packed-image expansion fills its origin and packed-size fields.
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
    uint8_t* kept_image;
    uint32_t kept_image_size;
};
