// The device beyond the drawing rules: the adapter survey, pools and locks, copies between surfaces, dynamic
// vertex buffers, Present with rectangles, loss and Reset, and the null device's record of draws.
#include "gpu_fixture.hpp"

#include <epoxy/gl.h>

#include "platform/gpu/device_window.hpp"
#include "platform/gpu/image_file.hpp"
#include "platform/gpu/null_device.hpp"

namespace {

using namespace gpu_test;

// The blocks use the position so that no two pixels of a 64 by 32 picture are alike, and a shift,
// flip or swap shows up in a comparison. Red repeats after 32 columns and green after 16 rows, but
// blue tells the repeats apart: pixel (1, 2) gives 8, 32, 12 and pixel (33, 2) gives 8, 32, 140.
// Alpha stays 255, so the picture also survives formats without alpha.
std::vector<Color> stripes(uint32_t w, uint32_t h) {
    std::vector<Color> px(w * h);
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++) px[y * w + x] = argb(255, x * 8 & 255, y * 16 & 255, (x ^ y) * 4 & 255);
    return px;
}

TEST(Adapter, SurveyAnswersWithoutAWindow) {
    // The argument must match for an object to come back: 32 gives one, while 31 gives null and so
    // leaves nothing to release.
    Direct3D* d3d = create_direct3d(32);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(create_direct3d(31), nullptr);
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);
    AdapterIdentifier id{};
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &id), OK);
    EXPECT_GT(std::strlen(id.Description), 0u);
    DisplayMode desk{};
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desk), OK);
    EXPECT_EQ(desk.Format, FMT_X8R8G8B8);
    uint32_t modes = d3d->GetAdapterModeCount(0, FMT_X8R8G8B8);
    bool has_720 = false;
    // The flag gathers over the whole list, so neither the order nor the number of modes matters,
    // as long as 1280 by 720 is among them.
    for (uint32_t i = 0; i < modes; i++) {
        DisplayMode m{};
        ASSERT_EQ(d3d->EnumAdapterModes(0, FMT_X8R8G8B8, i, &m), OK);
        has_720 |= m.Width == 1280 && m.Height == 720;
    }
    EXPECT_TRUE(has_720);
    // A format without modes is answered with a count of zero, not with an error.
    EXPECT_EQ(d3d->GetAdapterModeCount(0, FMT_R5G6B5), 0u);
    // One row per question, with the display format held at X8R8G8B8. The answer depends on usage
    // and type as well as on the format, so a format accepted as a plain texture still needs its
    // own row as a render target.
    struct Probe {
        uint32_t usage;
        ResourceType type;
        Format f;
        Result want;
    } probes[] = {
        {0, RTYPE_TEXTURE, FMT_A8R8G8B8, OK},
        {0, RTYPE_TEXTURE, FMT_A4R4G4B4, OK},
        {0, RTYPE_TEXTURE, FMT_X8R8G8B8, OK},
        {0, RTYPE_TEXTURE, FMT_DXT1, ERR_NOTAVAILABLE},
        {0, RTYPE_TEXTURE, FMT_A8R3G3B2, ERR_NOTAVAILABLE},
        {USAGE_RENDERTARGET, RTYPE_TEXTURE, FMT_A8R8G8B8, OK},
        {USAGE_RENDERTARGET, RTYPE_TEXTURE, FMT_A8, ERR_NOTAVAILABLE},
        {USAGE_DEPTHSTENCIL, RTYPE_SURFACE, FMT_D16, OK},
        {USAGE_DEPTHSTENCIL, RTYPE_SURFACE, FMT_D32, ERR_NOTAVAILABLE},
    };
    // EXPECT keeps the loop going after a wrong row, and the streamed format helps to tell which
    // one it was.
    for (auto& p : probes)
        EXPECT_EQ(d3d->CheckDeviceFormat(0, DEVTYPE_HAL, FMT_X8R8G8B8, p.usage, p.type, p.f), p.want) << p.f;
    Caps caps{};
    ASSERT_EQ(d3d->GetDeviceCaps(0, DEVTYPE_HAL, &caps), OK);
    EXPECT_TRUE(caps.DevCaps & DEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_TRUE(caps.DevCaps & DEVCAPS_HWRASTERIZATION);
    EXPECT_EQ(caps.MaxTextureWidth, 8192u);
    EXPECT_EQ(caps.VertexShaderVersion, shader_version(3, 0));
    d3d->Release();
}

// The 64 by 32 size is built into the tests below: they find pixel (x, y) of the back buffer at y
// * 64 + x and draw stripes(64, 32) over it one texel to a pixel. Changing it here means changing
// those indices too.
class Gl : public DeviceTest {
protected:
    void SetUp() override { open(64, 32); }
};

TEST_F(Gl, ReportsItsRendererAndItsVideoMemory) {
    std::string vendor, renderer, version;
    ASSERT_TRUE(device_gl_strings(dev_, &vendor, &renderer, &version));
    EXPECT_FALSE(renderer.empty());
    EXPECT_NE(version.find("Core"), std::string::npos) << version;
    // Has to be read before the texture is created, as both later checks are measured against it.
    uint32_t before = dev_->GetAvailableTextureMem();
    Texture* t = nullptr;
    ASSERT_EQ(dev_->CreateTexture(2048, 1024, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &t), OK);
    // 2048 * 1024 pixels of 4 bytes are 8388608 bytes, which is 8 << 20. The count must match
    // exactly, and the release must give the whole amount back at once.
    EXPECT_EQ(before - dev_->GetAvailableTextureMem(), 8u << 20);
    t->Release();
    EXPECT_EQ(dev_->GetAvailableTextureMem(), before);
}

