// Values and records of the device layer. The numbers are the ones the engine stores in its caches and in the
// system file (state indices, format codes, results), so they keep the classic device API's numbering.
#pragma once
#include <cstdint>

namespace plat::gpu {

using Result = int32_t;
using Color = uint32_t; // ARGB in one little-endian word: bytes B, G, R, A

// Sets the high half to 0x8876 and puts the code in the low half: 2156 is 0x86C, giving
// 0x8876086C. Bit 31 is set, so the signed Result is negative and failed() is true. A code must
// fit in 16 bits, or the OR would mix it into the high half.
constexpr Result make_result(uint32_t code) {
    return static_cast<Result>(0x88760000u | code);
}
// Tests only the sign, so it covers the make_result codes and the E_ codes below alike.
constexpr bool failed(Result r) {
    return r < 0;
}
// Any non-negative value counts as success, not just OK, so test with this rather than comparing
// with zero.
constexpr bool succeeded(Result r) {
    return r >= 0;
}

constexpr Result OK = 0;
// These three lie outside the 0x8876 range but also have bit 31 set. The cast from unsigned is
// needed because the literals don't fit in a positive int32_t.
constexpr Result E_FAIL = static_cast<Result>(0x80004005u);
constexpr Result E_OUTOFMEMORY = static_cast<Result>(0x8007000Eu);
constexpr Result E_INVALIDARG = static_cast<Result>(0x80070057u);
constexpr Result ERR_OUTOFVIDEOMEMORY = make_result(380);
constexpr Result ERR_WRONGTEXTUREFORMAT = make_result(2072);
constexpr Result ERR_UNSUPPORTEDCOLOROPERATION = make_result(2073);
constexpr Result ERR_UNSUPPORTEDCOLORARG = make_result(2074);
constexpr Result ERR_UNSUPPORTEDALPHAOPERATION = make_result(2075);
constexpr Result ERR_UNSUPPORTEDALPHAARG = make_result(2076);
constexpr Result ERR_TOOMANYOPERATIONS = make_result(2077);
constexpr Result ERR_CONFLICTINGTEXTUREFILTER = make_result(2078);
constexpr Result ERR_UNSUPPORTEDFACTORVALUE = make_result(2079);
constexpr Result ERR_CONFLICTINGRENDERSTATE = make_result(2081);
constexpr Result ERR_UNSUPPORTEDTEXTUREFILTER = make_result(2082);
constexpr Result ERR_CONFLICTINGTEXTUREPALETTE = make_result(2086);
constexpr Result ERR_DRIVERINTERNALERROR = make_result(2087);
constexpr Result ERR_NOTFOUND = make_result(2150);
constexpr Result ERR_MOREDATA = make_result(2151);
// Lost (0x88760868) and not reset (0x88760869) are separate codes: in the classic API the first
// means the device can't be reset yet, the second that it can.
constexpr Result ERR_DEVICELOST = make_result(2152);
constexpr Result ERR_DEVICENOTRESET = make_result(2153);
constexpr Result ERR_NOTAVAILABLE = make_result(2154);
constexpr Result ERR_INVALIDDEVICE = make_result(2155);
constexpr Result ERR_INVALIDCALL = make_result(2156);
constexpr Result XERR_CANNOTMODIFYINDEXBUFFER = make_result(2900);
constexpr Result XERR_INVALIDMESH = make_result(2901);
constexpr Result XERR_CANNOTATTRSORT = make_result(2902);
constexpr Result XERR_SKINNINGNOTSUPPORTED = make_result(2903);
constexpr Result XERR_TOOMANYINFLUENCES = make_result(2904);
constexpr Result XERR_INVALIDDATA = make_result(2905);

// The first character lands in the lowest byte, so in little-endian memory the code reads in
// order: 'D','X','T','1' gives 0x31545844. Each char passes through uint8_t first because a signed
// char above 0x7F would otherwise sign-extend and fill the higher bytes.
constexpr uint32_t make_fourcc(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// Pixel formats (the values stored in the adapter lists).
enum Format : uint32_t {
    // Zero, so a zero-initialised record reads as having no format.
    FMT_UNKNOWN = 0,
    FMT_R8G8B8 = 20,
    // Channel names run from the highest bits to the lowest. Alpha is the top byte here, which
    // matches the Color layout of B, G, R, A in memory.
    FMT_A8R8G8B8 = 21,
    FMT_X8R8G8B8 = 22,
    FMT_R5G6B5 = 23,
    FMT_X1R5G5B5 = 24,
    FMT_A1R5G5B5 = 25,
    FMT_A4R4G4B4 = 26,
    FMT_R3G3B2 = 27,
    FMT_A8 = 28,
    FMT_A8R3G3B2 = 29,
    FMT_X4R4G4B4 = 30,
    FMT_A2B10G10R10 = 31,
    // Red is the lowest byte here, so memory order is R, G, B, A. Copying between this and
    // FMT_A8R8G8B8 needs red and blue swapped.
    FMT_A8B8G8R8 = 32,
    FMT_X8B8G8R8 = 33,
    FMT_G16R16 = 34,
    FMT_A2R10G10B10 = 35,
    FMT_A16B16G16R16 = 36,
    FMT_A8P8 = 40,
    FMT_P8 = 41,
    FMT_L8 = 50,
    FMT_A8L8 = 51,
    FMT_A4L4 = 52,
    FMT_V8U8 = 60,
    FMT_L6V5U5 = 61,
    FMT_X8L8V8U8 = 62,
    FMT_Q8W8V8U8 = 63,
    FMT_V16U16 = 64,
    FMT_A2W10V10U10 = 67,
    FMT_D16_LOCKABLE = 70,
    FMT_D32 = 71,
    FMT_D15S1 = 73,
    FMT_D24S8 = 75,
    FMT_D24X8 = 77,
    FMT_D24X4S4 = 79,
    FMT_D16 = 80,
    FMT_L16 = 81,
    FMT_D32F_LOCKABLE = 82,
    FMT_D24FS8 = 83,
    FMT_VERTEXDATA = 100,
    FMT_INDEX16 = 101,
    FMT_INDEX32 = 102,
    FMT_Q16W16V16U16 = 110,
    FMT_R16F = 111,
    FMT_G16R16F = 112,
    FMT_A16B16G16R16F = 113,
    FMT_R32F = 114,
    FMT_G32R32F = 115,
    FMT_A32B32G32R32F = 116,
    FMT_CxV8U8 = 117,
    // From here the values are four-character codes far above the small numbers before them (UYVY
    // is 0x59565955), so a format can't directly index a small table.
    FMT_UYVY = make_fourcc('U', 'Y', 'V', 'Y'),
    FMT_YUY2 = make_fourcc('Y', 'U', 'Y', '2'),
    FMT_R8G8_B8G8 = make_fourcc('R', 'G', 'B', 'G'),
    FMT_G8R8_G8B8 = make_fourcc('G', 'R', 'G', 'B'),
    FMT_DXT1 = make_fourcc('D', 'X', 'T', '1'),
    FMT_DXT2 = make_fourcc('D', 'X', 'T', '2'),
    FMT_DXT3 = make_fourcc('D', 'X', 'T', '3'),
    FMT_DXT4 = make_fourcc('D', 'X', 'T', '4'),
    FMT_DXT5 = make_fourcc('D', 'X', 'T', '5'),
};

enum Pool : uint32_t { POOL_DEFAULT = 0, POOL_MANAGED = 1, POOL_SYSTEMMEM = 2, POOL_SCRATCH = 3 };

// Usage bits.
constexpr uint32_t USAGE_RENDERTARGET = 0x1;
constexpr uint32_t USAGE_DEPTHSTENCIL = 0x2;
constexpr uint32_t USAGE_WRITEONLY = 0x8;
constexpr uint32_t USAGE_SOFTWAREPROCESSING = 0x10;
constexpr uint32_t USAGE_DYNAMIC = 0x200;

// Lock flags.
constexpr uint32_t LOCK_READONLY = 0x10;
// Lock flags and usage bits are separate sets that reuse values: 0x10 is LOCK_READONLY here and
// USAGE_SOFTWAREPROCESSING above. Both are plain uint32_t, so the compiler won't catch a mix-up.
constexpr uint32_t LOCK_NOOVERWRITE = 0x1000;
constexpr uint32_t LOCK_DISCARD = 0x2000;

enum ResourceType : uint32_t {
    RTYPE_SURFACE = 1,
    RTYPE_VOLUME = 2,
    RTYPE_TEXTURE = 3,
    RTYPE_VERTEXBUFFER = 6,
    RTYPE_INDEXBUFFER = 7
};

// Vertex declarations: one element per vertex member, ended by an element of stream 0xFF.
enum DeclType : uint8_t {
    DECLTYPE_FLOAT1 = 0,
    DECLTYPE_FLOAT2 = 1,
    DECLTYPE_FLOAT3 = 2,
    DECLTYPE_FLOAT4 = 3,
    // Four bytes packed in one word, the same size as FLOAT1, so the size alone doesn't tell the
    // two apart.
    DECLTYPE_D3DCOLOR = 4,
    DECLTYPE_UNUSED = 17
};
enum DeclUsage : uint8_t {
    DECLUSAGE_POSITION = 0,
    DECLUSAGE_BLENDWEIGHT = 1,
    DECLUSAGE_BLENDINDICES = 2,
    DECLUSAGE_NORMAL = 3,
    DECLUSAGE_TEXCOORD = 5,
    DECLUSAGE_TANGENT = 6,
    DECLUSAGE_BINORMAL = 7,
    DECLUSAGE_COLOR = 10
};
// Two 16-bit and four 8-bit members pack into 8 bytes with no padding. Type and Usage hold
// DeclType and DeclUsage values in plain bytes.
struct VertexElement {
    uint16_t Stream;
    // Byte offset of the member from the start of the vertex in its stream.
    uint16_t Offset;
    uint8_t Type;
    uint8_t Method;
    uint8_t Usage;
    // Tells elements with the same Usage apart, such as texture coordinate sets 0 and 1.
    uint8_t UsageIndex;
};
// Code walking a declaration has to check Stream for 0xFF before using the other members. An array
// without this entry gives the walk no place to stop.
constexpr VertexElement DECL_END = {0xFF, 0, DECLTYPE_UNUSED, 0, 0, 0};
// Bytes of one element of the type; 0 for a type the device does not read.
constexpr uint32_t decl_type_bytes(uint8_t type) {
    // Adding these sizes gives packed offsets: FLOAT3, D3DCOLOR and FLOAT2 sit at 0, 12 and 16 and
    // make a 24-byte vertex. DECLTYPE_UNUSED falls through to 0, so check for 0 before using the
    // result as a size.
    return type == DECLTYPE_FLOAT1     ? 4
           : type == DECLTYPE_FLOAT2   ? 8
           : type == DECLTYPE_FLOAT3   ? 12
           : type == DECLTYPE_FLOAT4   ? 16
           : type == DECLTYPE_D3DCOLOR ? 4
                                       : 0;
}
enum DevType : uint32_t { DEVTYPE_HAL = 1, DEVTYPE_REF = 2, DEVTYPE_SW = 3 };
enum BackBufferType : uint32_t { BACKBUFFER_TYPE_MONO = 0 };

// Device creation behaviour bits.
constexpr uint32_t CREATE_MULTITHREADED = 0x4;
// In the classic API a caller picks one of the three vertex processing bits; the multithreaded bit
// may be added to it.
constexpr uint32_t CREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr uint32_t CREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr uint32_t CREATE_MIXED_VERTEXPROCESSING = 0x80;

// Starts at 1, so the zero in a cleared PresentParameters is none of these and the field has to be
// set.
enum SwapEffect : uint32_t { SWAPEFFECT_DISCARD = 1, SWAPEFFECT_FLIP = 2, SWAPEFFECT_COPY = 3 };
constexpr uint32_t PRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;
constexpr uint32_t PRESENT_INTERVAL_DEFAULT = 0;
constexpr uint32_t PRESENT_INTERVAL_ONE = 1;
// Only the top bit is set, which makes this the largest of the intervals as a number. Compare for
// equality: a test such as interval >= 1 would take it for a synchronised present.
constexpr uint32_t PRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

// Render states (index of the engine's 210-entry cache).
enum RenderState : uint32_t {
    RS_ZENABLE = 7,
    RS_FILLMODE = 8,
    RS_SHADEMODE = 9,
    RS_ZWRITEENABLE = 14,
    RS_ALPHATESTENABLE = 15,
    RS_LASTPIXEL = 16,
    RS_SRCBLEND = 19,
    RS_DESTBLEND = 20,
    RS_CULLMODE = 22,
    RS_ZFUNC = 23,
    RS_ALPHAREF = 24,
    RS_ALPHAFUNC = 25,
    RS_DITHERENABLE = 26,
    RS_ALPHABLENDENABLE = 27,
    RS_FOGENABLE = 28,
    RS_SPECULARENABLE = 29,
    RS_FOGCOLOR = 34,
    RS_FOGTABLEMODE = 35,
    // State values are 32-bit words. In the classic API the fog start, end and density carry the
    // bits of a float, so 1.0f is stored as 0x3F800000, not as 1.
    RS_FOGSTART = 36,
    RS_FOGEND = 37,
    RS_FOGDENSITY = 38,
    RS_RANGEFOGENABLE = 48,
    RS_STENCILENABLE = 52,
    RS_STENCILFAIL = 53,
    RS_STENCILZFAIL = 54,
    RS_STENCILPASS = 55,
    RS_STENCILFUNC = 56,
    RS_STENCILREF = 57,
    RS_STENCILMASK = 58,
    RS_STENCILWRITEMASK = 59,
    RS_TEXTUREFACTOR = 60,
    // The wrap states are not one run: RS_WRAP0 + 8 is 136, which is RS_CLIPPING. Sets from 8 up
    // count from RS_WRAP8.
    RS_WRAP0 = 128,
    RS_CLIPPING = 136,
    RS_LIGHTING = 137,
    RS_AMBIENT = 139,
    RS_FOGVERTEXMODE = 140,
    RS_COLORVERTEX = 141,
    RS_LOCALVIEWER = 142,
    RS_NORMALIZENORMALS = 143,
    RS_DIFFUSEMATERIALSOURCE = 145,
    RS_SPECULARMATERIALSOURCE = 146,
    RS_AMBIENTMATERIALSOURCE = 147,
    RS_EMISSIVEMATERIALSOURCE = 148,
    RS_VERTEXBLEND = 151,
    RS_CLIPPLANEENABLE = 152,
    RS_POINTSIZE = 154,
    RS_POINTSIZE_MIN = 155,
    RS_POINTSPRITEENABLE = 156,
    RS_POINTSCALEENABLE = 157,
    RS_POINTSCALE_A = 158,
    RS_POINTSCALE_B = 159,
    RS_POINTSCALE_C = 160,
    RS_MULTISAMPLEANTIALIAS = 161,
    RS_MULTISAMPLEMASK = 162,
    RS_PATCHEDGESTYLE = 163,
    RS_DEBUGMONITORTOKEN = 165,
    RS_POINTSIZE_MAX = 166,
    RS_INDEXEDVERTEXBLENDENABLE = 167,
    RS_COLORWRITEENABLE = 168,
    RS_TWEENFACTOR = 170,
    RS_BLENDOP = 171,
    RS_POSITIONDEGREE = 172,
    RS_NORMALDEGREE = 173,
    RS_SCISSORTESTENABLE = 174,
    RS_SLOPESCALEDEPTHBIAS = 175,
    RS_ANTIALIASEDLINEENABLE = 176,
    RS_MINTESSELLATIONLEVEL = 178,
    RS_MAXTESSELLATIONLEVEL = 179,
    RS_ADAPTIVETESS_X = 180,
    RS_ADAPTIVETESS_Y = 181,
    RS_ADAPTIVETESS_Z = 182,
    RS_ADAPTIVETESS_W = 183,
    RS_ENABLEADAPTIVETESSELLATION = 184,
    RS_TWOSIDEDSTENCILMODE = 185,
    // The four counter-clockwise states keep the order of RS_STENCILFAIL to RS_STENCILFUNC, each
    // 133 higher: 53 becomes 186 and 56 becomes 189.
    RS_CCW_STENCILFAIL = 186,
    RS_CCW_STENCILZFAIL = 187,
    RS_CCW_STENCILPASS = 188,
    RS_CCW_STENCILFUNC = 189,
    // Masks 1 to 3 are consecutive here, but the first one is RS_COLORWRITEENABLE at 168, so it
    // can't be reached by subtracting from this value.
    RS_COLORWRITEENABLE1 = 190,
    RS_COLORWRITEENABLE2 = 191,
    RS_COLORWRITEENABLE3 = 192,
    RS_BLENDFACTOR = 193,
    RS_SRGBWRITEENABLE = 194,
    // Holds float bits in the classic API, like RS_SLOPESCALEDEPTHBIAS, so convert by copying the
    // bits and not by an integer cast.
    RS_DEPTHBIAS = 195,
    RS_WRAP8 = 198,
    RS_SEPARATEALPHABLENDENABLE = 206,
    RS_SRCBLENDALPHA = 207,
    RS_DESTBLENDALPHA = 208,
    RS_BLENDOPALPHA = 209,
};
// One more than the highest index, RS_BLENDOPALPHA at 209. Unnamed numbers in between still take a
// slot, and a state with a higher number needs this raised.
constexpr uint32_t RENDER_STATE_SLOTS = 210;

enum StageState : uint32_t {
    TSS_COLOROP = 1,
    TSS_COLORARG1 = 2,
    TSS_COLORARG2 = 3,
    TSS_ALPHAOP = 4,
    TSS_ALPHAARG1 = 5,
    TSS_ALPHAARG2 = 6,
    TSS_BUMPENVMAT00 = 7,
    TSS_BUMPENVMAT01 = 8,
    TSS_BUMPENVMAT10 = 9,
    TSS_BUMPENVMAT11 = 10,
    TSS_TEXCOORDINDEX = 11,
    TSS_BUMPENVLSCALE = 22,
    TSS_BUMPENVLOFFSET = 23,
    TSS_TEXTURETRANSFORMFLAGS = 24,
    // The third arguments were numbered apart from the others: TSS_COLORARG1 - 1 is TSS_COLOROP,
    // so argument states can't be computed from the argument number.
    TSS_COLORARG0 = 26,
    TSS_ALPHAARG0 = 27,
    TSS_RESULTARG = 28,
    TSS_CONSTANT = 32,
};
// Highest index, TSS_CONSTANT at 32, plus one. Slot 0 has no named state.
constexpr uint32_t STAGE_STATE_SLOTS = 33;

enum SamplerState : uint32_t {
    SAMP_ADDRESSU = 1,
    SAMP_ADDRESSV = 2,
    SAMP_ADDRESSW = 3,
    SAMP_BORDERCOLOR = 4,
    SAMP_MAGFILTER = 5,
    SAMP_MINFILTER = 6,
    SAMP_MIPFILTER = 7,
    SAMP_MIPMAPLODBIAS = 8,
    SAMP_MAXMIPLEVEL = 9,
    SAMP_MAXANISOTROPY = 10,
    SAMP_SRGBTEXTURE = 11,
    SAMP_ELEMENTINDEX = 12,
    SAMP_DMAPOFFSET = 13,
};
// Highest index, SAMP_DMAPOFFSET at 13, plus one; slot 0 is unnamed here too.
constexpr uint32_t SAMPLER_STATE_SLOTS = 14;
// Valid stage and sampler indices are 0 to 3. A full set of stage states is 4 * 33 = 132 words,
// and of sampler states 4 * 14 = 56.
constexpr uint32_t MAX_STAGES = 4; // stages and samplers the layer carries

// State values.
enum ZBufferType : uint32_t { ZB_FALSE = 0, ZB_TRUE = 1 };
enum FillMode : uint32_t { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
enum ShadeMode : uint32_t { SHADE_FLAT = 1, SHADE_GOURAUD = 2 };
// Up to BLEND_BLENDFACTOR, the matching PBLENDCAPS bit is 1 << (value - 1): BLEND_SRCALPHA is 5
// and its bit 0x10. BLEND_INVBLENDFACTOR has no bit of its own in the list below.
enum Blend : uint32_t {
    BLEND_ZERO = 1,
    BLEND_ONE = 2,
    BLEND_SRCCOLOR = 3,
    BLEND_INVSRCCOLOR = 4,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
    BLEND_DESTALPHA = 7,
    BLEND_INVDESTALPHA = 8,
    BLEND_DESTCOLOR = 9,
    BLEND_INVDESTCOLOR = 10,
    BLEND_SRCALPHASAT = 11,
    BLEND_BOTHSRCALPHA = 12,
    BLEND_BOTHINVSRCALPHA = 13,
    BLEND_BLENDFACTOR = 14,
    BLEND_INVBLENDFACTOR = 15,
};
enum BlendOp : uint32_t {
    BLENDOP_ADD = 1,
    // Subtracts the destination from the source; BLENDOP_REVSUBTRACT does the opposite.
    BLENDOP_SUBTRACT = 2,
    BLENDOP_REVSUBTRACT = 3,
    BLENDOP_MIN = 4,
    BLENDOP_MAX = 5
};
// Names the winding that is dropped, not the one that is drawn.
enum Cull : uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
// Value minus one is a mask of passing outcomes: 1 for less, 2 for equal, 4 for greater.
// CMP_NOTEQUAL is 6, and 5 is less plus greater. The matching PCMPCAPS bit is 1 << (value - 1).
enum Cmp : uint32_t {
    CMP_NEVER = 1,
    CMP_LESS = 2,
    CMP_EQUAL = 3,
    CMP_LESSEQUAL = 4,
    CMP_GREATER = 5,
    CMP_NOTEQUAL = 6,
    CMP_GREATEREQUAL = 7,
    CMP_ALWAYS = 8
};
// The exponential modes work from the fog density, the linear mode from fog start and end.
enum FogMode : uint32_t { FOG_NONE = 0, FOG_EXP = 1, FOG_EXP2 = 2, FOG_LINEAR = 3 };
enum StencilOp : uint32_t { STENCILOP_KEEP = 1 };
enum MaterialSource : uint32_t { MCS_MATERIAL = 0, MCS_COLOR1 = 1, MCS_COLOR2 = 2 };
enum DegreeType : uint32_t { DEGREE_LINEAR = 1, DEGREE_CUBIC = 3 };

enum TextureOp : uint32_t {
    // In the classic API, disabling the colour operation of a stage also ends the chain, so later
    // stages have no effect.
    TOP_DISABLE = 1,
    TOP_SELECTARG1 = 2,
    TOP_SELECTARG2 = 3,
    TOP_MODULATE = 4,
    TOP_MODULATE2X = 5,
    TOP_MODULATE4X = 6,
    TOP_ADD = 7,
    // Adds the arguments and subtracts 0.5, so a mid-grey argument leaves the other one unchanged.
    TOP_ADDSIGNED = 8,
    TOP_ADDSIGNED2X = 9,
    TOP_SUBTRACT = 10,
};
// Texture arguments: a selector in the low bits, modifiers above.
constexpr uint32_t TA_DIFFUSE = 0;
constexpr uint32_t TA_CURRENT = 1;
constexpr uint32_t TA_TEXTURE = 2;
constexpr uint32_t TA_TFACTOR = 3;
constexpr uint32_t TA_SPECULAR = 4;
constexpr uint32_t TA_TEMP = 5;
constexpr uint32_t TA_CONSTANT = 6;
// Selectors go up to 6 and modifiers start at bit 4, so they combine by OR: TA_TEXTURE |
// TA_COMPLEMENT is 0x12, one minus the texture. Strip the modifiers before comparing with a
// selector.
constexpr uint32_t TA_COMPLEMENT = 0x10;
constexpr uint32_t TA_ALPHAREPLICATE = 0x20;
constexpr uint32_t TTFF_DISABLE = 0;

// The PTADDRESSCAPS bit is 1 << (value - 1) for the first four modes only. TADDRESS_MIRRORONCE is
// 5, but 0x10 is PTADDRESSCAPS_INDEPENDENTUV and its own bit is 0x20.
enum TextureAddress : uint32_t {
    TADDRESS_WRAP = 1,
    TADDRESS_MIRROR = 2,
    TADDRESS_CLAMP = 3,
    TADDRESS_BORDER = 4,
    TADDRESS_MIRRORONCE = 5
};
enum TextureFilter : uint32_t { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2, TEXF_ANISOTROPIC = 3 };

// Decides how many vertices a primitive count needs: 10 triangles take 30 vertices as a list but
// 12 as a strip or fan.
enum PrimitiveType : uint32_t {
    PT_POINTLIST = 1,
    PT_LINELIST = 2,
    PT_LINESTRIP = 3,
    PT_TRIANGLELIST = 4,
    PT_TRIANGLESTRIP = 5,
    PT_TRIANGLEFAN = 6
};

// Flexible vertex format bits.
constexpr uint32_t FVF_XYZ = 0x002;
constexpr uint32_t FVF_XYZRHW = 0x004;
// Position kinds are values within this mask, so mask first and then compare for equality with
// FVF_XYZ or FVF_XYZRHW.
constexpr uint32_t FVF_POSITION_MASK = 0x400E;
constexpr uint32_t FVF_NORMAL = 0x010;
constexpr uint32_t FVF_PSIZE = 0x020;
constexpr uint32_t FVF_DIFFUSE = 0x040;
constexpr uint32_t FVF_SPECULAR = 0x080;
constexpr uint32_t FVF_TEXCOUNT_MASK = 0xF00;
constexpr uint32_t FVF_TEXCOUNT_SHIFT = 8;
// The count has four bits, so n above 15 spills out of FVF_TEXCOUNT_MASK. FVF_XYZ | FVF_NORMAL |
// fvf_tex(1) is 0x112, and masking and shifting back gives 1.
constexpr uint32_t fvf_tex(uint32_t n) {
    return n << FVF_TEXCOUNT_SHIFT;
}

// Clear flags.
constexpr uint32_t CLEAR_TARGET = 0x1;
constexpr uint32_t CLEAR_ZBUFFER = 0x2;
constexpr uint32_t CLEAR_STENCIL = 0x4;

// TS_WORLD is 256, far from the other two, so these values need mapping before they index a small
// array.
enum TransformType : uint32_t { TS_VIEW = 2, TS_PROJECTION = 3, TS_WORLD = 256 };

struct Rect {
    int32_t left, top, right, bottom;
};
struct Point {
    int32_t x, y;
};
struct Viewport {
    uint32_t X, Y, Width, Height;
    float MinZ, MaxZ;
};
struct Matrix {
    float m[4][4];
};
// A surface's colours for lighting: diffuse, ambient, specular and emissive (r, g, b, a each), then the specular
// power; 17 floats.
struct ColorValue {
    float r, g, b, a;
};
struct Material {
    ColorValue Diffuse, Ambient, Specular, Emissive;
    float Power;
};
// Four colours of 16 bytes plus one 4-byte float make 68. Adding a member or changing a type stops
// the build here.
static_assert(sizeof(Material) == 68);
struct DisplayMode {
    uint32_t Width, Height, RefreshRate;
    // The type is qualified because the member has the same name and would hide it inside the
    // struct. The other descriptions below do the same for Format, Pool and SwapEffect.
    gpu::Format Format;
};
struct LockedRect {
    // Bytes from one row to the next, which can exceed the bytes of the pixels in a row. Step rows
    // by this: with a pitch of 256, row 3 starts 768 bytes after pBits.
    int32_t Pitch;
    void* pBits;
};
struct SurfaceDesc {
    gpu::Format Format;
    ResourceType Type;
    uint32_t Usage;
    gpu::Pool Pool;
    uint32_t MultiSampleType, MultiSampleQuality;
    uint32_t Width, Height;
};
struct VertexBufferDesc {
    gpu::Format Format;
    ResourceType Type;
    uint32_t Usage;
    gpu::Pool Pool;
    // Size of the whole buffer in bytes, not a vertex count.
    uint32_t Size;
    uint32_t FVF;
};
struct PresentParameters {
    uint32_t BackBufferWidth, BackBufferHeight;
    Format BackBufferFormat;
    uint32_t BackBufferCount;
    uint32_t MultiSampleType, MultiSampleQuality;
    gpu::SwapEffect SwapEffect;
    void* hDeviceWindow; // the SDL window (made with SDL_WINDOW_OPENGL)
    // An integer used as a boolean, as is EnableAutoDepthStencil; zero means false.
    int32_t Windowed;
    int32_t EnableAutoDepthStencil;
    // Matters only when EnableAutoDepthStencil is non-zero.
    Format AutoDepthStencilFormat;
    uint32_t Flags;
    uint32_t FullScreen_RefreshRateInHz;
    uint32_t PresentationInterval;
};
struct CreationParameters {
    uint32_t AdapterOrdinal;
    DevType DeviceType;
    void* hFocusWindow;
    uint32_t BehaviorFlags;
};
struct AdapterIdentifier {
    char Driver[512];
    char Description[512];
    char DeviceName[32];
    // Low and high parts form one 64-bit driver version. Widen the high part before shifting it by
    // 32.
    uint32_t DriverVersionLowPart;
    int32_t DriverVersionHighPart;
    uint32_t VendorId, DeviceId, SubSysId, Revision;
    uint8_t DeviceIdentifier[16];
    uint32_t WHQLLevel;
};

// Capability bits the engine digests.
constexpr uint32_t DEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
constexpr uint32_t DEVCAPS_HWRASTERIZATION = 0x80000;
constexpr uint32_t DEVCAPS_PUREDEVICE = 0x100000;
constexpr uint32_t PRASTERCAPS_DITHER = 0x1;
constexpr uint32_t PRASTERCAPS_WBUFFER = 0x40000;
constexpr uint32_t PRASTERCAPS_DEPTHBIAS = 0x4000000;
constexpr uint32_t CAPS2_CANAUTOGENMIPMAP = 0x40000000;
// One bit for each Cmp value, at 1 << (value - 1): CMP_LESSEQUAL is 4 and its bit 0x8.
constexpr uint32_t PCMPCAPS_NEVER = 0x1, PCMPCAPS_LESS = 0x2, PCMPCAPS_EQUAL = 0x4, PCMPCAPS_LESSEQUAL = 0x8,
                   PCMPCAPS_GREATER = 0x10, PCMPCAPS_NOTEQUAL = 0x20, PCMPCAPS_GREATEREQUAL = 0x40,
                   PCMPCAPS_ALWAYS = 0x80;
constexpr uint32_t PBLENDCAPS_ZERO = 0x1, PBLENDCAPS_ONE = 0x2, PBLENDCAPS_SRCCOLOR = 0x4, PBLENDCAPS_INVSRCCOLOR = 0x8,
                   PBLENDCAPS_SRCALPHA = 0x10, PBLENDCAPS_INVSRCALPHA = 0x20, PBLENDCAPS_DESTALPHA = 0x40,
                   PBLENDCAPS_INVDESTALPHA = 0x80, PBLENDCAPS_DESTCOLOR = 0x100, PBLENDCAPS_INVDESTCOLOR = 0x200,
                   PBLENDCAPS_SRCALPHASAT = 0x400, PBLENDCAPS_BOTHSRCALPHA = 0x800, PBLENDCAPS_BOTHINVSRCALPHA = 0x1000,
                   PBLENDCAPS_BLENDFACTOR = 0x2000;
// PTEXTURECAPS_POW2 and PTEXTURECAPS_SQUAREONLY are limits, not abilities: a set bit means fewer
// texture sizes are allowed.
constexpr uint32_t PTEXTURECAPS_PERSPECTIVE = 0x1, PTEXTURECAPS_POW2 = 0x2, PTEXTURECAPS_ALPHA = 0x4,
                   PTEXTURECAPS_SQUAREONLY = 0x20, PTEXTURECAPS_CUBEMAP = 0x800, PTEXTURECAPS_MIPMAP = 0x4000;
constexpr uint32_t PTADDRESSCAPS_WRAP = 0x1, PTADDRESSCAPS_MIRROR = 0x2, PTADDRESSCAPS_CLAMP = 0x4,
                   PTADDRESSCAPS_BORDER = 0x8, PTADDRESSCAPS_INDEPENDENTUV = 0x10, PTADDRESSCAPS_MIRRORONCE = 0x20;
constexpr uint32_t STENCILCAPS_KEEP = 0x1, STENCILCAPS_ZERO = 0x2, STENCILCAPS_REPLACE = 0x4, STENCILCAPS_INCRSAT = 0x8,
                   STENCILCAPS_DECRSAT = 0x10, STENCILCAPS_INVERT = 0x20, STENCILCAPS_INCR = 0x40,
                   STENCILCAPS_DECR = 0x80, STENCILCAPS_TWOSIDED = 0x100;
// Three groups start at bits 8 (min), 16 (mip) and 24 (mag). Within each, a TextureFilter value
// gives start + value - 1: linear is 2, so its bits are 0x200, 0x20000 and 0x2000000.
constexpr uint32_t PTFILTERCAPS_MINFPOINT = 0x100, PTFILTERCAPS_MINFLINEAR = 0x200,
                   PTFILTERCAPS_MINFANISOTROPIC = 0x400, PTFILTERCAPS_MINFPYRAMIDALQUAD = 0x800,
                   PTFILTERCAPS_MINFGAUSSIANQUAD = 0x1000, PTFILTERCAPS_MIPFPOINT = 0x10000,
                   PTFILTERCAPS_MIPFLINEAR = 0x20000, PTFILTERCAPS_MAGFPOINT = 0x1000000,
                   PTFILTERCAPS_MAGFLINEAR = 0x2000000, PTFILTERCAPS_MAGFANISOTROPIC = 0x4000000,
                   PTFILTERCAPS_MAGFPYRAMIDALQUAD = 0x8000000, PTFILTERCAPS_MAGFGAUSSIANQUAD = 0x10000000;

// Major goes in bits 8 to 15 and minor below, so versions of one kind compare as plain integers:
// 2.0 is 0xFFFE0200, less than 3.0 at 0xFFFE0300. Both numbers must stay below 256.
constexpr uint32_t shader_version(uint32_t major, uint32_t minor) {
    return 0xFFFE0000u | (major << 8) | minor;
}
// The high half differs from shader_version, and any pixel version compares above any vertex
// version, so never compare across the two kinds.
constexpr uint32_t pixel_shader_version(uint32_t major, uint32_t minor) {
    return 0xFFFF0000u | (major << 8) | minor;
}

// The capability members the engine reads.
struct Caps {
    DevType DeviceType;
    uint32_t AdapterOrdinal;
    uint32_t Caps2;
    uint32_t DevCaps;
    uint32_t RasterCaps;
    uint32_t ZCmpCaps;
    // Source and destination factors have separate masks, both read with the PBLENDCAPS bits; a
    // factor allowed on one side may be missing on the other.
    uint32_t SrcBlendCaps, DestBlendCaps;
    uint32_t TextureCaps;
    uint32_t TextureFilterCaps;
    uint32_t TextureAddressCaps;
    uint32_t StretchRectFilterCaps;
    uint32_t StencilCaps;
    uint32_t MaxTextureWidth, MaxTextureHeight;
    uint32_t MaxTextureRepeat, MaxTextureAspectRatio;
    uint32_t MaxAnisotropy;
    float MaxVertexW;
    float GuardBandLeft, GuardBandTop, GuardBandRight, GuardBandBottom;
    float MaxPointSize;
    uint32_t MaxPrimitiveCount, MaxVertexIndex;
    uint32_t MaxTextureBlendStages, MaxSimultaneousTextures;
    uint32_t MaxActiveLights;
    uint32_t MaxVertexBlendMatrices, MaxVertexBlendMatrixIndex;
    // Compare with shader_version() values; PixelShaderVersion goes with pixel_shader_version().
    uint32_t VertexShaderVersion, MaxVertexShaderConst;
    uint32_t PixelShaderVersion;
    int32_t VS20DynamicFlowControlDepth, VS20StaticFlowControlDepth;
};

} // namespace plat::gpu
