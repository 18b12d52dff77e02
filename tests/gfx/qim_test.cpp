// The QIM container: entries found by name and decoded to the 32-bit DDS block, conversions between pixel
// classes, surface copies with ordered dither, and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game_folder.hpp"
#include "gfx/qim_layout.hpp"
#include "gfx/qim_loader.hpp"
#include "platform/bytes.hpp"
#include "qim_bytes.hpp"
#include "shell/common/engine_files.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

// A header-less LZSS stream: literals, except that runs of 18 zero bytes are taken from the ring's untouched middle.
Bytes lzss(const Bytes& in) {
    // The stream is made of groups: one flag byte, then up to eight items, lowest bit first. A set
    // bit means a literal byte, a clear one a two-byte reference into the ring. Empty input gives
    // an empty stream without a flag byte.
    Bytes out;
    size_t i = 0;
    while (i < in.size()) {
        // The flag byte goes out before its items are known, so its index is kept and its bits are
        // set as literals follow; a pointer into the vector would not survive push_back.
        size_t flag_at = out.size();
        out.push_back(0);
        for (int bit = 0; bit < 8 && i < in.size(); bit++) {
            bool zeros = i + 18 <= in.size() &&
                         std::all_of(in.begin() + i, in.begin() + i + 18, [](uint8_t b) { return b == 0; });
            // The reference reads ring offset 0x800, which holds zeros only until decoded output
            // reaches it, so references stop at 2,000 bytes, short of 2,048. Later zeros go out as
            // literals.
            if (zeros && i + 18 <= 2000) { // the middle of the ring is still zero
                out.push_back(0x00);
                // The position's low byte 0x00 went first; here the 8 is its high four bits and
                // the F the length less 3.
                out.push_back(0x8F); // from 0x800, 15 + 3 bytes
                i += 18;
            } else {
                out[flag_at] |= static_cast<uint8_t>(1 << bit);
                out.push_back(in[i++]);
            }
        }
    }
    return out;
}

// 32-bit pixels (blue, green, red, alpha) of a w x h picture.
Bytes picture32(uint32_t w, uint32_t h) {
    Bytes p;
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++) {
            p.push_back(static_cast<uint8_t>(x * 40));
            p.push_back(static_cast<uint8_t>(y * 50));
            p.push_back(static_cast<uint8_t>(x + y));
            // Alpha differs between column 0 and the rest, so a loader that filled it with one
            // value would fail the comparison.
            p.push_back(x == 0 ? 0 : 200);
        }
    return p;
}

// The result of one load: error is null on success, and dds stays empty otherwise.
struct Loaded {
    const char* error;
    Bytes dds;
};

// The DDS block is copied because the loader is destroyed on return. The error pointer is passed
// on as it is, so its text has to outlive the loader.
Loaded load(const TempGameFolder& g, const Bytes& file, const char* name) {
    g.write("IMG.QIM", file);
    CQimLoader q;
    Loaded l{q.Load("IMG.QIM", name), {}};
    if (!l.error) l.dds.assign(q.GetDds(), q.GetDds() + q.GetDdsSize());
    return l;
}

// Bytes not listed in the table stay zero, so comparing a whole block with this also checks the
// header fields the loader leaves empty. The masks, read as little-endian words, match pixels
// stored blue, green, red, alpha.
Bytes dds_header(uint32_t w, uint32_t h) {
    Bytes d(DDS_HEADER_SIZE, 0);
    std::memcpy(d.data(), "DDS ", 4);
    const uint32_t words[][2] = {{4, 124},          {8, 0x1007},        {12, h},           {16, w},
                                 {76, 32},          {80, 0x41},         {88, 32},          {92, 0x00FF0000u},
                                 {96, 0x0000FF00u}, {100, 0x000000FFu}, {104, 0xFF000000u}};
    for (auto& wd : words) plat::wr_u32(d.data(), wd[0], wd[1]);
    return d;
}

class Qim : public ::testing::Test {
protected:
    void SetUp() override { FileSetRoot(""); }
    TempGameFolder g;
};

} // namespace

