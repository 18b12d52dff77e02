// The environment report's device part: the adapter survey's display modes and formats and the capability digest,
// read from the copies the survey keeps in the system record.
#include <cstdint>
#include <string>

#include "gfx/device_caps_layout.hpp"
#include "gfx/game3d.hpp"
#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/sysinfo/sysinfo_write.hpp"

namespace {

// Prints the device part of the report from two byte blocks inside sys_save: the adapter lists and
// the capability digest. Tables describe the capability lines by label, offset and kind; kGroups
// puts the tables in report order and cap_row turns one row into text. report_device_sections
// prints display modes and format lists first, then walks the groups. The blocks are only read
// here, so the survey must have stored its copies beforehand.
static_assert(SIZE_SYS_SAVE_CAPS_COPY == SIZE_DEVICE_CAPS);
// The offsets used below are those of the survey's own layouts, applied to the copies, so a
// difference in size has to stop the build. Equal sizes do not prove that the fields are in the
// same order.
static_assert(SIZE_SYS_SAVE_ADAPTER_COPY == SIZE_ADAPTER_LISTS);

// The kind decides how much cap_row reads at the offset: one byte for flag, restriction and aniso,
// four for the others. A wrong kind still compiles and prints a meaningless value, and a new kind
// needs its own case in cap_row.
enum class Row : uint8_t {
    flag,        // OK when the byte is set
    restriction, // the byte states a restriction: OK when it is clear
    aniso,       // a flag whose label is followed by a tab and ten full-width spaces
    number,      // u32
    version,     // major.minor bytes
    real,        // float, "%lf"
    real3,       // float, "%.3lf"
};

// The offset counts from the start of the capability copy, not of sys_save. A constant too large
// for 16 bits fails to compile in these braced tables.
struct CapRow {
    const char* label;
    uint16_t offset;
    Row kind;
};

// Holds only a pointer to its rows, so the row table must outlive it; the tables here are
// constants at namespace scope.
struct CapGroup {
    const char* heading;
    int columns; // the label is filled out to this many display columns
    const CapRow* rows;
    int count;
};

// Neighbouring flags are single bytes, hence the steps of 1. The two aniso rows carry their own
// spacing and ignore the group's column width.
constexpr CapRow kDevice[] = {
    {"ピュアデバイス", OFF_CAPS_DEVCAPS_FLAGS, Row::flag},
    {"ハードウェアＴｎＬ", OFF_CAPS_DEVCAPS_FLAGS + 1, Row::flag},
    {"ハードウェアラスタライズ", OFF_CAPS_DEVCAPS_FLAGS + 2, Row::flag},
    {"縮小フィルタリング", OFF_CAPS_ANISO_FLAGS, Row::aniso},
    {"拡大フィルタリング", (OFF_CAPS_ANISO_FLAGS + 1), Row::aniso},
    {"ディザリング", OFF_CAPS_RASTER_FLAGS, Row::flag},
    {"深度バイアス", OFF_CAPS_RASTER_FLAGS + 1, Row::flag},
    {"Ｗバッファ", OFF_CAPS_RASTER_FLAGS + 2, Row::flag},
    {"ミップマップ自動生成", OFF_CAPS_AUTOGEN_MIPMAP, Row::flag},
};
// The filter bytes run through five MAGF, five MINF and two MIPF entries, offsets 0 to 11; the
// four stretch flags are a separate run that starts again at 0.
constexpr CapRow kFilter[] = {
    {"MAGFPOINT", OFF_CAPS_FILTER_FLAGS, Row::flag},
    {"MAGFLINEAR", OFF_CAPS_FILTER_FLAGS + 1, Row::flag},
    {"MAGFANISOTROPIC", OFF_CAPS_FILTER_FLAGS + 2, Row::flag},
    {"MAGFPYRAMIDALQUAD", OFF_CAPS_FILTER_FLAGS + 3, Row::flag},
    {"MAGFGAUSSIANQUAD", OFF_CAPS_FILTER_FLAGS + 4, Row::flag},
    {"MINFPOINT", OFF_CAPS_FILTER_FLAGS + 5, Row::flag},
    {"MINFLINEAR", OFF_CAPS_FILTER_FLAGS + 6, Row::flag},
    {"MINFANISOTROPIC", OFF_CAPS_FILTER_FLAGS + 7, Row::flag},
    {"MINFPYRAMIDALQUAD", OFF_CAPS_FILTER_FLAGS + 8, Row::flag},
    {"MINFGAUSSIANQUAD", OFF_CAPS_FILTER_FLAGS + 9, Row::flag},
    {"MIPFPOINT", OFF_CAPS_FILTER_FLAGS + 10, Row::flag},
    {"MIPFLINEAR", OFF_CAPS_FILTER_FLAGS + 11, Row::flag},
    {"Stretch_MINFPOINT", OFF_CAPS_STRETCH_FLAGS, Row::flag},
    {"Stretch_MAGFPOINT", OFF_CAPS_STRETCH_FLAGS + 1, Row::flag},
    {"Stretch_MINFLINEAR", OFF_CAPS_STRETCH_FLAGS + 2, Row::flag},
    {"Stretch_MAGFLINEAR", OFF_CAPS_STRETCH_FLAGS + 3, Row::flag},
};
// The bytes are in alphabetical order of the comparisons, not in the numeric order of Direct3D's
// compare functions, so a compare value cannot serve as an index here.
constexpr CapRow kDepth[] = {
    {"深度テスト ALWAYS", OFF_CAPS_ZCMP_FLAGS, Row::flag},
    {"深度テスト EQUAL", OFF_CAPS_ZCMP_FLAGS + 1, Row::flag},
    {"深度テスト GREATER", OFF_CAPS_ZCMP_FLAGS + 2, Row::flag},
    {"深度テスト GREATER EQUA", OFF_CAPS_ZCMP_FLAGS + 3, Row::flag},
    {"深度テスト LESS", OFF_CAPS_ZCMP_FLAGS + 4, Row::flag},
    {"深度テスト LESS EQUAL", OFF_CAPS_ZCMP_FLAGS + 5, Row::flag},
    {"深度テスト NEVER", OFF_CAPS_ZCMP_FLAGS + 6, Row::flag},
    {"深度テスト NOT EQUAL", OFF_CAPS_ZCMP_FLAGS + 7, Row::flag},
};
// Gives the source and destination tables the same 14 rows, at offsets 0 to 13 from their own
// base. The prefix is joined to each label by literal concatenation and so must be a string
// literal; at is pasted without parentheses, so pass a plain constant.
#define BLEND_ROWS(prefix, at)                                                                                         \
    {prefix "BLEND FACTOR", at, Row::flag}, {prefix "BOTH INVSRC", at + 1, Row::flag},                                 \
        {prefix "BOTH SRC", at + 2, Row::flag}, {prefix "DEST ALPHA", at + 3, Row::flag},                              \
        {prefix "DEST COLOR", at + 4, Row::flag}, {prefix "INV DEST ALPHA", at + 5, Row::flag},                        \
        {prefix "INV DEST COLOR", at + 6, Row::flag}, {prefix "INV SRC ALPHA", at + 7, Row::flag},                     \
        {prefix "INV SRC COLOR", at + 8, Row::flag}, {prefix "ONE", at + 9, Row::flag},                                \
        {prefix "SRC ALPHA", at + 10, Row::flag}, {prefix "SRC ALPHA SAT", at + 11, Row::flag},                        \
        {prefix "SRC COLOR", at + 12, Row::flag}, {                                                                    \
        prefix "ZERO", at + 13, Row::flag                                                                              \
    }
constexpr CapRow kSrcBlend[] = {BLEND_ROWS("ソースブレンド ", OFF_CAPS_SRCBLEND_FLAGS)};
constexpr CapRow kDestBlend[] = {BLEND_ROWS("テストブレンド ", OFF_CAPS_DESTBLEND_FLAGS)};
#undef BLEND_ROWS
// The two restriction rows are labelled by what is permitted while their byte states the limit, so
// a set byte prints ERR. Marking them as flags would turn both answers round.
constexpr CapRow kTexture[] = {
    {"キューブマップ", OFF_CAPS_TEXTURE_FLAGS, Row::flag},
    {"ミップマップ", OFF_CAPS_TEXTURE_FLAGS + 1, Row::flag},
    {"パースペクティブコレクト", OFF_CAPS_TEXTURE_FLAGS + 2, Row::flag},
    {"２のべき乗以外のテクスチャ", (OFF_CAPS_TEXTURE_FLAGS + 3), Row::restriction},
    {"正方形以外のテクスチャ", (OFF_CAPS_TEXTURE_FLAGS + 4), Row::restriction},
    {"テクスチャ BORDER", OFF_CAPS_ADDRESS_FLAGS, Row::flag},
    {"テクスチャ CLAMP", OFF_CAPS_ADDRESS_FLAGS + 1, Row::flag},
    {"テクスチャ INDEPENDENT", OFF_CAPS_ADDRESS_FLAGS + 2, Row::flag},
    {"テクスチャ MIRROR", OFF_CAPS_ADDRESS_FLAGS + 3, Row::flag},
    {"テクスチャ MIRROR RONCE", OFF_CAPS_ADDRESS_FLAGS + 4, Row::flag},
    {"テクスチャ WRAP", OFF_CAPS_ADDRESS_FLAGS + 5, Row::flag},
    {"テクスチャ最大横幅", OFF_CAPS_MAX_TEX_WIDTH, Row::number},
    {"テクスチャ最大縦幅", OFF_CAPS_MAX_TEX_HEIGHT, Row::number},
    {"テクスチャ最大リピート数", OFF_CAPS_MAX_TEX_REPEAT, Row::number},
    {"テクスチャ最大アスペクト", OFF_CAPS_MAX_TEX_ASPECT, Row::number},
    {"テクスチャ異方性の次数", OFF_CAPS_MAX_ANISOTROPY, Row::number},
};
// The first eight bytes are stencil operations; the ninth tells whether two-sided stencil is
// supported.
constexpr CapRow kStencil[] = {
    {"ステンシル KEEP", OFF_CAPS_STENCIL_FLAGS, Row::flag},
    {"ステンシル ZERO", OFF_CAPS_STENCIL_FLAGS + 1, Row::flag},
    {"ステンシル REPLACE", OFF_CAPS_STENCIL_FLAGS + 2, Row::flag},
    {"ステンシル INCRSAT", OFF_CAPS_STENCIL_FLAGS + 3, Row::flag},
    {"ステンシル DECRSAT", OFF_CAPS_STENCIL_FLAGS + 4, Row::flag},
    {"ステンシル INVERT", OFF_CAPS_STENCIL_FLAGS + 5, Row::flag},
    {"ステンシル INCR", OFF_CAPS_STENCIL_FLAGS + 6, Row::flag},
    {"ステンシル DECR", OFF_CAPS_STENCIL_FLAGS + 7, Row::flag},
    {"ステンシル TWO SIDED", OFF_CAPS_STENCIL_FLAGS + 8, Row::flag},
};
// Numbers and floats are four bytes wide, so their offsets step by 4. In the float block the
// largest w comes first, followed by the guard band's left, top, right and bottom at 4, 8, 12 and
// 16.
constexpr CapRow kInfo[] = {
    {"最大プリミティブ数", OFF_CAPS_COUNTS, Row::number},
    {"最大インデックス数", OFF_CAPS_COUNTS + 4, Row::number},
    {"最大テクスチャステージ数", OFF_CAPS_COUNTS + 8, Row::number},
    {"最大マルチテクスチャ数", OFF_CAPS_COUNTS + 12, Row::number},
    {"最大ハードウェアライト数", OFF_CAPS_COUNTS + 16, Row::number},
    {"最大ブレンドマトリックス数", OFF_CAPS_COUNTS + 20, Row::number},
    {"最大ブレンドインデックス数", OFF_CAPS_COUNTS + 24, Row::number},
    {"最大頂点シェーダー定数数", OFF_CAPS_MAX_VS_CONST, Row::number},
    {"頂点シェーダーバージョン", OFF_CAPS_VS_VERSION, Row::version},
    {"ピクセルシェーダーバージョン", OFF_CAPS_PS_VERSION, Row::version},
    {"動的フロー制御命令のネスティング", OFF_CAPS_DYNAMIC_FLOW, Row::number},
    {"静的フロー制御命令のネスティング", OFF_CAPS_STATIC_FLOW, Row::number},
    {"最大ｗ値", OFF_CAPS_FLOATS, Row::real},
    {"ガードバンド　左", (OFF_CAPS_FLOATS + 4), Row::real3},
    {"ガードバンド　上", (OFF_CAPS_FLOATS + 4) + 4, Row::real3},
    {"ガードバンド　右", (OFF_CAPS_FLOATS + 4) + 8, Row::real3},
    {"ガードバンド　下", (OFF_CAPS_FLOATS + 4) + 12, Row::real3},
    {"ポイントサイズ", OFF_CAPS_MAX_POINT_SIZE, Row::real3},
};

// Takes the row count from the array's type, so adding or removing a row needs no second edit.
template <size_t N> constexpr CapGroup group(const char* heading, int columns, const CapRow (&rows)[N]) {
    return {heading, columns, rows, static_cast<int>(N)};
}
// The order here is the order in the report. The first five groups align their values at 36
// columns, the last three at 34.
constexpr CapGroup kGroups[] = {
    group("■デバイス能力", 36, kDevice),          group("■テクスチャフィルタ能力", 36, kFilter),
    group("■深度テスト能力", 36, kDepth),         group("■ソースブレンド能力", 36, kSrcBlend),
    group("■テストブレンド能力", 36, kDestBlend), group("■テクスチャ能力", 34, kTexture),
    group("■ステンシル能力", 34, kStencil),       group("■デバイス情報", 34, kInfo),
};

// The label and full-width spaces up to the columns (a double-byte character counts two), never past them.
std::string filled(const char* label, int columns) {
    // Padding goes in steps of two columns, so an odd width stops one short: "MAGFPOINT" is 9
    // wide, gets 13 full-width spaces and ends at 35 of 36. A label already wider than the limit
    // is returned unchanged.
    std::string s(label);
    int width = 0;
    for (size_t i = 0; i < s.size(); i++) {
        // Skips the second byte, which could otherwise be mistaken for a character of its own, and
        // adds the extra column. The bounds test keeps a lone lead byte at the end from stepping
        // past the string.
        if (plat::sjis_lead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) i++, width++;
        width++;
    }
    for (; width + 2 <= columns; width += 2) s += "　";
    return s;
}

void cap_row(plat::File* f, const uint8_t* caps, const CapRow& row, int columns) {
    const std::string label =
        row.kind == Row::aniso ? std::string(row.label) + "\t　　　　　　　　　　" : filled(row.label, columns);
    switch (row.kind) {
    case Row::flag:
    case Row::aniso:
        // The width of 3 pads OK to the length of ERR, so the closing brackets line up.
        report_printf(f, "%s[ %-3s ]\r\n", label.c_str(), caps[row.offset] ? "OK" : "ERR");
        break;
    case Row::restriction:
        report_printf(f, "%s[ %-3s ]\r\n", label.c_str(), caps[row.offset] ? "ERR" : "OK");
        break;
    case Row::number:
        report_printf(f, "%s[ %u ]\r\n", label.c_str(), plat::rd_u32(caps, row.offset));
        break;
    case Row::version: {
        const uint32_t v = plat::rd_u32(caps, row.offset);
        // The major number is in the second-lowest byte and the minor in the lowest. The upper
        // half, where Direct3D marks the shader type, is dropped: 0xFFFE0300 prints as 3.0.
        report_printf(f, "%s[ %u.%u ]\r\n", label.c_str(), (v >> 8) & 0xFF, v & 0xFF);
        break;
    }
    case Row::real:
        report_printf(f, "%s[ %lf ]\r\n", label.c_str(), static_cast<double>(plat::rd_f32(caps, row.offset)));
        break;
    case Row::real3:
        report_printf(f, "%s[ %.3lf ]\r\n", label.c_str(), static_cast<double>(plat::rd_f32(caps, row.offset)));
        break;
    }
}

// A format list: its count (bounded by the list's room) and "[ name ]" lines.
void format_list(plat::File* f, const uint8_t* lists, const char* heading, uint32_t count_at, uint32_t list_at) {
    report_printf(f, "%s\r\n", heading);
    const uint32_t n = plat::rd_u32(lists, count_at);
    // The count comes from the stored record, so the second test keeps a larger value from reading
    // past the list. Entries are four bytes each: entry 3 is at list_at + 12.
    for (uint32_t i = 0; i < n && i < kListCapacity; i++)
        report_printf(f, "[ %s ]\r\n", Game3D::GetFormatName(plat::rd_u32(lists, list_at + 4 * i)));
}

} // namespace

