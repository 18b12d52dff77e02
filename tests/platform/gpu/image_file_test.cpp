// Image files into surfaces: every kind the engine is fed, the filter into a rectangle, the colour key, PNG saving,
// and damaged files refused without reading past their end.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game_folder.hpp"
#include "gpu_fixture.hpp"
#include "platform/bytes.hpp"
#include "platform/gpu/image_decode.hpp"
#include "platform/gpu/image_file.hpp"

#include <jpeglib.h> // after cstdio: it needs FILE and size_t

namespace {

using namespace gpu_test;
using Bytes = std::vector<uint8_t>;

// The four channels grow at different rates with x and y, so a shifted row, a mirrored line or
// swapped channels changes the result. Alpha varies too: pic(4, 2) is alpha 170, red 36, green 26,
// blue 30, or 0xAA241A1E. The products wrap at 256.
Color pic(uint32_t x, uint32_t y) {
    return argb((x * 37 + y * 11) & 255, x * 9 & 255, y * 13 & 255, (x + y) * 5 & 255);
}

// A 32-bit TGA as the packed-image expander writes it (descriptor 0x20: top-down, zero alpha bits declared), or
// bottom-up, or run-length coded with a repeated run at the start.
Bytes tga(uint32_t w, uint32_t h, bool top_down, bool rle, Color first_run = 0) {
    Bytes b(18, 0);
    // Type 2 is raw true colour and type 10 its run-length form. The pixels start right after
    // these 18 bytes, as there is no ID field or colour map.
    b[2] = rle ? 10 : 2;
    plat::wr_u16(b.data(), 12, static_cast<uint16_t>(w));
    plat::wr_u16(b.data(), 14, static_cast<uint16_t>(h));
    b[16] = 32;
    b[17] = top_down ? 0x20 : 0;
    // Turns the position of a pixel in the file into its place in the picture. In a bottom-up 13x7
    // file, pixel 0 belongs to row 6. With rle set, the first three pixels of the top row take the
    // run's colour.
    auto at = [&](uint32_t i) {
        uint32_t row = i / w, x = i % w;
        uint32_t y = top_down ? row : h - 1 - row;
        return (x < 3 && y == 0 && rle) ? first_run : pic(x, y);
    };
    auto put = [&](Color c) {
        // The lowest byte goes first, so the file holds blue, green, red, alpha.
        for (int k = 0; k < 4; k++) b.push_back(static_cast<uint8_t>(c >> (8 * k)));
    };
    uint32_t n = w * h, i = 0;
    // The repeated run stands at the start of the file, which is the top row of the picture only
    // when rows go top-down. In the packet byte the high bit marks a repeat and the low seven bits
    // hold the count less one, so 0x82 means three pixels.
    if (rle && top_down) {
        b.push_back(0x80 | 2), put(first_run), i = 3; // three equal pixels
    }
    while (i < n) {
        if (!rle) {
            put(at(i++));
            continue;
        }
        // A raw packet has the high bit clear and holds at most 128 pixels. For 200x3 the 597
        // pixels after the run become four packets of 128 and one of 85. Packets ignore row ends:
        // the second covers pixels 131 to 258 and crosses from the first row into the next.
        uint32_t run = std::min(128u, n - i);
        b.push_back(static_cast<uint8_t>(run - 1));
        for (uint32_t k = 0; k < run; k++) put(at(i++));
    }
    return b;
}

// The DDS block of a QIM entry: 32-bit pixels with the usual masks.
Bytes dds(uint32_t w, uint32_t h) {
    // The four-byte magic and the 124-byte header make 128; the pixels follow directly.
    Bytes b(128, 0);
    std::memcpy(b.data(), "DDS ", 4);
    plat::wr_u32(b.data(), 4, 124);
    plat::wr_u32(b.data(), 8, 0x1007);
    // Height comes before width in this header, the reverse of the TGA and BMP ones here.
    plat::wr_u32(b.data(), 12, h);
    plat::wr_u32(b.data(), 16, w);
    // The pixel format block starts at byte 76: its size, flags, four-character code, bit count
    // and the masks of red, green, blue and alpha. The flags therefore sit at byte 80, which the
    // test of damaged files overwrites.
    const uint32_t pf[] = {32, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    for (int i = 0; i < 8; i++) plat::wr_u32(b.data(), 76 + 4 * i, pf[i]);
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++)
            for (int k = 0; k < 4; k++) b.push_back(static_cast<uint8_t>(pic(x, y) >> (8 * k)));
    return b;
}

Bytes bmp24(uint32_t w, uint32_t h) {
    // BMP rows are padded to a multiple of four bytes: 13 pixels take 39 bytes and are stored in
    // 40, while 8 pixels take 24 and need no padding.
    uint32_t stride = (w * 3 + 3) & ~3u;
    Bytes b(54, 0);
    b[0] = 'B', b[1] = 'M';
    plat::wr_u32(b.data(), 2, 54 + stride * h);
    plat::wr_u32(b.data(), 10, 54);
    plat::wr_u32(b.data(), 14, 40);
    plat::wr_i32(b.data(), 18, static_cast<int32_t>(w));
    // A positive height means the rows are stored bottom-up, which is why the loop below starts
    // with the last row of the picture.
    plat::wr_i32(b.data(), 22, static_cast<int32_t>(h));
    plat::wr_u16(b.data(), 26, 1);
    plat::wr_u16(b.data(), 28, 24);
    for (uint32_t row = 0; row < h; row++) {
        uint32_t y = h - 1 - row;
        for (uint32_t x = 0; x < w; x++)
            for (int k = 0; k < 3; k++) b.push_back(static_cast<uint8_t>(pic(x, y) >> (8 * k)));
        for (uint32_t k = w * 3; k < stride; k++) b.push_back(0);
    }
    return b;
}

// Encodes a picture of one colour in memory. A flat picture loses very little to the compression,
// so the callers can compare with a small tolerance.
Bytes jpeg(uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t bl) {
    jpeg_compress_struct ci;
    jpeg_error_mgr err;
    // The error handler must be in place before the compressor is created, since creation already
    // reports its failures through it.
    ci.err = jpeg_std_error(&err);
    jpeg_create_compress(&ci);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // With a null buffer and a size of zero the library allocates the output itself, and the
    // caller has to free it.
    jpeg_mem_dest(&ci, &mem, &size);
    ci.image_width = w, ci.image_height = h, ci.input_components = 3, ci.in_color_space = JCS_RGB;
    jpeg_set_defaults(&ci);
    jpeg_set_quality(&ci, 95, TRUE);
    jpeg_start_compress(&ci, TRUE);
    std::vector<uint8_t> row(w * 3);
    for (uint32_t x = 0; x < w; x++) row[3 * x] = r, row[3 * x + 1] = g, row[3 * x + 2] = bl;
    for (uint32_t y = 0; y < h; y++) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&ci, &p, 1);
    }
    jpeg_finish_compress(&ci);
    // The pointer and size are final only once compression has finished, so the copy is taken
    // after that and before the buffer is freed.
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&ci);
    free(mem);
    return out;
}