// The entries ahead of the target differ in format and size, so the search has to step by each
// one's stored data size: the packed "three" takes 5 bytes (a flag and four literals) for a 4-byte
// pixel, and stepping by pixel size would miss the next entry.
TEST_F(Qim, FourthEntryDecodesToTheDdsBlock) {
    Bytes pixels = picture32(5, 3);
    Loaded l = load(g,
                    qim_file({{"one", 2, 2, 1, Bytes(16, 1)},
                              {"two", 3, 1, 0, Bytes(6, 2)},
                              {"three", 1, 1, 5, lzss(Bytes(4, 3))},
                              {"target", 5, 3, 1, pixels}}),
                    "target");
    ASSERT_EQ(l.error, nullptr);
    Bytes want = dds_header(5, 3);
    want.resize(DDS_HEADER_SIZE + pixels.size());
    std::copy(pixels.begin(), pixels.end(), want.begin() + DDS_HEADER_SIZE);
    EXPECT_EQ(l.dds, want);
}

TEST_F(Qim, NamesIgnoreCaseAndCompressionGivesTheSamePixels) {
    Bytes pixels = picture32(6, 4);
    pixels.insert(pixels.end(), 40, 0); // 34 pixels; a zero stretch the stream takes from the ring
    Bytes file = qim_file({{"Plain", 17, 2, 1, pixels}, {"PACKED", 17, 2, 5, lzss(pixels)}});
    Loaded plain = load(g, file, "PLAIN");
    Loaded packed = load(g, file, "packed");
    ASSERT_EQ(plain.error, nullptr);
    ASSERT_EQ(packed.error, nullptr);
    EXPECT_EQ(Bytes(plain.dds.begin() + 128, plain.dds.end()), pixels);
    EXPECT_EQ(packed.dds, plain.dds);
    // The 96 picture bytes and the last 4 zeros are literals, the other 36 zeros two references:
    // 102 items, so 13 + 100 + 4 = 117 bytes against 136. This proves that the packed case really
    // uses references.
    EXPECT_LT(lzss(pixels).size(), pixels.size());
}

