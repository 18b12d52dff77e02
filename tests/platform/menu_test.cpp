// The menu strip: where it lies (above the client area in a window, over the picture in full screen), a press and
// release on an item becoming its command, greyed items sending nothing, and the strip drawn in the Gothic font,
// anew only when what it shows changes.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/display.hpp"
#include "platform/menu.hpp"
#include "platform/menu_test.hpp"
#include "platform/window.hpp"
#include "platform/window_internal.hpp"

namespace {

intptr_t proc(plat::Window* w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return plat::default_window_proc(w, message, wparam, lparam);
}

constexpr plat::MenuItemDesc kItems[] = {{0x800D, "終了"}, {0x8009, "タイトルへ"}, {0x800B, "画面切り替え"}};

struct Strip : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(plat::window_class_register("menu test", proc));
        plat::WindowDesc d;
        d.client_width = 320;
        d.client_height = 200;
        w = plat::window_create(d);
        ASSERT_NE(w, nullptr);
        menu = plat::menu_load(kItems, 3);
        commands();
    }
    void TearDown() override {
        plat::window_destroy(w);
        plat::menu_destroy(menu);
        commands();
        plat::window_class_unregister();
        plat::display_test_modes(nullptr);
    }
    // The commands the queue holds now.
    std::vector<uintptr_t> commands() {
        std::vector<uintptr_t> out;
        plat::Msg m;
        while (plat::peek_message(&m))
            if (m.message == plat::kMsgCommand) out.push_back(m.wparam);
        return out;
    }
    void push_button(uint32_t type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(plat::window_native(w)));
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void click(int x, int y, int release_x, int release_y) {
        push_button(SDL_MOUSEBUTTONDOWN, x, y);
        push_button(SDL_MOUSEBUTTONUP, release_x, release_y);
    }
    int centre_of(size_t item) {
        int x = 0, width = 0;
        plat::menu_item_span(menu, item, &x, &width);
        return x + width / 2;
    }
    plat::Window* w = nullptr;
    plat::Menu* menu = nullptr;
};

TEST_F(Strip, InAWindowTheStripLiesAboveTheClientArea) {
    plat::window_set_menu(w, menu);
    SDL_Window* sdl = static_cast<SDL_Window*>(plat::window_native(w));
    int cw = 0, ch = 0, ow = 0, oh = 0;
    plat::window_client_size(w, &cw, &ch);
    SDL_GetWindowSize(sdl, &ow, &oh);
    EXPECT_EQ(cw, 320);
    EXPECT_EQ(ch, 200);
    EXPECT_EQ(oh, 200 + plat::kMenuStripHeight);
    EXPECT_EQ(plat::window_client_top(w), plat::kMenuStripHeight);
    plat::window_set_rect(w, 0, 0, 640, 360);
    plat::window_client_size(w, &cw, &ch);
    EXPECT_EQ(ch, 360);
    plat::window_set_menu(w, nullptr);
    SDL_GetWindowSize(sdl, &ow, &oh);
    EXPECT_EQ(oh, 360);
    EXPECT_EQ(plat::window_frame_metrics().menu_h, plat::kMenuStripHeight);
}

TEST_F(Strip, PressAndReleaseOnAnItemSendsItsCommandUnlessGreyed) {
    plat::window_set_menu(w, menu);
    click(centre_of(1), 5, centre_of(1), 6);
    EXPECT_EQ(commands(), std::vector<uintptr_t>{0x8009});
    click(centre_of(0), 5, centre_of(2), 5); // released over another item: that one
    EXPECT_EQ(commands(), std::vector<uintptr_t>{0x800B});
    click(centre_of(0), 5, centre_of(0), 60); // released below the strip: nothing
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(plat::menu_enable_item(menu, 0x800B, false));
    EXPECT_FALSE(plat::menu_item_enabled(menu, 0x800B));
    click(centre_of(2), 5, centre_of(2), 5);
    EXPECT_TRUE(commands().empty());
    EXPECT_FALSE(plat::menu_enable_item(menu, 0x1234, false));
    click(centre_of(0), 40, centre_of(0), 40); // in the client area: no menu
    EXPECT_TRUE(commands().empty());
    plat::window_set_menu(w, nullptr);
    click(centre_of(0), 5, centre_of(0), 5); // no strip attached
    EXPECT_TRUE(commands().empty());
}

TEST_F(Strip, InFullScreenTheStripLiesOverThePicture) {
    std::vector<plat::DisplayMode> monitor = {{320, 200, 32, 60}};
    plat::display_test_modes(&monitor);
    ASSERT_EQ(plat::window_fullscreen_desktop(w), plat::DisplayChange::ok);
    plat::window_set_menu(w, menu);
    int cw = 0, ch = 0;
    plat::window_client_size(w, &cw, &ch);
    EXPECT_EQ(ch, 200); // nothing taken from the picture
    EXPECT_EQ(plat::window_client_top(w), 0);
    click(centre_of(0), 3, centre_of(0), 3);
    EXPECT_EQ(commands(), std::vector<uintptr_t>{0x800D});
    plat::window_leave_fullscreen(w);
    EXPECT_FALSE(plat::window_is_fullscreen(w));
    EXPECT_EQ(plat::window_fullscreen_mode(w, {1024, 768, 32, 60}), plat::DisplayChange::bad_mode);
    EXPECT_EQ(plat::window_fullscreen_mode(w, {320, 200, 32, 60}), plat::DisplayChange::ok);
}