class ImageFiles : public DeviceTest {
protected:
    // The surfaces in these tests live in system memory, so the null device is enough and no
    // window is opened.
    void SetUp() override { open(64, 64, true); }

    Surface* surface(uint32_t w, uint32_t h, Format f = FMT_A8R8G8B8) {
        Surface* s = nullptr;
        EXPECT_EQ(dev_->CreateOffscreenPlainSurface(w, h, f, POOL_SYSTEMMEM, &s), OK);
        return s;
    }
    // Reads the surface's bytes directly, without a lock. Rows are stepped by the pitch, which
    // need not equal the width times the pixel size.
    std::vector<Color> pixels(Surface* s) {
        std::vector<Color> out;
        uint32_t bpp = format_bytes(s->desc.Format);
        for (uint32_t y = 0; y < s->desc.Height; y++)
            for (uint32_t x = 0; x < s->desc.Width; x++)
                out.push_back(read_pixel(s->desc.Format, &s->mem[y * s->pitch() + x * bpp]));
        return out;
    }
    // Pass 0xFF000000 as alpha_or for sources that carry no alpha: their pixels are expected back
    // opaque, while pic gives a varying alpha.
    static std::vector<Color> expected(uint32_t w, uint32_t h, Color alpha_or = 0) {
        std::vector<Color> out;
        for (uint32_t y = 0; y < h; y++)
            for (uint32_t x = 0; x < w; x++) out.push_back(pic(x, y) | alpha_or);
        return out;
    }
};

