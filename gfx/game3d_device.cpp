// Device creation on the game window, the adapter survey (display modes, usable formats, capabilities) written
// to the engine log and the system file, and the release at exit.
#include <cstdio>
#include <cstring>

#include "gfx/ascii_case.hpp"
#include "gfx/device_caps_layout.hpp"
#include "gfx/game3d.hpp"
#include "platform/bytes.hpp"
#include "platform/window.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/common/screen.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"

namespace gpu = plat::gpu;

// Surveys the display adapter, creates the Direct3D device on the game window and releases
// everything at exit. Initialize comes first: it makes the Direct3D object, gathers display modes
// and usable formats in lists, reduces the capabilities to a flat byte digest in caps, and copies
// both into sys_save. Start depends on those results: caps picks the first creation attempt, while
// the desktop mode, the full-screen modes and the depth list shape the present parameters. Once a
// device exists, caps is written again from that device. Release goes back from the back buffer to
// the Direct3D object.
bool Game3D::d3dLibrary = false;
gpu::Direct3D* Game3D::d3d = nullptr;
gpu::Device* Game3D::device = nullptr;
gpu::Surface* Game3D::backBuffer = nullptr;
// Filled twice by GetDeviceCaps: during the survey from adapter 0's HAL capabilities, then in
// Start from the device that was made. The log helpers read this digest, not the Caps structure.
uint8_t Game3D::caps[184] = {};
char Game3D::adapterName[128] = {};
char Game3D::adapterDriver[128] = {};
char Game3D::driverVersion[128] = {};
gpu::DisplayMode Game3D::desktopMode = {};
// Full-screen candidates found by find_full_modes. A Format of FMT_UNKNOWN means that no listed
// mode matched.
gpu::DisplayMode Game3D::mode16 = {};
gpu::DisplayMode Game3D::mode32 = {};
// A raw byte image of counts and tables, reached through the OFF_LISTS offsets. It starts zeroed,
// and the survey relies on that, because it appends without resetting the counts.
uint8_t Game3D::lists[7184] = {};
// Start builds both sets whatever engine_config.windowed says, then creates the device from a copy
// of one of them.
gpu::PresentParameters Game3D::presentWindowed = {};
gpu::PresentParameters Game3D::presentFull = {};
// Stays 1 unless the 16-bit drawing byte in sys_save is set when Start runs.
uint8_t Game3D::colour32 = 1;
uint8_t Game3D::perfHud = 0;
uint8_t Game3D::softwareOnly = 0;
// Start sets both to the same reading, taken right after creation and before the default states
// are applied.
uint32_t Game3D::texMemStart = 0;
uint32_t Game3D::texMemBase = 0;

uint32_t Game3D::GetAvailableTextureMem() {
    return device ? device->GetAvailableTextureMem() : 0;
}