// What may be locked follows from pool and usage together: of the default-pool textures here only
// the dynamic one opens, the system-memory one does too, and a render target cannot be made in the
// managed pool at all.
TEST_F(Gl, LocksFollowThePools) {
    Texture *def = nullptr, *dyn = nullptr, *rt = nullptr, *sys = nullptr;
    ASSERT_EQ(dev_->CreateTexture(16, 16, 1, 0, FMT_A8R8G8B8, POOL_DEFAULT, &def), OK);
    ASSERT_EQ(dev_->CreateTexture(16, 16, 1, USAGE_DYNAMIC, FMT_A8R8G8B8, POOL_DEFAULT, &dyn), OK);
    ASSERT_EQ(dev_->CreateTexture(16, 16, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &rt), OK);
    ASSERT_EQ(dev_->CreateTexture(16, 16, 1, 0, FMT_A8R8G8B8, POOL_SYSTEMMEM, &sys), OK);
    Texture* bad = nullptr;
    EXPECT_EQ(dev_->CreateTexture(16, 16, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_MANAGED, &bad), ERR_INVALIDCALL);
    LockedRect lr{};
    EXPECT_EQ(def->LockRect(0, &lr, nullptr, 0), ERR_INVALIDCALL);
    EXPECT_EQ(rt->LockRect(0, &lr, nullptr, 0), ERR_INVALIDCALL);
    // Locks do not nest. The second lock is refused without disturbing the first, so one unlock
    // closes it and a further unlock has nothing left to close.
    ASSERT_EQ(dyn->LockRect(0, &lr, nullptr, 0), OK);
    EXPECT_EQ(dyn->LockRect(0, &lr, nullptr, 0), ERR_INVALIDCALL); // already locked
    EXPECT_EQ(dyn->UnlockRect(0), OK);
    EXPECT_EQ(dyn->UnlockRect(0), ERR_INVALIDCALL);
    // The right edge of 17 is one past the 16 pixel width, while the other edges fit. The refusal
    // must leave the surface unlocked, or the valid lock after it would fail as well.
    Rect outside{8, 8, 17, 9};
    EXPECT_EQ(sys->LockRect(0, &lr, &outside, 0), ERR_INVALIDCALL);
    Rect part{2, 3, 4, 5};
    ASSERT_EQ(sys->LockRect(0, &lr, &part, 0), OK);
    // The pitch is that of the whole level, 16 pixels of 4 bytes, even though the locked part is
    // two pixels wide.
    EXPECT_EQ(lr.Pitch, 64);
    // The pointer stands at the part's top-left pixel, column 2 of row 3: 3 * 64 + 2 * 4 = 200
    // bytes into the level's memory.
    EXPECT_EQ(static_cast<uint8_t*>(lr.pBits) - sys->level0->mem.data(), 3 * 64 + 2 * 4);
    sys->UnlockRect(0);
    for (Texture* t : {def, dyn, rt, sys}) t->Release();
}

// Follows one picture through the copies: system memory to a default-pool texture, by a draw to
// the back buffer, and from there by StretchRect to a render target. Each step is compared with
// the original stripes, so the first wrong one names itself.
TEST_F(Gl, UpdateTextureAndRenderTargetReadBack) {
    auto px = stripes(64, 32);
    Texture* sys = texture(64, 32, px, FMT_A8R8G8B8, POOL_SYSTEMMEM);
    Texture* def = nullptr;
    ASSERT_EQ(dev_->CreateTexture(64, 32, 1, 0, FMT_A8R8G8B8, POOL_DEFAULT, &def), OK);
    // The source comes first. The default-pool texture cannot be locked, so this copy is how the
    // pixels reach it.
    ASSERT_EQ(dev_->UpdateTexture(sys, def), OK);
    ASSERT_EQ(dev_->BeginScene(), OK);
    states_2d();
    dev_->SetTexture(0, def);
    // In Direct3D 9 pixel centres lie on whole coordinates, so the corners are moved by half a
    // pixel to put each centre on a texel centre. Without the shift the samples would fall on
    // texel borders and the exact comparison could fail.
    draw_quad(-0.5f, -0.5f, 63.5f, 31.5f, 0xFFFFFFFFu);
    dev_->SetTexture(0, nullptr);
    dev_->EndScene();
    EXPECT_EQ(read_back_buffer(), px);
    // The back buffer copied into a render-target texture with StretchRect, read back with GetRenderTargetData.
    Texture* rt = nullptr;
    // Twice the back buffer's size on purpose: rows in the read-back are 128 pixels apart and
    // those of the stripes 64, so the two indices below differ.
    ASSERT_EQ(dev_->CreateTexture(128, 64, 1, USAGE_RENDERTARGET, FMT_X8R8G8B8, POOL_DEFAULT, &rt), OK);
    Surface *bb = nullptr, *level = nullptr;
    // Both calls hand out a reference, which is why the two surfaces are released at the end along
    // with the textures.
    dev_->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &bb);
    rt->GetSurfaceLevel(0, &level);
    Rect r{0, 0, 64, 32};
    ASSERT_EQ(dev_->StretchRect(bb, &r, level, &r, TEXF_NONE), OK);
    auto got = read(level);
    for (uint32_t y = 0; y < 32; y++)
        for (uint32_t x = 0; x < 64; x++) ASSERT_EQ(got[y * 128 + x], px[y * 64 + x]);
    // Halving with point filtering takes every other pixel.
    Rect half{0, 0, 32, 16};
    ASSERT_EQ(dev_->StretchRect(bb, &r, level, &half, TEXF_POINT), OK);
    got = read(level);
    // The centre of target pixel (7, 5) falls at (15, 11) in the source, on the corner where four
    // pixels meet, and the one taken is (15, 11), the lower right of them.
    EXPECT_EQ(got[5 * 128 + 7], px[(2 * 5 + 1) * 64 + 2 * 7 + 1]);
    // The right edge of 200 lies outside the target's 128 columns; a rectangle that does not fit
    // is refused rather than clipped.
    Rect beyond{0, 0, 200, 10};
    EXPECT_EQ(dev_->StretchRect(bb, &r, level, &beyond, TEXF_NONE), ERR_INVALIDCALL);
    bb->Release();
    level->Release();
    for (Texture* t : {sys, def, rt}) t->Release();
}

