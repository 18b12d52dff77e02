// The names of the map pictures: the picture of a map layer is the archive image "CID_MAP_<name>" with the name
// at the index the map's MAP_PARA record gives for that layer.
#pragma once
#include <cstdint>

constexpr int32_t kMapImageNames = 255;

// The name at the index; index 0 ("TEST") and indexes outside the table mean that the layer has no picture
// (null).
const char* map_image_name(int32_t index);
