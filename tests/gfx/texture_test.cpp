// Textures and surfaces through their managers on the null device: power-of-two sizes, fills in each format,
// locks, copies, captures, and what a device loss leaves of each kind.
#include <gtest/gtest.h>

#include <vector>

#include "engine_fixture.hpp"
#include "gfx/surface.hpp"
#include "gfx/texture.hpp"
#include "png_file.hpp"
#include "qim_bytes.hpp"
#include "shell/common/engine_files.hpp"

namespace {

namespace gpu = plat::gpu;

using TextureTest = EngineFixture;

// Reads the first four bytes of a texture through a lock of the whole image. That is one pixel in
// the 32-bit formats.
uint32_t first_word(CTexture* t) {
    void* bits = nullptr;
    // A failed lock returns a marker value, so the caller's comparison fails visibly instead of
    // reading through a null pointer.
    if (!t->Lock(nullptr, &bits, nullptr, nullptr, nullptr, nullptr)) return 0xDEADBEEF;
    uint32_t w;
    // memcpy reads the word without assuming anything about the type or alignment of the locked
    // memory.
    std::memcpy(&w, bits, 4);
    t->Unlock();
    return w;
}

// Loses the device and lets Present notice it, so a test sees its objects after the same recovery
// a running frame would go through.
void force_loss() {
    gpu::simulate_device_loss(Game3D::device, 0);
    Game3D::Present(); // ready to reset at once: the whole recovery runs
}

TEST_F(TextureTest, ARenderTargetIsPowerOfTwoAndComesBackEmptyWhileAManagedPictureKeepsItsPixels) {
    CTexture* rt = texture_mgr->CreateRenderTarget(1280, 720, 12);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->GetImageWidth(), 1280u);
    EXPECT_EQ(rt->GetImageHeight(), 720u);
    EXPECT_EQ(rt->GetWidth(), 2048u);
    EXPECT_EQ(rt->GetHeight(), 1024u);
    // Texture coordinates are measured against the picture, not the texture: 1280 / 1280 = 1,
    // where 1280 / 2048 would give 0.625. The picture is therefore stretched over the whole
    // texture.
    EXPECT_FLOAT_EQ(rt->PixelToU(1280), 1.0f);
    EXPECT_STREQ(rt->name, "RENDER_TARGET [1280x720] A8R8G8B8");

    CTexture* pic = texture_mgr->Create(64, 32, 12);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->pool, gpu::POOL_MANAGED);
    // Filled before the loss, so there is a known value to find again afterwards.
    pic->Fill(0xFF00FF00);

    ASSERT_TRUE(Game3D::SetRenderTarget(rt));
    Game3D::ClearTarget(0xFFFF0000);
    // The target is unbound before first_word locks it for reading.
    ASSERT_TRUE(Game3D::SetRenderTarget(nullptr));
    EXPECT_EQ(first_word(rt), 0xFFFF0000u); // read back from the target

    force_loss();
    // The CTexture object survives the loss, so pointers to it stay valid; only the device texture
    // inside it is replaced.
    ASSERT_NE(rt->texture, nullptr); // made again
    EXPECT_EQ(rt->GetWidth(), 2048u);
    EXPECT_EQ(first_word(rt), 0u);           // the picture is gone; its owner draws it again
    EXPECT_EQ(first_word(pic), 0xFF00FF00u); // managed: kept by the device

    rt->Release();
    pic->Release();
}