// A texture made after one of its size was released shows its own pixels (zeros at first), never what the other
// held: the driver's storage is handed on, and the new texture's pixels go into it.
TEST_F(Gl, ATextureMadeAfterOneOfItsSizeShowsOnlyItsOwnPixels) {
    // Draws the texture over the whole back buffer on a fixed colour and returns the result. The
    // clear makes two calls comparable, since nothing of the earlier drawing can remain under
    // texels that let the background through.
    auto drawn = [&](Texture* t) {
        dev_->BeginScene();
        dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF405060u, 1.0f, 0);
        states_2d();
        dev_->SetTexture(0, t);
        draw_quad(-0.5f, -0.5f, 63.5f, 31.5f, 0xFFFFFFFFu);
        dev_->SetTexture(0, nullptr);
        dev_->EndScene();
        return read_back_buffer();
    };
    // Its sides are swapped against the textures below, so it is not of their size. Drawing it
    // gives the expected picture by measurement, and the test need not know how zero pixels mix
    // with the background.
    Texture* other_size = nullptr; // never seen before: fresh storage
    ASSERT_EQ(dev_->CreateTexture(32, 64, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &other_size), OK);
    const auto zeros = drawn(other_size);
    const auto px = stripes(64, 32);
    Texture* first = texture(64, 32, px, FMT_A8R8G8B8, POOL_MANAGED);
    // Shows that the stripes really reached the first texture; without that, finding none of them
    // in the second would prove nothing.
    ASSERT_EQ(drawn(first), px);
    // The release must come before the next creation, as a texture still alive could not hand its
    // storage on.
    first->Release();
    Texture* second = nullptr;
    ASSERT_EQ(dev_->CreateTexture(64, 32, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &second), OK);
    EXPECT_EQ(drawn(second), zeros);
    second->Release();
    other_size->Release();
}

// A picture loaded into a texture on the GPU (the default and the managed pool) leaves no copy in memory behind: the
// drawn texture shows it, a second picture loaded into part of it keeps the rest, and a lock reads it all back.
TEST_F(Gl, PicturesLoadIntoGpuTexturesWithoutAMemoryCopy) {
    // The 32-bit TGA of the packed-image expander.
    auto tga = [](uint32_t w, uint32_t h, const std::vector<Color>& px) {
        // The 18 bytes are the fixed TGA header. The type byte 2 means uncompressed true colour,
        // and 32 is the bits per pixel. Only the low bytes of width and height are written, so the
        // helper serves sizes up to 255.
        std::vector<uint8_t> file(18, 0);
        file[2] = 2, file[12] = static_cast<uint8_t>(w), file[14] = static_cast<uint8_t>(h), file[16] = 32;
        // This bit says that the first row is the top one. Without it a TGA counts from the bottom
        // and the picture would load upside down.
        file[17] = 0x20;
        // TGA keeps a pixel as blue, green, red, alpha, which is the colour value lowest byte
        // first: 0xFF102030 becomes 30 20 10 FF.
        for (Color c : px)
            for (int k = 0; k < 4; k++) file.push_back(static_cast<uint8_t>(c >> (8 * k)));
        return file;
    };
    const auto px = stripes(64, 32);
    const auto file = tga(64, 32, px);
    const auto corner = tga(8, 4, std::vector<Color>(32, 0xFF102030u));
    for (Pool pool : {POOL_DEFAULT, POOL_MANAGED}) {
        SCOPED_TRACE(pool);
        Texture* t = nullptr;
        ASSERT_EQ(dev_->CreateTexture(64, 32, 1, 0, FMT_A8R8G8B8, pool, &t), OK);
        Surface* s = nullptr;
        t->GetSurfaceLevel(0, &s);
        // Null rectangles mean the whole picture into the whole surface. Both are 64 by 32, so
        // nothing is scaled and the result can be compared exactly.
        ASSERT_EQ(LoadSurfaceFromFileInMemory(s, nullptr, nullptr, file.data(), static_cast<uint32_t>(file.size()),
                                              nullptr, FILTER_TRIANGLE, 0, nullptr),
                  OK);
        EXPECT_TRUE(s->mem.empty());
        // Columns 4 to 11 and rows 2 to 5, which is the 8 by 4 size of the second picture, so
        // again nothing is scaled.
        const Rect part{4, 2, 12, 6};
        ASSERT_EQ(LoadSurfaceFromFileInMemory(s, nullptr, &part, corner.data(), static_cast<uint32_t>(corner.size()),
                                              nullptr, FILTER_NONE, 0, nullptr),
                  OK);
        // Keeping the pixels around the part must not bring the level back into memory either.
        EXPECT_TRUE(s->mem.empty());
        auto want = px;
        for (int y = part.top; y < part.bottom; y++)
            for (int x = part.left; x < part.right; x++) want[y * 64 + x] = 0xFF102030u;
        dev_->BeginScene();
        dev_->Clear(0, nullptr, CLEAR_TARGET, 0, 1.0f, 0);
        states_2d();
        dev_->SetTexture(0, t);
        draw_quad(-0.5f, -0.5f, 63.5f, 31.5f, 0xFFFFFFFFu);
        dev_->SetTexture(0, nullptr);
        dev_->EndScene();
        EXPECT_EQ(read_back_buffer(), want);
        // The default-pool texture is left out because it was not made dynamic and refuses a lock.
        if (pool == POOL_MANAGED) {
            LockedRect lr{};
            ASSERT_EQ(t->LockRect(0, &lr, nullptr, LOCK_READONLY), OK);
            // Compared row by row, since the pitch may be larger than the 256 bytes of pixels in a
            // row.
            for (uint32_t y = 0; y < 32; y++)
                EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, &want[y * 64], 64 * 4), 0) << y;
            t->UnlockRect(0);
        }
        s->Release();
        t->Release();
    }
}