namespace {

// The order matters: modes enter the list format by format, and find_full_modes keeps the last
// match, so R5G6B5 wins over X1R5G5B5 when both exist at a size.
constexpr gpu::Format kModeFormats[] = {gpu::FMT_X8R8G8B8, gpu::FMT_X1R5G5B5, gpu::FMT_R5G6B5};

using namespace plat::gpu;
// Tried twice, once as plain textures and once as render targets. The resulting lists keep this
// order.
constexpr Format kProbeFormats[56] = {
    FMT_R5G6B5,      FMT_X1R5G5B5,     FMT_A1R5G5B5,      FMT_A4R4G4B4,
    FMT_R8G8B8,      FMT_A8R8G8B8,     FMT_X8R8G8B8,      FMT_R3G3B2,
    FMT_A8,          FMT_A8R3G3B2,     FMT_X4R4G4B4,      FMT_A2B10G10R10,
    FMT_A2R10G10B10, FMT_A16B16G16R16, FMT_A8P8,          FMT_P8,
    FMT_L8,          FMT_L16,          FMT_A8L8,          FMT_A4L4,
    FMT_V8U8,        FMT_Q8W8V8U8,     FMT_V16U16,        FMT_Q16W16V16U16,
    FMT_CxV8U8,      FMT_L6V5U5,       FMT_X8L8V8U8,      FMT_A2W10V10U10,
    FMT_G8R8_G8B8,   FMT_R8G8_B8G8,    FMT_DXT5,          FMT_DXT4,
    FMT_DXT3,        FMT_DXT2,         FMT_DXT1,          FMT_UYVY,
    FMT_YUY2,        FMT_D16_LOCKABLE, FMT_D32,           FMT_D15S1,
    FMT_D24S8,       FMT_D24X8,        FMT_D24X4S4,       FMT_D32F_LOCKABLE,
    FMT_D24FS8,      FMT_D16,          FMT_VERTEXDATA,    FMT_INDEX16,
    FMT_INDEX32,     FMT_R16F,         FMT_G16R16F,       FMT_A16B16G16R16F,
    FMT_R32F,        FMT_G32R32F,      FMT_A32B32G32R32F, FMT_G16R16,
};
// Order is preference: the first format the adapter accepts becomes entry 0 of the depth list, the
// entry MakePresentParameters takes. With D16 supported, D16 is chosen even if D24S8 is too.
constexpr Format kDepthFormats[] = {FMT_D16, FMT_D32, FMT_D24S8, FMT_D24X8, FMT_D24X4S4, FMT_D24FS8, FMT_D15S1};

// One way to create the device, with the log line printed when it succeeds.
struct Attempt {
    DevType type;
    uint32_t behaviour;
    const char* log;
};
// Ordered from the most hardware help to the least. Start enters at an index from 0 to 2 and only
// moves down, so a new row must keep this order, and the loop limit and failure value in Start
// must change with it.
constexpr Attempt kAttempts[3] = {
    {DEVTYPE_HAL, CREATE_MIXED_VERTEXPROCESSING,
     "　　　Direct3Dデバイスを [ D3DDEVTYPE_HAL ] [ D3DCREATE_MIXED_VERTEXPROCESSING ] で生成"},
    {DEVTYPE_HAL, CREATE_SOFTWARE_VERTEXPROCESSING,
     "　　　Direct3Dデバイスを [ D3DDEVTYPE_HAL ] [ D3DCREATE_SOFTWARE_VERTEXPROCESSING ] で生成"},
    {DEVTYPE_REF, CREATE_SOFTWARE_VERTEXPROCESSING,
     "　　　Direct3Dデバイスを [ D3DDEVTYPE_REF ] [ D3DCREATE_SOFTWARE_VERTEXPROCESSING ] で生成"},
};

// One flag byte of the digest: which member, which bit, and its log label.
enum Member : uint8_t { DEV, FILT, RAST, CAPS2, ZCMP, SRCB, DSTB, TEX, ADDR, STEN, STRETCH };
// A row drives both sides: GetDeviceCaps stores the tested bit as 0 or 1 at offset, and log_flags
// prints the label. The offset must stay inside the 184-byte digest.
struct FlagByte {
    uint16_t offset;
    Member member;
    uint32_t bit;
    const char* label; // null: not logged
};
// Parallel to kBlendBits: entry i names the bit at entry i there, and both belong to byte i of the
// source and destination blend flags. Reordering one table alone would mislabel the log.
constexpr const char* kBlendWords[14] = {
    "BLEND FACTOR",  "BOTH INVSRC",   "BOTH SRC", "DEST ALPHA", "DEST COLOR",    "INV DEST ALPHA", "INV DEST COLOR",
    "INV SRC ALPHA", "INV SRC COLOR", "ONE",      "SRC ALPHA",  "SRC ALPHA SAT", "SRC COLOR",      "ZERO"};
// The order also fixes the byte layout of the blend flags that are copied into sys_save, so it
// can't change without changing the stored data.
constexpr uint32_t kBlendBits[14] = {PBLENDCAPS_BLENDFACTOR,  PBLENDCAPS_BOTHINVSRCALPHA,
                                     PBLENDCAPS_BOTHSRCALPHA, PBLENDCAPS_DESTALPHA,
                                     PBLENDCAPS_DESTCOLOR,    PBLENDCAPS_INVDESTALPHA,
                                     PBLENDCAPS_INVDESTCOLOR, PBLENDCAPS_INVSRCALPHA,
                                     PBLENDCAPS_INVSRCCOLOR,  PBLENDCAPS_ONE,
                                     PBLENDCAPS_SRCALPHA,     PBLENDCAPS_SRCALPHASAT,
                                     PBLENDCAPS_SRCCOLOR,     PBLENDCAPS_ZERO};

// Some bits appear twice on purpose of layout: minification anisotropy, for instance, fills byte
// 8, which is logged, and byte 100, which is not. Blend flags have no rows here, since
// GetDeviceCaps fills them from kBlendBits.
constexpr FlagByte kFlags[] = {
    {0, DEV, DEVCAPS_PUREDEVICE, "ピュアデバイス"},
    {1, DEV, DEVCAPS_HWTRANSFORMANDLIGHT, "ハードウェアＴｎＬ"},
    {2, DEV, DEVCAPS_HWRASTERIZATION, "ハードウェアラスタライズ"},
    {8, FILT, PTFILTERCAPS_MINFANISOTROPIC, "縮小異方性フィルタリング"},
    {9, FILT, PTFILTERCAPS_MAGFANISOTROPIC, "拡大異方性フィルタリング"},
    {10, RAST, PRASTERCAPS_DITHER, "ディザリング"},
    {11, RAST, PRASTERCAPS_DEPTHBIAS, "深度バイアス"},
    {12, RAST, PRASTERCAPS_WBUFFER, "Ｗバッファ"},
    {13, CAPS2, CAPS2_CANAUTOGENMIPMAP, "ミップマップ自動生成"},
    {14, ZCMP, PCMPCAPS_ALWAYS, "深度テスト ALWAYS"},
    {15, ZCMP, PCMPCAPS_EQUAL, "深度テスト EQUAL"},
    {16, ZCMP, PCMPCAPS_GREATER, "深度テスト GREATER"},
    {17, ZCMP, PCMPCAPS_GREATEREQUAL, "深度テスト GREATER EQUA"},
    {18, ZCMP, PCMPCAPS_LESS, "深度テスト LESS"},
    {19, ZCMP, PCMPCAPS_LESSEQUAL, "深度テスト LESS EQUAL"},
    {20, ZCMP, PCMPCAPS_NEVER, "深度テスト NEVER"},
    {21, ZCMP, PCMPCAPS_NOTEQUAL, "深度テスト NOT EQUAL"},
    {50, TEX, PTEXTURECAPS_CUBEMAP, "キューブマップ"},
    {51, TEX, PTEXTURECAPS_MIPMAP, "ミップマップ"},
    {52, TEX, PTEXTURECAPS_PERSPECTIVE, "パースペクティブコレクト"},
    {53, TEX, PTEXTURECAPS_POW2, "２のべき乗以外のテクスチャ"},
    {54, TEX, PTEXTURECAPS_SQUAREONLY, "正方形以外のテクスチャ"},
    {55, ADDR, PTADDRESSCAPS_BORDER, "テクスチャ BORDER"},
    {56, ADDR, PTADDRESSCAPS_CLAMP, "テクスチャ CLAMP"},
    {57, ADDR, PTADDRESSCAPS_INDEPENDENTUV, "テクスチャ INDEPENDENT"},
    {58, ADDR, PTADDRESSCAPS_MIRROR, "テクスチャ MIRROR"},
    {59, ADDR, PTADDRESSCAPS_MIRRORONCE, "テクスチャ MIRROR RONCE"},
    {60, ADDR, PTADDRESSCAPS_WRAP, "テクスチャ WRAP"},
    {84, STEN, STENCILCAPS_KEEP, "ステンシル KEEP"},
    {85, STEN, STENCILCAPS_ZERO, "ステンシル ZERO"},
    {86, STEN, STENCILCAPS_REPLACE, "ステンシル REPLACE"},
    {87, STEN, STENCILCAPS_INCRSAT, "ステンシル INCRSAT"},
    {88, STEN, STENCILCAPS_DECRSAT, "ステンシル DECRSAT"},
    {89, STEN, STENCILCAPS_INVERT, "ステンシル INVERT"},
    {90, STEN, STENCILCAPS_INCR, "ステンシル INCR"},
    {91, STEN, STENCILCAPS_DECR, "ステンシル DECR"},
    {92, STEN, STENCILCAPS_TWOSIDED, "ステンシル TWO SIDED"},
    {93, FILT, PTFILTERCAPS_MAGFPOINT, nullptr},
    {94, FILT, PTFILTERCAPS_MAGFLINEAR, nullptr},
    {95, FILT, PTFILTERCAPS_MAGFANISOTROPIC, nullptr},
    {96, FILT, PTFILTERCAPS_MAGFPYRAMIDALQUAD, nullptr},
    {97, FILT, PTFILTERCAPS_MAGFGAUSSIANQUAD, nullptr},
    {98, FILT, PTFILTERCAPS_MINFPOINT, nullptr},
    {99, FILT, PTFILTERCAPS_MINFLINEAR, nullptr},
    {100, FILT, PTFILTERCAPS_MINFANISOTROPIC, nullptr},
    {101, FILT, PTFILTERCAPS_MINFPYRAMIDALQUAD, nullptr},
    {102, FILT, PTFILTERCAPS_MINFGAUSSIANQUAD, nullptr},
    {103, FILT, PTFILTERCAPS_MIPFPOINT, nullptr},
    {104, FILT, PTFILTERCAPS_MIPFLINEAR, nullptr},
    {105, STRETCH, PTFILTERCAPS_MINFPOINT, nullptr},
    {106, STRETCH, PTFILTERCAPS_MAGFPOINT, nullptr},
    {107, STRETCH, PTFILTERCAPS_MINFLINEAR, nullptr},
    {108, STRETCH, PTFILTERCAPS_MAGFLINEAR, nullptr},
};

// Maps a table row's member to the capability word its bit is tested in.
uint32_t member_of(const Caps& c, Member m) {
    switch (m) {
    case DEV:
        return c.DevCaps;
    case FILT:
        return c.TextureFilterCaps;
    case RAST:
        return c.RasterCaps;
    case CAPS2:
        return c.Caps2;
    case ZCMP:
        return c.ZCmpCaps;
    case SRCB:
        return c.SrcBlendCaps;
    case DSTB:
        return c.DestBlendCaps;
    case TEX:
        return c.TextureCaps;
    case ADDR:
        return c.TextureAddressCaps;
    case STEN:
        return c.StencilCaps;
    case STRETCH:
        return c.StretchRectFilterCaps;
    }
    // Reached only by a value outside the enumerators; zero makes the flag read as not supported.
    return 0;
}

// Prints one digest byte as a circle or a cross, so caps must be filled before the call.
void log_flag(uint32_t offset, const char* prefix, const char* label) {
    bool set = Game3D::caps[offset] != 0;
    // The two texture restrictions are shown as the freedoms they take away.
    if (offset == OFF_CAPS_TEXTURE_FLAGS + 3 || offset == OFF_CAPS_TEXTURE_FLAGS + 4) set = !set;
    LogPrintf("　　　[ %s ] %s%s", set ? "○" : "×", prefix, label);
    LogBreak();
}

// Both ends are included, and offsets without a labelled row are passed over. The range 0 to 13,
// for example, prints bytes 0 to 2 and 8 to 13, as no row covers 3 to 7.
void log_flags(uint32_t first, uint32_t last) {
    for (const FlagByte& f : kFlags)
        if (f.label && f.offset >= first && f.offset <= last) log_flag(f.offset, "", f.label);
}

// The format string must hold exactly one unsigned conversion, since the value is passed straight
// to it.
void log_u32(const char* format, uint32_t offset) {
    LogPrintf(format, plat::rd_u32(Game3D::caps, offset));
    LogBreak();
}

void log_float(const char* format, uint32_t offset) {
    LogPrintf(format, static_cast<double>(plat::rd_f32(Game3D::caps, offset)));
    LogBreak();
}

// The major number sits in bits 8 to 15 and the minor in bits 0 to 7; the upper half, which marks
// the shader type, is dropped. 0xFFFE0300 prints as 3.0.
void log_version(const char* format, uint32_t offset) {
    uint32_t v = plat::rd_u32(Game3D::caps, offset);
    LogPrintf(format, (v >> 8) & 0xFF, v & 0xFF);
    LogBreak();
}

// The lines of offsets 132-180, shared by the survey and the device actually made.
void log_counts_and_shaders() {
    log_float("ポイントサイズ [ %.3lf ]", OFF_CAPS_MAX_POINT_SIZE);
    // The labels follow the order of the counts array in GetDeviceCaps; label i reads the word at
    // OFF_CAPS_COUNTS + 4 * i. Change both together.
    constexpr const char* kCounts[7] = {"最大プリミティブ数 [ %u ]",        "最大インデックス数 [ %u ]",
                                        "最大テクスチャステージ数 [ %u ]",  "最大マルチテクスチャ数 [ %u ]",
                                        "最大ハードウェアライト数 [ %u ]",  "最大ブレンドマトリックス数 [ %u ]",
                                        "最大ブレンドインデックス数 [ %u ]"};
    for (uint32_t i = 0; i < 7; ++i) log_u32(kCounts[i], OFF_CAPS_COUNTS + 4 * i);
    log_u32("最大頂点シェーダー定数数 [ %u ]", OFF_CAPS_MAX_VS_CONST);
    log_version("頂点シェーダーバージョン [ %u.%u ]", OFF_CAPS_VS_VERSION);
    log_version("ピクセルシェーダーバージョン[ %u.%u ]", OFF_CAPS_PS_VERSION);
    log_u32("動的フロー制御命令のネスティング [ %u ]", OFF_CAPS_DYNAMIC_FLOW);
    log_u32("静的フロー制御命令のネスティング [ %u ]", OFF_CAPS_STATIC_FLOW);
}

uint32_t list_count(uint32_t offset) {
    return plat::rd_u32(Game3D::lists, offset);
}

// Writes the entry at first + 4 * n and then raises the count, so the count covers only filled
// entries. A full list drops the format silently, and duplicates are not looked for.
void list_append(uint32_t count_offset, uint32_t first, Format f) {
    uint32_t n = list_count(count_offset);
    if (n >= kListCapacity) return;
    plat::wr_u32(Game3D::lists, first + 4 * n, f);
    plat::wr_u32(Game3D::lists, count_offset, n + 1);
}

// An entry is four 32-bit words: width, height, refresh rate, format. set_mode writes the same
// order, and the two must stay in step.
DisplayMode mode_at(uint32_t i) {
    uint32_t o = OFF_LISTS_MODES + SIZE_LISTS_MODE * i;
    return {plat::rd_u32(Game3D::lists, o), plat::rd_u32(Game3D::lists, o + 4), plat::rd_u32(Game3D::lists, o + 8),
            static_cast<Format>(plat::rd_u32(Game3D::lists, o + 12))};
}

void set_mode(uint32_t i, const DisplayMode& m) {
    uint32_t o = OFF_LISTS_MODES + SIZE_LISTS_MODE * i;
    plat::wr_u32(Game3D::lists, o, m.Width);
    plat::wr_u32(Game3D::lists, o + 4, m.Height);
    plat::wr_u32(Game3D::lists, o + 8, m.RefreshRate);
    plat::wr_u32(Game3D::lists, o + 12, m.Format);
}

// Adds a display mode, or raises the refresh rate of the entry of the same size and format. True when added.
bool add_mode(const DisplayMode& m) {
    int32_t n = plat::rd_i32(Game3D::lists, OFF_LISTS_MODE_COUNT);
    for (int32_t i = 0; i < n; ++i) {
        DisplayMode e = mode_at(i);
        if (e.Width == m.Width && e.Height == m.Height && e.Format == m.Format) {
            // Only the highest rate survives: 1280 x 720 at 60 Hz followed by the same mode at 75
            // Hz leaves one entry at 75.
            if (m.RefreshRate > e.RefreshRate) {
                e.RefreshRate = m.RefreshRate;
                set_mode(i, e);
            }
            return false;
        }
    }
    if (n >= static_cast<int32_t>(kListCapacity)) return false; // further modes are not kept
    set_mode(n, m);
    plat::wr_i32(Game3D::lists, OFF_LISTS_MODE_COUNT, n + 1);
    return true;
}

// Searches the collected list, not the adapter, so it must run after the modes are enumerated. The
// loop doesn't stop at a hit, so the last match wins; with no match the field keeps its value. The
// two fill flags let a second search leave a result already found alone.
void find_full_modes(uint32_t width, uint32_t height, bool fill16, bool fill32) {
    int32_t n = plat::rd_i32(Game3D::lists, OFF_LISTS_MODE_COUNT);
    for (int32_t i = 0; i < n; ++i) {
        DisplayMode e = mode_at(i);
        if (e.Width != width || e.Height != height) continue;
        if (fill32 && e.Format == FMT_X8R8G8B8) Game3D::mode32 = e;
        if (fill16 && (e.Format == FMT_R5G6B5 || e.Format == FMT_X1R5G5B5)) Game3D::mode16 = e;
    }
}

// A null source gives an empty string. The result is terminated in every case, even when the text
// is cut.
void copy_text(char (&dst)[128], const char* src) {
    size_t n = src ? std::strlen(src) : 0;
    if (n > sizeof(dst) - 1) n = sizeof(dst) - 1; // cut at 127 bytes
    if (n) std::memcpy(dst, src, n);
    dst[n] = 0;
}

} // namespace