// The same picture stored with each row from right to left (descriptor bit 4).
Bytes right_to_left(Bytes b, uint32_t w, uint32_t h) {
    b[17] |= 0x10;
    // Together with the flag set above, the mirrored rows describe the same picture as before. At
    // width 13, columns 0 to 5 change places with 12 to 7 and column 6 stays. The offsets assume
    // raw four-byte pixels from byte 18, so a run-length file must not be passed.
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w / 2; x++)
            std::swap_ranges(b.begin() + 18 + (y * w + x) * 4, b.begin() + 18 + (y * w + x + 1) * 4,
                             b.begin() + 18 + (y * w + w - 1 - x) * 4);
    return b;
}

TEST_F(ImageFiles, EveryKindLoadsPixelExactAtItsOwnSize) {
    struct Case {
        const char* name;
        Bytes file;
        Format format;
        ImageFileFormat kind;
        Color alpha_or;
    };
    Case cases[] = {
        {"tga top-down", tga(13, 7, true, false), FMT_A8R8G8B8, IFF_TGA, 0},
        {"tga bottom-up", tga(13, 7, false, false), FMT_A8R8G8B8, IFF_TGA, 0},
        {"tga bottom-up, right to left", right_to_left(tga(13, 7, false, false), 13, 7), FMT_A8R8G8B8, IFF_TGA, 0},
        {"tga top-down, right to left", right_to_left(tga(13, 7, true, false), 13, 7), FMT_A8R8G8B8, IFF_TGA, 0},
        {"dds of a qim entry", dds(13, 7), FMT_A8R8G8B8, IFF_DDS, 0},
        {"bmp 24-bit", bmp24(13, 7), FMT_R8G8B8, IFF_BMP, 0xFF000000u},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageInfo info{};
        ASSERT_EQ(GetImageInfoFromFileInMemory(c.file.data(), static_cast<uint32_t>(c.file.size()), &info), OK);
        EXPECT_EQ(info.Width, 13u);
        EXPECT_EQ(info.Height, 7u);
        EXPECT_EQ(info.Format, c.format);
        EXPECT_EQ(info.ImageFileFormat, c.kind);
        Surface* s = surface(13, 7);
        // The surface has the picture's own size, so even the triangle filter must leave the
        // pixels exactly as they were.
        ASSERT_EQ(LoadSurfaceFromFileInMemory(s, nullptr, nullptr, c.file.data(), static_cast<uint32_t>(c.file.size()),
                                              nullptr, FILTER_TRIANGLE, 0, nullptr),
                  OK);
        EXPECT_EQ(pixels(s), expected(13, 7, c.alpha_or));
        s->Release();
    }
}

TEST_F(ImageFiles, RunLengthTgaMatchesTheRawOne) {
    Bytes file = tga(200, 3, true, true, 0x80FF00FFu);
    Surface* s = surface(200, 3);
    ASSERT_EQ(LoadSurfaceFromFileInMemory(s, nullptr, nullptr, file.data(), static_cast<uint32_t>(file.size()), nullptr,
                                          FILTER_NONE, 0, nullptr),
              OK);
    auto want = expected(200, 3);
    // The run replaced the first three pixels of the top row, so the expected picture is patched
    // in the same way.
    for (int x = 0; x < 3; x++) want[x] = 0x80FF00FFu;
    EXPECT_EQ(pixels(s), want);
    s->Release();
}