TEST_F(Gl, SixteenBitTexturesAndDynamicVertexBuffers) {
    auto px = stripes(64, 32);
    Texture* t = texture(64, 32, px, FMT_A4R4G4B4);
    VertexBuffer* vb = nullptr;
    ASSERT_EQ(
        dev_->CreateVertexBuffer(256 * sizeof(Vertex13), USAGE_DYNAMIC | USAGE_WRITEONLY, FVF13, POOL_DEFAULT, &vb),
        OK);
    void* mem = nullptr;
    // Offset and size of zero lock the whole buffer. Discarding gives up the old contents, so
    // everything the draw will read has to be written before the unlock.
    ASSERT_EQ(vb->Lock(0, 0, &mem, LOCK_DISCARD), OK);
    Vertex13 v[8];
    // This quad lies outside the 64 by 32 target, so a draw that ignored its start vertex would
    // leave the stripes missing.
    quad(v, 100, 100, 101, 101, 0); // an unused quad first: the draw starts at vertex 4
    quad(v + 4, -0.5f, -0.5f, 63.5f, 31.5f, 0xFFFFFFFFu);
    std::memcpy(mem, v, sizeof(v));
    ASSERT_EQ(vb->Unlock(), OK);
    dev_->BeginScene();
    states_2d();
    dev_->SetTexture(0, t);
    dev_->SetFVF(FVF13);
    ASSERT_EQ(dev_->SetStreamSource(0, vb, 0, sizeof(Vertex13)), OK);
    ASSERT_EQ(dev_->DrawPrimitive(PT_TRIANGLEFAN, 4, 2), OK);
    // A fan of two triangles needs four vertices, here 255 to 258, while the buffer's last one is
    // 255.
    EXPECT_EQ(dev_->DrawPrimitive(PT_TRIANGLEFAN, 255, 2), ERR_INVALIDCALL); // past the buffer's end
    dev_->SetTexture(0, nullptr);
    dev_->SetStreamSource(0, nullptr, 0, 0);
    dev_->EndScene();
    auto got = read_back_buffer();
    for (size_t i = 0; i < px.size(); i++) {
        uint8_t texel[2];
        // The expected colour takes the same way through four bits: a red of 0x58 is kept as 5 and
        // comes back as 0x55. Comparing with the stripes directly would fail on the lost bits.
        write_pixel(FMT_A4R4G4B4, texel, px[i]);
        ASSERT_EQ(got[i], read_pixel(FMT_A4R4G4B4, texel)) << i; // four bits a channel, widened again
    }
    vb->Release();
    t->Release();
}

TEST_F(Gl, PresentScalesTheSourceIntoTheDestinationRectangle) {
    // Must be switched on before the first Present, as last_presented_frame reads what was kept
    // from it.
    keep_presented_frames(dev_, true);
    // Left half red, right half blue.
    Rect left{0, 0, 32, 32}, right{32, 0, 64, 32};
    dev_->Clear(1, &left, CLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
    dev_->Clear(1, &right, CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), OK);
    std::vector<Color> frame;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(last_presented_frame(dev_, &frame, &w, &h));
    ASSERT_EQ(w, 64u);
    ASSERT_EQ(h, 32u);
    EXPECT_EQ(frame[10 * 64 + 5], 0xFFFF0000u);
    EXPECT_EQ(frame[10 * 64 + 60], 0xFF0000FFu);
    // Only the red half, stretched into the top-left quarter; the rest of the window is black.
    Rect dst{0, 0, 32, 16};
    // Nothing is drawn between the two calls, so the back buffer's picture has to outlast the
    // first Present. The 32 by 32 half is squeezed to 16 rows.
    ASSERT_EQ(dev_->Present(&left, &dst, nullptr, nullptr), OK);
    ASSERT_TRUE(last_presented_frame(dev_, &frame, &w, &h));
    EXPECT_EQ(frame[2 * 64 + 2], 0xFFFF0000u);
    // The last pixel inside the destination, which shows that the picture fills it to the
    // exclusive edge.
    EXPECT_EQ(frame[15 * 64 + 31], 0xFFFF0000u);
    EXPECT_EQ(frame[2 * 64 + 40], 0xFF000000u);
    EXPECT_EQ(frame[20 * 64 + 2], 0xFF000000u);
    // One column wider than the back buffer, and refused as a source.
    Rect bad{0, 0, 65, 32};
    EXPECT_EQ(dev_->Present(&bad, nullptr, nullptr, nullptr), ERR_INVALIDCALL);
}