bool Game3D::Initialize() {
    LogTitle("Game3Dクラスの初期化");
    // The order is required: LoadDll makes the d3d object that the other two call without
    // checking. Those two return true whatever the adapter answers, so only LoadDll can bring
    // about the error box below.
    if (LoadDll() && LogAdapterInfo() && LogDeviceCaps()) return true;
    ErrorBox(plat::BoxIcon::hand, "Lib", "アダプターの初期化に失敗");
    return false;
}

bool Game3D::LoadDll() {
    // Set before the object is made, so Release clears it and logs the unload even if creation
    // failed.
    d3dLibrary = true; // the device layer is part of the program
    d3d = gpu::create_direct3d(32);
    if (!d3d) {
        LogRed("　　　エラー : Direct3Dオブジェクトの生成に失敗");
        LogBreak();
        LogRed("　　　DirectX9cが正しくインストールされているか確認して下さい");
        LogBreak();
        ErrorBox(plat::BoxIcon::hand, "TestLib",
                 "Direct3Dオブジェクトの生成に失敗\nDirectX9cが正しくインストールされているか\n確認して下さい");
        return false;
    }
    return true;
}

bool Game3D::LogAdapterInfo() {
    LogBlue("アダプター情報");
    LogBreak();
    gpu::AdapterIdentifier id;
    // A failure here isn't fatal: the three adapter strings stay as they were and the survey goes
    // on.
    if (gpu::succeeded(d3d->GetAdapterIdentifier(0, 0, &id))) {
        copy_text(adapterName, id.Description);
        copy_text(adapterDriver, id.Driver);
        // The driver version is four 16-bit parts packed into two words. A high word of 0x0006000E
        // and a low word of 0x000A2710 give "6.14.10.10000".
        uint32_t hi = static_cast<uint32_t>(id.DriverVersionHighPart), lo = id.DriverVersionLowPart;
        std::snprintf(driverVersion, sizeof(driverVersion), "%u.%u.%u.%u", hi >> 16, hi & 0xFFFF, lo >> 16,
                      lo & 0xFFFF);
        LogPrintf("　　　Name [ %s ]", id.Description);
        LogBreak();
        LogPrintf("　　　Device [ %s ]", id.DeviceName);
        LogBreak();
        LogPrintf("　　　Driver [ %s ]", id.Driver);
        LogBreak();
        LogPrintf("　　　Product [ %u ]", hi >> 16);
        LogBreak();
        LogPrintf("　　　Version [ %u.%u.%u ]", hi & 0xFFFF, lo >> 16, lo & 0xFFFF);
        LogBreak();
        LogPrintf("　Windows Hardware Quality Lab (WHQL) 認証レベル");
        LogBreak();
        // Levels 0 and 1 are special values; anything larger is a packed date, with the year in
        // the upper 16 bits, then one byte for the month and one for the day.
        if (id.WHQLLevel == 0)
            LogPrintf("　　　認証されていない。");
        else if (id.WHQLLevel == 1)
            LogPrintf("　　　WHQL の認証は受けているが、利用できる日付情報はない。");
        else
            LogPrintf("　　　%u.%u.%u", id.WHQLLevel >> 16, (id.WHQLLevel >> 8) & 0xFF, id.WHQLLevel & 0xFF);
        LogBreak();
        LogBreak();
    }

    LogBlue("現在の画面情報");
    LogBreak();
    if (gpu::succeeded(d3d->GetAdapterDisplayMode(0, &desktopMode))) {
        LogPrintf("　　　Width [ %u ]", desktopMode.Width);
        LogBreak();
        LogPrintf("　　　Height [ %u ]", desktopMode.Height);
        LogBreak();
        LogPrintf("　　　RefreshRate [ %u ]", desktopMode.RefreshRate);
        LogBreak();
        LogPrintf("　　　Format [ %s ]", GetFormatName(desktopMode.Format));
        LogBreak();
    }

    LogBlue("使用可能な画面モードを列挙");
    LogBreak();
    for (gpu::Format af : kModeFormats) {
        uint32_t count = d3d->GetAdapterModeCount(0, af);
        if (count == 0) continue;
        LogBold("　BackBuffer Format [ %s ]", GetFormatName(af));
        LogBreak();
        for (uint32_t i = 0; i < count; ++i) {
            gpu::DisplayMode m;
            if (gpu::failed(d3d->EnumAdapterModes(0, af, i, &m))) continue;
            // False for a repeated size and format as well as for a full list, so each kept mode
            // is logged once, with the refresh rate it was first seen with rather than the
            // highest.
            if (!add_mode(m)) continue;
            LogPrintf("　　　[ %u x %u ] [ %uHz ]", m.Width, m.Height, m.RefreshRate);
            LogBreak();
        }
    }

    LogBlue("フルスクリーン用ディスプレイモードの検索");
    LogBreak();
    // FMT_UNKNOWN serves as the "not found" mark for the search, the log lines and the fallback
    // below.
    mode16.Format = mode32.Format = gpu::FMT_UNKNOWN;
    find_full_modes(static_cast<uint32_t>(engine_config.screen_width),
                    static_cast<uint32_t>(engine_config.screen_height), true, true);
    // Logged before the fallback, so these lines report only what was found at the engine's own
    // screen size.
    LogPrintf("　　　16BitColor [ %s ]", GetFormatName(mode16.Format));
    LogBreak();
    LogPrintf("　　　32BitColor [ %s ]", GetFormatName(mode32.Format));
    LogBreak();
    // Fallback to the desktop size, only for the depth still missing: with 32-bit found and 16-bit
    // not, just mode16 is searched again. MakePresentParameters takes only the Format from these
    // modes, so the differing size does not reach the back buffer.
    find_full_modes(desktopMode.Width, desktopMode.Height, mode16.Format == gpu::FMT_UNKNOWN,
                    mode32.Format == gpu::FMT_UNKNOWN);

    // Format support is asked relative to a display format. The 32-bit full-screen format is used
    // if one was found, otherwise the desktop's, and the same choice serves all three format
    // surveys.
    gpu::Format adapter_format = mode32.Format != gpu::FMT_UNKNOWN ? mode32.Format : desktopMode.Format;
    LogBlue("使用可能なテクスチャフォーマットを列挙");
    LogBreak();
    for (gpu::Format f : kProbeFormats) {
        if (gpu::failed(d3d->CheckDeviceFormat(0, gpu::DEVTYPE_HAL, adapter_format, 0, gpu::RTYPE_TEXTURE, f)))
            continue;
        list_append(OFF_LISTS_TEXTURE_COUNT, OFF_LISTS_TEXTURE, f);
        LogPrintf("　　　[ %s ]", GetFormatName(f));
        LogBreak();
    }
    LogBlue("使用可能なレンダリングターゲットテクスチャフォーマットを列挙");
    LogBreak();
    for (gpu::Format f : kProbeFormats) {
        if (gpu::failed(d3d->CheckDeviceFormat(0, gpu::DEVTYPE_HAL, adapter_format, gpu::USAGE_RENDERTARGET,
                                               gpu::RTYPE_TEXTURE, f)))
            continue;
        list_append(OFF_LISTS_TARGET_COUNT, OFF_LISTS_TARGET, f);
        LogPrintf("　　　[ %s ]", GetFormatName(f));
        LogBreak();
    }
    LogBlue("使用可能な深度バッファフォーマットを列挙");
    LogBreak();
    for (gpu::Format f : kDepthFormats) {
        if (gpu::failed(d3d->CheckDeviceFormat(0, gpu::DEVTYPE_HAL, adapter_format, gpu::USAGE_DEPTHSTENCIL,
                                               gpu::RTYPE_SURFACE, f)))
            continue;
        list_append(OFF_LISTS_DEPTH_COUNT, OFF_LISTS_DEPTH, f);
        LogPrintf("　　　[ %s ]", GetFormatName(f));
        LogBreak();
    }

    // Done last so that the copy holds the modes and all three format lists complete.
    std::memcpy(sys_save + OFF_SYS_SAVE_ADAPTER_COPY, lists, SIZE_ADAPTER_LISTS);
    return true;
}

