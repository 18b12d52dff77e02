// Layered paint files built from bytes here: layers (raw and packed channels), the merged image, the TGA image of a
// layer, and damaged files that must be refused without a write outside the buffers (ASan in the ci build).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_folder.hpp"
#include "platform/bytes.hpp"
#include "shell/common/memory.hpp"
#include "shell/images/psd.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits with the high byte first, and drops anything above them: 0x1234 becomes
// 0x12, 0x34. The file format is big-endian throughout, so build writes all its multi-byte numbers
// through this and be32.
void be16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
void be32(Bytes& b, uint32_t v) {
    be16(b, v >> 16);
    be16(b, v & 0xFFFF);
}
void add(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}

// Puts compression code 0, as two bytes, before the samples. A plane of 8 samples therefore takes
// 10 bytes, and that is the size build stores for the channel.
Bytes raw(const Bytes& plane) {
    Bytes b{0, 0};
    add(b, plane);
    return b;
}
// Writes compression code 1, then a 16-bit byte count for every row, then the rows, which the
// caller has already run-length encoded. The rows {253, 1} and {253, 2} give 0, 1, 0, 2, 0, 2,
// 253, 1, 253, 2.
Bytes packed(const std::vector<Bytes>& rows) {
    Bytes b{0, 1};
    for (const Bytes& r : rows) be16(b, static_cast<uint32_t>(r.size()));
    for (const Bytes& r : rows) add(b, r);
    return b;
}

struct Channel {
    uint16_t id;
    Bytes data; // with its compression code
};
// The right and bottom edges are exclusive, so left 1 and right 5 make a width of 4. The blend key
// must have exactly four characters, as in "mul " with its space, because build writes it without
// a length or padding and a shorter key would shift every field after it.
struct Layer {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<Channel> channels;
    std::string blend = "norm";
    uint8_t opacity = 255, flags = 0;
    std::string name;
};
// The defaults describe a good file of 4 x 2 with three 8-bit channels, so merged holds 4 * 2 * 3
// = 24 samples. A test that changes the size and still wants a readable merged image has to
// replace merged too.
struct File {
    uint32_t width = 4, height = 2;
    uint16_t channels = 3, depth = 8, mode = 3;
    std::vector<Layer> layers;
    int stored_count = -1; // -1: the number of layers
    bool layer_section = true;
    Bytes merged = raw(Bytes(24, 0));
};

// Serialises the description without checking it, so that a test can describe a damaged file. Each
// block with a length in front is first built in its own buffer, because the length is known only
// once the content is complete.
Bytes build(const File& f) {
    Bytes b{'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
    be16(b, f.channels);
    be32(b, f.height);
    be32(b, f.width);
    be16(b, f.depth);
    be16(b, f.mode);
    be32(b, 0); // colour-mode data
    be32(b, 0); // image resources
    // Layer records and channel samples are collected apart: the format stores the records of all
    // the layers first and then the samples of all the layers in the same order.
    Bytes info, data;
    be16(info, static_cast<uint32_t>(f.stored_count >= 0 ? f.stored_count : static_cast<int>(f.layers.size())));
    for (const Layer& l : f.layers) {
        be32(info, static_cast<uint32_t>(l.top));
        be32(info, static_cast<uint32_t>(l.left));
        be32(info, static_cast<uint32_t>(l.bottom));
        be32(info, static_cast<uint32_t>(l.right));
        be16(info, static_cast<uint32_t>(l.channels.size()));
        for (const Channel& c : l.channels) {
            be16(info, c.id);
            be32(info, static_cast<uint32_t>(c.data.size()));
            add(data, c.data);
        }
        add(info, {'8', 'B', 'I', 'M'});
        add(info, Bytes(l.blend.begin(), l.blend.end()));
        add(info, {l.opacity, 0, l.flags, 0});
        Bytes extra;
        be32(extra, 0); // mask block
        be32(extra, 0); // blending ranges
        // The name is stored behind a length byte, and the extra block is then filled with zeros
        // to a multiple of 4. For "hero" that is 8 + 1 + 4 = 13 bytes, padded to 16.
        extra.push_back(static_cast<uint8_t>(l.name.size()));
        add(extra, Bytes(l.name.begin(), l.name.end()));
        while (extra.size() % 4) extra.push_back(0);
        be32(info, static_cast<uint32_t>(extra.size()));
        add(info, extra);
    }
    add(info, data);
    Bytes section;
    if (f.layer_section) {
        be32(section, static_cast<uint32_t>(info.size()));
        add(section, info);
        be32(section, 0); // global mask
    }
    // Without a layer section this writes a length of 0, and the merged image follows at once.
    be32(b, static_cast<uint32_t>(section.size()));
    add(b, section);
    add(b, f.merged);
    return b;
}

// Gives n consecutive values, such as 10 to 17 for seq(10, 8), so that a sample's value tells both
// its plane and its position. Values past 255 wrap to 0.
Bytes seq(uint8_t from, size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; i++) b[i] = static_cast<uint8_t>(from + i);
    return b;
}

