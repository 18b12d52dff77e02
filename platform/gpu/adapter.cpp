// The adapter survey from fixed tables: one display adapter with the usual desktop modes in 32-bit colour and the
// capabilities of an OpenGL 3.3 device. Power-of-two textures are required, as the engine's picture paths expect.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/gpu/device.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/pixel_format.hpp"

namespace plat::gpu {

// Answers what a program asks before it has a device (identity, modes, formats, capabilities) and
// then creates an OpenGL or a null device. Adapter 0 is the only one. The answers come from
// constant tables unless a script is set, which replaces the modes and the desktop, takes away
// capability bits and refuses chosen device kinds. These settings are process-wide and are looked
// up at each call, except the null-device choice, which is handed to a Direct3D object when it is
// created.
Device* make_gl_device(const CreationParameters& creation, PresentParameters* params, const Caps& caps);
Device* make_null_device(const CreationParameters& creation, PresentParameters* params, const Caps& caps);

namespace {

bool g_null_devices = false;
bool g_refuse_direct3d = false;
bool g_refuse_devices = false;
const AdapterScript* g_script = nullptr;

constexpr DisplayMode MODES[] = {
    {640, 480, 60, FMT_X8R8G8B8},   {800, 600, 60, FMT_X8R8G8B8},  {1024, 768, 60, FMT_X8R8G8B8},
    {1280, 720, 60, FMT_X8R8G8B8},  {1280, 800, 60, FMT_X8R8G8B8}, {1280, 960, 60, FMT_X8R8G8B8},
    {1280, 1024, 60, FMT_X8R8G8B8}, {1366, 768, 60, FMT_X8R8G8B8}, {1600, 900, 60, FMT_X8R8G8B8},
    {1920, 1080, 60, FMT_X8R8G8B8},
};
constexpr DisplayMode DESKTOP = {1920, 1080, 60, FMT_X8R8G8B8};

constexpr Format TEXTURE_FORMATS[] = {FMT_A8R8G8B8, FMT_X8R8G8B8, FMT_R5G6B5,   FMT_X1R5G5B5,
                                      FMT_A1R5G5B5, FMT_A4R4G4B4, FMT_X4R4G4B4, FMT_A8};
constexpr Format TARGET_FORMATS[] = {FMT_A8R8G8B8, FMT_X8R8G8B8, FMT_R5G6B5, FMT_X1R5G5B5, FMT_A1R5G5B5, FMT_A4R4G4B4};
constexpr Format DEPTH_FORMATS[] = {FMT_D16, FMT_D24S8, FMT_D24X8};

// Taking the array by reference lets N be deduced, so a table can grow without a separate count.
template <size_t N> bool listed(const Format (&list)[N], Format f) {
    for (Format g : list)
        if (g == f) return true;
    return false;
}

Caps fixed_caps(DevType type) {
    // Everything starts at zero, so a capability not set below reads as absent.
    Caps c{};
    c.DeviceType = type;
    c.DevCaps = DEVCAPS_HWTRANSFORMANDLIGHT | DEVCAPS_HWRASTERIZATION;
    c.RasterCaps = PRASTERCAPS_DITHER | PRASTERCAPS_DEPTHBIAS;
    c.ZCmpCaps = 0xFF;
    c.SrcBlendCaps = c.DestBlendCaps = 0x3FFF;
    c.TextureCaps =
        PTEXTURECAPS_PERSPECTIVE | PTEXTURECAPS_POW2 | PTEXTURECAPS_ALPHA | PTEXTURECAPS_CUBEMAP | PTEXTURECAPS_MIPMAP;
    c.TextureFilterCaps = PTFILTERCAPS_MINFPOINT | PTFILTERCAPS_MINFLINEAR | PTFILTERCAPS_MINFANISOTROPIC |
                          PTFILTERCAPS_MIPFPOINT | PTFILTERCAPS_MIPFLINEAR | PTFILTERCAPS_MAGFPOINT |
                          PTFILTERCAPS_MAGFLINEAR | PTFILTERCAPS_MAGFANISOTROPIC;
    c.TextureAddressCaps = PTADDRESSCAPS_WRAP | PTADDRESSCAPS_MIRROR | PTADDRESSCAPS_CLAMP | PTADDRESSCAPS_BORDER |
                           PTADDRESSCAPS_INDEPENDENTUV | PTADDRESSCAPS_MIRRORONCE;
    c.StretchRectFilterCaps =
        PTFILTERCAPS_MINFPOINT | PTFILTERCAPS_MAGFPOINT | PTFILTERCAPS_MINFLINEAR | PTFILTERCAPS_MAGFLINEAR;
    c.StencilCaps = 0x1FF;
    c.MaxTextureWidth = c.MaxTextureHeight = 8192;
    c.MaxTextureRepeat = 8192;
    c.MaxTextureAspectRatio = 8192;
    c.MaxAnisotropy = 16;
    c.MaxVertexW = 1.0e10f;
    c.GuardBandLeft = c.GuardBandTop = -32768.0f;
    c.GuardBandRight = c.GuardBandBottom = 32767.0f;
    c.MaxPointSize = 64.0f;
    c.MaxPrimitiveCount = 0xFFFFF;
    c.MaxVertexIndex = 0xFFFFFF;
    c.MaxTextureBlendStages = MAX_STAGES;
    c.MaxSimultaneousTextures = MAX_STAGES;
    c.MaxActiveLights = 8;
    c.MaxVertexBlendMatrices = 4;
    c.MaxVertexBlendMatrixIndex = 0;
    c.VertexShaderVersion = shader_version(3, 0);
    c.PixelShaderVersion = pixel_shader_version(3, 0);
    c.MaxVertexShaderConst = 256;
    c.VS20DynamicFlowControlDepth = 24;
    c.VS20StaticFlowControlDepth = 4;
    return c;
}

// The modes of one adapter format, from the script or the fixed table.
std::vector<DisplayMode> modes_of(Format format) {
    std::vector<DisplayMode> out;
    // A script replaces the table completely: a format it does not list has no modes. Without a
    // script only FMT_X8R8G8B8 has any, so FMT_R5G6B5 gives a count of 0 and every index is
    // rejected.
    if (g_script) {
        for (const DisplayMode& m : g_script->modes)
            if (m.Format == format) out.push_back(m);
    } else if (format == FMT_X8R8G8B8) {
        out.assign(std::begin(MODES), std::end(MODES));
    }
    return out;
}

Caps adapter_caps(DevType type) {
    Caps c = fixed_caps(type);
    // A script can only take DevCaps bits away. With DEVCAPS_HWTRANSFORMANDLIGHT as the missing
    // mask, only DEVCAPS_HWRASTERIZATION is left.
    if (g_script) c.DevCaps &= ~g_script->devcaps_missing;
    return c;
}

bool script_refuses(DevType type, uint32_t behaviour) {
    if (!g_script) return false;
    // One shared bit between the behaviour flags and an entry's mask is enough to refuse. An entry
    // with a mask of 0 refuses nothing.
    for (const auto& r : g_script->refused)
        if (r.first == type && (behaviour & r.second)) return true;
    return false;
}

} // namespace

// Only the pointer is kept, so the script must stay alive until another one, or null for the fixed
// tables, is set.
void use_adapter_script(const AdapterScript* script) {
    g_script = script;
}

bool format_supported(uint32_t usage, Format f) {
    // Depth is tested first, so a request with both usage bits is judged by the depth list alone.
    // FMT_A8 and FMT_X4R4G4B4 pass as plain textures but not as render targets.
    if (usage & USAGE_DEPTHSTENCIL) return listed(DEPTH_FORMATS, f);
    if (usage & USAGE_RENDERTARGET) return listed(TARGET_FORMATS, f);
    return listed(TEXTURE_FORMATS, f);
}

// Affects Direct3D objects created afterwards; an existing one keeps the choice it was made with.
void use_null_devices(bool on) {
    g_null_devices = on;
}
bool null_devices_in_use() {
    return g_null_devices;
}

void refuse_direct3d(bool on) {
    g_refuse_direct3d = on;
}
// Checked at each CreateDevice, so unlike the null-device choice it also reaches Direct3D objects
// that already exist.
void refuse_devices(bool on) {
    g_refuse_devices = on;
}

Direct3D* create_direct3d(uint32_t sdk_version) {
    // The version must be exactly 32. A null result stands for a system without Direct3D, and on
    // success the caller gets a newly allocated object.
    if (sdk_version != 32 || g_refuse_direct3d) return nullptr;
    return new Direct3D(g_null_devices);
}

Result Direct3D::GetAdapterIdentifier(uint32_t adapter, uint32_t, AdapterIdentifier* out) const {
    if (adapter != 0 || !out) return ERR_INVALIDCALL;
    // Clearing the whole structure first leaves the fields not filled below at zero.
    std::memset(out, 0, sizeof(*out));
    std::snprintf(out->Driver, sizeof(out->Driver), "%s", "libGL.so.1");
    std::snprintf(out->Description, sizeof(out->Description), "%s", "OpenGL 3.3 Core Device");
    std::snprintf(out->DeviceName, sizeof(out->DeviceName), "%s", "\\\\.\\DISPLAY1");
    // Each word packs two 16-bit numbers: 3 and 3 give 0x00030003, and 0 and 1 in the low part
    // give 0x00000001.
    out->DriverVersionHighPart = static_cast<int32_t>((3u << 16) | 3u);
    out->DriverVersionLowPart = (0u << 16) | 1u;
    out->WHQLLevel = 1;
    return OK;
}

uint32_t Direct3D::GetAdapterModeCount(uint32_t adapter, Format format) const {
    if (adapter != 0) return 0;
    return static_cast<uint32_t>(modes_of(format).size());
}

Result Direct3D::EnumAdapterModes(uint32_t adapter, Format format, uint32_t mode, DisplayMode* out) const {
    if (!out || adapter != 0) return ERR_INVALIDCALL;
    // The list is built anew at each call, so an index is good only while the script stays the
    // same. The fixed table has ten modes: index 9 is 1920 x 1080, and 10 is an invalid call.
    std::vector<DisplayMode> modes = modes_of(format);
    if (mode >= modes.size()) return ERR_INVALIDCALL;
    *out = modes[mode];
    return OK;
}

Result Direct3D::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* out) const {
    if (adapter != 0 || !out) return ERR_INVALIDCALL;
    *out = g_script ? g_script->desktop : DESKTOP;
    return OK;
}

