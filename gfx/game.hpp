// The engine's 2D blitter: the screen quad (one dynamic vertex buffer holding one textured quad at a time), the
// scaling effect made from the archive's DID_BIC_FX text, and the list of shader effects.
#pragma once
#include <cstdint>

#include "platform/gpu/device.hpp"
#include "platform/gpu/effect.hpp"

class Game {
public:
    static bool Initialize();
    static void ReleaseQuad();
    // Makes the screen-quad vertex buffer again after a device reset.
    static bool RestoreVertexBuffer();

    static plat::gpu::VertexBuffer* quadBuffer;
    static plat::gpu::Effect* scalingEffect;
};

// Releases every effect of the effect list (shutdown).
void VelaShaderFx_DeleteAll();
