// Format choice by class against the formats the adapter survey found usable, and the names of formats and
// device results for the logs.
#include "gfx/device_caps_layout.hpp"
#include "gfx/game3d.hpp"
#include "platform/bytes.hpp"
#include "shell/common/engine_config.hpp"

namespace gpu = plat::gpu;
using namespace plat::gpu;

namespace {

// Turns a format class into a pixel format the adapter can use, and turns format and result
// numbers into text. ChooseFormat tries a class's candidates in order and returns the first one
// that listed finds in Game3D::lists, so those lists must be filled beforehand. Classes 14 and 15
// try several simpler classes in turn. FMT_UNKNOWN is both the filler for unused candidates and
// the answer when nothing fits. The two text functions search constant tables from the top.
enum Searched : uint8_t { NONE, DEPTH, TEXTURE, TARGET };
// Candidates stand in order of preference. Rows with fewer than five are padded with zero, which
// is FMT_UNKNOWN and is skipped in the search.
struct FormatClass {
    Searched list;
    Format candidates[5];
};
// The row number is the class number. Rows 0 and 7 are placeholders that keep the later rows in
// position, since ChooseFormat answers those classes before it reads the table.
constexpr FormatClass kClasses[14] = {
    {NONE, {}},
    {DEPTH, {FMT_D16_LOCKABLE, FMT_D16, FMT_D15S1}},
    {DEPTH, {FMT_D32, FMT_D24S8, FMT_D24X8, FMT_D24X4S4, FMT_D24FS8}},
    {DEPTH, {FMT_D24S8, FMT_D24X4S4, FMT_D24FS8, FMT_D15S1}},
    {TEXTURE, {FMT_DXT1}},
    {TEXTURE, {FMT_DXT3, FMT_DXT1}},
    {TEXTURE, {FMT_DXT5, FMT_DXT3, FMT_DXT1}},
    {NONE, {}},
    {TARGET, {FMT_A4R4G4B4, FMT_A1R5G5B5, FMT_X1R5G5B5}},
    {TARGET, {FMT_A8R8G8B8, FMT_X8R8G8B8}},
    {TARGET, {FMT_A32B32G32R32F, FMT_A16B16G16R16F}},
    {TEXTURE, {FMT_A8, FMT_A8R3G3B2, FMT_A8R8G8B8, FMT_A4R4G4B4}},
    {TEXTURE, {FMT_A8R8G8B8}},
    {TEXTURE, {FMT_A4R4G4B4, FMT_A1R5G5B5, FMT_A8R3G3B2}},
};
// Both lists name the same classes, but 14 tries the uncompressed ones first and 15 the compressed
// ones. If the adapter lists only A8R8G8B8 and DXT1 for textures, 14 gives A8R8G8B8 at once, while
// 15 goes through class 6, misses DXT5 and DXT3, and gives DXT1.
constexpr uint32_t kClass14[4] = {12, 13, 6, 5};
constexpr uint32_t kClass15[4] = {6, 5, 12, 13};

// Looks through one of three lists of 4-byte values held in a byte block. NONE would fall through
// to the target list, but the rows marked NONE have no candidates, so it is not passed here.
bool listed(Searched list, Format f) {
    uint32_t count_off = list == DEPTH     ? OFF_LISTS_DEPTH_COUNT
                         : list == TEXTURE ? OFF_LISTS_TEXTURE_COUNT
                                           : OFF_LISTS_TARGET_COUNT;
    uint32_t first = list == DEPTH ? OFF_LISTS_DEPTH : list == TEXTURE ? OFF_LISTS_TEXTURE : OFF_LISTS_TARGET;
    uint32_t n = plat::rd_u32(Game3D::lists, count_off);
    // Keeps the loop inside the list even if the stored count is larger than the list can hold.
    if (n > kListCapacity) n = kListCapacity;
    for (uint32_t i = 0; i < n; ++i)
        if (plat::rd_u32(Game3D::lists, first + 4 * i) == f) return true;
    return false;
}

struct Named {
    uint32_t value;
    const char* name;
};
constexpr Named kFormatNames[] = {
    {FMT_UNKNOWN, "UNKNOWN"},
    {FMT_R8G8B8, "R8G8B8"},
    {FMT_A8R8G8B8, "A8R8G8B8"},
    {FMT_X8R8G8B8, "X8R8G8B8"},
    {FMT_R5G6B5, "R5G6B5"},
    {FMT_X1R5G5B5, "X1R5G5B5"},
    {FMT_A1R5G5B5, "A1R5G5B5"},
    {FMT_A4R4G4B4, "A4R4G4B4"},
    {FMT_R3G3B2, "R3G3B2"},
    {FMT_A8, "A8"},
    {FMT_A8R3G3B2, "A8R3G3B2"},
    {FMT_X4R4G4B4, "X4R4G4B4"},
    {FMT_A2B10G10R10, "A2B10G10R10"},
    {FMT_A8B8G8R8, "A8B8G8R8"},
    {FMT_X8B8G8R8, "X8B8G8R8"},
    {FMT_G16R16, "G16R16"},
    {FMT_A2R10G10B10, "A2R10G10B10"},
    {FMT_A16B16G16R16, "A16B16G16R16"},
    {FMT_A8P8, "A8P8"},
    {FMT_P8, "P8"},
    {FMT_L8, "L8"},
    {FMT_A8L8, "A8L8"},
    {FMT_A4L4, "A4L4"},
    {FMT_V8U8, "V8U8"},
    {FMT_L6V5U5, "L6V5U5"},
    {FMT_X8L8V8U8, "X8L8V8U8"},
    {FMT_Q8W8V8U8, "Q8W8V8U8"},
    {FMT_V16U16, "V16U16"},
    {FMT_A2W10V10U10, "A2W10V10U10"},
    {FMT_D16_LOCKABLE, "D16_LOCKABLE"},
    {FMT_D32, "D32"},
    {FMT_D15S1, "D15S1"},
    {FMT_D24S8, "D24S8"},
    {FMT_D24X8, "D24X8"},
    {FMT_D24X4S4, "D24X4S4"},
    {FMT_D16, "D16"},
    {FMT_L16, "L16"},
    {FMT_D32F_LOCKABLE, "D32F_LOCKABLE"},
    {FMT_D24FS8, "D24FS8"},
    {FMT_VERTEXDATA, "VERTEXDATA"},
    {FMT_INDEX16, "INDEX16"},
    {FMT_INDEX32, "INDEX32"},
    {FMT_Q16W16V16U16, "Q16W16V16U16"},
    {FMT_R16F, "R16F"},
    {FMT_G16R16F, "G16R16F"},
    {FMT_A16B16G16R16F, "A16B16G16R16F"},
    {FMT_R32F, "R32F"},
    {FMT_G32R32F, "G32R32F"},
    {FMT_A32B32G32R32F, "A32B32G32R32F"},
    {FMT_CxV8U8, "CxV8U8"},
    {FMT_DXT1, "DXT1"},
    {FMT_DXT2, "DXT2"},
    {FMT_DXT3, "DXT3"},
    {FMT_DXT4, "DXT4"},
    {FMT_DXT5, "DXT5"},
    {FMT_YUY2, "YUY2"},
    {FMT_UYVY, "UYVY"},
    {FMT_R8G8_B8G8, "R8G8_B8G8"},
    {FMT_G8R8_G8B8, "G8R8_G8B8"},
};
// Catches a row added or dropped by accident; a deliberate change to the table has to change this
// count too.
static_assert(sizeof(kFormatNames) / sizeof(kFormatNames[0]) == 59);

struct ResultText {
    Result result;
    const char* text;
};
// Covers the device's own results and the XERR codes of the helper library. A code without a row
// gets the general text at the end of GetErrorText.
constexpr ResultText kResultTexts[] = {
    {OK, "エラーは発生していない。"},
    {E_FAIL, "Direct3D サブシステム内で原因不明のエラーが発生した。"},
    {E_OUTOFMEMORY, "Direct3D が呼び出しを完了するための十分なメモリを割り当てることができなかった。"},
    {E_INVALIDARG, "無効なパラメータが戻ってくる関数に渡された。"},
    {ERR_OUTOFVIDEOMEMORY, "Direct3D が処理を行うのに十分なディスプレイ メモリがない。"},
    {ERR_WRONGTEXTUREFORMAT, "テクスチャ サーフェスのピクセル フォーマットが有効でない。"},
    {ERR_UNSUPPORTEDCOLOROPERATION,
     "カラー値に対して指定されているテクスチャ ブレンディング処理を、デバイスがサポートしていない。"},
    {ERR_UNSUPPORTEDCOLORARG,
     "カラー値に対して指定されているテクスチャ ブレンディング引数を、デバイスがサポートしていない。"},
    {ERR_UNSUPPORTEDALPHAOPERATION,
     "アルファ チャネルに対して指定されているテクスチャ ブレンディング処理を、デバイスがサポートしていない。"},
    {ERR_UNSUPPORTEDALPHAARG,
     "アルファ チャネルに対して指定されているテクスチャ ブレンディング引数を、デバイスがサポートしていない。"},
    {ERR_TOOMANYOPERATIONS,
     "デバイスがサポートしている以上のテクスチャ フィルタリング処理を、アプリケーションが要求している。"},
    {ERR_CONFLICTINGTEXTUREFILTER, "現在のテクスチャ フィルタは一緒に使用できない。"},
    {ERR_UNSUPPORTEDFACTORVALUE, "デバイスが指定されたテクスチャ係数値をサポートしていない。"},
    {ERR_CONFLICTINGRENDERSTATE, "現在設定されているレンダリング ステートは一緒に使用できない。"},
    {ERR_UNSUPPORTEDTEXTUREFILTER, "デバイスが指定されたテクスチャ フィルタをサポートしていない。"},
    {ERR_CONFLICTINGTEXTUREPALETTE,
     "現在のテクスチャは同時に使用できない。一般にマルチテクスチャ デバイスにおいて、同時に有効にされたパレット化テク"
     "スチャで同じパレットを共有する必要がある場合に発生する。"},
    {ERR_DRIVERINTERNALERROR, "内部ドライバ エラー。"},
    {ERR_NOTFOUND, "要求された項目が見つからなかった。"},
    {ERR_MOREDATA, "指定されたバッファ サイズに保持できる以上のデータが存在する。"},
    {ERR_DEVICELOST, "デバイスが失われていて、現時点では復元できないため、レンダリングは不可能である。"},
    {ERR_DEVICENOTRESET, "デバイスはリセットできない。"},
    {ERR_NOTAVAILABLE, "このデバイスは、照会されたテクニックをサポートしていない。"},
    {ERR_INVALIDDEVICE, "要求されたデバイスの種類が有効でない。"},
    {ERR_INVALIDCALL,
     "メソッドの呼び出しが無効である。たとえば、メソッドのパラメータに無効な値が設定されている場合など。"},
    {XERR_CANNOTMODIFYINDEXBUFFER, "インデックス バッファを変更できない。 "},
    {XERR_INVALIDMESH, "メッシュが無効である。 "},
    {XERR_CANNOTATTRSORT, "最適化テクニックとして属性のソート (D3DXMESHOPT_ATTRSORT) はサポートされていない。 "},
    {XERR_SKINNINGNOTSUPPORTED, "スキニングはサポートされていない。 "},
    {XERR_TOOMANYINFLUENCES, "指定された影響が多すぎる。 "},
    {XERR_INVALIDDATA, "データが無効である。"},
};

} // namespace

