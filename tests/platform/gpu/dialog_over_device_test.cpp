// A dialog over the game: its handler may read the device's picture (the screen capture's does), which takes the
// device's context back in the middle of the dialog. The dialog still draws and ends in a context of its own, and
// the device draws on with its own objects afterwards.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "gpu_fixture.hpp"
#include "platform/dialog/screen.hpp"

namespace {

using namespace gpu_test;
using namespace plat::dlg;

class DialogOverDevice : public DeviceTest {
protected:
    // Two quads gathered into one draw, the second from a texture: left half red, right half the texture's blue.
    void draw_frame(Texture* blue) {
        states_2d();
        dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(dev_->BeginScene(), OK);
        dev_->SetTexture(0, nullptr);
        draw_quad(0, 0, 32, 32, 0xFFFF0000u);
        dev_->SetTexture(0, blue);
        draw_quad(32, 0, 64, 32, 0xFFFFFFFFu);
        draw_quad(40, 8, 56, 24, 0xFFFFFFFFu);
        dev_->SetTexture(0, nullptr);
        ASSERT_EQ(dev_->EndScene(), OK);
    }
    void expect_frame(const char* when) {
        const std::vector<Color> px = read_back_buffer();
        EXPECT_EQ(px[16 * 64 + 8], 0xFFFF0000u) << when;
        EXPECT_EQ(px[16 * 64 + 36], 0xFF0000FFu) << when;
        EXPECT_EQ(px[16 * 64 + 48], 0xFF0000FFu) << when;
    }
};

// Reads the game's picture once the dialog has shown itself (a frame follows each tick), as the capture dialog's OK
// does, and ends a few frames later.
class ReadsThePicture : public Handler {
public:
    explicit ReadsThePicture(std::function<std::vector<Color>()> read) : read_(std::move(read)) {}
    void init(Modal& m) override { m.set_timer(1); }
    void tick(Modal& m) override {
        if (++ticks == 2) picture = read_();
        if (ticks == 5) m.end(kIdOk);
    }
    int ticks = 0;
    std::vector<Color> picture;

private:
    std::function<std::vector<Color>()> read_;
};

TEST_F(DialogOverDevice, AHandlerThatReadsThePictureLeavesTheDeviceDrawing) {
    open(64, 32);
    Texture* blue = texture(2, 2, std::vector<Color>(4, 0xFF0000FFu));
    ASSERT_NE(blue, nullptr);
    draw_frame(blue);
    expect_frame("before the dialog");

    Dialog d;
    d.name = "CAPTURE";
    d.caption = "画面取り込み";
    d.w = 120;
    d.h = 40;
    d.controls = {ctl(Ctl::text, 0, 5, 5, 110, 10, "取り込みます"), ctl(Ctl::button, kIdOk, 70, 22, 45, 14, "OK")};
    ReadsThePicture h([this] { return read_back_buffer(); });
    int result = 0;
    ASSERT_TRUE(run_on_window(d, &h, &result));
    EXPECT_EQ(result, kIdOk);
    ASSERT_EQ(h.picture.size(), 64u * 32u);
    EXPECT_EQ(h.picture[16 * 64 + 8], 0xFFFF0000u);

    draw_frame(blue);
    expect_frame("after the dialog");
    blue->Release();
}

} // namespace