Result Direct3D::CheckDeviceFormat(uint32_t adapter, DevType, Format, uint32_t usage, ResourceType rtype,
                                   Format check) const {
    // The device type and the adapter format are ignored: the answer depends only on usage,
    // resource type and the checked format. Depth formats are offered for surfaces only, so a
    // depth texture is turned down before the lists are searched.
    if (adapter != 0) return ERR_INVALIDCALL;
    if ((usage & USAGE_DEPTHSTENCIL) && rtype != RTYPE_SURFACE) return ERR_NOTAVAILABLE;
    return format_supported(usage, check) ? OK : ERR_NOTAVAILABLE;
}

Result Direct3D::GetDeviceCaps(uint32_t adapter, DevType type, Caps* out) const {
    if (adapter != 0 || !out) return ERR_INVALIDCALL;
    *out = adapter_caps(type);
    return OK;
}

Result Direct3D::CreateDevice(uint32_t adapter, DevType type, void* focus_window, uint32_t behaviour,
                              PresentParameters* params, Device** out) {
    if (!out) return ERR_INVALIDCALL;
    *out = nullptr;
    if (adapter != 0 || !params || (type != DEVTYPE_HAL && type != DEVTYPE_REF)) return ERR_INVALIDCALL;
    // FMT_UNKNOWN is let through to the device maker instead of being looked up; any other format
    // must be a render target.
    if (params->BackBufferFormat != FMT_UNKNOWN && !listed(TARGET_FORMATS, params->BackBufferFormat))
        return ERR_NOTAVAILABLE;
    // A refusal comes after the argument checks, so bad arguments still give ERR_INVALIDCALL while
    // refusals are on.
    if (g_refuse_devices || script_refuses(type, behaviour)) return ERR_NOTAVAILABLE;
    CreationParameters creation{adapter, type, focus_window, behaviour};
    // Built by the same function as the answer of GetDeviceCaps, so the device is given the
    // capabilities the program was told about, bits removed by a script included.
    Caps caps = adapter_caps(type);
    Device* dev = null_devices_ ? make_null_device(creation, params, caps) : make_gl_device(creation, params, caps);
    // A maker that returns null is reported as not available, the same answer as a refusal.
    if (!dev) return ERR_NOTAVAILABLE;
    *out = dev;
    return OK;
}

} // namespace plat::gpu