// Flattens the capability structure into the digest; out must have room for SIZE_DEVICE_CAPS
// bytes. The buffer is cleared first, so bytes that nothing below writes are zero and the copy in
// sys_save is predictable.
void Game3D::GetDeviceCaps(const gpu::Caps& c, uint8_t* out) {
    log_txt_printf("GDC 1\n");
    std::memset(out, 0, SIZE_DEVICE_CAPS);
    // Any nonzero result of the mask becomes exactly 1, so the digest bytes can be compared and
    // stored as plain flags.
    for (const FlagByte& f : kFlags) out[f.offset] = (member_of(c, f.member) & f.bit) ? 1 : 0;
    for (uint32_t i = 0; i < 14; ++i) {
        out[OFF_CAPS_SRCBLEND_FLAGS + i] = (c.SrcBlendCaps & kBlendBits[i]) ? 1 : 0;
        out[OFF_CAPS_DESTBLEND_FLAGS + i] = (c.DestBlendCaps & kBlendBits[i]) ? 1 : 0;
    }
    plat::wr_u32(out, OFF_CAPS_DEVICE_TYPE, c.DeviceType);
    log_txt_printf("GDC 2\n");
    plat::wr_u32(out, OFF_CAPS_MAX_ANISOTROPY, c.MaxAnisotropy);
    plat::wr_u32(out, OFF_CAPS_MAX_TEX_WIDTH, c.MaxTextureWidth);
    plat::wr_u32(out, OFF_CAPS_MAX_TEX_HEIGHT, c.MaxTextureHeight);
    plat::wr_u32(out, OFF_CAPS_MAX_TEX_REPEAT, c.MaxTextureRepeat);
    plat::wr_u32(out, OFF_CAPS_MAX_TEX_ASPECT, c.MaxTextureAspectRatio);
    // Stored bit for bit, four bytes each. LogDeviceCaps reads the first five by position, the
    // guard band's left edge at +4 for instance, so the order must not change.
    const float floats[6] = {c.MaxVertexW,     c.GuardBandLeft,   c.GuardBandTop,
                             c.GuardBandRight, c.GuardBandBottom, c.MaxPointSize};
    for (uint32_t i = 0; i < 6; ++i) std::memcpy(out + OFF_CAPS_FLOATS + 4 * i, &floats[i], 4);
    const uint32_t counts[7] = {c.MaxPrimitiveCount,        c.MaxVertexIndex,  c.MaxTextureBlendStages,
                                c.MaxSimultaneousTextures,  c.MaxActiveLights, c.MaxVertexBlendMatrices,
                                c.MaxVertexBlendMatrixIndex};
    for (uint32_t i = 0; i < 7; ++i) plat::wr_u32(out, OFF_CAPS_COUNTS + 4 * i, counts[i]);
    plat::wr_u32(out, OFF_CAPS_VS_VERSION, c.VertexShaderVersion);
    plat::wr_u32(out, OFF_CAPS_PS_VERSION, c.PixelShaderVersion);
    plat::wr_u32(out, OFF_CAPS_MAX_VS_CONST, c.MaxVertexShaderConst);
    plat::wr_i32(out, OFF_CAPS_DYNAMIC_FLOW, c.VS20DynamicFlowControlDepth);
    plat::wr_i32(out, OFF_CAPS_STATIC_FLOW, c.VS20StaticFlowControlDepth);
    log_txt_printf("GDC 3\n");
}