// A back buffer that holds only a cleared colour is shown without a copy; whatever changes it afterwards (a draw,
// a partial clear, a write through a lock) is shown as drawn.
TEST_F(Gl, APlainlyClearedBackBufferShowsItsColour) {
    keep_presented_frames(dev_, true);
    std::vector<Color> frame;
    uint32_t w = 0, h = 0;
    // Captures by reference, so it reads the newest frame and its width. It may only be called
    // after last_presented_frame has filled them.
    auto shown = [&](int x, int y) { return frame[static_cast<size_t>(y) * w + x]; };
    // The half-transparent alpha is deliberate: the window's picture is expected opaque, as
    // 0xFF123456.
    dev_->Clear(0, nullptr, CLEAR_TARGET, 0x80123456u, 1.0f, 0);
    ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), OK);
    ASSERT_TRUE(last_presented_frame(dev_, &frame, &w, &h));
    EXPECT_EQ(shown(0, 0), 0xFF123456u);
    EXPECT_EQ(shown(63, 31), 0xFF123456u);
    // Covers columns 8 to 23 and rows 4 to 11. The checks take the first and last pixel inside and
    // a neighbour just outside on the left and below.
    Rect dst{8, 4, 24, 12}; // into part of the window: the rest is black
    ASSERT_EQ(dev_->Present(nullptr, &dst, nullptr, nullptr), OK);
    ASSERT_TRUE(last_presented_frame(dev_, &frame, &w, &h));
    EXPECT_EQ(shown(8, 4), 0xFF123456u);
    EXPECT_EQ(shown(23, 11), 0xFF123456u);
    EXPECT_EQ(shown(7, 4), 0xFF000000u);
    EXPECT_EQ(shown(8, 12), 0xFF000000u);

    states_2d();
    dev_->BeginScene();
    // The small quad changes one corner only. The colour cleared before the first Present must
    // still be there around it, though it was never drawn as pixels by the test.
    draw_quad(0, 0, 4, 4, 0xFF00FF00u);
    dev_->EndScene();
    ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), OK);
    ASSERT_TRUE(last_presented_frame(dev_, &frame, &w, &h));
    EXPECT_EQ(shown(1, 1), 0xFF00FF00u);
    EXPECT_EQ(shown(10, 10), 0xFF123456u);

    // A full clear followed by a smaller one: the picture is no longer one colour, and showing
    // either colour alone would fail one of the two checks.
    dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    Rect corner{60, 28, 64, 32};
    dev_->Clear(1, &corner, CLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
    ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), OK);
    ASSERT_TRUE(last_presented_frame(dev_, &frame, &w, &h));
    EXPECT_EQ(shown(62, 30), 0xFFFF0000u);
    EXPECT_EQ(shown(1, 1), 0xFF000000u);

    dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    Surface* bb = nullptr;
    ASSERT_EQ(dev_->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &bb), OK);
    LockedRect lr{};
    ASSERT_EQ(bb->LockRect(&lr, nullptr, 0), OK);
    // Writes the top-left pixel alone, through memory and not through a drawing call, so the
    // unlock has to be noticed as a change too.
    static_cast<uint32_t*>(lr.pBits)[0] = 0xFF0000FFu;
    bb->UnlockRect();
    bb->Release();
    ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), OK);
    ASSERT_TRUE(last_presented_frame(dev_, &frame, &w, &h));
    EXPECT_EQ(shown(0, 0), 0xFF0000FFu);
}

TEST_F(Gl, LossNeedsTheDefaultPoolReleasedBeforeReset) {
    auto px = stripes(64, 32);
    Texture* managed = texture(64, 32, px);
    Texture* target = nullptr;
    ASSERT_EQ(dev_->CreateTexture(64, 64, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &target), OK);
    // The number is how many times TestCooperativeLevel answers that the device is lost before it
    // answers that it can be reset. Present reports the loss without using one of them up.
    simulate_device_loss(dev_, 2);
    EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), ERR_DEVICELOST);
    EXPECT_EQ(dev_->TestCooperativeLevel(), ERR_DEVICELOST);
    EXPECT_EQ(dev_->TestCooperativeLevel(), ERR_DEVICELOST);
    EXPECT_EQ(dev_->TestCooperativeLevel(), ERR_DEVICENOTRESET);
    // Drawing while lost is accepted and does nothing.
    EXPECT_EQ(dev_->BeginScene(), OK);
    EXPECT_EQ(dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0), OK);
    EXPECT_EQ(dev_->EndScene(), OK);
    // A copy, because the size is changed below and the fixture's own parameters should stay as
    // they are.
    PresentParameters pp = params_;
    EXPECT_EQ(dev_->Reset(&pp), ERR_INVALIDCALL); // the render target is still alive
    // A refused Reset changes nothing: the device still waits for one, and the caller may release
    // what is in the way and try again.
    EXPECT_EQ(dev_->TestCooperativeLevel(), ERR_DEVICENOTRESET);
    target->Release();
    Surface* bb = nullptr;
    dev_->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &bb);
    EXPECT_EQ(dev_->Reset(&pp), ERR_INVALIDCALL); // and so is a reference to the back buffer
    bb->Release();
    // A new size shows that Reset takes the parameters it is given, and that the viewport follows
    // to 32 by 16.
    pp.BackBufferWidth = 32;
    pp.BackBufferHeight = 16;
    ASSERT_EQ(dev_->Reset(&pp), OK);
    EXPECT_EQ(dev_->TestCooperativeLevel(), OK);
    Viewport vp{};
    dev_->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 32u);
    EXPECT_EQ(vp.Height, 16u);
    // Managed pictures survive the reset.
    dev_->BeginScene();
    dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    states_2d();
    dev_->SetTexture(0, managed);
    // The quad keeps its 64 by 32 size on the smaller buffer, so texels still match pixels one to
    // one and the top-left quarter of the stripes is seen. The indices below therefore step 32 in
    // one picture and 64 in the other.
    draw_quad(-0.5f, -0.5f, 63.5f, 31.5f, 0xFFFFFFFFu);
    dev_->SetTexture(0, nullptr);
    dev_->EndScene();
    auto got = read_back_buffer();
    ASSERT_EQ(got.size(), 32u * 16u);
    for (uint32_t y = 0; y < 16; y++)
        for (uint32_t x = 0; x < 32; x++) ASSERT_EQ(got[y * 32 + x], px[y * 64 + x]);
    EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), OK);
    managed->Release();
}

// The clear before the lock and the read-back after it are the point here: the lock must see
// earlier device work, and later reads must see what was written through the lock.
TEST_F(Gl, BackBufferLocksReadAndWritePixels) {
    dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF123456u, 1.0f, 0);
    Surface* bb = nullptr;
    dev_->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &bb);
    LockedRect lr{};
    ASSERT_EQ(bb->LockRect(&lr, nullptr, 0), OK);
    EXPECT_EQ(read_pixel(FMT_X8R8G8B8, static_cast<uint8_t*>(lr.pBits)), 0xFF123456u);
    // Row 3, column 4. Rows are stepped with the returned pitch, which need not be 64 * 4.
    write_pixel(FMT_X8R8G8B8, static_cast<uint8_t*>(lr.pBits) + 3 * lr.Pitch + 4 * 4, 0xFFABCDEFu);
    ASSERT_EQ(bb->UnlockRect(), OK);
    bb->Release();
    auto got = read_back_buffer();
    EXPECT_EQ(got[3 * 64 + 4], 0xFFABCDEFu);
    EXPECT_EQ(got[3 * 64 + 5], 0xFF123456u);
}