TEST_F(TextureTest, SizesRoundUpToPowersOfTwoAndHalveToTheDeviceLimit) {
    struct Case {
        // w and h are the size asked for, tw and th the size of the texture that is really made.
        uint32_t w, h, tw, th;
    } cases[] = {{0, 0, 1, 1}, {1, 1, 1, 1}, {300, 200, 512, 256}, {20000, 16, 8192, 16}};
    // 20000 rounds up to 32768 and is halved twice, to 16384 and then 8192. Zero gives a 1x1
    // texture.
    for (const Case& c : cases) {
        CTexture* t = texture_mgr->Create(c.w, c.h, 12);
        ASSERT_NE(t, nullptr) << c.w;
        EXPECT_EQ(t->GetWidth(), c.tw) << c.w;
        EXPECT_EQ(t->GetHeight(), c.th) << c.w;
        // The picture size stays as requested, even 0 or 20000, because only the texture itself is
        // adjusted.
        EXPECT_EQ(t->GetImageWidth(), c.w);
        t->Release();
    }
}

TEST_F(TextureTest, FillWritesTheWordOfEachFormat) {
    struct Case {
        gpu::Format f;
        // The first four bytes as one word. In a 16-bit format these are two pixels, so the same
        // half appears twice.
        uint32_t word;
    } cases[] = {{gpu::FMT_A8R8G8B8, 0x80FF0000u},
                 {gpu::FMT_X8R8G8B8, 0x80FF0000u},
                 {gpu::FMT_R5G6B5, 0xF800F800u},
                 {gpu::FMT_A1R5G5B5, 0xFC00FC00u},
                 {gpu::FMT_A4R4G4B4, 0x8F008F00u}};
    // Full red with alpha 0x80 becomes 0xF800 in 5-6-5 (31 << 11). With one alpha bit it is 0x8000
    // + 0x7C00 = 0xFC00, and with four bits per channel 0x8F00. The X8 format keeps the alpha byte
    // although it has no alpha channel.
    for (const Case& c : cases) {
        CTexture* t = texture_mgr->CreateEx(8, 4, 1, 0, c.f, gpu::POOL_MANAGED);
        ASSERT_NE(t, nullptr) << c.f;
        t->Fill(0x80FF0000);
        void* bits = nullptr;
        int32_t pitch = 0;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(t->Lock(nullptr, &bits, &pitch, &w, &h, nullptr));
        // Rows are stepped by the pitch the lock reports, not by width times pixel size, since a
        // device may pad its rows.
        const uint8_t* last_row = static_cast<uint8_t*>(bits) + (h - 1) * pitch;
        uint32_t first, last;
        std::memcpy(&first, bits, 4);
        // The last four bytes of the last row, so a fill that stops a row or a few pixels early is
        // caught.
        std::memcpy(&last, last_row + pitch - 4, 4);
        EXPECT_EQ(first, c.word) << c.f;
        EXPECT_EQ(last, c.word) << c.f;
        t->Unlock();
        t->Release();
    }
}

TEST_F(TextureTest, LocksReportTheRectangleAndASecondLockChangesNothing) {
    CTexture* t = texture_mgr->Create(128, 128, 12);
    ASSERT_NE(t, nullptr);
    // Left, top, right, bottom with the last two excluded: 110 - 10 = 100 wide and 70 - 20 = 50
    // high.
    gpu::Rect r{10, 20, 110, 70};
    uint32_t w = 0, h = 0;
    void* bits = nullptr;
    ASSERT_TRUE(t->Lock(&r, &bits, nullptr, &w, &h, nullptr));
    EXPECT_EQ(w, 100u);
    EXPECT_EQ(h, 50u);
    void* again = nullptr;
    EXPECT_FALSE(t->Lock(nullptr, &again, nullptr, nullptr, nullptr, nullptr));
    // The refused lock must not write to its output, so a caller that starts with null can tell it
    // got nothing.
    EXPECT_EQ(again, nullptr);
    t->Unlock();
    t->Unlock(); // without a lock: nothing
    // Still 0 after the extra Unlock: it doesn't go below zero, so a later lock isn't upset.
    EXPECT_EQ(t->locked, 0);
    t->Release();
}