// Asks adapter 0 before any device exists. Start needs the digest made here to decide which
// creation attempt comes first.
bool Game3D::LogDeviceCaps() {
    LogBlue("デバイス能力の取得");
    LogBreak();
    gpu::Caps c{};
    d3d->GetDeviceCaps(0, gpu::DEVTYPE_HAL, &c);
    GetDeviceCaps(c, caps);
    std::memcpy(sys_save + OFF_SYS_SAVE_CAPS_COPY, caps, SIZE_DEVICE_CAPS);

    LogBold("　デバイス能力");
    LogBreak();
    // These ranges are tied to the offsets in kFlags; a labelled row added inside one of them
    // shows up in the log without further changes.
    log_flags(0, 13);
    LogBold("　深度テスト能力");
    LogBreak();
    log_flags(14, 21);
    LogBold("　ソースブレンド能力");
    LogBreak();
    for (uint32_t i = 0; i < 14; ++i) log_flag(OFF_CAPS_SRCBLEND_FLAGS + i, "ソースブレンド ", kBlendWords[i]);
    LogBold("　テストブレンド能力");
    LogBreak();
    for (uint32_t i = 0; i < 14; ++i) log_flag(OFF_CAPS_DESTBLEND_FLAGS + i, "テストブレンド ", kBlendWords[i]);
    LogBold("　テクスチャ能力");
    LogBreak();
    log_flags(50, 60);
    log_u32("テクスチャ最大横幅 [ %u ]", OFF_CAPS_MAX_TEX_WIDTH);
    log_u32("テクスチャ最大縦幅 [ %u ]", OFF_CAPS_MAX_TEX_HEIGHT);
    log_u32("テクスチャ最大リピート数 [ %u ]", OFF_CAPS_MAX_TEX_REPEAT);
    log_u32("テクスチャ最大アスペクト [ %u ]", OFF_CAPS_MAX_TEX_ASPECT);
    log_u32("テクスチャ異方性の次数 [ %u ]", OFF_CAPS_MAX_ANISOTROPY);
    LogBold("　ステンシル能力");
    LogBreak();
    log_flags(84, 92);
    LogBold("　その他");
    LogBreak();
    log_float("最大ｗ値 [ %lf ]", OFF_CAPS_FLOATS);
    log_float("ガードバンド　左 [ %.3lf ]", OFF_CAPS_FLOATS + 4);
    log_float("ガードバンド　上 [ %.3lf ]", OFF_CAPS_FLOATS + 8);
    log_float("ガードバンド　右 [ %.3lf ]", OFF_CAPS_FLOATS + 12);
    log_float("ガードバンド　下 [ %.3lf ]", OFF_CAPS_FLOATS + 16);
    log_counts_and_shaders();
    return true;
}