TEST_F(Gl, TransformedVerticesMapThroughTheViewportWithYUp) {
    // The members must lie as the vertex format below declares them, three floats of position and
    // then the colour, since the draw reads these bytes as they are with a stride of 16.
    struct Xyz {
        float x, y, z;
        uint32_t color;
    } quad_ndc[4] = {
        {-1, 1, 0.5f, 0xFFFFFFFFu}, {0, 1, 0.5f, 0xFFFFFFFFu}, {0, 0, 0.5f, 0xFFFFFFFFu}, {-1, 0, 0.5f, 0xFFFFFFFFu}};
    dev_->BeginScene();
    dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // With lighting on, the colour would come from lights and material and not from the vertices.
    // Culling is off so that the winding of the fan does not matter.
    dev_->SetRenderState(RS_LIGHTING, 0);
    dev_->SetRenderState(RS_CULLMODE, CULL_NONE);
    dev_->SetFVF(FVF_XYZ | FVF_DIFFUSE);
    ASSERT_EQ(dev_->DrawPrimitiveUP(PT_TRIANGLEFAN, 2, quad_ndc, sizeof(Xyz)), OK);
    dev_->EndScene();
    auto px = read_back_buffer();
    // Identity transforms: the upper-left quarter of the viewport.
    EXPECT_EQ(px[2 * 64 + 2], 0xFFFFFFFFu);
    // Across, -1 to 0 maps to columns 0 to 32, and down, 1 to 0 maps to rows 0 to 16. Pixel (31,
    // 15) is inside, and the outside checks use 33 and 17 because 32 and 16 lie right on the edge.
    EXPECT_EQ(px[15 * 64 + 31], 0xFFFFFFFFu);
    EXPECT_EQ(px[17 * 64 + 2], 0xFF000000u);
    EXPECT_EQ(px[2 * 64 + 33], 0xFF000000u);
}

TEST_F(Gl, PlainSurfacesTargetsAndTheFrontBuffer) {
    // A lockable render-target surface.
    Surface* rt = nullptr;
    // The last number before the pointer asks for a lockable surface, which the lock below depends
    // on.
    ASSERT_EQ(dev_->CreateRenderTarget(40, 20, FMT_A8R8G8B8, 0, 0, 1, &rt), OK);
    Device* owner = nullptr;
    ASSERT_EQ(rt->GetDevice(&owner), OK);
    EXPECT_EQ(owner, dev_);
    // GetDevice adds a reference, and leaving it would keep the device alive after the fixture
    // lets go.
    owner->Release();
    ASSERT_EQ(dev_->SetRenderTarget(0, rt), OK);
    Viewport vp{};
    dev_->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 40u); // a new target takes a whole viewport
    dev_->Clear(0, nullptr, CLEAR_TARGET, 0x80402010u, 1.0f, 0);
    LockedRect lr{};
    ASSERT_EQ(rt->LockRect(&lr, nullptr, LOCK_READONLY), OK);
    // The far corner, row 19 and column 39, proves that the clear covered the whole target. The
    // format has alpha, so 0x80 is kept here.
    EXPECT_EQ(read_pixel(FMT_A8R8G8B8, static_cast<uint8_t*>(lr.pBits) + 19 * lr.Pitch + 39 * 4), 0x80402010u);
    rt->UnlockRect();
    // System memory into a default-pool plain surface, then stretched into the target.
    Surface *sys = nullptr, *plain = nullptr;
    ASSERT_EQ(dev_->CreateOffscreenPlainSurface(8, 8, FMT_A8R8G8B8, POOL_SYSTEMMEM, &sys), OK);
    ASSERT_EQ(dev_->CreateOffscreenPlainSurface(8, 8, FMT_A8R8G8B8, POOL_DEFAULT, &plain), OK);
    // Red holds the pixel's number times 4, at most 63 * 4 = 252, so a colour tells which pixel it
    // came from.
    for (uint32_t i = 0; i < 64; i++) write_pixel(FMT_A8R8G8B8, &sys->mem[i * 4], argb(255, i * 4, 0, 0));
    Rect src{2, 2, 6, 6};
    Point at{4, 4};
    ASSERT_EQ(dev_->UpdateSurface(sys, &src, plain, &at), OK);
    // Takes up the block just where UpdateSurface put it. Target pixel (0, 0) is thus source pixel
    // (2, 2) with red 18 * 4 = 72, and (3, 3) is (5, 5) with 45 * 4 = 180.
    Rect from{4, 4, 8, 8}, to{0, 0, 4, 4};
    ASSERT_EQ(dev_->StretchRect(plain, &from, rt, &to, TEXF_POINT), OK);
    auto got = read(rt);
    EXPECT_EQ(got[0], argb(255, (2 * 8 + 2) * 4, 0, 0));
    EXPECT_EQ(got[3 * 40 + 3], argb(255, (5 * 8 + 5) * 4, 0, 0));
    EXPECT_EQ(got[5 * 40 + 5], 0x80402010u);
    // The front buffer copy: the picture as last shown, into a larger system-memory surface.
    Surface* bb = nullptr;
    dev_->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &bb);
    // The back buffer has to be the target again before the clear, or the green would go into the
    // 40 by 20 surface and Present would not show it.
    dev_->SetRenderTarget(0, bb);
    dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
    dev_->Present(nullptr, nullptr, nullptr, nullptr);
    Surface* vram = nullptr;
    ASSERT_EQ(dev_->CreateOffscreenPlainSurface(128, 128, FMT_A8R8G8B8, POOL_SYSTEMMEM, &vram), OK);
    ASSERT_EQ(dev_->GetFrontBufferData(0, vram), OK);
    // Pixel (63, 31) is the last of the shown picture. The row below it lies outside and keeps the
    // zeros the surface started with.
    EXPECT_EQ(read_pixel(FMT_A8R8G8B8, &vram->mem[31 * vram->pitch() + 63 * 4]), 0xFF00FF00u);
    EXPECT_EQ(read_pixel(FMT_A8R8G8B8, &vram->mem[32 * vram->pitch()]), 0u);
    // Depth surfaces are held but not drawn with; drawing contexts are not offered.
    Surface* depth = nullptr;
    ASSERT_EQ(dev_->CreateDepthStencilSurface(64, 32, FMT_D16, 0, 0, 1, &depth), OK);
    EXPECT_EQ(dev_->SetDepthStencilSurface(depth), OK);
    EXPECT_EQ(dev_->Clear(0, nullptr, CLEAR_ZBUFFER, 0, 1.0f, 0), OK);
    EXPECT_EQ(dev_->SetDepthStencilSurface(nullptr), OK);
    // Starts as something other than null, so that finding null afterwards proves the refused call
    // wrote it.
    void* dc = &dc;
    EXPECT_EQ(plain->GetDC(&dc), ERR_NOTAVAILABLE);
    EXPECT_EQ(dc, nullptr);
    for (Surface* s : {bb, rt, sys, plain, vram, depth}) s->Release();
}

