// Frames that repeat the picture on the screen are held back, and nothing of it shows: a run of frames of every
// kind (a still picture, a title that copies its back buffer and draws the copy stretched over it, moved sprites, a
// picture that builds up while its steps stay the same, uploads, read-backs in mid-frame, a late change after held
// copies) shows the same pictures and reads the same pixels with holding on as with it off, and the repeated frames
// are indeed held back.
#include "gpu_fixture.hpp"

#include "platform/gpu/device_window.hpp"

namespace {

using namespace gpu_test;

enum class Kind { still, still_late_change, title, title_late_change, moved, build_up, upload, read_mid };

struct Outcome {
    std::vector<std::vector<Color>> shown, read;
    std::vector<bool> held_back; // per frame
    uint32_t held = 0;
};

class RepeatedFrames : public DeviceTest {
protected:
    void SetUp() override { open(64, 32); }

    std::vector<Color> pattern(bool alpha) {
        std::vector<Color> px(16 * 16);
        for (uint32_t i = 0; i < px.size(); i++)
            px[i] = argb(alpha ? 40 + i % 200 : 255, i * 7 % 256, i * 13 % 256, i * 29 % 256);
        return px;
    }

    void sprite(Texture* t, float x, float y, float size, Color c = 0xFFFFFFFFu) {
        dev_->SetTexture(0, t);
        draw_quad(x - 0.5f, y - 0.5f, x + size - 0.5f, y + size - 0.5f, c);
    }

    Outcome run(bool hold, const std::vector<Kind>& plan) {
        Outcome out;
        hold_repeated_frames(dev_, hold);
        keep_presented_frames(dev_, true);
        const uint32_t held_before = frames_held_back(dev_);
        Texture* opaque = texture(16, 16, pattern(false), FMT_X8R8G8B8);
        Texture* translucent = texture(16, 16, pattern(true));
        Texture* capture = nullptr;
        Surface* bb = nullptr;
        dev_->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &bb);
        dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        for (size_t f = 0; f < plan.size(); f++) {
            const Kind kind = plan[f];
            if (kind == Kind::upload) {
                LockedRect lr{};
                EXPECT_EQ(translucent->LockRect(0, &lr, nullptr, 0), OK);
                static_cast<uint32_t*>(lr.pBits)[f % 16] = 0x80FF00FFu;
                translucent->UnlockRect(0);
            }
            dev_->BeginScene();
            states_2d();
            dev_->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
            dev_->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
            switch (kind) {
            case Kind::title:
            case Kind::title_late_change: {
                // As the engine brings a small picture onto a larger window: part cleared, drawn, copied, and the
                // copy drawn one and a half times as large over the whole back buffer; the copy of the frame before
                // goes first.
                Rect part{0, 0, 32, 16}, all{0, 0, 64, 32};
                dev_->Clear(1, &part, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
                sprite(opaque, 2, 2, 12);
                if (capture) capture->Release();
                capture = nullptr;
                EXPECT_EQ(dev_->CreateTexture(64, 64, 1, USAGE_RENDERTARGET, FMT_X8R8G8B8, POOL_DEFAULT, &capture), OK);
                Surface* s = nullptr;
                capture->GetSurfaceLevel(0, &s);
                EXPECT_EQ(dev_->StretchRect(bb, &all, s, &all, TEXF_NONE), OK);
                s->Release();
                dev_->SetSamplerState(0, SAMP_MAGFILTER, TEXF_LINEAR);
                dev_->SetSamplerState(0, SAMP_MINFILTER, TEXF_LINEAR);
                sprite(capture, 0, 0, 96);
                dev_->SetSamplerState(0, SAMP_MAGFILTER, TEXF_POINT);
                dev_->SetSamplerState(0, SAMP_MINFILTER, TEXF_POINT);
                dev_->SetTexture(0, nullptr);
                draw_quad(-0.5f, 30.5f, 63.5f, 31.5f, kind == Kind::title_late_change ? 0xFF00FF00u : 0xFF000000u);
                break;
            }
            case Kind::build_up: // the same steps each frame over what the last one left
                sprite(translucent, 20, 8, 16, 0x60FFFFFFu);
                break;
            case Kind::read_mid:
                dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF102030u, 1.0f, 0);
                sprite(opaque, 4, 4, 16);
                out.read.push_back(read(bb));
                sprite(translucent, 30, 10, 16);
                break;
            default:
                dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF102030u, 1.0f, 0);
                sprite(opaque, kind == Kind::moved ? static_cast<float>(f % 7) : 4.0f, 4, 16);
                sprite(translucent, kind == Kind::still_late_change ? 40.0f : 30.0f, 10, 16);
                break;
            }
            dev_->SetTexture(0, nullptr);
            dev_->EndScene();
            EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), OK);
            std::vector<Color> frame;
            uint32_t w = 0, h = 0;
            EXPECT_TRUE(last_presented_frame(dev_, &frame, &w, &h));
            out.shown.push_back(frame);
            out.held_back.push_back(frames_held_back(dev_) - held_before > out.held);
            out.held = frames_held_back(dev_) - held_before;
        }
        out.read.push_back(read(bb));
        if (capture) {
            Surface* s = nullptr;
            capture->GetSurfaceLevel(0, &s);
            out.read.push_back(read(s));
            s->Release();
            capture->Release();
        }
        bb->Release();
        opaque->Release();
        translucent->Release();
        keep_presented_frames(dev_, false);
        return out;
    }
};