// Reads desktopMode, mode16, mode32 and the depth list, so the survey must have run. The colour
// choice counts only when windowed_set is false; a windowed device takes the desktop's format.
gpu::PresentParameters Game3D::MakePresentParameters(void* window, bool windowed_set, bool colour32_set) {
    log_txt_printf("MPP 1 %d %d\n", windowed_set, colour32_set);
    log_txt_printf("MPP 2\n");
    gpu::Format format = windowed_set ? desktopMode.Format : colour32_set ? mode32.Format : mode16.Format;
    gpu::Format depth = gpu::FMT_UNKNOWN;
    // Entry 0 may be read only when the list isn't empty. With an empty list, or another back
    // buffer format, the depth format stays FMT_UNKNOWN.
    if ((format == gpu::FMT_X8R8G8B8 || format == gpu::FMT_X1R5G5B5 || format == gpu::FMT_R5G6B5 ||
         format == gpu::FMT_UNKNOWN) &&
        list_count(OFF_LISTS_DEPTH_COUNT) > 0)
        depth = static_cast<gpu::Format>(plat::rd_u32(lists, OFF_LISTS_DEPTH));
    log_txt_printf("MPP 3\n");
    gpu::PresentParameters p{};
    p.BackBufferWidth = static_cast<uint32_t>(engine_config.screen_width);
    p.BackBufferHeight = static_cast<uint32_t>(engine_config.screen_height);
    p.BackBufferFormat = format;
    p.BackBufferCount = 1;
    p.SwapEffect = gpu::SWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = 1;
    // With the automatic depth buffer off, the device makes none itself, and the depth format
    // below is only carried along in the structure.
    p.EnableAutoDepthStencil = 0;
    p.AutoDepthStencilFormat = depth;
    // Direct3D 9 allows locking the back buffer only if this flag was given when the swap chain
    // was made.
    p.Flags = gpu::PRESENTFLAG_LOCKABLE_BACKBUFFER;
    p.FullScreen_RefreshRateInHz = 0;
    p.PresentationInterval = gpu::PRESENT_INTERVAL_DEFAULT;
    log_txt_printf("MPP 4\n");
    return p;
}

