// The states a fresh device holds: the engine reads every one of them back once after creation and keeps them as
// its defaults, so they must be the classic device's documented starting values.
#pragma once
#include <bit>
#include <cstdint>

#include "platform/gpu/gpu_types.hpp"

namespace plat::gpu {

// One row of a default table. The value is the raw 32-bit word as the state is stored, so float
// states hold the bits of the float and not a rounded number.
struct StateDefault {
    uint32_t state;
    uint32_t value;
};

// Keeps the bit pattern where a plain conversion would change it: 1.0f becomes 0x3F800000 and
// 64.0f becomes 0x42800000, while a cast would give 1 and 64. Being constexpr, it lets the tables
// be built at compile time.
constexpr uint32_t fbits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// The 103 render states in the order of their numbers; ZENABLE is TRUE only with an automatic depth buffer.
inline constexpr StateDefault RENDER_STATE_DEFAULTS[] = {
    {RS_ZENABLE, ZB_FALSE},
    {RS_FILLMODE, FILL_SOLID},
    {RS_SHADEMODE, SHADE_GOURAUD},
    {RS_ZWRITEENABLE, 1},
    {RS_ALPHATESTENABLE, 0},
    {RS_LASTPIXEL, 1},
    {RS_SRCBLEND, BLEND_ONE},
    {RS_DESTBLEND, BLEND_ZERO},
    {RS_CULLMODE, CULL_CCW},
    {RS_ZFUNC, CMP_LESSEQUAL},
    {RS_ALPHAREF, 0},
    {RS_ALPHAFUNC, CMP_ALWAYS},
    {RS_DITHERENABLE, 0},
    {RS_ALPHABLENDENABLE, 0},
    {RS_FOGENABLE, 0},
    {RS_SPECULARENABLE, 0},
    {RS_FOGCOLOR, 0},
    {RS_FOGTABLEMODE, FOG_NONE},
    {RS_FOGSTART, fbits(0.0f)},
    {RS_FOGEND, fbits(1.0f)},
    {RS_FOGDENSITY, fbits(1.0f)},
    {RS_RANGEFOGENABLE, 0},
    {RS_STENCILENABLE, 0},
    {RS_STENCILFAIL, STENCILOP_KEEP},
    {RS_STENCILZFAIL, STENCILOP_KEEP},
    {RS_STENCILPASS, STENCILOP_KEEP},
    {RS_STENCILFUNC, CMP_ALWAYS},
    {RS_STENCILREF, 0},
    {RS_STENCILMASK, 0xFFFFFFFFu},
    {RS_STENCILWRITEMASK, 0xFFFFFFFFu},
    {RS_TEXTUREFACTOR, 0xFFFFFFFFu},
    {128, 0},
    {129, 0},
    {130, 0},
    {131, 0},
    {132, 0},
    {133, 0},
    {134, 0},
    {135, 0}, // WRAP0-7
    {RS_CLIPPING, 1},
    {RS_LIGHTING, 1},
    {RS_AMBIENT, 0},
    {RS_FOGVERTEXMODE, FOG_NONE},
    {RS_COLORVERTEX, 1},
    {RS_LOCALVIEWER, 1},
    {RS_NORMALIZENORMALS, 0},
    {RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1},
    {RS_SPECULARMATERIALSOURCE, MCS_COLOR2},
    {RS_AMBIENTMATERIALSOURCE, MCS_MATERIAL},
    {RS_EMISSIVEMATERIALSOURCE, MCS_MATERIAL},
    {RS_VERTEXBLEND, 0},
    {RS_CLIPPLANEENABLE, 0},
    {RS_POINTSIZE, fbits(1.0f)},
    {RS_POINTSIZE_MIN, fbits(1.0f)},
    {RS_POINTSPRITEENABLE, 0},
    {RS_POINTSCALEENABLE, 0},
    {RS_POINTSCALE_A, fbits(1.0f)},
    {RS_POINTSCALE_B, fbits(0.0f)},
    {RS_POINTSCALE_C, fbits(0.0f)},
    {RS_MULTISAMPLEANTIALIAS, 1},
    {RS_MULTISAMPLEMASK, 0xFFFFFFFFu},
    {RS_PATCHEDGESTYLE, 0},
    {RS_DEBUGMONITORTOKEN, 0},
    {RS_POINTSIZE_MAX, fbits(64.0f)},
    {RS_INDEXEDVERTEXBLENDENABLE, 0},
    {RS_COLORWRITEENABLE, 0xF},
    {RS_TWEENFACTOR, fbits(0.0f)},
    {RS_BLENDOP, BLENDOP_ADD},
    {RS_POSITIONDEGREE, DEGREE_CUBIC},
    {RS_NORMALDEGREE, DEGREE_LINEAR},
    {RS_SCISSORTESTENABLE, 0},
    {RS_SLOPESCALEDEPTHBIAS, 0},
    {RS_ANTIALIASEDLINEENABLE, 0},
    {RS_MINTESSELLATIONLEVEL, fbits(1.0f)},
    {RS_MAXTESSELLATIONLEVEL, fbits(1.0f)},
    {RS_ADAPTIVETESS_X, fbits(0.0f)},
    {RS_ADAPTIVETESS_Y, fbits(0.0f)},
    {RS_ADAPTIVETESS_Z, fbits(1.0f)},
    {RS_ADAPTIVETESS_W, fbits(0.0f)},
    {RS_ENABLEADAPTIVETESSELLATION, 0},
    {RS_TWOSIDEDSTENCILMODE, 0},
    {RS_CCW_STENCILFAIL, STENCILOP_KEEP},
    {RS_CCW_STENCILZFAIL, STENCILOP_KEEP},
    {RS_CCW_STENCILPASS, STENCILOP_KEEP},
    {RS_CCW_STENCILFUNC, CMP_ALWAYS},
    {RS_COLORWRITEENABLE1, 0xF},
    {RS_COLORWRITEENABLE2, 0xF},
    {RS_COLORWRITEENABLE3, 0xF},
    {RS_BLENDFACTOR, 0xFFFFFFFFu},
    {RS_SRGBWRITEENABLE, 0},
    {RS_DEPTHBIAS, 0},
    {198, 0},
    {199, 0},
    {200, 0},
    {201, 0},
    {202, 0},
    {203, 0},
    {204, 0},
    {205, 0}, // WRAP8-15
    {RS_SEPARATEALPHABLENDENABLE, 0},
    {RS_SRCBLENDALPHA, BLEND_ONE},
    {RS_DESTBLENDALPHA, BLEND_ZERO},
    {RS_BLENDOPALPHA, BLENDOP_ADD},
};
// Stops the build when a row is added or lost. It checks just the count, so a state listed twice
// in place of another, or a wrong value, would still pass.
static_assert(sizeof(RENDER_STATE_DEFAULTS) / sizeof(StateDefault) == 103);

// The 18 texture-stage states; stage 0 differs (MODULATE / SELECTARG1) and TEXCOORDINDEX is the stage number.
inline constexpr uint32_t STAGE_STATES[] = {
    TSS_COLOROP,        TSS_COLORARG1,
    TSS_COLORARG2,      TSS_ALPHAOP,
    TSS_ALPHAARG1,      TSS_ALPHAARG2,
    TSS_BUMPENVMAT00,   TSS_BUMPENVMAT01,
    TSS_BUMPENVMAT10,   TSS_BUMPENVMAT11,
    TSS_TEXCOORDINDEX,  TSS_BUMPENVLSCALE,
    TSS_BUMPENVLOFFSET, TSS_TEXTURETRANSFORMFLAGS,
    TSS_COLORARG0,      TSS_ALPHAARG0,
    TSS_RESULTARG,      TSS_CONSTANT,
};
// This list holds state numbers without values, because some defaults depend on the stage;
// stage_state_default() supplies the value for a stage and state. A state added here needs a case
// there unless its default is zero.
static_assert(sizeof(STAGE_STATES) / sizeof(uint32_t) == 18);

// Gives the starting value of one state of one stage. The function does not check its arguments: a
// state it does not know falls through to 0, just like one whose default really is 0.
constexpr uint32_t stage_state_default(uint32_t stage, uint32_t state) {
    switch (state) {
    case TSS_COLOROP:
        // Stage 0 multiplies the texture by the current colour, and stage 1 is disabled, which
        // ends the chain. From these defaults stage_key() records stage 0 in full and just the
        // disabled operation for stage 1, so a fresh device runs a single stage.
        return stage == 0 ? TOP_MODULATE : TOP_DISABLE;
    case TSS_ALPHAOP:
        // Stage 0 takes its alpha from the first argument alone, so by default the texture's alpha
        // is used and the vertex colour's alpha plays no part.
        return stage == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
    case TSS_COLORARG1:
    case TSS_ALPHAARG1:
        // The first argument is the texture in every stage, so enabling a later stage needs just
        // its operation and a texture.
        return TA_TEXTURE;
    case TSS_COLORARG2:
    case TSS_ALPHAARG2:
    case TSS_COLORARG0:
    case TSS_ALPHAARG0:
    case TSS_RESULTARG:
        // The current colour is the result of the stage before; in stage 0, where there is none,
        // it is the diffuse colour. As the result argument it means that a stage passes its output
        // on to the next one.
        return TA_CURRENT;
    case TSS_TEXCOORDINDEX:
        // Stage n reads coordinate set n, so stage 2 starts with set 2 and no flag bits above the
        // set number.
        return stage;
    default:
        // Covers the bump matrix, the luminance scale and offset, the transform flags and the
        // constant. The float states among them need no fbits(), because 0.0f has all bits zero.
        return 0;
    }
}

// The 13 sampler states.
inline constexpr StateDefault SAMPLER_STATE_DEFAULTS[] = {
    {SAMP_ADDRESSU, TADDRESS_WRAP}, {SAMP_ADDRESSV, TADDRESS_WRAP}, {SAMP_ADDRESSW, TADDRESS_WRAP},
    {SAMP_BORDERCOLOR, 0},          {SAMP_MAGFILTER, TEXF_POINT},   {SAMP_MINFILTER, TEXF_POINT},
    {SAMP_MIPFILTER, TEXF_NONE},    {SAMP_MIPMAPLODBIAS, 0},        {SAMP_MAXMIPLEVEL, 0},
    {SAMP_MAXANISOTROPY, 1},        {SAMP_SRGBTEXTURE, 0},          {SAMP_ELEMENTINDEX, 0},
    {SAMP_DMAPOFFSET, 0},
};
// As with the render states, this guards the number of rows and not their contents. The
// level-of-detail bias is a float state, and its plain 0 is the same word as 0.0f.
static_assert(sizeof(SAMPLER_STATE_DEFAULTS) / sizeof(StateDefault) == 13);

} // namespace plat::gpu