TEST_F(ImageFiles, PngSavedFromASurfaceLoadsBackTheSame) {
    TempGameFolder g;
    Surface* s = surface(9, 5);
    for (uint32_t y = 0; y < 5; y++)
        for (uint32_t x = 0; x < 9; x++) write_pixel(FMT_A8R8G8B8, &s->mem[y * s->pitch() + x * 4], pic(x, y));
    ASSERT_EQ(SaveSurfaceToFile("SHOT.PNG", IFF_PNG, s, nullptr, nullptr), OK);
    // The surface was saved under a bare name, and the file is looked for in the temporary folder.
    std::ifstream in(g.path() + "/SHOT.PNG", std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(in)), {});
    ImageInfo info{};
    ASSERT_EQ(GetImageInfoFromFileInMemory(file.data(), static_cast<uint32_t>(file.size()), &info), OK);
    EXPECT_EQ(info.ImageFileFormat, IFF_PNG);
    EXPECT_EQ(info.Format, FMT_A8R8G8B8);
    Surface* back = surface(9, 5);
    ASSERT_EQ(LoadSurfaceFromFileInMemory(back, nullptr, nullptr, file.data(), static_cast<uint32_t>(file.size()),
                                          nullptr, FILTER_NONE, 0, nullptr),
              OK);
    EXPECT_EQ(pixels(back), expected(9, 5));
    EXPECT_EQ(SaveSurfaceToFile("SHOT.BMP", IFF_BMP, s, nullptr, nullptr), ERR_NOTAVAILABLE);
    // A picture without alpha is written without it and reads back opaque.
    Surface* x8 = surface(9, 5, FMT_X8R8G8B8);
    // Both formats use four bytes a pixel and the sizes agree, so the bytes fit as they are. The
    // top byte still holds the alpha of pic, which the writer has to ignore for this format.
    x8->mem = s->mem;
    ASSERT_EQ(SaveSurfaceToFile("X8.PNG", IFF_PNG, x8, nullptr, nullptr), OK);
    std::ifstream in2(g.path() + "/X8.PNG", std::ios::binary);
    Bytes file2((std::istreambuf_iterator<char>(in2)), {});
    ASSERT_EQ(GetImageInfoFromFileInMemory(file2.data(), static_cast<uint32_t>(file2.size()), &info), OK);
    EXPECT_EQ(info.Format, FMT_X8R8G8B8);
    ASSERT_EQ(LoadSurfaceFromFileInMemory(back, nullptr, nullptr, file2.data(), static_cast<uint32_t>(file2.size()),
                                          nullptr, FILTER_NONE, 0, nullptr),
              OK);
    // The target still held the first picture with its varying alpha, so this also shows that the
    // load writes 255 over it.
    EXPECT_EQ(pixels(back), expected(9, 5, 0xFF000000u));
    x8->Release();
    back->Release();
    s->Release();
}

TEST_F(ImageFiles, JpegDecodesToOpaqueColour) {
    Bytes file = jpeg(16, 8, 200, 100, 50);
    ImageInfo info{};
    ASSERT_EQ(GetImageInfoFromFileInMemory(file.data(), static_cast<uint32_t>(file.size()), &info), OK);
    EXPECT_EQ(info.Format, FMT_X8R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, IFF_JPG);
    Surface* s = surface(16, 8);
    ASSERT_EQ(LoadSurfaceFromFileInMemory(s, nullptr, nullptr, file.data(), static_cast<uint32_t>(file.size()), nullptr,
                                          FILTER_NONE, 0, nullptr),
              OK);
    // JPEG is lossy, so the colours may be off by 3, but alpha must be exactly 255.
    for (Color c : pixels(s)) {
        EXPECT_EQ(c >> 24, 255u);
        EXPECT_NEAR(ch(c, 16), 200, 3);
        EXPECT_NEAR(ch(c, 8), 100, 3);
        EXPECT_NEAR(ch(c, 0), 50, 3);
    }
    s->Release();
}

