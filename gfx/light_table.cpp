// Light slots as the boot leaves them, and their packing for the model effects.
#include "gfx/light_table.hpp"

#include <cstring>

#include "platform/bytes.hpp"

// Keeps four light slots and a global ambient colour, and lays them out as the shader constant
// block. Initialize resets the slots with their lights off but leaves the ambient as it was. Pack
// rewrites the whole block from the current state.
LightTable light_table;

bool LightTable::Initialize() {
    for (int i = 0; i < 4; i++) {
        D3DLIGHT9& l = lights[i];
        std::memset(&l, 0, sizeof(l));
        l.Ambient[0] = l.Ambient[1] = l.Ambient[2] = 1.0f;
        l.Range = 100.0f;
        l.Attenuation0 = l.Attenuation1 = l.Attenuation2 = 0.1f;
        lightOn[i] = 0;
    }
    return true;
}

void LightTable::Pack(uint8_t* block) const {
    // Needed because a slot that is off is skipped below, and its old values would otherwise stay
    // in the block.
    std::memset(block, 0, LIGHT_BLOCK_SIZE);
    auto put4 = [block](uint32_t off, const float* v, int n, float last) {
        for (int k = 0; k < n; k++) plat::wr_f32(block, off + 4 * k, v[k]);
        if (n == 3) plat::wr_f32(block, off + 12, last);
    };
    for (uint32_t i = 0; i < 4; i++) {
        const D3DLIGHT9& l = lights[i];
        plat::wr_u32(block, LIGHT_BLOCK_ENABLED + 4 * i, lightOn[i] ? 1 : 0);
        if (!lightOn[i]) continue;
        plat::wr_u32(block, LIGHT_BLOCK_DIRECTIONAL + 4 * i, l.Type == kLightDirectional ? 1 : 0);
        plat::wr_f32(block, LIGHT_BLOCK_ATTENUATION + 4 * i, l.Attenuation1);
        // Slot 2 starts at 48 + 32 = 80, with its fourth float at 92.
        put4(LIGHT_BLOCK_POSITION + 16 * i, l.Position, 3, 1.0f);
        put4(LIGHT_BLOCK_DIRECTION + 16 * i, l.Direction, 3, 1.0f);
        put4(LIGHT_BLOCK_DIFFUSE + 16 * i, l.Diffuse, 4, 0.0f);
    }
    // Taken from slot 0 even while that slot is off.
    put4(LIGHT_BLOCK_SPECULAR, lights[0].Specular, 4, 0.0f);
    put4(LIGHT_BLOCK_AMBIENT, ambient, 4, 0.0f);
}
