// Finding, decoding and converting QIM images. Entry sizes are checked against the file: an entry whose data
// would run past the end ends the search, and an entry whose data cannot hold its pixels is not loaded.
#include "gfx/qim_loader.hpp"

#include <cmath>
#include <cstring>
#include <string>

#include "gfx/ascii_case.hpp"
#include "gfx/qim_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/engine_files.hpp"
#include "shell/common/memory.hpp"

namespace {

// Ordered-dither offsets 0-7, each appearing twice, repeated every four pixels in both directions.
constexpr int kDither[4][4] = {{0, 4, 1, 5}, {6, 2, 7, 3}, {1, 5, 0, 4}, {7, 3, 6, 2}};
// Indexed by the low two bits of a format, so a compressed format finds the size of its unpacked
// pixels.
constexpr uint32_t kPixelBytes[4] = {2, 4, 8, 16};
// Integer maxima of the classes' components (the float class counts 0.0-1.0).
constexpr uint32_t kClassMax[3] = {15, 255, 65535};

// One pixel's four components, as integers of their class or as floats.
struct Components {
    // Integer classes fill i and the float class fills f; the other array stays zero.
    uint32_t i[4];
    float f[4];
};

// Component k keeps its number through reading, conversion and writing. A 16-bit word 0xF840 gives
// 15, 8, 4, 0.
Components read_pixel(const uint8_t* p, uint32_t cls) {
    Components c{};
    switch (cls) {
    case QIM_CLASS_16: {
        uint16_t w = plat::rd_u16(p, 0);
        for (int k = 0; k < 4; k++) c.i[k] = (w >> (12 - 4 * k)) & 0xF;
        break;
    }
    case QIM_CLASS_32:
        for (int k = 0; k < 4; k++) c.i[k] = p[k];
        break;
    case QIM_CLASS_64:
        for (int k = 0; k < 4; k++) c.i[k] = plat::rd_u16(p, 2 * k);
        break;
    default:
        for (int k = 0; k < 4; k++) c.f[k] = plat::rd_f32(p, 4 * k);
        break;
    }
    return c;
}

// The reverse of read_pixel; integer components must already be scaled to the class, as higher
// bits are cut off.
void write_pixel(uint8_t* p, uint32_t cls, const Components& c) {
    switch (cls) {
    case QIM_CLASS_16: {
        uint32_t w = 0;
        for (int k = 0; k < 4; k++) w |= (c.i[k] & 0xF) << (12 - 4 * k);
        plat::wr_u16(p, 0, static_cast<uint16_t>(w));
        break;
    }
    case QIM_CLASS_32:
        for (int k = 0; k < 4; k++) p[k] = static_cast<uint8_t>(c.i[k]);
        break;
    case QIM_CLASS_64:
        for (int k = 0; k < 4; k++) plat::wr_u16(p, 2 * k, static_cast<uint16_t>(c.i[k]));
        break;
    default:
        for (int k = 0; k < 4; k++) plat::wr_f32(p, 4 * k, c.f[k]);
        break;
    }
}

// Float to an integer class, truncated; values outside 0-1 (and NaN) are held at the class's range.
uint32_t from_float(float f, uint32_t max) {
    float v = f * static_cast<float>(max);
    // Written as a negated test so that NaN, which fails every comparison, also gives 0. The upper
    // bound is tested before the cast too, since casting a float that does not fit the integer is
    // undefined. 0.5 with max 255 is 127.5 and gives 127.
    if (!(v > 0.0f)) return 0;
    if (v >= static_cast<float>(max)) return max;
    return static_cast<uint32_t>(v);
}

// The two classes must differ: kClassMax has no entry for the float class, and float to float
// would index past its end. ConvertTo32 copies equal classes without coming here.
Components convert(const Components& in, uint32_t from, uint32_t to) {
    Components out{};
    for (int k = 0; k < 4; k++) {
        if (from == QIM_CLASS_128) {
            out.i[k] = from_float(in.f[k], kClassMax[to]);
        } else if (to == QIM_CLASS_128) {
            out.f[k] = static_cast<float>(in.i[k]) * (1.0f / static_cast<float>(kClassMax[from]));
        } else {
            // Scales by the ratio of the maxima and truncates, so full stays full: 4-bit 15
            // becomes 255, and 8 becomes 8 * 255 / 15 = 136. Multiplying before dividing keeps the
            // precision.
            out.i[k] = static_cast<uint32_t>(static_cast<uint64_t>(in.i[k]) * kClassMax[to] / kClassMax[from]);
        }
    }
    return out;
}

} // namespace