TEST_F(TextureTest, ACaptureHoldsTheBackBufferAndACopyHoldsTheTarget) {
    Game3D::ClearTarget(0xFF123456);
    CTexture* cap = Game3D::CaptureBackBuffer();
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->GetFormat(), gpu::FMT_X8R8G8B8); // the back buffer's own format
    EXPECT_EQ(cap->GetWidth(), 2048u);
    // The capture has an X8 format whose top byte carries no meaning, so only the colour bits are
    // compared.
    EXPECT_EQ(first_word(cap) & 0xFFFFFF, 0x123456u);

    CTexture* copy = texture_mgr->CreateCopy(cap);
    ASSERT_NE(copy, nullptr);
    // The copy takes over the picture size of 1280 and not the texture's 2048, so coordinates
    // worked out from it stay the same.
    EXPECT_EQ(copy->GetImageWidth(), 1280u);
    copy->Release();

    // Scaled copies map picture pixels to texture pixels: x 640 of a 1280-wide picture is x 1024 of its texture.
    CTexture* dst = texture_mgr->CreateRenderTarget(1280, 720, 12);
    ASSERT_NE(dst, nullptr);
    // Copies the left half of the capture to the right half of the target. Both rectangles are
    // 640x720 in picture pixels, so nothing is scaled between them.
    gpu::Rect d{640, 0, 1280, 720}, s{0, 0, 640, 720};
    EXPECT_TRUE(dst->StretchCopy(&d, cap, &s, true));
    void* bits = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(dst->Lock(nullptr, &bits, &pitch, nullptr, nullptr, nullptr));
    uint32_t left, right;
    // Texel 1023 is the last one left of the edge, since 640 * 2048 / 1280 = 1024. It must still
    // be 0, and its neighbour must already have the copied colour. Both are in row 0, so the pitch
    // isn't needed.
    std::memcpy(&left, static_cast<uint8_t*>(bits) + 1023 * 4, 4);
    std::memcpy(&right, static_cast<uint8_t*>(bits) + 1024 * 4, 4);
    dst->Unlock();
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(right & 0xFFFFFF, 0x123456u);
    dst->Release();
    cap->Release();
}

// Three kinds of surface go through one device loss: offscreen, render target and vram.
TEST_F(TextureTest, SurfacesKeepTheirSizeAndComeBackAfterALoss) {
    CSurface* off = surface_mgr->Create(300, 200, 12);
    ASSERT_NE(off, nullptr);
    // Unlike a texture, an offscreen surface isn't rounded up: 300 stays 300.
    EXPECT_EQ(off->GetWidth(), 300u);
    EXPECT_STREQ(off->name, "OFFSCREEN [300x200] A8R8G8B8");
    CSurface* target = surface_mgr->CreateRenderTarget(64, 64, 9);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->renderTarget, 1);
    CSurface* vram = surface_mgr->CreateVram(10, 10, 12);
    ASSERT_NE(vram, nullptr);
    // A vram surface is the exception, with 1024 reported for a requested width of 10.
    EXPECT_EQ(vram->GetWidth(), 1024u);

    // The copy below is clipped to the viewport, so one left by earlier drawing could cut it
    // short.
    Game3D::SetViewport(nullptr);
    EXPECT_TRUE(target->StretchCopy(nullptr, off, nullptr)); // whole onto whole, clipped to the viewport

    force_loss();
    for (CSurface* s : {off, target, vram}) {
        ASSERT_NE(s->surface, nullptr);
        gpu::SurfaceDesc d{};
        s->surface->GetDesc(&d);
        // Asks the new device surface for its size, so a surface made again with wrong dimensions
        // doesn't pass just for being there.
        EXPECT_EQ(d.Width, s->GetWidth());
    }
    off->Release();
    target->Release();
    vram->Release();
}