// A 4 x 2 layer at (1, 0) with raw red, green, blue and transparency.
Layer rgba_layer() {
    Layer l;
    l.top = 0, l.left = 1, l.bottom = 2, l.right = 5;
    // The id 65535 is -1 as a signed 16-bit number, which marks the transparency channel.
    l.channels = {{0, raw(seq(0, 8))}, {1, raw(seq(10, 8))}, {2, raw(seq(20, 8))}, {65535, raw(seq(100, 8))}};
    l.name = "hero";
    return l;
}

struct Read {
    bool ok = false;
    Bytes pixels;
    PSD_LAYER_INFO info{};
};
// Reads one picture and copies its first pixel_bytes bytes: index -1 means the merged image, 0 and
// up a layer. The decoder's buffer carries no size, so pixel_bytes must not exceed width * height
// * channels of the result. Tests that look only at ok pass 0.
Read read(const Bytes& file, int index, size_t pixel_bytes) {
    Read r;
    uint8_t* p = psd_read(file.data(), static_cast<uint32_t>(file.size()), index, &r.info);
    r.ok = p != nullptr;
    if (p) r.pixels.assign(p, p + pixel_bytes);
    mem_free(p);
    return r;
}

TEST(PsdLayers, RawChannelsGoToTheirBytesAndTheRecordIsFilled) {
    File f;
    f.width = 8;
    f.merged = raw(Bytes(48, 0));
    f.layers = {rgba_layer()};
    f.layers[0].blend = "scrn";
    f.layers[0].opacity = 200;
    f.layers[0].flags = 0x02;
    Read r = read(build(f), 0, 4 * 2 * 4);
    ASSERT_TRUE(r.ok);
    // The file stores whole planes, while the result interleaves them by pixel. Pixel 5 starts at
    // byte 20 and holds 5, 15, 25, 105.
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(r.pixels[i * 4 + 0], i);
        EXPECT_EQ(r.pixels[i * 4 + 1], 10 + i);
        EXPECT_EQ(r.pixels[i * 4 + 2], 20 + i);
        EXPECT_EQ(r.pixels[i * 4 + 3], 100 + i);
    }
    EXPECT_EQ(r.info.left, 1);
    EXPECT_EQ(r.info.top, 0);
    EXPECT_EQ(r.info.width, 4);
    EXPECT_EQ(r.info.height, 2);
    EXPECT_EQ(r.info.file_width, 8);
    EXPECT_EQ(r.info.channels, 4);
    EXPECT_EQ(r.info.blend, 2);
    EXPECT_EQ(r.info.opacity, 200);
    // Bit 0x02 of the flags means hidden, so a layer with flags 0 reads as visible in the next
    // test.
    EXPECT_EQ(r.info.visible, 0);
    EXPECT_STREQ(r.info.name, "hero");
}

