// Layered paint files: the merged image and single layers, into pixels and TGA images.
#include "shell/images/psd.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/texfile.hpp"
#include "gfx/texfile_layout.hpp"
#include "gfx/tga_image.hpp"
#include "platform/bytes.hpp"
#include "platform/fs.hpp"
#include "platform/picture_limits.hpp"
#include "platform/text.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/memory.hpp"
#include "shell/images/psd_layout.hpp"

namespace {

// The format's own limit per side.
constexpr int64_t kMaxSide = 30000;

// Pictures are decoded only up to the size any loader takes.
bool size_ok(int64_t w, int64_t h) {
    // The signs are tested before the casts, which would turn a negative side into a huge unsigned
    // one.
    return w > 0 && h > 0 && plat::picture_size_ok(static_cast<uint64_t>(w), static_cast<uint64_t>(h));
}

// Start of the layer-and-mask section: behind the colour-mode data and the image resources.
bool layer_section(const uint8_t* d, uint32_t size, uint64_t* start) {
    if (size < PSD_HEADER_SIZE) return false;
    // The sums are 64 bits wide, so a large stored length cannot wrap round and pass the size
    // tests. Each length field is known to lie inside the data before it is read. With no mode
    // data and 100 bytes of resources, resources is 30 and section is 30 + 4 + 100 = 134.
    const uint64_t resources = PSD_HEADER_SIZE + uint64_t{plat::rd_be32(d, OFF_PSD_MODE_DATA_SIZE)};
    if (resources + 4 > size) return false;
    const uint64_t section = resources + 4 + plat::rd_be32(d, resources);
    if (section + 4 > size) return false;
    *start = section;
    return true;
}

// The stored count is signed; a negative one (the merged image's transparency is the first alpha) counts by its
// magnitude.
int count_at(const uint8_t* d, uint32_t size, uint64_t section) {
    if (plat::rd_be32(d, section) == 0 || section + OFF_PSD_LAYERS_FIRST > size) return 0;
    // A stored -3 means three layers. The value is widened to int before abs, so even -32768 has a
    // magnitude that fits.
    return std::abs(static_cast<int16_t>(plat::rd_be16(d, section + OFF_PSD_LAYERS_COUNT)));
}

// A blend key other than these two is treated as normal.
int blend_of(const uint8_t* key) {
    if (std::memcmp(key, "mul ", 4) == 0) return 1;
    if (std::memcmp(key, "scrn", 4) == 0) return 2;
    return 0;
}

// The layer name in the extra data: behind the mask block and the blending ranges, a length byte and the text.
void name_of(const uint8_t* extra, uint64_t n, int index, char* out, size_t cap) {
    // The numbered name is written first, so each early return below leaves a usable, terminated
    // string.
    plat::text_format(out, cap, "lyr%d", index);
    if (n < 4) return;
    const uint64_t ranges = 4 + uint64_t{plat::rd_be32(extra, 0)};
    if (ranges + 4 > n) return;
    // With an empty mask block and empty ranges, ranges is 4 and at is 8: the length byte is at 8
    // and the text starts at 9.
    const uint64_t at = ranges + 4 + plat::rd_be32(extra, ranges);
    if (at >= n) return;
    const uint64_t len = extra[at];
    // The text must fit with its terminator. The 256 bytes of PSD_LAYER_INFO::name hold even the
    // longest length a single byte can give.
    if (at + 1 + len > n || len >= cap) return;
    std::memcpy(out, extra + at + 1, len);
    out[len] = '\0';
}

// One layer record at *at; moves *at behind it and gives the total data length of its channels.
bool read_record(const uint8_t* d, uint32_t size, uint64_t* at, int index, PSD_LAYER_INFO* r, uint64_t* total) {
    // The work is done on a copy, so the caller's position moves only when the whole record was
    // good.
    uint64_t p = *at;
    if (p + OFF_PSD_LAYER_CHANNEL_LIST > size) return false;
    // The edges are signed, since a layer may begin above or left of the canvas. They are widened
    // to 64 bits so that the subtractions below cannot overflow.
    const int64_t top = static_cast<int32_t>(plat::rd_be32(d, p + OFF_PSD_LAYER_TOP));
    const int64_t left = static_cast<int32_t>(plat::rd_be32(d, p + OFF_PSD_LAYER_LEFT));
    const int64_t bottom = static_cast<int32_t>(plat::rd_be32(d, p + OFF_PSD_LAYER_BOTTOM));
    const int64_t right = static_cast<int32_t>(plat::rd_be32(d, p + OFF_PSD_LAYER_RIGHT));
    const int channels = plat::rd_be16(d, p + OFF_PSD_LAYER_CHANNELS);
    if (channels < 1 || channels > kPsdMaxChannels) return false;
    // Layers of zero width or height pass, because their records must still be stepped over to
    // reach the later ones; psd_read refuses them when they are the layer asked for.
    if (right - left < 0 || bottom - top < 0 || right - left > kMaxSide || bottom - top > kMaxSide) return false;
    p += OFF_PSD_LAYER_CHANNEL_LIST;
    // One test covers the channel list and the blend part together, so the reads up to the extra
    // data need no further size checks.
    if (p + uint64_t{PSD_CHANNEL_ENTRY_SIZE} * channels + PSD_BLEND_PART_SIZE > size) return false;

    *r = PSD_LAYER_INFO{};
    r->left = static_cast<int32_t>(left);
    r->top = static_cast<int32_t>(top);
    r->width = static_cast<int32_t>(right - left);
    r->height = static_cast<int32_t>(bottom - top);
    r->channels = channels;
    uint64_t sum = 0;
    for (int c = 0; c < channels; c++, p += PSD_CHANNEL_ENTRY_SIZE) {
        r->channel_id[c] = plat::rd_be16(d, p);
        r->channel_size[c] = plat::rd_be32(d, p + 2);
        // A channel starts where the ones before it end: lengths 10, 20 and 30 give offsets 0, 10
        // and 30 and a total of 60. The test below keeps the sum within the file size, so the cast
        // to 32 bits loses nothing.
        r->channel_offset[c] = static_cast<uint32_t>(sum);
        sum += r->channel_size[c];
        if (sum > size) return false;
    }
    // The signature also confirms that the channel count led to the right place; a wrong count
    // would make the following fields meaningless.
    if (std::memcmp(d + p + OFF_PSD_BLEND_SIGNATURE, "8BIM", 4) != 0) return false;
    r->blend = blend_of(d + p + OFF_PSD_BLEND_KEY);
    r->opacity = d[p + OFF_PSD_OPACITY];
    r->visible = (d[p + OFF_PSD_FLAGS] & PSD_FLAG_HIDDEN) ? 0 : 1;
    const uint64_t extra = plat::rd_be32(d, p + OFF_PSD_EXTRA_SIZE);
    p += PSD_BLEND_PART_SIZE;
    if (p + extra > size) return false;
    name_of(d + p, extra, index, r->name, sizeof(r->name));
    *at = p + extra;
    *total = sum;
    return true;
}

// The byte of each pixel a channel fills: transparency 3, colours by their number, anything else (masks) 0.
int channel_byte(uint16_t id) {
    if (id == PSD_CHANNEL_ALPHA) return 3;
    return id < kPsdMaxChannels ? id : 0;
}

} // namespace