CQimLoader::~CQimLoader() {
    // A virtual call from a destructor reaches this class's own Free, not an override in a derived
    // class.
    Free();
}

int CQimLoader::Dither5(int value, int x, int y) {
    // Scaling first leaves room for the offset: 255 becomes 248, and 248 + 7 is 255, so the sum
    // stays within a byte. After a shift by 3, full brightness is 31 at every position and 0 stays
    // 0.
    return value * 249 / 256 + kDither[y & 3][x & 3];
}

int CQimLoader::Dither4(int value, int x, int y) {
    // The same for 4-bit channels, with offsets of 0-14: 255 becomes 241, and 241 + 14 is 255.
    // After a shift by 4, 255 always gives 15 and 0 gives 0.
    return value * 242 / 256 + 2 * kDither[y & 3][x & 3];
}

// The unpacked size, whether or not the format is compressed: 100 x 50 in format 5 is class 1 and
// gives 20000. An unknown format gives 0, and so does a size beyond 32 bits, such as 65536 x
// 65536, instead of a wrapped small number.
uint32_t CQimLoader::GetDataSize(uint32_t width, uint32_t height, uint32_t format) {
    if (format > QIM_FORMAT_MAX) return 0;
    uint64_t n = static_cast<uint64_t>(width) * height * kPixelBytes[format & 3];
    return n > 0xFFFFFFFFu ? 0 : static_cast<uint32_t>(n);
}

bool CQimLoader::IsCompressed(uint32_t format) {
    return format >= 4 && format <= QIM_FORMAT_MAX;
}

bool CQimLoader::DecodeLzss(const uint8_t* input, uint32_t input_size, uint8_t* output, uint32_t decoded_size) {
    return LzssDecodeStream(input, input_size, output, decoded_size);
}

void CQimLoader::ConvertTo32(uint32_t width, uint32_t height, uint32_t source_format, const uint8_t* source,
                             uint32_t target_format, uint8_t* target) {
    if (source_format > QIM_FORMAT_MAX || target_format > QIM_FORMAT_MAX) return;
    // Only the class counts here, so for formats 4-7 the source must already be unpacked. Source
    // and target must not overlap.
    const uint32_t from = source_format & 3, to = target_format & 3;
    const size_t count = static_cast<size_t>(width) * height;
    if (from == to) {
        std::memcpy(target, source, count * kPixelBytes[from]);
        return;
    }
    for (size_t n = 0; n < count; n++)
        write_pixel(target + n * kPixelBytes[to], to,
                    convert(read_pixel(source + n * kPixelBytes[from], from), from, to));
}

uint32_t CQimLoader::ReadEntry(const char* path, const char* name, uint32_t* width, uint32_t* height, uint8_t* buffer,
                               uint32_t* format) {
    ENGINE_FILE* f = FileOpen(path);
    if (!f) return 0;
    uint32_t result = 0;
    uint8_t head[QIM_FILE_HEAD_SIZE];
    // The handle's positions are compared with this end, so it includes the offset at which the
    // file starts in the handle.
    const uint64_t end = static_cast<uint64_t>(f->offset) + f->size;
    char magic[5] = {};
    // A short read leaves magic empty, which fails the comparison. The fourth byte takes part as
    // well: without the NUL the name would be longer than "QIM".
    if (FileRead(f, sizeof(head), head) == sizeof(head)) std::memcpy(magic, head, 4);
    if (ascii_equals_nocase(magic, "QIM")) {
        uint8_t e[QIM_ENTRY_SIZE];
        while (FileRead(f, sizeof(e), e) == sizeof(e)) {
            // One byte more than the field, so that a name filling all 16 bytes is still
            // terminated.
            char entry_name[QIM_NAME_SIZE + 1] = {};
            std::memcpy(entry_name, e + OFF_QIM_ENTRY_NAME, QIM_NAME_SIZE);
            const uint32_t data_size = plat::rd_u32(e, OFF_QIM_ENTRY_DATA_SIZE);
            const uint64_t pos = f->handle.tell();
            // pos is tested first, as end - pos would wrap around if pos were larger.
            if (pos > end || data_size > end - pos) break; // the data would leave the file: the end
            if (!ascii_equals_nocase(entry_name, name)) {
                if (!f->handle.seek(pos + data_size)) break;
                continue;
            }
            const uint32_t w = plat::rd_u32(e, OFF_QIM_ENTRY_WIDTH);
            const uint32_t h = plat::rd_u32(e, OFF_QIM_ENTRY_HEIGHT);
            const uint32_t fmt = plat::rd_u32(e, OFF_QIM_ENTRY_FORMAT);
            // The side limit keeps the product small: 8192 x 8192 at 16 bytes is 1 GiB, well
            // within 32 bits. Zero stands for a refused entry, which includes one with an empty
            // side.
            uint32_t size = w <= QIM_MAX_SIDE && h <= QIM_MAX_SIDE ? GetDataSize(w, h, fmt) : 0;
            // Stored pixels must all be there; a compressed stream gives at most 9 bytes for each byte of it.
            bool whole = IsCompressed(fmt) ? static_cast<uint64_t>(size) <= static_cast<uint64_t>(data_size) * 9
                                           : size <= data_size;
            // The first entry with the name decides; when it is refused, a later one of the same
            // name is not tried.
            if (size == 0 || !whole) break;
            *width = w;
            *height = h;
            *format = fmt;
            result = size;
            // The caller's buffer must hold the size that a call without one returned. If reading
            // or decoding fails, the result is 0 although width, height and format have been set.
            if (buffer) {
                if (IsCompressed(fmt)) {
                    uint8_t* packed = static_cast<uint8_t*>(EngineAlloc(data_size));
                    bool ok = packed && FileRead(f, data_size, packed) == data_size &&
                              DecodeLzss(packed, data_size, buffer, size);
                    EngineFree(packed);
                    if (!ok) result = 0;
                } else if (FileRead(f, size, buffer) != size) {
                    result = 0;
                }
            }
            break;
        }
    }
    FileClose(f);
    return result;
}