TEST(PsdLayers, BlendKeysNamesAndTheSecondLayersData) {
    File f;
    Layer a = rgba_layer(), b = rgba_layer();
    a.blend = "mul ";
    a.name = "";
    b.blend = "diff";
    b.channels = {{0, raw(seq(50, 8))}, {1, raw(seq(60, 8))}, {2, raw(seq(70, 8))}};
    b.name = "second";
    f.layers = {a, b};
    const Bytes file = build(f);
    Read first = read(file, 0, 32), second = read(file, 1, 24);
    ASSERT_TRUE(first.ok);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(first.info.blend, 1);
    EXPECT_STREQ(first.info.name, ""); // an empty name stays empty
    EXPECT_EQ(second.info.blend, 0);
    EXPECT_EQ(second.info.visible, 1);
    EXPECT_STREQ(second.info.name, "second");
    // Three channels a pixel: the second layer's data follows the first layer's four channels.
    EXPECT_EQ(second.pixels[0], 50);
    // Pixel 7 is the last of the 4 x 2 layer. At three bytes a pixel its blue sample is byte 23,
    // and the blue plane counts from 70, which gives 77.
    EXPECT_EQ(second.pixels[3 * 7 + 2], 77);
    EXPECT_EQ(psd_layer_count(file.data(), static_cast<uint32_t>(file.size())), 2);
    EXPECT_FALSE(read(file, 2, 0).ok);
}

TEST(PsdLayers, ShortPackedRowsArePaddedAndMissingRowsStayZero) {
    File f;
    Layer l;
    l.bottom = 2, l.right = 10;
    // Each row decodes to 6 pixels of a 10-pixel row: a run of 4 and 2 literals.
    const Bytes row{253, 9, 1, 7, 8};
    // A control byte above 128 repeats the next byte 257 - n times, so 253 gives four nines; a
    // control byte of 1 copies the next two bytes. All three channels get the same rows, and the
    // loop below checks the green one.
    for (uint16_t id = 0; id < 3; id++) l.channels.push_back({id, packed({row, row})});
    f.layers = {l};
    Read r = read(build(f), 0, 10 * 2 * 3);
    ASSERT_TRUE(r.ok);
    const Bytes expect_row{9, 9, 9, 9, 7, 8, 0, 0, 0, 0};
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 10; x++) EXPECT_EQ(r.pixels[(y * 10 + x) * 3 + 1], expect_row[x]) << x << "," << y;

    // A channel that holds fewer rows than the layer leaves the rest zero.
    l.bottom = 3;
    f.layers = {l};
    Read shorter = read(build(f), 0, 10 * 3 * 3);
    ASSERT_TRUE(shorter.ok);
    for (int x = 0; x < 10; x++) EXPECT_EQ(shorter.pixels[(2 * 10 + x) * 3], 0);
}

TEST(PsdLayers, StoredCountOf65535IsOneLayer) {
    File f;
    f.layers = {rgba_layer()};
    // As a signed 16-bit number this is -1. A negative count still gives the number of layers by
    // its absolute value, so one layer is expected.
    f.stored_count = 65535;
    const Bytes file = build(f);
    EXPECT_EQ(psd_layer_count(file.data(), static_cast<uint32_t>(file.size())), 1);
    EXPECT_TRUE(read(file, 0, 32).ok);
}