int psd_layer_count(const uint8_t* data, uint32_t size) {
    uint64_t section = 0;
    if (!data || !layer_section(data, size, &section)) return 0;
    int n = count_at(data, size, section);
    std::printf("lyrmax = %d   adr:%x \n", n, static_cast<unsigned>(section));
    return n;
}

bool psd_layer_read(const uint8_t* data, uint32_t size, int index, PSD_LAYER_INFO* info) {
    uint64_t section = 0;
    if (!data || !info || index < 0 || !layer_section(data, size, &section)) return false;
    // Depth and colour mode are checked here only, so psd_layer_count still gives a number for
    // files whose layers cannot be read.
    if (plat::rd_be16(data, OFF_PSD_DEPTH) != 8 || plat::rd_be16(data, OFF_PSD_MODE) != PSD_MODE_RGB) return false;
    const int count = count_at(data, size, section);
    if (index >= count) return false;

    // The channel data of all layers follows the last record, layer after layer.
    uint64_t at = section + OFF_PSD_LAYERS_FIRST;
    uint64_t before = 0, found_before = 0;
    PSD_LAYER_INFO found{};
    // The walk goes on past the wanted layer, because the channel data begins only where the last
    // record ends. One damaged record therefore fails the request for any layer. If the layers
    // hold 100, 200 and 300 bytes, the data of index 2 begins 300 bytes into that area.
    for (int i = 0; i < count; i++) {
        PSD_LAYER_INFO rec;
        uint64_t total = 0;
        if (!read_record(data, size, &at, i, &rec, &total)) return false;
        if (i == index) {
            found = rec;
            found_before = before;
        }
        before += total;
    }
    // Only the start of the layer's data is checked here; psd_layer_compose checks the range of
    // each channel.
    if (at + found_before > size) return false;
    found.data_offset = static_cast<uint32_t>(at + found_before);
    // Dropping the top bit keeps the canvas size from turning negative in the signed fields.
    found.file_width = static_cast<int32_t>(plat::rd_be32(data, OFF_PSD_WIDTH) & 0x7FFFFFFF);
    found.file_height = static_cast<int32_t>(plat::rd_be32(data, OFF_PSD_HEIGHT) & 0x7FFFFFFF);
    *info = found;
    return true;
}