// Looks through every adapter for one with the special description, ignoring ASCII case, and
// creates a reference-type device there. Returning false isn't an error: Start then goes on with
// the ordinary attempts. On success device is already set.
bool Game3D::CreateDeviceOnPerfHud(void* focus_window, gpu::PresentParameters* params) {
    if (!perfHud) return false;
    for (uint32_t a = 0; a < d3d->GetAdapterCount(); ++a) {
        gpu::AdapterIdentifier id;
        if (gpu::failed(d3d->GetAdapterIdentifier(a, 0, &id))) continue;
        if (!ascii_equals_nocase(id.Description, "NVIDIA NVPerfHUD")) continue;
        if (gpu::succeeded(d3d->CreateDevice(a, gpu::DEVTYPE_REF, focus_window,
                                             gpu::CREATE_MIXED_VERTEXPROCESSING | gpu::CREATE_MULTITHREADED, params,
                                             &device))) {
            LogPrintf("　　　Direct3Dデバイスを [ NVPerfHUD用 ] で生成");
            LogBreak();
            return true;
        }
    }
    return false;
}

bool Game3D::Start() {
    log_txt_printf("START3D 1\n");
    if (sys_save[OFF_SYS_SAVE_DRAW16]) colour32 = 0;
    LogTitle("Game3Dクラスの起動");
    bool hw_raster = caps[OFF_CAPS_DEVCAPS_FLAGS + 2] != 0, hw_tnl = caps[OFF_CAPS_DEVCAPS_FLAGS + 1] != 0;
    log_txt_printf("START3D 2 %d %d %d\n", softwareOnly, hw_raster, hw_tnl);
    // Without hardware rasterization, or with softwareOnly set, only the reference attempt (2) is
    // left. Hardware with transform and lighting starts at 0, and hardware without it starts at 1.
    int first = (softwareOnly || !hw_raster) ? 2 : hw_tnl ? 0 : 1;
    log_txt_printf("START3D 3 %d\n", first);

    void* window = plat::window_native(main_window);
    presentWindowed = MakePresentParameters(window, true, false);
    log_txt_printf("START3D 3a \n");
    presentFull = MakePresentParameters(window, false, colour32 != 0);
    log_txt_printf("START3D 3b \n");
    // A copy is handed to creation, so anything CreateDevice writes into it leaves the two stored
    // sets as they were built.
    gpu::PresentParameters params = engine_config.windowed ? presentWindowed : presentFull;

    LogBold("　Direct3Dデバイスの生成");
    LogBreak();
    log_txt_printf("START3D 4\n");
    if (!CreateDeviceOnPerfHud(window, &params)) {
        log_txt_printf("START3D nn \n");
        // 3 is one past the last attempt and means that none succeeded. As first is at most 2, the
        // loop runs at least once and r holds a real result by the time it is logged.
        int made = 3;
        gpu::Result r = gpu::E_FAIL;
        for (int a = first; a <= 2; ++a) {
            log_txt_printf("START3D nnc  %d \n", a);
            // The multithreaded flag is added to each attempt here, which is why kAttempts lists
            // only the vertex processing mode.
            r = d3d->CreateDevice(0, kAttempts[a].type, window, kAttempts[a].behaviour | gpu::CREATE_MULTITHREADED,
                                  &params, &device);
            log_txt_printf("START3D nnc  %d  ret:%d\n", a, r);
            if (gpu::succeeded(r)) {
                made = a;
                break;
            }
        }
        log_txt_printf("START3D chk %d \n", made);
        if (made == 3) {
            LogRed("　　　エラー：デバイスの作成に失敗 [ %s ]", GetErrorText(r));
            LogBreak();
            LogRed("　　　　　　：DirectX側のエラーで無い場合は他のソフトがビデオカードを占有してる可能性があります。");
            LogBreak();
            return false;
        }
        LogPrintf("%s", kAttempts[made].log);
        LogBreak();
    }

    log_txt_printf("START3D 5 \n");
    // Bytes; the shift by 20 in the log line turns them into megabytes, so 536870912 prints as
    // 512.
    uint32_t free_mem = device->GetAvailableTextureMem();
    LogBold("　推定残テクスチャメモリ容量 <%dMB>", static_cast<int>(free_mem >> 20));
    LogBreak();
    log_txt_printf("START3D 6 %d\n", static_cast<int>(free_mem));
    texMemStart = texMemBase = free_mem;
    log_txt_printf("START3D 6a\n");

    // GetRenderTarget adds a reference, which this field owns until it is released. Direct3D 9
    // also refuses to reset a device while such a reference is held.
    device->GetRenderTarget(0, &backBuffer);
    log_txt_printf("START3D 7\n");
    InitDeviceStates();
    log_txt_printf("START3D 8\n");
    RestoreDeviceStates();
    log_txt_printf("START3D 9\n");
    log_txt_printf("START3D 10\n");

    // The made device can differ from the surveyed one, for example when the reference attempt
    // succeeded, so the survey's digest is replaced here.
    gpu::Caps c{};
    device->GetDeviceCaps(&c);
    log_txt_printf("START3D 11\n");
    GetDeviceCaps(c, caps);
    // The system file describes the device actually made.
    std::memcpy(sys_save + OFF_SYS_SAVE_CAPS_COPY, caps, SIZE_DEVICE_CAPS);
    log_txt_printf("START3D 12\n");

    LogBold("　現在のデバイス情報を取得");
    LogBreak();
    log_counts_and_shaders();
    LogBreak();
    log_txt_printf("START3D 13\n");
    return true;
}

// Children go before their parents: the back buffer, then the device, then the Direct3D object.
// Each pointer is tested and then cleared, so a start that failed halfway, or a second call,
// releases only what is still held.
void Game3D::Release() {
    LogTitle("Game3Dクラスの解放");
    if (backBuffer) {
        backBuffer->Release();
        backBuffer = nullptr;
    }
    if (device) {
        device->Release();
        device = nullptr;
        LogPrintf("Direct3Dデバイスを解放");
        LogBreak();
    }
    if (d3d) {
        d3d->Release();
        d3d = nullptr;
        LogPrintf("Direct3Dオブジェクトを解放");
        LogBreak();
    }
    if (d3dLibrary) {
        d3dLibrary = false;
        LogPrintf("DLLを解放");
        LogBreak();
    }
    LogBreak();
}