TEST(PsdMerged, RawAndPackedPlanesAndTheFourExtraBytes) {
    File f;
    f.layer_section = false;
    f.merged = raw(seq(1, 24)); // three planes of 4 x 2
    Read r = read(build(f), -1, 24);
    ASSERT_TRUE(r.ok);
    // The planes hold 1 to 8, 9 to 16 and 17 to 24, so the first pixel takes the first sample of
    // each: 1, 9, 17.
    EXPECT_EQ(Bytes(r.pixels.begin(), r.pixels.begin() + 6), (Bytes{1, 9, 17, 2, 10, 18}));
    EXPECT_STREQ(r.info.name, "統合");
    EXPECT_EQ(r.info.opacity, 255);

    // Packed, behind 4 more bytes: all row counts first, then the rows.
    Bytes merged{0, 0, 0, 0, 0, 1};
    // Six rows, two for each of the three planes, of two bytes each. Row i decodes to four samples
    // of value i, so red has rows 0 and 1, green 2 and 3, blue 4 and 5. The second picture row
    // begins at byte 4 * 3 = 12 with 1, 3, 5.
    for (int i = 0; i < 6; i++) be16(merged, 2);
    for (int i = 0; i < 6; i++) add(merged, {253, static_cast<uint8_t>(i)});
    f.merged = merged;
    Read p = read(build(f), -1, 24);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(Bytes(p.pixels.begin(), p.pixels.begin() + 3), (Bytes{0, 2, 4}));
    EXPECT_EQ(Bytes(p.pixels.begin() + 12, p.pixels.begin() + 15), (Bytes{1, 3, 5}));

    // No layer section: no layers to read.
    EXPECT_FALSE(read(build(f), 0, 0).ok);
}

// Files that must be refused, each a small change of a good one.
TEST(PsdDamaged, RefusedWithoutWritingOutsideTheBuffers) {
    // The change is a plain function pointer, which the lambdas in the table convert to because
    // they capture nothing.
    struct Case {
        const char* what;
        void (*change)(File&);
        int index;
    };
    const Case cases[] = {
        {"a row that overruns its count",
         [](File& f) {
             f.layers[0].channels[0].data = packed({{5, 1, 2}, {0, 1}}); // 6 literals in a 3-byte row
         },
         0},
        {"transparency in a three-channel layer", [](File& f) { f.layers[0].channels[2].id = 65535; }, 0},
        {"a colour id past the pixel", [](File& f) { f.layers[0].channels[1].id = 7; }, 0},
        {"nine channels",
         [](File& f) {
             // Ids 3 to 8 add six channels to the three already there.
             for (uint16_t id = 3; id < 9; id++) f.layers[0].channels.push_back({id, raw(Bytes(8, 1))});
         },
         0},
        {"seventeen channels",
         [](File& f) {
             for (uint16_t id = 0; id < 14; id++) f.layers[0].channels.push_back({0, raw(Bytes(8, 1))});
         },
         0},
        {"a raw channel shorter than the layer", [](File& f) { f.layers[0].channels[0].data = raw(Bytes(7, 1)); }, 0},
        {"an unknown compression", [](File& f) { f.layers[0].channels[0].data[1] = 2; }, 0},
        {"two channels", [](File& f) { f.channels = 2; }, 0},
        {"not RGB", [](File& f) { f.mode = 1; }, 0},
        {"16 bits a channel", [](File& f) { f.depth = 16; }, 0},
        {"a layer with right before left", [](File& f) { f.layers[0].right = -3; }, 0},
        {"a merged image of five channels", [](File& f) { f.channels = 5; }, -1},
        // Larger than any game picture: refused before anything is decoded (the data would be far too short).
        {"a merged image of 2,049 x 2,048", [](File& f) { f.width = 2049, f.height = 2048; }, -1},
        {"a merged image 4,097 wide", [](File& f) { f.width = 4097, f.height = 1; }, -1},
        {"a layer of 2,048 x 2,049",
         [](File& f) {
             // 2,048 x 2,049 is 4,196,352 pixels, one row of 2,048 more than a square of 2,048.
             f.layers[0].bottom = 2049;
             f.layers[0].right = 2048;
         },
         0},
        {"a merged image cut short", [](File& f) { f.merged.resize(20); }, -1},
        {"a merged row that overruns its count",
         [](File& f) {
             f.merged = {0, 1};
             // Each row claims one byte, and that byte, 3, asks for four literals that its count
             // leaves no room for.
             for (int i = 0; i < 6; i++) be16(f.merged, 1);
             for (int i = 0; i < 6; i++) f.merged.push_back(3);
         },
         -1},
    };
    for (const Case& c : cases) {
        File f;
        f.layers = {rgba_layer()};
        // Dropping transparency leaves red, green and blue, the base from which the cases count
        // their channels. The File is made anew for each case, so one case's damage never carries
        // over to the next.
        f.layers[0].channels.resize(3);
        c.change(f);
        EXPECT_FALSE(read(build(f), c.index, 0).ok) << c.what;
    }
}