TEST_F(ImageFiles, TriangleFilterFillsThePowerOfTwoRectangle) {
    // A 100x60 picture, red up to column 45 and blue after, into a 128x64 surface: the seam lands at 57.6.
    std::vector<Color> px(100 * 60);
    for (uint32_t i = 0; i < px.size(); i++) px[i] = (i % 100) < 45 ? 0xFFFF0000u : 0xFF0000FFu;
    Bytes file(18, 0);
    // Width and height fit in one byte here, so the high bytes at 13 and 15 stay zero.
    file[2] = 2, file[12] = 100, file[14] = 60, file[16] = 32, file[17] = 0x20;
    for (Color c : px)
        for (int k = 0; k < 4; k++) file.push_back(static_cast<uint8_t>(c >> (8 * k)));
    Surface* s = surface(128, 64);
    ASSERT_EQ(LoadSurfaceFromFileInMemory(s, nullptr, nullptr, file.data(), static_cast<uint32_t>(file.size()), nullptr,
                                          FILTER_TRIANGLE, 0, nullptr),
              OK);
    auto got = pixels(s);
    for (uint32_t y = 0; y < 64; y++) {
        EXPECT_EQ(got[y * 128 + 0], 0xFFFF0000u);
        // One target column covers 100/128 = 0.78125 source columns. Column 56 covers 43.75 to
        // 44.53, all red, and column 58 covers 45.31 to 46.09, all blue. In column 57 red has
        // 0.46875 of 0.78125, so red is 153 (0x99) and blue 102 (0x66).
        EXPECT_EQ(got[y * 128 + 56], 0xFFFF0000u);
        EXPECT_EQ(got[y * 128 + 58], 0xFF0000FFu);
        EXPECT_EQ(got[y * 128 + 127], 0xFF0000FFu);
        // The cell on the seam covers source columns 44.53-45.31: 60 % red.
        EXPECT_EQ(got[y * 128 + 57], 0xFF990066u);
    }
    // Into a rectangle: the rest of the surface is left alone.
    std::fill(s->mem.begin(), s->mem.end(), 0x11);
    // Right and bottom are exclusive: the picture is halved to 50x30, its last pixel is (57, 33),
    // and (58, 34) must keep the fill of 0x11.
    Rect dr{8, 4, 58, 34};
    ASSERT_EQ(LoadSurfaceFromFileInMemory(s, nullptr, &dr, file.data(), static_cast<uint32_t>(file.size()), nullptr,
                                          FILTER_TRIANGLE, 0, nullptr),
              OK);
    got = pixels(s);
    EXPECT_EQ(got[0], 0x11111111u);
    EXPECT_EQ(got[4 * 128 + 8], 0xFFFF0000u);
    EXPECT_EQ(got[33 * 128 + 57], 0xFF0000FFu);
    EXPECT_EQ(got[34 * 128 + 58], 0x11111111u);
    // The right edge of 130 passes the surface's 128 columns. The load is refused, not clipped.
    Rect outside{100, 0, 130, 10};
    EXPECT_EQ(LoadSurfaceFromFileInMemory(s, nullptr, &outside, file.data(), static_cast<uint32_t>(file.size()),
                                          nullptr, FILTER_TRIANGLE, 0, nullptr),
              ERR_INVALIDCALL);
    s->Release();
}