// The window layer's menu strip: 20 pixels above the client area, drawn over the frame before it is shown.
class WindowWithStrip : public DeviceTest {
protected:
    // 20 rows for the strip and 32 for the picture.
    void SetUp() override { open(64, 52); }
};

// Counts its calls through the context pointer, then changes OpenGL state and restores none of it.
// The device must cope with the scissor, clear colour, program and vertex array it finds
// afterwards.
void draw_strip(void* ctx) {
    *static_cast<int*>(ctx) += 1;
    glEnable(GL_SCISSOR_TEST);
    // Rows 32 to 51 from the bottom are rows 0 to 19 from the top in a window 52 high.
    glScissor(0, 32, 64, 20); // the window's framebuffer counts rows from the bottom
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(0); // a drawing library leaves its own state behind
    glBindVertexArray(0);
}

TEST_F(WindowWithStrip, PictureGoesIntoTheClientAreaUnderTheOverlay) {
    ASSERT_NE(device_gl_context(dev_), nullptr);
    int calls = 0;
    // Counted from the top, unlike the scissor: rows 20 to 51 belong to the picture.
    set_client_area(dev_, Rect{0, 20, 64, 52});
    set_present_overlay(dev_, draw_strip, &calls);
    keep_presented_frames(dev_, true);
    Rect top{0, 0, 64, 16};
    dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    dev_->Clear(1, &top, CLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
    Rect src{0, 0, 64, 32};
    // The destination is relative to the client area. Were it relative to the window, the picture
    // would start at row 0 and its first 20 rows would vanish under the strip.
    ASSERT_EQ(dev_->Present(&src, &src, nullptr, nullptr), OK);
    EXPECT_EQ(calls, 1);
    std::vector<Color> frame;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(last_presented_frame(dev_, &frame, &w, &h));
    EXPECT_EQ(frame[5 * 64 + 5], 0xFFFFFFFFu);        // the strip
    EXPECT_EQ(frame[(20 + 3) * 64 + 5], 0xFFFF0000u); // the picture's first rows
    // Window row 40 is picture row 20, below the 16 red rows, so the blue of the full clear shows.
    EXPECT_EQ(frame[(20 + 20) * 64 + 5], 0xFF0000FFu);
    // The device draws as before after the overlay's changes.
    dev_->BeginScene();
    states_2d();
    draw_quad(-0.5f, -0.5f, 63.5f, 31.5f, 0xFF00FF00u);
    dev_->EndScene();
    EXPECT_EQ(read_back_buffer()[0], 0xFF00FF00u);
    // The overlay holds the address of a local variable, so it is taken off before the test
    // returns while the device lives on.
    set_present_overlay(dev_, nullptr, nullptr);
}

class Null : public DeviceTest {
protected:
    // The third argument asks for the null device, which as_null_device then recognises.
    void SetUp() override { open(320, 240, true); }
};

TEST_F(Null, AcceptsEveryCallAndRecordsDraws) {
    NullDevice* nd = as_null_device(dev_);
    ASSERT_NE(nd, nullptr);
    Texture* t = nullptr;
    ASSERT_EQ(dev_->CreateTexture(64, 32, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &t), OK);
    ASSERT_EQ(dev_->BeginScene(), OK);
    states_2d();
    dev_->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    dev_->SetTexture(0, t);
    draw_quad(9.5f, 19.5f, 73.5f, 51.5f, 0x80FFFFFFu);
    dev_->SetTexture(0, nullptr);
    // Fog is switched on between the two draws, and the texture is already taken off. The first
    // record must keep the states and the texture as they were at its draw, not as they are when
    // it is read.
    dev_->SetRenderState(RS_FOGENABLE, 1);
    draw_quad(0, 0, 10, 10, 0xFF000000u);
    ASSERT_EQ(dev_->EndScene(), OK);
    ASSERT_EQ(nd->draws().size(), 2u);
    const DrawRecord& d = nd->draws()[0];
    EXPECT_EQ(d.type, PT_TRIANGLEFAN);
    EXPECT_EQ(d.vertex_count, 4u);
    EXPECT_EQ(d.fvf, FVF13);
    EXPECT_EQ(d.textures[0], t);
    EXPECT_EQ(d.render_states[RS_SRCBLEND], BLEND_SRCALPHA);
    EXPECT_EQ(d.render_states[RS_FOGENABLE], 0u);
    EXPECT_EQ(nd->draws()[1].render_states[RS_FOGENABLE], 1u);
    Vertex13 first{};
    // The record keeps vertices as plain bytes, so one is copied out into a Vertex13 before its
    // members are read.
    std::memcpy(&first, d.vertices.data(), sizeof(first));
    EXPECT_EQ(first.x, 9.5f);
    EXPECT_EQ(first.color, 0x80FFFFFFu);
    // Clears and copies work on memory; Present and a lost device behave as on the real device.
    Viewport vp{10, 10, 20, 20, 0.0f, 1.0f};
    dev_->SetViewport(&vp);
    dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
    auto px = read_back_buffer();
    EXPECT_EQ(px[15 * 320 + 15], 0xFF00FF00u);
    EXPECT_EQ(px[5 * 320 + 5], 0xFF000000u);
    EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), OK);
    EXPECT_EQ(dev_->present_count(), 1u);
    // With zero, the first question after the loss is already answered with the state that allows
    // a Reset.
    simulate_device_loss(dev_, 0);
    EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), ERR_DEVICELOST);
    EXPECT_EQ(dev_->TestCooperativeLevel(), ERR_DEVICENOTRESET);
    PresentParameters pp = params_;
    // The managed texture is still alive here and does not stand in the way, as one of the default
    // pool would.
    EXPECT_EQ(dev_->Reset(&pp), OK);
    EXPECT_EQ(dev_->BeginScene(), OK);
    EXPECT_EQ(dev_->EndScene(), OK);
    t->Release();
}