TEST(PsdDamaged, EveryCutOfAGoodFileIsReadOrRefused) {
    File f;
    f.layers = {rgba_layer()};
    Layer l;
    l.bottom = 2, l.right = 4;
    for (uint16_t id = 0; id < 3; id++) l.channels.push_back({id, packed({{253, 1}, {253, 2}})});
    f.layers.push_back(l);
    const Bytes file = build(f);
    // Tries every length from 0 to one byte short of the whole file, with the merged image, both
    // layers and the TGA path. The results are not checked, since a cut late in the file may leave
    // an earlier layer readable; the loop is there to expose reads and writes outside the buffers.
    for (size_t n = 0; n < file.size(); n++) {
        for (int index = -1; index < 2; index++)
            mem_free(psd_read(file.data(), static_cast<uint32_t>(n), index, nullptr));
        mem_free(psd_layer_tga(file.data(), static_cast<uint32_t>(n)));
    }
    // Cut inside the second layer's last channel (the global mask and the merged image follow it).
    EXPECT_FALSE(read(Bytes(file.begin(), file.end() - 4 - static_cast<long>(f.merged.size()) - 1), 1, 0).ok);
    // Shows that the second layer is good when the file is whole, so the refusal just above comes
    // from the cut.
    EXPECT_TRUE(read(file, 1, 24).ok);
}

// A copy of a TGA image: an 18-byte header, then four bytes a pixel with the top row first. pixel
// does no range check, so x and y must lie inside width and height.
struct Tga {
    Bytes bytes;
    uint32_t width = 0, height = 0;
    const uint8_t* pixel(uint32_t x, uint32_t y) const { return bytes.data() + 18 + (y * width + x) * 4; }
};
// Takes over the buffer and frees it. Its size is worked out from the header's own width and
// height as 18 + width * height * 4 + 28 for the footer. A null image gives an empty Tga, which is
// why the tests check bytes before they call pixel.
Tga keep(uint8_t* tga) {
    Tga t;
    if (!tga) return t;
    t.width = plat::rd_u16(tga, 12);
    t.height = plat::rd_u16(tga, 14);
    t.bytes.assign(tga, tga + 18 + t.width * t.height * 4 + 28);
    mem_free(tga);
    return t;
}

TEST(PsdTga, HeaderPixelsAndFooterOfALayerOnTheCanvas) {
    File f;
    f.width = 30;
    f.merged = raw(Bytes(30 * 2 * 3, 0));
    f.layers = {rgba_layer()};
    f.layers[0].channels.resize(3); // no transparency: alpha 255
    const Bytes file = build(f);
    Tga t = keep(psd_layer_tga(file.data(), static_cast<uint32_t>(file.size())));
    ASSERT_FALSE(t.bytes.empty());
    EXPECT_EQ(t.width, 32u); // 30 rounded up to a multiple of 4
    EXPECT_EQ(t.height, 2u);
    // Type 2 is uncompressed true colour, with 32 bits a pixel; 0x28 combines 8 alpha bits with
    // the flag for a top-left origin.
    EXPECT_EQ(t.bytes[2], 2);
    EXPECT_EQ(t.bytes[16], 32);
    EXPECT_EQ(t.bytes[17], 0x28);
    // The layer stands at x 1: blue, green, red, alpha.
    EXPECT_EQ(Bytes(t.pixel(0, 0), t.pixel(0, 0) + 4), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Bytes(t.pixel(1, 0), t.pixel(1, 0) + 4), (Bytes{20, 10, 0, 255}));
    // Canvas column 4 is layer column 3, because the layer starts at 1. In row 1 that is sample 1
    // * 4 + 3 = 7 of each plane: blue 27, green 17, red 7.
    EXPECT_EQ(Bytes(t.pixel(4, 1), t.pixel(4, 1) + 4), (Bytes{27, 17, 7, 255}));
    // Column 5 is the layer's exclusive right edge, so the canvas is clear again from here.
    EXPECT_EQ(Bytes(t.pixel(5, 1), t.pixel(5, 1) + 4), (Bytes{0, 0, 0, 0}));
    Bytes footer(8, 0);
    for (char c : std::string("TRUEVISION-TARGA")) footer.push_back(static_cast<uint8_t>(c));
    // Eight zero bytes, 16 characters and four more zeros make the 28.
    footer.resize(28, 0);
    EXPECT_EQ(Bytes(t.bytes.end() - 28, t.bytes.end()), footer);

    Bytes wrong = file;
    wrong[0] = 'X';
    EXPECT_EQ(psd_layer_tga(wrong.data(), static_cast<uint32_t>(wrong.size())), nullptr);
}