TEST_F(ImageFiles, ColourKeyTurnsMatchingPixelsTransparentBlack) {
    Bytes file = bmp24(13, 7);
    // The key is compared with alpha included, and a 24-bit pixel decodes with alpha 255, so the
    // key needs it too.
    Color key = pic(4, 2) | 0xFF000000u;
    Surface* s = surface(13, 7);
    ASSERT_EQ(LoadSurfaceFromFileInMemory(s, nullptr, nullptr, file.data(), static_cast<uint32_t>(file.size()), nullptr,
                                          FILTER_NONE, key, nullptr),
              OK);
    auto got = pixels(s);
    auto want = expected(13, 7, 0xFF000000u);
    for (size_t i = 0; i < want.size(); i++) EXPECT_EQ(got[i], want[i] == key ? 0u : want[i]) << i;
    s->Release();
}

TEST_F(ImageFiles, SixteenBitSurfacesTakeTheNearestLevel) {
    Bytes file = dds(4, 1);
    Surface* s = surface(4, 1, FMT_A4R4G4B4);
    ASSERT_EQ(LoadSurfaceFromFileInMemory(s, nullptr, nullptr, file.data(), static_cast<uint32_t>(file.size()), nullptr,
                                          FILTER_NONE, 0, nullptr),
              OK);
    for (uint32_t x = 0; x < 4; x++) {
        Color c = pic(x, 0);
        uint16_t w = plat::rd_u16(s->mem.data(), x * 2);
        // Adding 127 before dividing rounds to the nearest of the 16 levels. Red at x = 3 is 27:
        // (27 * 15 + 127) / 255 gives 2, where plain division would give 1. Alpha sits in the top
        // four bits and red in the next four.
        EXPECT_EQ(w >> 12, (ch(c, 24) * 15 + 127) / 255);
        EXPECT_EQ((w >> 8) & 15, (ch(c, 16) * 15 + 127) / 255);
    }
    s->Release();
}

TEST_F(ImageFiles, DamagedFilesAreRefused) {
    Bytes good_tga = tga(8, 8, true, false), good_rle = tga(8, 8, true, true), good_dds = dds(8, 8),
          good_bmp = bmp24(8, 8);
    Bytes huge = good_tga;
    plat::wr_u16(huge.data(), 12, 9000); // wider than any texture
    Bytes long_run = tga(2, 2, true, true);
    // Byte 18 is the first packet byte. The new value claims a run of 128 pixels in a picture of
    // four.
    long_run[18] = 0x80 | 127;
    Bytes dxt = good_dds;
    plat::wr_u32(dxt.data(), 80, 0x4); // a compressed kind
    Bytes bmp_offset = good_bmp;
    // The offset is close to the 32-bit limit: adding the 192 bytes of pixels wraps round to 176,
    // which lies inside the 246-byte file. A bounds check done in 32 bits would let it through.
    plat::wr_u32(bmp_offset.data(), 10, 0xFFFFFFF0u);
    // The signature is whole, but eight zero bytes follow where the first chunk should be.
    Bytes png_cut(16, 0);
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    std::memcpy(png_cut.data(), sig, 8);
    Bytes jpeg_cut = jpeg(8, 8, 1, 2, 3);
    jpeg_cut.resize(jpeg_cut.size() / 2);
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"tga cut short", Bytes(good_tga.begin(), good_tga.end() - 1)},
        {"rle cut short", Bytes(good_rle.begin(), good_rle.end() - 3)},
        {"rle run past the picture", long_run},
        {"tga too wide", huge},
        {"dds cut short", Bytes(good_dds.begin(), good_dds.end() - 4)},
        {"dds compressed", dxt},
        {"bmp data offset past the end", bmp_offset},
        {"bmp cut short", Bytes(good_bmp.begin(), good_bmp.end() - 1)},
        {"png without chunks", png_cut},
        {"jpeg cut in half", jpeg_cut},
        {"nothing known", Bytes(40, 0x33)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface* s = surface(8, 8);
        ImageInfo info{};
        // The header query and the load run on the same bytes, since they may rightly disagree
        // about a file whose header is intact.
        Result r = GetImageInfoFromFileInMemory(c.file.data(), static_cast<uint32_t>(c.file.size()), &info);
        Result l = LoadSurfaceFromFileInMemory(s, nullptr, nullptr, c.file.data(), static_cast<uint32_t>(c.file.size()),
                                               nullptr, FILTER_TRIANGLE, 0, nullptr);
        EXPECT_EQ(l, XERR_INVALIDDATA);
        // A header can be whole while its coded pixels are not (run-length, JPEG); the load refuses those.
        std::string name = c.name;
        if (name.find("jpeg") == std::string::npos && name.find("rle") == std::string::npos) {
            EXPECT_EQ(r, XERR_INVALIDDATA);
        }
        s->Release();
    }
}