TEST_F(TextureTest, AFileIsLoadedOnceByItsPathInAnyCaseAndScaledIntoItsTexture) {
    FileSetRoot("");
    // White and opaque in each pixel, so scaling 3x5 up to 4x8 can't change the colour that is
    // checked later.
    std::vector<uint8_t> rgba(3 * 5 * 4, 0xFF);
    ASSERT_TRUE(write_png(folder.file("pic.png"), 3, 5, rgba));
    CTexture* a = LoadTextureFileLocked("pic.png", 12, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetImageWidth(), 3u);
    EXPECT_EQ(a->GetWidth(), 4u);
    EXPECT_EQ(a->GetHeight(), 8u);
    CTexture* b = texture_mgr->CreateFromFile("PIC.PNG", 13, 0x123456); // class and key of a reuse are ignored
    EXPECT_EQ(a, b);
    // Two callers now hold the same object, and each owes it one Release.
    EXPECT_EQ(a->refCount, 2);
    EXPECT_EQ(first_word(a), 0xFFFFFFFFu); // the picture fills the whole texture

    EXPECT_EQ(texture_mgr->CreateFromFile("missing.png", 12, 0), nullptr);
    // The eight signature bytes are correct and the rest is not, so recognising the file as a PNG
    // isn't enough to accept it.
    folder.write("broken.png", std::string("\x89PNG\r\n\x1a\nnot really"));
    EXPECT_EQ(texture_mgr->CreateFromFile("broken.png", 12, 0), nullptr); // refused, nothing left behind
    // Counted after the failed loads, so the two textures made from memory are the only expected
    // change.
    int listed = texture_mgr->count;

    std::vector<unsigned char> bytes = folder.read("pic.png");
    CTexture* c = LoadTextureMemoryLocked(bytes.data(), static_cast<uint32_t>(bytes.size()), 12, 0, false);
    CTexture* d = LoadTextureMemoryLocked(bytes.data(), static_cast<uint32_t>(bytes.size()), 12, 0, false);
    ASSERT_TRUE(c && d);
    EXPECT_NE(c, d); // from memory: always a new texture
    EXPECT_EQ(texture_mgr->count, listed + 2);
    // a and b are the same texture, so it is released twice, once for each reference.
    for (CTexture* t : {a, b, c, d}) t->Release();
}

TEST_F(TextureTest, AQimEntryIsLoadedOnceByContainerAndName) {
    FileSetRoot("");
    // One entry of 2x2 pixels with four bytes each, which makes the 16 bytes of data.
    folder.write("sheet.qim", qim_file({{"glyphs", 2, 2, 1, std::vector<uint8_t>(16, 0xFF)}}));
    CTexture* a = texture_mgr->CreateFromQIM("sheet.qim", "glyphs", 12);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetImageWidth(), 2u);
    EXPECT_STREQ(a->name, "sheet.qim[glyphs]");
    // Both the container and the entry name match in any case, and the texture found again gains a
    // reference, hence the two releases at the end.
    CTexture* b = texture_mgr->CreateFromQIM("SHEET.QIM", "GLYPHS", 12);
    EXPECT_EQ(a, b);
    EXPECT_EQ(texture_mgr->CreateFromQIM("sheet.qim", "missing", 12), nullptr);
    // A container that can't be found answers null, just like an entry missing from an existing
    // one.
    EXPECT_EQ(texture_mgr->CreateFromQIM("none.qim", "glyphs", 12), nullptr);
    a->Release();
    b->Release();
}

TEST_F(TextureTest, ADestroyedTextureLeavesTheBindCache) {
    CTexture* t = texture_mgr->Create(8, 8, 12);
    ASSERT_NE(t, nullptr);
    // Drawing with the texture binds it to stage 0, which fills the cache entry under test.
    Game::DrawRect(0, 0, 8, 8, 0, 0, 0, 8, 8, 0xFFFFFFFF, &t, 0, 0, 0);
    EXPECT_EQ(Game3D::stageTextures[0], t);
    t->Release();
    // This was the only reference, so Release destroyed the texture. A stale pointer here could
    // match a later texture at the same address, which would then be taken as already bound.
    EXPECT_EQ(Game3D::stageTextures[0], nullptr);
}

} // namespace
