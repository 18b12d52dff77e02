// Gathering draws: fans and strips unroll into the triangles the driver would have made, and a frame drawn with
// draws gathered shows exactly what it shows with every draw sent on its own, in fewer driver calls.
#include "gpu_fixture.hpp"

#include "platform/gpu/draw_batch.hpp"

namespace {

using namespace gpu_test;

std::vector<uint16_t> unrolled(PrimitiveType type, uint32_t count, uint32_t already = 0) {
    DrawBatch b;
    std::vector<uint8_t> v(static_cast<size_t>(count + already) * 16);
    if (already) b.add(PT_TRIANGLELIST, v.data(), already, 16);
    b.add(type, v.data(), count, 16);
    return {b.indices().begin() + (already ? already : 0), b.indices().end()};
}

TEST(DrawBatch, FansAndStripsUnrollIntoTheDriversTriangles) {
    struct Case {
        PrimitiveType type;
        uint32_t count, already;
        std::vector<uint16_t> want;
    } cases[] = {
        {PT_TRIANGLEFAN, 5, 0, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        {PT_TRIANGLESTRIP, 5, 0, {0, 1, 2, 2, 1, 3, 2, 3, 4}}, // every second one keeps the winding
        {PT_TRIANGLELIST, 6, 0, {0, 1, 2, 3, 4, 5}},
        {PT_TRIANGLEFAN, 4, 3, {3, 4, 5, 3, 5, 6}}, // a later draw's indices start after the earlier vertices
        {PT_LINELIST, 4, 0, {0, 1, 2, 3}},
        {PT_POINTLIST, 2, 0, {0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(unrolled(c.type, c.count, c.already), c.want) << c.type;
}

TEST(DrawBatch, OnlyLikeDrawsJoin) {
    DrawBatch b;
    std::vector<uint8_t> v(64 * 1024);
    EXPECT_FALSE(b.accepts(PT_LINESTRIP, 3, 16)); // a strip of lines is not a list of them
    EXPECT_FALSE(b.accepts(PT_TRIANGLELIST, DrawBatch::kDrawLimit + 3, 16));
    ASSERT_TRUE(b.accepts(PT_TRIANGLEFAN, 4, 16));
    b.add(PT_TRIANGLEFAN, v.data(), 4, 16);
    EXPECT_TRUE(b.accepts(PT_TRIANGLESTRIP, 4, 16));
    EXPECT_FALSE(b.accepts(PT_TRIANGLEFAN, 4, 20)); // another stride
    EXPECT_FALSE(b.accepts(PT_LINELIST, 2, 16));    // another class of primitive
    while (b.vertex_count() + 4 <= DrawBatch::kBatchLimit) b.add(PT_TRIANGLEFAN, v.data(), 4, 16);
    EXPECT_FALSE(b.accepts(PT_TRIANGLEFAN, 4, 16)); // 16-bit indices reach no further
    // The upload holds the vertices, then the indices from a four-byte boundary.
    b.clear();
    b.add(PT_POINTLIST, v.data(), 3, 18);
    EXPECT_EQ(b.index_offset(), 56u);
    EXPECT_EQ(b.staged().size(), 56u + 6u);
}

class Gathered : public DeviceTest {
protected:
    void SetUp() override { open(64, 32); }

    Texture* solid(Color c) { return texture(8, 8, std::vector<Color>(64, c)); }

    // A frame of the kinds of draws the engine makes, with every kind of change between them that must end a
    // gathering: overlapping translucent sprites, a strip and a list, a new texture, a texture rewritten between
    // its draws, sprites refilled into one dynamic buffer, a blend state, a partial clear.
    std::vector<Color> frame() {
        Texture* a = solid(argb(160, 250, 40, 20));
        Texture* b = solid(argb(200, 20, 60, 240));
        VertexBuffer* vb = nullptr;
        EXPECT_EQ(
            dev_->CreateVertexBuffer(4 * sizeof(Vertex13), USAGE_DYNAMIC | USAGE_WRITEONLY, FVF13, POOL_DEFAULT, &vb),
            OK);
        dev_->Clear(0, nullptr, CLEAR_TARGET, argb(255, 10, 10, 10), 1.0f, 0);
        dev_->BeginScene();
        states_2d();
        dev_->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        dev_->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
        dev_->SetTexture(0, a);
        for (int i = 0; i < 12; i++) {
            float x = static_cast<float>(i * 5 % 50), y = static_cast<float>(i * 7 % 20);
            draw_quad(x, y, x + 14, y + 11, argb(255, 255, 255 - i * 20, 255));
        }
        Vertex13 v[4];
        quad(v, 3, 20, 30, 31, argb(120, 255, 255, 255));
        std::swap(v[2], v[3]); // the same rectangle as a strip
        dev_->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, v, sizeof(Vertex13));
        quad(v, 40, 2, 60, 30, argb(255, 128, 255, 128));
        const Vertex13 list[6] = {v[0], v[1], v[2], v[0], v[2], v[3]}; // the same rectangle as a list
        dev_->DrawPrimitiveUP(PT_TRIANGLELIST, 2, list, sizeof(Vertex13));
        dev_->SetTexture(0, b);
        for (int i = 0; i < 3; i++) draw_quad(10.0f + i * 9, 4, 24.0f + i * 9, 18, argb(255, 255, 255, 255));
        LockedRect lr{};
        EXPECT_EQ(b->LockRect(0, &lr, nullptr, 0), OK);
        for (int i = 0; i < 64; i++) static_cast<uint32_t*>(lr.pBits)[i] = argb(255, 30, 220, 90);
        b->UnlockRect(0);
        for (int i = 0; i < 2; i++) draw_quad(2.0f + i * 30, 12, 14.0f + i * 30, 26, argb(255, 255, 255, 255));
        for (int i = 0; i < 4; i++) { // the sprite path: one small buffer refilled for every quad
            void* out = nullptr;
            EXPECT_EQ(vb->Lock(0, 0, &out, LOCK_DISCARD), OK);
            quad(static_cast<Vertex13*>(out), 50.0f - i * 12, 22, 58.0f - i * 12, 30, argb(180, 255, 200, 100));
            vb->Unlock();
            dev_->SetStreamSource(0, vb, 0, sizeof(Vertex13));
            dev_->DrawPrimitive(PT_TRIANGLEFAN, 0, 2);
        }
        dev_->SetRenderState(RS_BLENDOP, BLENDOP_REVSUBTRACT);
        for (int i = 0; i < 2; i++) draw_quad(20.0f + i * 6, 0, 34.0f + i * 6, 12, argb(255, 255, 255, 255));
        dev_->SetRenderState(RS_BLENDOP, BLENDOP_ADD);
        Rect hole{28, 8, 36, 20};
        dev_->Clear(1, &hole, CLEAR_TARGET, argb(255, 0, 90, 0), 1.0f, 0);
        for (int i = 0; i < 2; i++) draw_quad(30.0f + i * 3, 10, 38.0f + i * 3, 16, argb(255, 255, 255, 255));
        dev_->SetTexture(0, nullptr);
        dev_->SetStreamSource(0, nullptr, 0, 0);
        dev_->EndScene();
        vb->Release();
        b->Release();
        a->Release();
        return read_back_buffer();
    }
};

TEST_F(Gathered, SameFrameInFewerDriverCalls) {
    gather_draws(dev_, false);
    uint32_t before = driver_draw_calls(dev_);
    std::vector<Color> one_by_one = frame();
    uint32_t separate = driver_draw_calls(dev_) - before;
    gather_draws(dev_, true);
    before = driver_draw_calls(dev_);
    std::vector<Color> gathered = frame();
    uint32_t together = driver_draw_calls(dev_) - before;

    EXPECT_EQ(separate, 27u);
    // Sprites of one texture with the strip and the list; the new texture; the rewritten texture with the refilled
    // buffer's sprites; the blend state; after the clear.
    EXPECT_EQ(together, 5u);
    ASSERT_EQ(gathered.size(), one_by_one.size());
    for (size_t i = 0; i < gathered.size(); i++)
        ASSERT_EQ(gathered[i], one_by_one[i]) << "pixel " << i % 64 << "," << i / 64;
    // The texture's old picture stays in the sprites drawn before it was rewritten.
    EXPECT_EQ(gathered[10 * 64 + 16] & 0xFFu, one_by_one[10 * 64 + 16] & 0xFFu);
    EXPECT_GT(gathered[10 * 64 + 16] & 0xFFu, 150u) << "blue of the first picture";
    EXPECT_GT((gathered[20 * 64 + 4] >> 8) & 0xFFu, 150u) << "green of the second";
}

// The engine's sprite path: every sprite refilled into one small dynamic buffer and drawn from it. A thousand
// sprites of one sheet reach the driver as one draw, and look as they do drawn one by one.
TEST_F(Gathered, AThousandSpritesOfOneSheetAreOneDraw) {
    Texture* sheet = solid(argb(255, 200, 100, 50));
    VertexBuffer* vb = nullptr;
    ASSERT_EQ(dev_->CreateVertexBuffer(4 * sizeof(Vertex13), USAGE_DYNAMIC | USAGE_WRITEONLY, FVF13, POOL_DEFAULT, &vb),
              OK);
    auto sprites = [&] {
        dev_->Clear(0, nullptr, CLEAR_TARGET, argb(255, 0, 0, 0), 1.0f, 0);
        dev_->BeginScene();
        states_2d();
        dev_->SetTexture(0, sheet);
        dev_->SetFVF(FVF13);
        uint32_t before = driver_draw_calls(dev_);
        for (int i = 0; i < 1000; i++) {
            void* out = nullptr;
            EXPECT_EQ(vb->Lock(0, 0, &out, LOCK_DISCARD), OK);
            float x = static_cast<float>(i * 7 % 60), y = static_cast<float>(i * 3 % 28);
            quad(static_cast<Vertex13*>(out), x, y, x + 3, y + 3, argb(255, 255, 255, i & 255));
            vb->Unlock();
            dev_->SetStreamSource(0, vb, 0, sizeof(Vertex13));
            dev_->DrawPrimitive(PT_TRIANGLEFAN, 0, 2);
        }
        dev_->SetTexture(0, nullptr);
        dev_->SetStreamSource(0, nullptr, 0, 0);
        dev_->EndScene();
        std::vector<Color> px = read_back_buffer();
        return std::make_pair(driver_draw_calls(dev_) - before, px);
    };
    auto [together, gathered] = sprites();
    gather_draws(dev_, false);
    auto [separate, one_by_one] = sprites();
    EXPECT_EQ(together, 1u);
    EXPECT_EQ(separate, 1000u);
    EXPECT_EQ(gathered, one_by_one);
    vb->Release();
    sheet->Release();
}

} // namespace
