// The size of the picture a texture slot holds: a packed picture lies in the top-left corner of a power-of-two
// canvas, so a screen that scales a whole picture takes its own size, not the canvas's.
#pragma once
#include <cstdint>

#include "gfx/tex_data.hpp"

inline int32_t picture_width(const TEX_DATA* t) {
    return !t ? 0 : t->packed_width > 0 ? t->packed_width : t->width;
}
inline int32_t picture_height(const TEX_DATA* t) {
    return !t ? 0 : t->packed_height > 0 ? t->packed_height : t->height;
}