// The strip drawn over a full-screen picture (so that the window's surface keeps the size it was made with) in a
// context of the test's own.
struct DrawnStrip : Strip {
    void SetUp() override {
        Strip::SetUp();
        std::vector<plat::DisplayMode> monitor = {{320, 200, 32, 60}};
        plat::display_test_modes(&monitor);
        ASSERT_EQ(plat::window_fullscreen_desktop(w), plat::DisplayChange::ok);
        plat::display_test_modes(nullptr);
        plat::window_set_menu(w, menu);
        sdl = static_cast<SDL_Window*>(plat::window_native(w));
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        open_context();
        SDL_GL_GetDrawableSize(sdl, &dw, &dh);
    }
    void TearDown() override {
        close_context();
        Strip::TearDown();
    }
    // As the device closes its context: the strip hears of it while the context is current.
    void close_context() {
        if (!gl) return;
        plat::detail::menu_strip_context_closing(gl);
        SDL_GL_MakeCurrent(sdl, nullptr);
        SDL_GL_DeleteContext(gl);
        gl = nullptr;
    }
    void open_context() {
        gl = SDL_GL_CreateContext(sdl);
        ASSERT_NE(gl, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(sdl, gl);
    }
    // The strip drawn over a black frame, as RGBA rows from the bottom one up.
    std::vector<uint8_t> draw() {
        glViewport(0, 0, dw, dh);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        plat::menu_strip_draw(w);
        std::vector<uint8_t> px(static_cast<size_t>(dw) * plat::kMenuStripHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, dh - plat::kMenuStripHeight, dw, plat::kMenuStripHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    // Darkest text pixel inside an item: black for enabled items, grey for a greyed one.
    int darkest(const std::vector<uint8_t>& px, size_t item) {
        int x0 = 0, width = 0;
        plat::menu_item_span(menu, item, &x0, &width);
        int least = 255;
        for (int y = 0; y < plat::kMenuStripHeight; y++)
            for (int x = x0; x < x0 + width && x < dw; x++) least = std::min<int>(least, px[(y * dw + x) * 4]);
        return least;
    }
    SDL_Window* sdl = nullptr;
    SDL_GLContext gl = nullptr;
    int dw = 0, dh = 0;
};

TEST_F(DrawnStrip, GreyedItemsArePaler) {
    plat::menu_enable_item(menu, 0x800B, false);
    const std::vector<uint8_t> px = draw();
    EXPECT_LT(darkest(px, 0), 60);
    EXPECT_LT(darkest(px, 1), 60);
    EXPECT_GT(darkest(px, 2), 100);
    EXPECT_LT(darkest(px, 2), 200);
    EXPECT_EQ(px[(5 * dw + dw - 2) * 4], 240); // the strip's ground to the right of the items
}

// Drawn once, then copied into the frames that follow while it shows the same; drawn again when an item changes.
TEST_F(DrawnStrip, IsDrawnAgainOnlyWhenWhatItShowsChanges) {
    plat::menu_enable_item(menu, 0x800B, false);
    const std::vector<uint8_t> first = draw();
    const uint32_t drawn = plat::menu_strip_drawn_whole();
    for (int i = 0; i < 3; i++) EXPECT_EQ(draw(), first);
    EXPECT_EQ(plat::menu_strip_drawn_whole(), drawn);
    plat::menu_enable_item(menu, 0x800B, true);
    const std::vector<uint8_t> enabled = draw();
    EXPECT_EQ(plat::menu_strip_drawn_whole(), drawn + 1);
    EXPECT_LT(darkest(enabled, 2), 60);
}

// A context made after the strip's went (often at the same address) is a fresh one: the strip neither takes the old
// context's object names for its own nor deletes the new context's objects that bear them.
TEST_F(DrawnStrip, AContextMadeAfterTheStripsOwnWentIsLeftItsObjects) {
    const std::vector<uint8_t> first = draw();
    close_context();
    open_context();
    // The new context's own objects, named as the strip's were in the old one.
    GLuint textures[4] = {}, buffers[4] = {};
    glGenTextures(4, textures);
    glGenBuffers(4, buffers);
    for (GLuint t : textures) {
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    for (GLuint b : buffers) {
        glBindBuffer(GL_ARRAY_BUFFER, b);
        glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const uint32_t drawn = plat::menu_strip_drawn_whole();
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(plat::menu_strip_drawn_whole(), drawn + 1); // drawn anew: nothing was kept from the old context
    for (GLuint t : textures) EXPECT_TRUE(glIsTexture(t)) << t;
    for (GLuint b : buffers) EXPECT_TRUE(glIsBuffer(b)) << b;
}

} // namespace
