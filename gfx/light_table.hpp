// The process's four light slots and the 272-byte block of shader constants they are packed into.
#pragma once
#include <cstdint>

// One light slot, in the device's light layout.
struct D3DLIGHT9 {
    uint32_t Type; // 3 = directional
    float Diffuse[4];
    float Specular[4];
    float Ambient[4];
    float Position[3];
    float Direction[3];
    float Range;
    float Falloff;
    float Attenuation0;
    float Attenuation1;
    float Attenuation2;
    float Theta;
    float Phi;
};
static_assert(sizeof(D3DLIGHT9) == 104);

constexpr uint32_t kLightDirectional = 3;

// The light block read by the model effects (byte offsets).
constexpr uint32_t LIGHT_BLOCK_SIZE = 272;
constexpr uint32_t LIGHT_BLOCK_ENABLED = 0;      // 4 x i32 0/1
constexpr uint32_t LIGHT_BLOCK_DIRECTIONAL = 16; // 4 x i32 0/1
constexpr uint32_t LIGHT_BLOCK_ATTENUATION = 32; // 4 x float, attenuation 1
constexpr uint32_t LIGHT_BLOCK_POSITION = 48;    // 4 x (x, y, z, 1)
constexpr uint32_t LIGHT_BLOCK_DIRECTION = 112;  // 4 x (x, y, z, 1)
constexpr uint32_t LIGHT_BLOCK_DIFFUSE = 176;    // 4 x (r, g, b, a)
constexpr uint32_t LIGHT_BLOCK_SPECULAR = 240;   // slot 0's (r, g, b, a)
constexpr uint32_t LIGHT_BLOCK_AMBIENT = 256;    // the global ambient (r, g, b, a)
static_assert(LIGHT_BLOCK_AMBIENT + 16 == LIGHT_BLOCK_SIZE);

struct LightTable {
    D3DLIGHT9 lights[4];
    uint8_t lightOn[4];
    float ambient[4];

    bool Initialize();
    void Pack(uint8_t* block) const;
};

extern LightTable light_table;
