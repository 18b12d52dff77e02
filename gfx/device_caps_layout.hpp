// Byte layout of DeviceCaps, the digest of the device's capabilities (184 bytes; the system file keeps a copy).
// Flag bytes are 1 when the capability is present; numbers are little-endian u32, six of them floats.
#pragma once
#include <cstdint>

constexpr uint32_t DEVICE_CAPS_SIZE = 184;

constexpr uint32_t OFF_CAPS_PURE_DEVICE = 0;      // u8 x 3: pure device, hardware T&L, hardware rasterisation
constexpr uint32_t OFF_CAPS_DEVICE_TYPE = 4;      // u32
constexpr uint32_t OFF_CAPS_ANISO_MIN = 8;        // u8: anisotropic minification
constexpr uint32_t OFF_CAPS_ANISO_MAG = 9;        // u8: anisotropic magnification
constexpr uint32_t OFF_CAPS_DITHER = 10;          // u8 x 3: dither, depth bias, W buffer
constexpr uint32_t OFF_CAPS_AUTOGEN_MIPMAP = 13;  // u8
constexpr uint32_t OFF_CAPS_Z_CMP = 14;           // u8 x 8
constexpr uint32_t OFF_CAPS_SRC_BLEND = 22;       // u8 x 14
constexpr uint32_t OFF_CAPS_DEST_BLEND = 36;      // u8 x 14, the same order
constexpr uint32_t OFF_CAPS_TEXTURE = 50;         // u8 x 5: cube map, mipmap, perspective, POW2, SQUAREONLY
constexpr uint32_t OFF_CAPS_TEXTURE_POW2 = 53;    // set when textures must be powers of two
constexpr uint32_t OFF_CAPS_TEXTURE_SQUARE = 54;  // set when textures must be square
constexpr uint32_t OFF_CAPS_ADDRESS = 55;         // u8 x 6
constexpr uint32_t OFF_CAPS_MAX_ANISOTROPY = 64;  // u32
constexpr uint32_t OFF_CAPS_MAX_TEX_WIDTH = 68;   // u32
constexpr uint32_t OFF_CAPS_MAX_TEX_HEIGHT = 72;  // u32
constexpr uint32_t OFF_CAPS_MAX_TEX_REPEAT = 76;  // u32
constexpr uint32_t OFF_CAPS_MAX_TEX_ASPECT = 80;  // u32
constexpr uint32_t OFF_CAPS_STENCIL = 84;         // u8 x 9
constexpr uint32_t OFF_CAPS_FILTER = 93;          // u8 x 12
constexpr uint32_t OFF_CAPS_STRETCH_FILTER = 105; // u8 x 4
constexpr uint32_t OFF_CAPS_MAX_VERTEX_W = 112;   // f32, then the four guard bands and the point size
constexpr uint32_t OFF_CAPS_GUARD_BAND = 116;     // f32 x 4: left, top, right, bottom
constexpr uint32_t OFF_CAPS_MAX_POINT_SIZE = 132; // f32
constexpr uint32_t OFF_CAPS_MAX_PRIMITIVES = 136; // u32 x 7: primitives, index, stages, textures, lights,
                                                  // blend matrices, blend index
constexpr uint32_t OFF_CAPS_VS_VERSION = 164;     // u32: major in bits 8-15, minor in bits 0-7
constexpr uint32_t OFF_CAPS_PS_VERSION = 168;     // u32
constexpr uint32_t OFF_CAPS_MAX_VS_CONST = 172;   // u32
constexpr uint32_t OFF_CAPS_DYNAMIC_FLOW = 176;   // u32
constexpr uint32_t OFF_CAPS_STATIC_FLOW = 180;    // u32
static_assert(OFF_CAPS_STATIC_FLOW + 4 == DEVICE_CAPS_SIZE);