TEST(PsdTga, BuildKeepsTheSourceAlphaAndRefusesOtherPixelSizes) {
    const Bytes src{1, 2, 3, 4, 5, 6, 7, 8};
    Tga t = keep(psd_tga_build("t", 2, 1, src.data(), 4, 0, 0, 2, 1));
    ASSERT_FALSE(t.bytes.empty());
    EXPECT_EQ(t.width, 4u);
    // The second source pixel is 5, 6, 7, 8 as red, green, blue, alpha; the TGA order swaps red
    // and blue and keeps the alpha of 8.
    EXPECT_EQ(Bytes(t.pixel(1, 0), t.pixel(1, 0) + 4), (Bytes{7, 6, 5, 8}));
    EXPECT_EQ(psd_tga_build("t", 2, 1, src.data(), 2, 0, 0, 2, 1), nullptr);
    // Offsets that put the source off the target leave it clear.
    Tga off = keep(psd_tga_build("t", 2, 1, src.data(), 4, -5, 3, 2, 1));
    ASSERT_FALSE(off.bytes.empty());
    // The width of 2 is rounded up to 4, so the whole image is 4 * 4 = 16 bytes, all of which must
    // be zero.
    EXPECT_EQ(Bytes(off.pixel(0, 0), off.pixel(3, 0) + 4), Bytes(16, 0));
}

// The fuzz target's seed of more than a million pixels is read whole, merged image and layer, so that its damaged
// copies reach the large paths.
TEST(PsdTga, TheLargeFuzzSeedIsReadWhole) {
    const char* src = std::getenv("QX_SOURCE_DIR");
    // Stops the test when the variable is unset, because building a std::string from a null
    // pointer is undefined.
    ASSERT_NE(src, nullptr);
    std::ifstream in(std::string(src) + "/fuzz/corpus/psd/packed_1100x1000", std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(in)), {});
    // Four bytes are enough to copy: the size in the record is what is checked for the merged
    // image.
    Read merged = read(file, -1, 4);
    ASSERT_TRUE(merged.ok);
    EXPECT_EQ(merged.info.width * merged.info.height, 1100 * 1000);
    Read layer = read(file, 0, 8);
    ASSERT_TRUE(layer.ok);
    EXPECT_EQ(layer.info.width * layer.info.height, 1100 * 1000);
    EXPECT_EQ(Bytes(layer.pixels.begin(), layer.pixels.begin() + 3), (Bytes{0x30, 0x50, 0x70}));
}

TEST(PsdTga, TestLoaderReadsTheMapFolder) {
    TempGameFolder folder;
    // The folder has no map file yet, and the loader answers that with null.
    EXPECT_EQ(psd_test_load(), nullptr);
    File f;
    f.layers = {rgba_layer()};
    folder.write("map/mikata_test.psd", build(f));
    Tga t = keep(psd_test_load());
    ASSERT_FALSE(t.bytes.empty());
    // This layer keeps its fourth channel, so alpha is its first transparency sample, 100, and not
    // the 255 used when there is none.
    EXPECT_EQ(Bytes(t.pixel(1, 0), t.pixel(1, 0) + 4), (Bytes{20, 10, 0, 100}));
}

} // namespace