uint8_t* psd_plane_unpack(const uint8_t* merged, uint32_t size, uint8_t* dst, int channels, uint32_t width,
                          uint32_t height) {
    if (!merged || !dst || channels < 1 || channels > 4) return nullptr;
    const uint8_t* p = merged;
    uint32_t n = size;
    // Some writers put 4 more bytes before the data.
    if (n >= 4 && plat::rd_be16(p, 0) != PSD_DATA_PACKED) {
        bool zeros = true;
        for (int i = 0; i < channels; i++) zeros = zeros && p[i] == 0;
        if (zeros) {
            p += 4;
            n -= 4;
        }
    }
    if (n < PSD_CODE_SIZE) return nullptr;
    // The product is taken in 64 bits, so a large width and height cannot wrap round and slip past
    // the length test.
    const uint64_t plane = uint64_t{width} * height;
    const uint32_t code = plat::rd_be16(p, 0);
    if (code == PSD_DATA_RAW) {
        if (PSD_CODE_SIZE + plane * channels > n) return nullptr;
        for (int c = 0; c < channels; c++) {
            const uint8_t* src = p + PSD_CODE_SIZE + plane * c;
            // The file stores one whole plane after another and dst wants the channels side by
            // side: with 3 channels, pixel 5 of channel 1 goes to byte 5 * 3 + 1 = 16.
            for (uint64_t i = 0; i < plane; i++) dst[i * channels + c] = src[i];
        }
        return dst;
    }
    if (code != PSD_DATA_PACKED) return nullptr;
    // The row counts of every channel's rows, then the rows.
    const uint64_t rows = uint64_t{height} * channels;
    if (PSD_CODE_SIZE + 2 * rows > n) return nullptr;
    // The row data starts behind the table of 16-bit counts: 3 channels of 10 rows have 30 counts,
    // so the first row is at 2 + 60 = 62.
    uint64_t at = PSD_CODE_SIZE + 2 * rows;
    for (uint64_t i = 0; i < rows; i++) {
        const uint32_t count = plat::rd_be16(p, PSD_CODE_SIZE + 2 * i);
        if (at + count > n) return nullptr;
        // The rows run through one channel from top to bottom before the next begins: with a
        // height of 10, row 23 is row 3 of channel 2. A height of 0 gives no rows, so the division
        // is not reached.
        const uint64_t c = i / height, r = i % height;
        // Writing starts at byte c of the row's first pixel and steps by the pixel size, which
        // leaves the other channels' bytes alone. On failure dst may be partly filled, and
        // psd_read then frees it.
        if (!texfile_unpack_row(p + at, count, dst + r * width * channels + c, channels, width)) return nullptr;
        at += count;
    }
    return dst;
}