const char* CQimLoader::Load(const char* path, const char* name) {
    static const char kCannotLoad[] = "Can't Load QIM File";
    static const char kNoMemory[] = "メモリ確保に失敗 空きメモリが不足している可能性があります";
    // The previous image goes first, so after a failed load GetDds gives null.
    Free();
    std::string lower(name);
    for (char& c : lower) c = ascii_lower(c);
    uint32_t w = 0, h = 0, fmt = 0;
    // The first pass only asks for the size; the second opens the file again and decodes into a
    // buffer of that size.
    uint32_t size = ReadEntry(path, lower.c_str(), &w, &h, nullptr, &fmt);
    if (size == 0) return kCannotLoad;
    uint8_t* decoded = static_cast<uint8_t*>(EngineAlloc(size));
    if (!decoded) return kNoMemory;
    if (ReadEntry(path, lower.c_str(), &w, &h, decoded, &fmt) != size) {
        EngineFree(decoded);
        return kCannotLoad;
    }
    uint8_t* dds = static_cast<uint8_t*>(EngineAlloc(GetDataSize(w, h, QIM_CLASS_32) + DDS_HEADER_SIZE));
    if (!dds) {
        EngineFree(decoded);
        return kNoMemory;
    }
    // Class 32 stores blue, green, red, alpha, which read as a little-endian word is 0xAARRGGBB
    // and matches the masks written below.
    ConvertTo32(w, h, fmt, decoded, QIM_CLASS_32, dds + DDS_HEADER_SIZE);
    std::memcpy(dds + OFF_DDS_MAGIC, "DDS ", 4);
    plat::wr_u32(dds, OFF_DDS_SIZE, DDS_HEADER_FIELD_SIZE);
    plat::wr_u32(dds, OFF_DDS_FLAGS, DDS_FLAGS);
    plat::wr_u32(dds, OFF_DDS_HEIGHT, h);
    plat::wr_u32(dds, OFF_DDS_WIDTH, w);
    plat::wr_u32(dds, OFF_DDS_PF_SIZE, DDS_PF_FIELD_SIZE);
    plat::wr_u32(dds, OFF_DDS_PF_FLAGS, DDS_PF_RGBA);
    plat::wr_u32(dds, OFF_DDS_PF_BITS, 32);
    plat::wr_u32(dds, OFF_DDS_PF_RED, 0x00FF0000u);
    plat::wr_u32(dds, OFF_DDS_PF_GREEN, 0x0000FF00u);
    plat::wr_u32(dds, OFF_DDS_PF_BLUE, 0x000000FFu);
    plat::wr_u32(dds, OFF_DDS_PF_ALPHA, 0xFF000000u);
    // The members change only here, once nothing can fail any more; from now on the loader owns
    // the block.
    dds_ = dds;
    width_ = w;
    height_ = h;
    pitch_ = w * 4;
    EngineFree(decoded);
    return nullptr;
}