TEST_F(Qim, ClassesConvertToEightBits) {
    // 4-bit: component 0 (blue) in the top bits: 15 -> 255, 8 -> 136, 1 -> 17, 0 -> 0.
    Bytes b16 = {0x10, 0xF8}; // 0xF810
    // 16-bit words: 65,535 -> 255, 32,768 -> 127, 257 -> 1, 0 -> 0.
    Bytes b64 = {0xFF, 0xFF, 0x00, 0x80, 0x01, 0x01, 0x00, 0x00};
    // Floats: 0.5 -> 127, 1.0 -> 255; out of range held at 0 and 255.
    Bytes b128(16);
    const float f[4] = {0.5f, 1.0f, -3.0f, 7.0f};
    std::memcpy(b128.data(), f, 16);
    // The 64-bit case shows that values are scaled and cut, not shifted: 32,768 * 255 / 65,535 is
    // 127.5 and gives 127, where a shift by 8 would give 128.
    struct Case {
        const char* name;
        uint32_t format;
        Bytes data;
        Bytes want;
    } const cases[] = {
        {"16-bit", 0, b16, {255, 136, 17, 0}},
        {"16-bit packed", 4, lzss(b16), {255, 136, 17, 0}},
        {"64-bit", 2, b64, {255, 127, 1, 0}},
        {"128-bit", 3, b128, {127, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        Loaded l = load(g, qim_file({{"p", 1, 1, c.format, c.data}}), "p");
        ASSERT_EQ(l.error, nullptr) << c.name;
        EXPECT_EQ(Bytes(l.dds.begin() + 128, l.dds.end()), c.want) << c.name;
    }

    // Between any two classes, as the loader's general conversion does.
    CQimLoader q;
    const uint8_t px[4] = {255, 128, 17, 0};
    uint8_t out16[2], out64[8], out128[16];
    q.ConvertTo32(1, 1, 1, px, 0, out16);
    EXPECT_EQ(plat::rd_u16(out16, 0), 0xF710); // 255 -> 15, 128 -> 7, 17 -> 1, 0 -> 0
    q.ConvertTo32(1, 1, 1, px, 2, out64);
    EXPECT_EQ(plat::rd_u16(out64, 0), 65535);
    // Widening multiplies by 257, so 255 reaches the full 65,535 and 128 becomes 32,896.
    EXPECT_EQ(plat::rd_u16(out64, 2), 32896);
    // The source is now the 16-bit word made above, so the second component starts from the 7 that
    // 128 was cut to.
    q.ConvertTo32(1, 1, 0, out16, 3, out128);
    EXPECT_EQ(plat::rd_f32(out128, 0), 1.0f);
    EXPECT_EQ(plat::rd_f32(out128, 4), 7 * (1.0f / 15.0f));
    uint8_t untouched[4] = {9, 9, 9, 9};
    // Format 8 is past the last one, 7, and the conversion has to leave the output as it was.
    q.ConvertTo32(1, 1, 8, px, 1, untouched);
    EXPECT_EQ(untouched[0], 9);
    // Format 7 is the packed form of 3, and its size is that of the unpacked pixels: 96 bytes.
    EXPECT_EQ(q.GetDataSize(3, 2, 7), 3u * 2 * 16);
    EXPECT_EQ(q.GetDataSize(3, 2, 8), 0u);
    EXPECT_TRUE(q.IsCompressed(4));
    EXPECT_FALSE(q.IsCompressed(3));
}

TEST_F(Qim, DamagedFilesAreNotLoaded) {
    const char* cannot = "Can't Load QIM File";
    Bytes good = picture32(2, 2);
    struct Case {
        const char* name;
        std::function<Bytes()> make;
    } const cases[] = {
        {"no such name",
         [&] {
             return qim_file({{"other", 2, 2, 1, good}});
         }},
        {"wrong magic",
         [&] {
             return qim_file({{"p", 2, 2, 1, good}}, "QIX");
         }},
        {"a data size past the end hides the entries behind it",
         [&] {
             Bytes f = qim_file({{"skip", 1, 1, 1, Bytes(4)}, {"p", 2, 2, 1, good}});
             // Added to a 32-bit offset, this size wraps round to 16 bytes back instead of landing
             // past the end, so it also catches a bounds check made after the addition.
             plat::wr_u32(f.data(), 8 + OFF_QIM_ENTRY_DATA_SIZE, 0xFFFFFFF0u);
             return f;
         }},
        {"the entry's data is shorter than its pixels",
         [&] {
             // A 2 x 2 picture in format 1 needs 16 bytes.
             return qim_file({{"p", 2, 2, 1, Bytes(15)}});
         }},
        {"the file ends inside the entry's data",
         [&] {
             Bytes f = qim_file({{"p", 2, 2, 1, good}});
             f.pop_back();
             return f;
         }},
        {"a compressed stream that ends early",
         [&] {
             // The flag 0xFF announces eight literals, but only three bytes follow.
             return qim_file({{"p", 2, 2, 5, {0xFF, 1, 2, 3}}});
         }},
        {"format 8",
         [&] {
             return qim_file({{"p", 2, 2, 8, good}});
         }},
        {"zero width",
         [&] {
             // Zero pixels need zero bytes, so the data size check alone would let this entry
             // through.
             return qim_file({{"p", 0, 2, 1, good}});
         }},
        {"sides past 8,192",
         [&] {
             // The pixels would take 40,000,000,000 bytes, more than 32 bits hold. The format is a
             // packed one, where data shorter than the pixels is normal, so the sides themselves
             // have to be checked.
             return qim_file({{"p", 100000, 100000, 5, good}});
         }},
        {"a header cut short", [&] { return Bytes{'Q', 'I', 'M', 0, 0, 0, 0, 0, 'p', 0, 0}; }},
        {"an empty file", [&] { return Bytes{}; }},
    };
    for (const Case& c : cases) {
        Loaded l = load(g, c.make(), "p");
        ASSERT_NE(l.error, nullptr) << c.name;
        EXPECT_STREQ(l.error, cannot) << c.name;
    }
    CQimLoader q;
    EXPECT_STREQ(q.Load("NONE.QIM", "p"), cannot);
    EXPECT_EQ(q.GetDds(), nullptr);
}

TEST(QimSurface, OrderedDither) {
    CQimLoader q;
    // The value is first scaled by 249/256, which turns 255 into 248; the largest matrix entry, 7,
    // then brings it back to exactly 255 and not beyond a byte.
    EXPECT_EQ(q.Dither5(255, 2, 1), 255);
    EXPECT_EQ(q.Dither5(255, 0, 0), 248);
    EXPECT_EQ(q.Dither5(100, 5, 6), 97 + 5); // row 6 & 3, column 5 & 3 of the matrix
    EXPECT_EQ(q.Dither4(255, 2, 1), 255);
    EXPECT_EQ(q.Dither4(0, 3, 3), 4);
    // Row and column are taken modulo 4, so these sixteen positions cover the whole matrix.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) {
            EXPECT_LE(q.Dither5(255, x, y), 255);
            EXPECT_LE(q.Dither4(255, x, y), 255);
        }
}

TEST_F(Qim, CopyToSurface) {
    // One pixel: blue 0x1F << 3, green 0x2A << 2, red 0x11 << 3, alpha 0x90.
    const Bytes px = {0xF8, 0xA8, 0x88, 0x90};
    g.write("S.QIM", qim_file({{"s", 2, 1, 1, {0xF8, 0xA8, 0x88, 0x90, 0, 0, 0, 0x7F}}}));
    CQimLoader q;
    ASSERT_EQ(q.Load("S.QIM", "s"), nullptr);
    uint8_t* block;
    uint32_t pitch;
    // The returned pointer is the start of the whole DDS block, header included; the pitch is that
    // of the 32-bit pixels, 2 * 4 bytes.
    EXPECT_EQ(q.GetBuffer(&block, &pitch), q.GetDds());
    EXPECT_EQ(pitch, 8u);
    uint32_t w, h;
    q.GetSize(&w, &h);
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 1u);

    // For R5G6B5 the first pixel gives 0x11 << 11 | 0x2A << 5 | 0x1F = 0x8D5F. With five green
    // bits, 0xA8 becomes 0x15, and the alpha bit adds 0x8000: 0xC6BF. The 4-bit formats keep the
    // top half of each byte.
    struct Case {
        uint32_t format;
        uint16_t first, second;
    } const cases[] = {
        {QIM_DEST_R5G6B5, 0x8D5F, 0x0000},
        {QIM_DEST_X1R5G5B5, 0xC6BF, 0x0000}, // alpha 0x90 sets the top bit, 0x7F
                                             // does not
        {QIM_DEST_A1R5G5B5, 0xC6BF, 0x0000},
        {QIM_DEST_A4R4G4B4, 0x98AF, 0x7000},
        {QIM_DEST_X4R4G4B4, 0x98AF, 0x7000},
    };
    for (const Case& c : cases) {
        uint8_t out[9] = {};
        ASSERT_TRUE(q.CopyToSurface(out, 5, c.format)) << c.format; // pitch rounded down to 4
        EXPECT_EQ(plat::rd_u16(out, 0), c.first) << c.format;
        EXPECT_EQ(plat::rd_u16(out, 2), c.second) << c.format;
    }
    uint8_t out32[8];
    ASSERT_TRUE(q.CopyToSurface(out32, 8, QIM_DEST_A8R8G8B8));
    EXPECT_EQ(Bytes(out32, out32 + 4), px);
    EXPECT_FALSE(q.CopyToSurface(out32, 8, 20));

    // Dithered: each component goes through the matrix entry of its pixel first (0 at x 0 and 4 at x 1, row 0).
    uint8_t dithered[4];
    ASSERT_TRUE(q.CopyToSurfaceDithered(dithered, 4, QIM_DEST_R5G6B5));
    // This works out to 16, 40 and 30, so the word is 0x851E, where the plain copy gives 0x8D5F.
    uint32_t r = (0x88 * 249 / 256) >> 3, g6 = (0xA8 * 249 / 256) >> 2, b = (0xF8 * 249 / 256) >> 3;
    EXPECT_EQ(plat::rd_u16(dithered, 0), r << 11 | g6 << 5 | b);
    // The black pixel does not stay black: 4 is lost in five bits but is one step in green's six,
    // giving 0x0020.
    EXPECT_EQ(plat::rd_u16(dithered, 2), ((4 >> 3) << 11) | ((4 >> 2) << 5) | (4 >> 3));

    q.Free();
    // The same call succeeded before Free, so the refusal comes from the picture being gone.
    EXPECT_FALSE(q.CopyToSurface(out32, 8, QIM_DEST_A8R8G8B8));
}