// A picture larger than any game picture is refused from its header, before its pixels are decoded: a few hundred
// bytes of JPEG may claim 4,096 x 4,096.
TEST_F(ImageFiles, PicturesLargerThanAnyGamePictureAreRefusedFromTheirHeader) {
    const Bytes small = jpeg(8, 8, 1, 2, 3);
    // Finds the baseline frame header, marker FF C0. After the marker come two bytes of length and
    // one of precision, so the height is at +5 and the width at +7. The bound on the search keeps
    // the writes up to +8 inside the file.
    size_t sof = 0;
    while (sof + 9 < small.size() && !(small[sof] == 0xFF && small[sof + 1] == 0xC0)) sof++;
    ASSERT_LT(sof + 9, small.size());
    // The cases mark out two limits. A side may be 4096 but not 4097, even at a height of 1. The
    // area may be 2048 x 2048 = 4,194,304 pixels, the same as 4096 x 1024, but one more column,
    // 2049 x 2048, is too much.
    struct Case {
        uint16_t w, h;
        bool taken;
    } cases[] = {{2048, 2048, true}, {4096, 1, true},     {4096, 1024, true},  {1280, 720, true},
                 {4097, 1, false},   {2049, 2048, false}, {4096, 4096, false}, {65535, 65535, false}};
    for (const Case& c : cases) {
        Bytes f = small;
        // JPEG stores these numbers with the high byte first. The coded pixels are still those of
        // the 8x8 picture, so sizes that are accepted are tried with the header alone.
        f[sof + 5] = static_cast<uint8_t>(c.h >> 8), f[sof + 6] = static_cast<uint8_t>(c.h);
        f[sof + 7] = static_cast<uint8_t>(c.w >> 8), f[sof + 8] = static_cast<uint8_t>(c.w);
        DecodedImage head, full;
        EXPECT_EQ(decode_jpeg(f.data(), f.size(), &head, true), c.taken) << c.w << " x " << c.h;
        if (!c.taken) {
            // A full decode must fail as well and leave no pixels behind.
            EXPECT_FALSE(decode_jpeg(f.data(), f.size(), &full, false));
            EXPECT_TRUE(full.argb.empty());
        }
    }
}

TEST_F(ImageFiles, EverySeedOfTheFuzzCorporaDecodes) {
    // The variable must name the source folder, or the test fails here.
    const char* src = std::getenv("QX_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    int seen = 0;
    for (const char* dir : {"image_tga", "image_dds", "image_bmp", "image_png", "image_jpeg"})
        for (auto& e : std::filesystem::directory_iterator(std::string(src) + "/fuzz/corpus/" + dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            Bytes b((std::istreambuf_iterator<char>(in)), {});
            DecodedImage img;
            EXPECT_TRUE(decode_image(b.data(), b.size(), &img, false)) << e.path();
            // The braces widen the width to size_t before the multiplication, so the product is
            // not cut to 32 bits.
            EXPECT_EQ(img.argb.size(), size_t{img.width} * img.height);
            seen++;
        }
    // Without a lower bound the test would pass on empty folders, where the loop body never runs.
    EXPECT_GE(seen, 8);
}

} // namespace