uint8_t* psd_layer_compose(const uint8_t* data, uint32_t size, uint8_t* dst, const PSD_LAYER_INFO* info) {
    if (!data || !dst || !info) return nullptr;
    // The pixel has one byte per channel: a channel whose byte lies past it, or more channels than the buffer's
    // pixel holds, would write outside the picture.
    const int stride = info->channels;
    if (stride < 1 || stride > kPsdMaxStride || !size_ok(info->width, info->height)) return nullptr;
    const uint32_t w = static_cast<uint32_t>(info->width), h = static_cast<uint32_t>(info->height);
    for (int c = 0; c < stride; c++) {
        const int byte = channel_byte(info->channel_id[c]);
        // A layer of 3 channels with a transparency channel is refused here, since transparency
        // needs byte 3 and the pixel ends at byte 2.
        if (byte >= stride) return nullptr;
        // The start is summed in 64 bits, so that two large 32-bit offsets cannot wrap to a place
        // inside the data.
        const uint64_t start = uint64_t{info->data_offset} + info->channel_offset[c];
        const uint32_t len = info->channel_size[c];
        if (len < PSD_CODE_SIZE || start + len > size) return nullptr;
        const uint8_t* channel = data + start;
        const uint32_t code = plat::rd_be16(channel, 0);
        // Each channel carries its own compression code, so raw and packed channels may be mixed
        // within one layer. The packed branch hands the channel over with its code still in front.
        if (code == PSD_DATA_RAW) {
            const uint64_t plane = uint64_t{w} * h;
            if (PSD_CODE_SIZE + plane > len) return nullptr;
            for (uint64_t i = 0; i < plane; i++) dst[i * stride + byte] = channel[PSD_CODE_SIZE + i];
        } else if (code != PSD_DATA_PACKED ||
                   texfile_unpack_rle(dst, static_cast<uint32_t>(stride), static_cast<uint32_t>(byte), channel, len, w,
                                      h, w, h, 0, 0) < 0) {
            return nullptr;
        }
    }
    return dst;
}

uint8_t* psd_read(const uint8_t* data, uint32_t size, int index, PSD_LAYER_INFO* info) {
    uint64_t section = 0;
    if (!data || !layer_section(data, size, &section)) return nullptr;
    // This is the low byte of the big-endian 16-bit channel count.
    const int stored = data[OFF_PSD_CHANNELS + 1];
    if (stored == 2) return nullptr;
    PSD_LAYER_INFO rec{};
    uint8_t* pixels = nullptr;
    if (index < 0) {
        // The merged image is limited to 1, 3 or 4 channels, to match the 4 bytes per pixel
        // allocated below and the limit in psd_plane_unpack.
        if (stored == 0 || stored >= 5) return nullptr;
        const uint32_t w = plat::rd_be32(data, OFF_PSD_WIDTH), h = plat::rd_be32(data, OFF_PSD_HEIGHT);
        // The merged image data lies directly behind the layer-and-mask section: the section's
        // start, its 4-byte length field and that length.
        const uint64_t merged = section + 4 + plat::rd_be32(data, section);
        if (!size_ok(w, h) || merged > size) return nullptr;
        // The buffer has room for 4 bytes per pixel, but the pixels lie only stored bytes apart;
        // the caller must step by the channels field of the record.
        pixels = static_cast<uint8_t*>(mem_alloc(w * h * 4, "tenkai_x"));
        if (!pixels) return nullptr;
        std::memset(pixels, 0, size_t{w} * h * 4);
        if (!psd_plane_unpack(data + merged, static_cast<uint32_t>(size - merged), pixels, stored, w, h)) {
            mem_free(pixels);
            return nullptr;
        }
        rec.width = rec.file_width = static_cast<int32_t>(w);
        rec.height = rec.file_height = static_cast<int32_t>(h);
        rec.channels = stored;
        rec.opacity = 255;
        rec.visible = 1;
        std::snprintf(rec.name, sizeof(rec.name), "%s", "統合");
    } else {
        if (plat::rd_be32(data, section) == 0) {
            std::printf("no lyr\n");
            return nullptr;
        }
        if (!psd_layer_read(data, size, index, &rec) || !size_ok(rec.width, rec.height)) return nullptr;
        // 8 bytes per pixel is kPsdMaxStride, the widest pixel psd_layer_compose accepts, so the
        // buffer suits each channel count it lets through.
        const uint32_t bytes = static_cast<uint32_t>(rec.width) * static_cast<uint32_t>(rec.height) * 8;
        pixels = static_cast<uint8_t*>(mem_alloc(bytes, "tenkai"));
        if (!pixels) return nullptr;
        std::memset(pixels, 0, bytes);
        if (!psd_layer_compose(data, size, pixels, &rec)) {
            mem_free(pixels);
            return nullptr;
        }
    }
    // The caller's record is written only on success; after a null result it holds whatever it
    // held before.
    if (info) *info = rec;
    return pixels;
}