void repeat(std::vector<Kind>& plan, Kind k, int n) {
    plan.insert(plan.end(), static_cast<size_t>(n), k);
}

TEST_F(RepeatedFrames, ShowAndReadWhatTheyWouldWithoutHolding) {
    std::vector<Kind> plan;
    repeat(plan, Kind::still, 8);
    repeat(plan, Kind::title, 14);
    plan.push_back(Kind::title_late_change); // after held clears, copies, draws and a new copy taken
    repeat(plan, Kind::title, 8);
    repeat(plan, Kind::moved, 3);
    repeat(plan, Kind::still, 6);
    repeat(plan, Kind::build_up, 30);
    repeat(plan, Kind::still, 6);
    plan.push_back(Kind::still_late_change); // after a held clear and draw
    repeat(plan, Kind::upload, 3);
    repeat(plan, Kind::still, 6);
    repeat(plan, Kind::read_mid, 8);
    repeat(plan, Kind::still, 5);
    const Outcome plain = run(false, plan);
    const Outcome held = run(true, plan);
    EXPECT_EQ(plain.held, 0u);
    ASSERT_EQ(held.shown.size(), plain.shown.size());
    for (size_t f = 0; f < plan.size(); f++) EXPECT_EQ(held.shown[f], plain.shown[f]) << "frame " << f;
    EXPECT_EQ(held.read, plain.read);
    // Still pictures from their fourth frame, the title once its copies settle, nothing while a picture builds up.
    EXPECT_GE(held.held, 20u);
    for (size_t f = 0; f < plan.size(); f++) {
        if (plan[f] == Kind::build_up || plan[f] == Kind::upload || plan[f] == Kind::read_mid) {
            EXPECT_FALSE(held.held_back[f]) << "frame " << f;
        }
    }
}

// The window is drawn every frame, held ones included, and so is what lies over it.
void count_overlay(void* ctx) {
    ++*static_cast<int*>(ctx);
}

TEST_F(RepeatedFrames, HeldFramesAreStillShownWithTheirOverlay) {
    int drawn = 0;
    set_present_overlay(dev_, count_overlay, &drawn);
    const uint32_t before = frames_held_back(dev_);
    for (int i = 0; i < 12; i++) {
        dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF102030u, 1.0f, 0);
        EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), OK);
    }
    set_present_overlay(dev_, nullptr, nullptr);
    EXPECT_GE(frames_held_back(dev_) - before, 6u);
    EXPECT_EQ(drawn, 12);
}

} // namespace