// Indexed draws read their vertices through the declaration and refuse whatever would read past a buffer.
TEST_F(Null, IndexedDrawsCheckEveryIndexAndRecordTheRangeTheyRead) {
    NullDevice* nd = as_null_device(dev_);
    VertexBuffer* vb = nullptr;
    IndexBuffer* ib = nullptr;
    VertexDeclaration* decl = nullptr;
    // Six vertices of 16 bytes. The vertex format is given as 0 because the declaration describes
    // the layout.
    ASSERT_EQ(dev_->CreateVertexBuffer(6 * 16, USAGE_WRITEONLY, 0, POOL_DEFAULT, &vb), OK);
    ASSERT_EQ(dev_->CreateIndexBuffer(12, USAGE_WRITEONLY, FMT_INDEX16, POOL_DEFAULT, &ib), OK);
    // The position takes bytes 0 to 11 and the colour 12 to 15, which makes the 16 byte stride set
    // on the stream.
    const VertexElement elements[] = {
        {0, 0, DECLTYPE_FLOAT3, 0, DECLUSAGE_POSITION, 0}, {0, 12, DECLTYPE_D3DCOLOR, 0, DECLUSAGE_COLOR, 0}, DECL_END};
    ASSERT_EQ(dev_->CreateVertexDeclaration(elements, &decl), OK);
    void* p = nullptr;
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), OK);
    // Two triangles that use vertices 2 to 5, hence the lowest index 2 and the count 4 in the
    // valid calls.
    const uint16_t indices[6] = {2, 3, 4, 4, 3, 5};
    std::memcpy(p, indices, sizeof(indices));
    ib->Unlock();
    ASSERT_EQ(dev_->BeginScene(), OK);
    // Nothing set yet: refused.
    EXPECT_EQ(dev_->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 2, 4, 0, 2), ERR_INVALIDCALL);
    dev_->SetStreamSource(0, vb, 0, 16);
    dev_->SetIndices(ib);
    EXPECT_EQ(dev_->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 2, 4, 0, 2), ERR_INVALIDCALL); // no declaration
    dev_->SetVertexDeclaration(decl);
    // Three rules hold at once: start plus three indices a triangle stays within the six, each
    // index lies in min to min + count - 1, and index plus base lies in 0 to 5. With base -2 the
    // vertices read are 0 to 3, which fits; with base 1, index 5 becomes 6.
    struct Case {
        int32_t base;
        uint32_t min, count, start, triangles;
        Result want;
    } cases[] = {
        {0, 2, 4, 0, 2, OK},
        {0, 2, 3, 0, 2, ERR_INVALIDCALL},  // index 5 outside 2..4
        {0, 3, 3, 0, 2, ERR_INVALIDCALL},  // index 2 below the range
        {0, 2, 4, 3, 2, ERR_INVALIDCALL},  // indices past the buffer's six
        {1, 2, 4, 0, 2, ERR_INVALIDCALL},  // vertex 6 past the buffer's six
        {-3, 2, 4, 0, 2, ERR_INVALIDCALL}, // vertex -1
        {-2, 2, 4, 0, 2, OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dev_->DrawIndexedPrimitive(PT_TRIANGLELIST, c.base, c.min, c.count, c.start, c.triangles), c.want)
            << c.base << " " << c.min << " " << c.count << " " << c.start;
    // The two accepted rows and nothing else: a refused draw leaves no record.
    ASSERT_EQ(nd->draws().size(), 2u);
    const DrawRecord& d = nd->draws()[0];
    EXPECT_TRUE(d.indexed);
    EXPECT_EQ(d.indices, std::vector<uint16_t>(indices, indices + 6));
    // Only the range that is read gets copied, four vertices of 16 bytes and not the buffer's six.
    EXPECT_EQ(d.vertices.size(), 4u * 16);
    EXPECT_EQ(d.declaration.size(), 2u);
    // The base is recorded beside the indices and not added to them.
    EXPECT_EQ(nd->draws()[1].base_vertex, -2);
    // The device holds what is set, until a reset lets the stream and the indices go.
    vb->Release();
    ib->Release();
    decl->Release();
    EXPECT_EQ(dev_->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 2, 4, 0, 2), OK);
    ASSERT_EQ(dev_->EndScene(), OK);
    PresentParameters pp = params_;
    // The two buffers are in the default pool and would block the Reset if they stayed alive. It
    // succeeds because the device drops its own references, the last ones left after the releases
    // above.
    EXPECT_EQ(dev_->Reset(&pp), OK);
}

} // namespace