uint8_t* psd_tga_build(const char* tag, uint32_t src_width, uint32_t src_height, const uint8_t* src, int bpp,
                       int32_t offset_x, int32_t offset_y, uint32_t width, uint32_t height) {
    // 0xFFFC is the largest multiple of 4 that fits 16 bits; a width of 65533 would round up to
    // 65536.
    if (!src || (bpp != 3 && bpp != 4) || width > 0xFFFC) return nullptr;
    // Rounds up to a multiple of 4: 101 becomes 104, while 100 stays.
    const uint32_t tw = (width + 3u) & ~3u;
    if (!plat::picture_size_ok(tw, height)) return nullptr;
    uint8_t* tga = tga_new(tw, height, 0x28, tag);
    if (!tga) return nullptr;
    uint8_t* out = tga + TGA_HEADER_SIZE;
    for (uint32_t y = 0; y < height; y++) {
        // Finds the source row for a target row. An offset of 5 leaves the top 5 rows as tga_new
        // made them; an offset of -5 starts with source row 5. The signed 64-bit type lets the
        // result go below zero and be skipped.
        const int64_t sy = int64_t{y} - offset_y;
        if (sy < 0 || sy >= src_height) continue;
        // The loop covers the rounded width, so a source reaching past the canvas edge also fills
        // the padding columns.
        for (uint32_t x = 0; x < tw; x++) {
            const int64_t sx = int64_t{x} - offset_x;
            if (sx < 0 || sx >= src_width) continue;
            const uint8_t* s = src + (static_cast<uint64_t>(sy) * src_width + static_cast<uint64_t>(sx)) * bpp;
            uint8_t* t = out + (uint64_t{y} * tw + x) * 4;
            // The source has red first and the TGA has blue first, so bytes 0 and 2 change places.
            t[0] = s[2];
            t[1] = s[1];
            t[2] = s[0];
            t[3] = bpp == 4 ? s[3] : 255;
        }
    }
    return tga;
}

uint8_t* psd_layer_tga(const uint8_t* data, uint32_t size) {
    // The size test comes before the comparison, which reads 4 bytes.
    if (!data || size < 4 || std::memcmp(data + OFF_PSD_SIGNATURE, PSD_SIGNATURE, 4) != 0) return nullptr;
    std::printf("lyrmax = %d\n", psd_layer_count(data, size));
    PSD_LAYER_INFO info;
    uint8_t* pixels = psd_read(data, size, 0, &info);
    if (!pixels) return nullptr;
    char tag[512];
    plat::text_format(tag, sizeof(tag), "%s\\%s_%s.tga", "map", "mikata_test", info.name);
    // The channel count is passed as the pixel size, so a layer with other than 3 or 4 channels
    // gives null. The layer's left and top place it on a canvas of the file's full size.
    uint8_t* tga = psd_tga_build(tag, static_cast<uint32_t>(info.width), static_cast<uint32_t>(info.height), pixels,
                                 info.channels, info.left, info.top, static_cast<uint32_t>(info.file_width),
                                 static_cast<uint32_t>(info.file_height));
    mem_free(pixels);
    return tga;
}

uint8_t* psd_test_load() {
    static constexpr char kPath[] = "map\\mikata_test.psd";
    plat::File f;
    if (!f.open_read(game_path(kPath))) return nullptr;
    const uint64_t n = f.size();
    // The limit of 1 GiB also keeps the casts of n to 32 bits exact.
    if (n == 0 || n > 0x40000000u) return nullptr;
    uint8_t* bytes = static_cast<uint8_t*>(mem_alloc(static_cast<uint32_t>(n), kPath));
    if (!bytes) return nullptr;
    uint8_t* tga = nullptr;
    // A short read gives no image, so a partly filled buffer is not parsed.
    if (f.read(bytes, n) == static_cast<int64_t>(n)) tga = psd_layer_tga(bytes, static_cast<uint32_t>(n));
    // The TGA image has its own memory, so the file bytes can go whether or not it was made.
    mem_free(bytes);
    return tga;
}