// The format argument matters only for class 0, which returns it unchecked; every other class
// ignores it. Callers must be ready for FMT_UNKNOWN when the adapter lists no candidate.
Format Game3D::ChooseFormat(uint32_t format_class, Format format) {
    if (format_class == 0) return format;
    if (format_class == 7) {
        // In a window the format follows the desktop; in full screen it follows the display mode
        // chosen by colour depth.
        if (engine_config.windowed) return desktopMode.Format;
        return colour32 ? mode32.Format : mode16.Format;
    }
    if (format_class == 14 || format_class == 15) {
        // The recursion goes one level deep, because classes 5, 6, 12 and 13 are plain table rows.
        // A class that yields FMT_UNKNOWN passes the turn to the next.
        for (uint32_t c : format_class == 14 ? kClass14 : kClass15)
            if (Format f = ChooseFormat(c, FMT_UNKNOWN); f != FMT_UNKNOWN) return f;
        return FMT_UNKNOWN;
    }
    // 14 and 15 have already returned, so whatever gets past this test is at most 13 and fits the
    // 14 rows.
    if (format_class > 15) return FMT_UNKNOWN;
    const FormatClass& fc = kClasses[format_class];
    for (Format f : fc.candidates)
        if (f != FMT_UNKNOWN && listed(fc.list, f)) return f;
    return FMT_UNKNOWN;
}

// The text is in one static buffer that the next call overwrites. Two names in one log line would
// come out the same, so copy the first before asking again, and do not call from two threads at
// once. An unknown value gives an empty string.
const char* Game3D::GetFormatName(uint32_t format) {
    static char text[32];
    text[0] = '\0';
    for (const Named& n : kFormatNames)
        if (n.value == format) {
            // The copying happens in the loop condition, which ends once the terminator is copied
            // or after 31 characters. For DXT1 it writes four letters and the zero at index 4,
            // then stops. The line after it ends the text when a name fills the buffer.
            for (size_t i = 0; i < sizeof(text) - 1 && (text[i] = n.name[i]) != '\0'; ++i) {}
            text[sizeof(text) - 1] = '\0';
            break;
        }
    return text;
}

// Returns a string literal, so unlike the result of GetFormatName it stays valid and unchanged
// after further calls.
const char* Game3D::GetErrorText(Result result) {
    for (const ResultText& r : kResultTexts)
        if (r.result == result) return r.text;
    return "未知のエラー。";
}