void report_device_sections(plat::File* f) {
    const uint8_t* lists = sys_save + OFF_SYS_SAVE_ADAPTER_COPY;
    report_printf(f, "■使用可能な画面モード\r\n");
    // Read as signed, so a negative count prints no modes, and the loop's other bound caps it at
    // the list's room.
    const int32_t modes = plat::rd_i32(lists, OFF_LISTS_MODE_COUNT);
    uint32_t shown_format = 0;
    for (int32_t i = 0; i < modes && i < static_cast<int32_t>(kListCapacity); i++) {
        // A mode record holds width, height, refresh rate and format as u32 values at 0, 4, 8 and
        // 12.
        const uint32_t at = OFF_LISTS_MODES + SIZE_LISTS_MODE * static_cast<uint32_t>(i);
        const uint32_t format = plat::rd_u32(lists, at + 12);
        // A heading is printed whenever the format differs from the previous mode's, so modes are
        // grouped only as far as the stored order groups them. The test for i == 0 gives the first
        // mode a heading even if its format equals the starting 0.
        if (i == 0 || format != shown_format) {
            report_printf(f, "＜Display Format [ %s ]＞\r\n", Game3D::GetFormatName(format));
            shown_format = format;
        }
        report_printf(f, "　%4u x %4u %3uHz\r\n", plat::rd_u32(lists, at), plat::rd_u32(lists, at + 4),
                      plat::rd_u32(lists, at + 8));
    }
    report_printf(f, "■ディスプレイフォーマット\r\n");
    // These two formats come from Game3D's current state, not from the copies in the system
    // record.
    report_printf(f, "16BitColor [ %s ]\r\n", Game3D::GetFormatName(Game3D::mode16.Format));
    report_printf(f, "32BitColor [ %s ]\r\n", Game3D::GetFormatName(Game3D::mode32.Format));
    format_list(f, lists, "■使用可能なテクスチャフォーマット", OFF_LISTS_TEXTURE_COUNT, OFF_LISTS_TEXTURE);
    format_list(f, lists, "■使用可能なレンダリングターゲットテクスチャフォーマット", OFF_LISTS_TARGET_COUNT,
                OFF_LISTS_TARGET);
    format_list(f, lists, "■使用可能な深度バッファフォーマット", OFF_LISTS_DEPTH_COUNT, OFF_LISTS_DEPTH);

    const uint8_t* caps = sys_save + OFF_SYS_SAVE_CAPS_COPY;
    for (const CapGroup& g : kGroups) {
        report_printf(f, "%s\r\n", g.heading);
        for (int i = 0; i < g.count; i++) cap_row(f, caps, g.rows[i], g.columns);
        report_printf(f, "\r\n");
    }
}