void CQimLoader::Free() {
    EngineFree(dds_);
    // Cleared so that a second Free, such as the destructor's, does not release the same block
    // again. The size members keep their values.
    dds_ = nullptr;
}

// Both the result and *block point at the DDS header; the pixels start 128 bytes further on, in
// rows of *pitch bytes.
uint8_t* CQimLoader::GetBuffer(uint8_t** block, uint32_t* pitch) {
    *block = dds_;
    *pitch = pitch_;
    return dds_;
}

void CQimLoader::GetSize(uint32_t* width, uint32_t* height) {
    *width = width_;
    *height = height_;
}

// Follows from the stored size alone, so it describes the block only after a successful Load: 2 x
// 2 pixels give 128 + 16 = 144.
uint32_t CQimLoader::GetDdsSize() {
    return DDS_HEADER_SIZE + width_ * height_ * 4;
}

// The block stays the loader's and ends with the next Load or Free.
uint8_t* CQimLoader::GetDds() {
    return dds_;
}

bool CQimLoader::CopyToSurface(uint8_t* destination, uint32_t pitch, uint32_t format) {
    return copy_to_surface(destination, pitch, format, false);
}

bool CQimLoader::CopyToSurfaceDithered(uint8_t* destination, uint32_t pitch, uint32_t format) {
    return copy_to_surface(destination, pitch, format, true);
}

bool CQimLoader::copy_to_surface(uint8_t* destination, uint32_t pitch, uint32_t format, bool dither) {
    if (!dds_) return false;
    // Sorting out unknown formats before any write lets the default case below stand for the two
    // 4-bit formats.
    if (format != QIM_DEST_A8R8G8B8 && format != QIM_DEST_X8R8G8B8 && format != QIM_DEST_R5G6B5 &&
        format != QIM_DEST_X1R5G5B5 && format != QIM_DEST_A1R5G5B5 && format != QIM_DEST_A4R4G4B4 &&
        format != QIM_DEST_X4R4G4B4)
        return false;
    // An odd pitch is rounded down (101 to 100), so 16-bit pixels stay on even offsets from the
    // destination.
    const uint32_t dst_pitch = pitch & ~1u;
    const uint32_t src_pitch = (pitch_ + 3u) & ~3u;
    for (uint32_t y = 0; y < height_; y++) {
        const uint8_t* src = dds_ + DDS_HEADER_SIZE + static_cast<size_t>(y) * src_pitch;
        uint8_t* dst = destination + static_cast<size_t>(y) * dst_pitch;
        for (uint32_t x = 0; x < width_; x++) {
            int b = src[4 * x], g = src[4 * x + 1], r = src[4 * x + 2], a = src[4 * x + 3];
            auto d5 = [&](int v) { return dither ? Dither5(v, x, y) : v; };
            auto d4 = [&](int v) { return dither ? Dither4(v, x, y) : v; };
            uint32_t word;
            switch (format) {
            case QIM_DEST_A8R8G8B8:
            case QIM_DEST_X8R8G8B8:
                std::memcpy(dst + 4 * x, src + 4 * x, 4);
                // Goes on to the next pixel, past the 16-bit write below. Nothing is lost in 32
                // bits, so dithering does not apply.
                continue;
            case QIM_DEST_R5G6B5:
                // Without dither, red 255, green 128, blue 0 gives 31, 32, 0 and the word 0xFC00.
                word = (d5(r) >> 3) << 11 | (d5(g) >> 2) << 5 | d5(b) >> 3;
                break;
            case QIM_DEST_X1R5G5B5:
            case QIM_DEST_A1R5G5B5:
                // Alpha is cut at 128 and never dithered; the X format receives the same bit.
                word = (a >= 128 ? 0x8000u : 0u) | (d5(r) >> 3) << 10 | (d5(g) >> 3) << 5 | d5(b) >> 3;
                break;
            default: // the two 4-bit formats
                // Here alpha is dithered like the colours. Without dither, alpha 255, red 128,
                // green 64, blue 0 gives 0xF840.
                word = (d4(a) >> 4) << 12 | (d4(r) >> 4) << 8 | (d4(g) >> 4) << 4 | d4(b) >> 4;
                break;
            }
            plat::wr_u16(dst, 2 * x, static_cast<uint16_t>(word));
        }
    }
    return true;
}
