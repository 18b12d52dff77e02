// The device layer on the null device: the survey in the system file, the state caches against the device, the
// recovery after a loss in its fixed order, Present's rectangles, format choice, clipping and the texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "gfx/device_caps_layout.hpp"
#include "gfx/line2d.hpp"
#include "gfx/line3d.hpp"
#include "gfx/point2d.hpp"
#include "gfx/point3d.hpp"
#include "gfx/primitive2d.hpp"
#include "gfx/sprite2d.hpp"
#include "gfx/sprite3d.hpp"
#include "gfx/surface.hpp"
#include "model3d/model_tables.hpp"
#include "model3d/shader.hpp"
#include "platform/bytes.hpp"
#include "platform/gpu/null_device.hpp"
#include "platform/gpu/state_defaults.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/main/frame_loop.hpp"

namespace {

namespace gpu = plat::gpu;

using Game3DTest = EngineFixture;

::testing::AssertionResult caches_equal_device() {
    // The table of defaults serves only as a list of state numbers here. What is compared is the
    // cache against the device, so the check also holds after states have been changed.
    for (const gpu::StateDefault& d : gpu::RENDER_STATE_DEFAULTS) {
        uint32_t v = 0;
        Game3D::device->GetRenderState(static_cast<gpu::RenderState>(d.state), &v);
        if (v != Game3D::renderStates[d.state]) return ::testing::AssertionFailure() << "render state " << d.state;
    }
    // Only the first four stages are compared, for stage states and sampler states alike.
    for (uint32_t s = 0; s < 4; ++s) {
        for (uint32_t st : gpu::STAGE_STATES) {
            uint32_t v = 0;
            Game3D::device->GetTextureStageState(s, static_cast<gpu::StageState>(st), &v);
            if (v != Game3D::stageStates[s][st])
                return ::testing::AssertionFailure() << "stage " << s << " state " << st;
        }
        // Sampler states are numbered 1 to 13 without a gap and can be counted through, whereas
        // the stage states come from a list.
        for (uint32_t st = 1; st <= 13; ++st) {
            uint32_t v = 0;
            Game3D::device->GetSamplerState(s, static_cast<gpu::SamplerState>(st), &v);
            if (v != Game3D::samplerStates[s][st])
                return ::testing::AssertionFailure() << "sampler " << s << " state " << st;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(Game3DTest, TheSurveyAndTheCapsFillBothBlocksOfTheSystemFile) {
    const uint8_t* caps = sys_save + OFF_SYS_SAVE_CAPS_COPY;
    // The survey is held twice, in the device layer and in the system file's block, and the two
    // must agree byte for byte. The checks below then read the file's copy alone.
    EXPECT_EQ(std::memcmp(caps, Game3D::caps, SIZE_DEVICE_CAPS), 0);
    EXPECT_EQ(caps[OFF_CAPS_DEVCAPS_FLAGS + 1], 1); // hardware transform and lighting
    EXPECT_EQ(caps[OFF_CAPS_DEVCAPS_FLAGS + 2], 1); // hardware rasterisation
    EXPECT_EQ(caps[OFF_CAPS_TEXTURE_FLAGS + 3], 1); // power-of-two textures only
    EXPECT_EQ(plat::rd_u32(caps, OFF_CAPS_MAX_TEX_WIDTH), 8192u);
    EXPECT_EQ(plat::rd_u32(caps, OFF_CAPS_VS_VERSION), gpu::shader_version(3, 0));

    const uint8_t* lists = sys_save + OFF_SYS_SAVE_ADAPTER_COPY;
    EXPECT_EQ(std::memcmp(lists, Game3D::lists, SIZE_ADAPTER_LISTS), 0);
    int32_t modes = plat::rd_i32(lists, OFF_LISTS_MODE_COUNT);
    ASSERT_GT(modes, 0);
    bool has_720p = false;
    for (int32_t i = 0; i < modes; ++i) {
        // Mode records lie back to back, SIZE_LISTS_MODE bytes each, with the width at 0, the
        // height at 4 and the format at 12.
        uint32_t o = OFF_LISTS_MODES + SIZE_LISTS_MODE * i;
        has_720p |= plat::rd_u32(lists, o) == 1280 && plat::rd_u32(lists, o + 4) == 720 &&
                    plat::rd_u32(lists, o + 12) == gpu::FMT_X8R8G8B8;
    }
    EXPECT_TRUE(has_720p);
    EXPECT_EQ(Game3D::mode32.Format, gpu::FMT_X8R8G8B8);
    EXPECT_EQ(Game3D::mode32.Width, 1280u);
    // No 16-bit display mode was found, and the unknown format is how that is recorded.
    EXPECT_EQ(Game3D::mode16.Format, gpu::FMT_UNKNOWN);
    EXPECT_EQ(plat::rd_u32(lists, OFF_LISTS_DEPTH), gpu::FMT_D16); // first of the depth probes
    EXPECT_GT(plat::rd_u32(lists, OFF_LISTS_TEXTURE_COUNT), 0u);
    EXPECT_GT(plat::rd_u32(lists, OFF_LISTS_TARGET_COUNT), 0u);

    // Both parameter sets are windowed and differ in nothing else here (the desktop is 32-bit too).
    EXPECT_EQ(Game3D::presentWindowed.Windowed, 1);
    EXPECT_EQ(Game3D::presentFull.Windowed, 1);
    EXPECT_EQ(Game3D::presentWindowed.BackBufferFormat, gpu::FMT_X8R8G8B8);
    EXPECT_EQ(Game3D::presentWindowed.AutoDepthStencilFormat, gpu::FMT_D16);
    // A back buffer can be locked only if the device was made with this flag, and LockBackBuffer
    // as well as text drawn without a target depend on it.
    EXPECT_EQ(Game3D::presentWindowed.Flags, gpu::PRESENTFLAG_LOCKABLE_BACKBUFFER);
    EXPECT_EQ(Game3D::texMemStart, Game3D::texMemBase);
}

TEST_F(Game3DTest, TheCachesHoldWhatTheDeviceHoldsAndAStateSetTwiceReachesItOnce) {
    // The caches must match from the start: a wrong entry would make a later setter skip a call
    // that the device needs.
    EXPECT_TRUE(caches_equal_device());
    EXPECT_EQ(Game3D::renderStates[gpu::RS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(Game3D::renderStates[gpu::RS_CULLMODE], gpu::CULL_NONE);
    EXPECT_EQ(Game3D::stageStates[0][gpu::TSS_ALPHAOP], gpu::TOP_MODULATE);
    EXPECT_EQ(Game3D::stageStates[1][gpu::TSS_COLOROP], gpu::TOP_DISABLE);
    EXPECT_EQ(Game3D::samplerStates[3][gpu::SAMP_MINFILTER], gpu::TEXF_LINEAR);
    EXPECT_EQ(Game3D::samplerStates[0][gpu::SAMP_MAXANISOTROPY], 16u);
    EXPECT_EQ(Game3D::defaultStates.blend, 0);
    EXPECT_EQ(Game3D::defaultStates.stages[0][gpu::TSS_COLOROP], gpu::TOP_MODULATE);

    gpu::Device* dev = Game3D::device;
    uint32_t calls = dev->state_calls();
    Game3D::SetBlendMode(4); // all three states differ from the start
    EXPECT_EQ(dev->state_calls(), calls + 3);
    Game3D::SetBlendMode(4);
    Game3D::SetBlendMode(9); // no such mode
    // Neither the repeated mode nor the unknown one reached the device, so the count still stands
    // at the three calls of the first.
    EXPECT_EQ(dev->state_calls(), calls + 3);
    EXPECT_EQ(Game3D::renderStates[gpu::RS_BLENDOP], gpu::BLENDOP_REVSUBTRACT);

    calls = dev->state_calls();
    Game3D::SetFilter(false);
    // The first switch changes eight states; the same switch again, below, must change none.
    EXPECT_EQ(dev->state_calls(), calls + 8);
    // Spoilt by hand, so that the next call shows the offset being written even when no state has
    // to be sent.
    CTextureMgr::texelOffset = 0.25f;
    Game3D::SetFilter(false);
    EXPECT_EQ(dev->state_calls(), calls + 8);
    EXPECT_EQ(CTextureMgr::texelOffset, 0.0f); // written every time
    Game3D::SetFilter(true);
    // The offset is half a texel with filtering on and zero with it off.
    EXPECT_EQ(CTextureMgr::texelOffset, 0.5f);

    DeviceStateBlock block = Game3D::defaultStates;
    block.blend = 3;
    // Filtering off disagrees with the linear samplers copied from the defaults, which makes the
    // order of application visible in the checks below.
    block.filter = 0;
    block.zEnable = 0;
    block.stages[1][gpu::TSS_COLOROP] = gpu::TOP_MODULATE;
    // Applying a block has to go through the caches as well, which the comparison with the device
    // at the end confirms.
    Game3D::ApplyStateBlock(block);
    EXPECT_EQ(Game3D::renderStates[gpu::RS_SRCBLEND], gpu::BLEND_ONE);
    EXPECT_EQ(CTextureMgr::texelOffset, 0.0f);
    EXPECT_EQ(Game3D::samplerStates[2][gpu::SAMP_MAGFILTER], gpu::TEXF_LINEAR); // the block's samplers come last
    EXPECT_EQ(Game3D::stageStates[1][gpu::TSS_COLOROP], gpu::TOP_MODULATE);
    EXPECT_TRUE(caches_equal_device());
}

// A device object that writes its family into the call record on loss and reset.
class Holder : public CDeviceObject {
public:
    // Handing the manager to the base class is what ties the holder to one family; the recovery
    // finds it through that manager.
    Holder(CBaseMgr* m, std::string n) : CDeviceObject(m), family(std::move(n)) {}
    void OnLostDevice() override { stand_in_record((family + " lost").c_str()); }
    void OnResetDevice() override { stand_in_record((family + " reset").c_str()); }
    std::string family;
};

TEST_F(Game3DTest, AForcedRecoveryVisitsEveryHolderInItsOrderAndSendsTheCachesAgain) {
    // The order of this table is the order expected of the recovery. Adding or moving a family
    // there means changing it here too, along with the index the creating loop starts from.
    struct Family {
        CBaseMgr* mgr;
        const char* name;
    } families[] = {{texture_mgr, "texture"},
                    {surface_mgr, "surface"},
                    {sprite2D_mgr, "sprite2D"},
                    {sprite3D_mgr, "sprite3D"},
                    {primitive2D_mgr, "primitive2D"},
                    {primitive3D_mgr, "primitive3D"},
                    {line2D_mgr, "line2D"},
                    {line3D_mgr, "line3D"},
                    {point2D_mgr, "point2D"},
                    {point3D_mgr, "point3D"},
                    {model_mgr, "model"}};
    std::vector<Holder*> holders;
    // Made in the opposite order, so that only the recovery's own order can put them right.
    for (int i = 10; i >= 0; --i) holders.push_back(new Holder(families[i].mgr, families[i].name));
    // A grid mesh of one cell: its buffers go with the loss and come back after the reset.
    ASSERT_TRUE(GridMeshTable::Initialize());
    // The slot is filled by hand instead of being loaded. Its memory comes from EngineAlloc, and
    // the test does not free it itself but leaves the slot to GridMeshTable::Release.
    GridMeshSlot& grid = GridMeshTable::table[0];
    grid.used = 1;
    grid.refCount = 1;
    grid.gridSize = 1;
    grid.cells = static_cast<GridCell*>(EngineAlloc(sizeof(GridCell)));
    // Three vertices and three indices are a single triangle, enough for the slot to need both
    // buffers.
    grid.cells[0].vertexCount = 3;
    grid.cells[0].indexCount = 3;
    grid.cells[0].vertices = static_cast<GridVertex*>(EngineAlloc(3 * sizeof(GridVertex)));
    grid.cells[0].indices = static_cast<uint16_t*>(EngineAlloc(3 * sizeof(uint16_t)));

    // The blend mode and the fog colour are moved off their starting values, so the recovery has
    // to send what is current and not merely the defaults.
    Game3D::SetBlendMode(3);
    Game3D::SetFogColor(0x80102030);
    Game3D::RestoreDevice(true); // forced: runs although the device reports no loss

    std::vector<std::string> expected;
    // All families hear of the loss before the first hears of the reset: 22 entries, from texture
    // lost to model reset. Comparing the whole list also catches a holder called twice.
    for (const char* when : {"lost", "reset"}) {
        for (const Family& f : families) expected.push_back(std::string(f.name) + " " + when);
    }
    std::vector<std::string> calls = stand_in_calls();
    EXPECT_EQ(calls, expected);
    EXPECT_NE(grid.cells[0].vertexBuffer, nullptr);
    EXPECT_NE(grid.cells[0].indexBuffer, nullptr);
    EXPECT_NE(grid.cells[0].declaration, nullptr);
    GridMeshTable::Release();
    EXPECT_NE(Game::quadBuffer, nullptr); // made again after the reset
    EXPECT_TRUE(caches_equal_device());
    // The upper byte of 0x80102030 is dropped before the colour is stored.
    EXPECT_EQ(Game3D::renderStates[gpu::RS_FOGCOLOR], 0x102030u);
    // The recovery leaves no texture noted as bound, so the next one set on a stage cannot be
    // mistaken for one already there.
    for (CTexture* t : Game3D::stageTextures) EXPECT_EQ(t, nullptr);
    for (Holder* h : holders) h->Release();
}

// An effect that writes into the call record on loss and reset.
class HeardShader : public CShader {
public:
    void OnLostDevice() override { stand_in_record("effect lost"); }
    void OnResetDevice() override { stand_in_record("effect reset"); }
};

TEST_F(Game3DTest, TheEffectListHearsOfLossAndResetAndLetsItsEffectsGo) {
    uint32_t flags = 0;
    CShader* made = VelaShaderFx::Create(0, 0, 0, &flags); // the static, unlit effect
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(flags, 0x08E1u);
    EXPECT_EQ(VelaShaderFx::list.count, 1);
    // This was the only reference, so the effect leaves the list at once.
    VelaShaderFx::Release(made);
    EXPECT_EQ(VelaShaderFx::list.count, 0);
    auto* fx = new HeardShader();
    // Create lists an effect by itself, but this one was made with new and has to be put in by
    // hand to be heard.
    VelaShaderFx::list.InsertTail(fx);
    fx->AddRef();
    // Drops earlier entries, so the counts below belong to this recovery alone.
    stand_in_calls().clear();
    Game3D::RestoreDevice(true);
    // Exactly one call is expected: none would mean the list was passed over, two that it was
    // visited twice.
    EXPECT_EQ(std::count(stand_in_calls().begin(), stand_in_calls().end(), "effect lost"), 1);
    EXPECT_EQ(std::count(stand_in_calls().begin(), stand_in_calls().end(), "effect reset"), 1);
    VelaShaderFx::Release(fx); // two references: stays listed
    EXPECT_EQ(VelaShaderFx::list.count, 1);
    VelaShaderFx::Release(fx); // the last one: unlisted and gone
    EXPECT_EQ(VelaShaderFx::list.count, 0);
    // A null effect is a permitted argument, and the call only has to return.
    VelaShaderFx::Release(nullptr);
}

TEST_F(Game3DTest, ALostDeviceSleepsUntilItCanBeResetThenRecoversOnce) {
    Holder* holder = new Holder(texture_mgr, "texture");
    // With 1 the device stays lost through the first Present and can be reset at the second.
    gpu::simulate_device_loss(Game3D::device, 1);
    Game3D::Present();
    // One sleep of 10 and no more: Present does not wait in a loop for the device but returns,
    // leaving the next attempt to the next call.
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{10});
    // While the device cannot be reset yet, no holder is told anything.
    EXPECT_TRUE(stand_in_calls().empty());
    Game3D::Present(); // now it can be reset
    EXPECT_EQ(std::count(stand_in_calls().begin(), stand_in_calls().end(), "texture reset"), 1);
    // Emptied so that the third Present can show that it starts no second recovery.
    stand_in_calls().clear();
    Game3D::Present();
    EXPECT_TRUE(stand_in_calls().empty());
    holder->Release();
    EXPECT_TRUE(caches_equal_device());
}

TEST_F(Game3DTest, PresentTakesTheRectanglesOfEachWindowKindAndTheMenuBand) {
    gpu::Device* dev = Game3D::device;
    // Reads the rectangle of the latest Present, so it has to be called after each one and before
    // the next.
    auto dst = [&] {
        gpu::Rect r = dev->last_present_destination();
        return std::vector<int32_t>{r.left, r.top, r.right, r.bottom};
    };
    Game3D::Present();
    EXPECT_EQ(dst(), (std::vector<int32_t>{0, 0, 0, 0})); // no rectangles: the whole client area

    // The window kind is read from the system file's block at each Present, so writing it there is
    // enough to change the rectangles.
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_KIND, 3);
    Game3D::Present();
    EXPECT_EQ(dst(), (std::vector<int32_t>{0, 0, 1280, 720}));
    EXPECT_EQ(dev->last_present_source().bottom, 720);

    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_KIND, 0);
    // The kind has gone back to 0, which leaves the windowed flag and the menu to decide. With the
    // menu hovered the picture ends at 700, 20 rows short of 720; without it no rectangles are
    // passed.
    engine_config.windowed = 0;
    menu_hover = 1;
    Game3D::Present();
    EXPECT_EQ(dst(), (std::vector<int32_t>{0, 0, 1280, 700}));
    menu_hover = 0;
    Game3D::Present();
    EXPECT_EQ(dst(), (std::vector<int32_t>{0, 0, 0, 0}));
    // These settings are global, so the windowed flag is put back for whatever runs next.
    engine_config.windowed = 1;
}

TEST_F(Game3DTest, FormatClassesFollowTheSurveyedLists) {
    // Class 0 hands back the given format, even an unknown one. Class 16 gives the unknown format
    // although a real one was passed in.
    struct Case {
        uint32_t format_class;
        gpu::Format given, expected;
    } cases[] = {
        {0, gpu::FMT_R5G6B5, gpu::FMT_R5G6B5},     {0, gpu::FMT_UNKNOWN, gpu::FMT_UNKNOWN},
        {1, gpu::FMT_UNKNOWN, gpu::FMT_D16},       {2, gpu::FMT_UNKNOWN, gpu::FMT_D24S8},
        {4, gpu::FMT_UNKNOWN, gpu::FMT_UNKNOWN},   {7, gpu::FMT_UNKNOWN, gpu::FMT_X8R8G8B8},
        {8, gpu::FMT_UNKNOWN, gpu::FMT_A4R4G4B4},  {9, gpu::FMT_UNKNOWN, gpu::FMT_A8R8G8B8},
        {11, gpu::FMT_UNKNOWN, gpu::FMT_A8},       {12, gpu::FMT_UNKNOWN, gpu::FMT_A8R8G8B8},
        {13, gpu::FMT_UNKNOWN, gpu::FMT_A4R4G4B4}, {14, gpu::FMT_UNKNOWN, gpu::FMT_A8R8G8B8},
        {15, gpu::FMT_UNKNOWN, gpu::FMT_A8R8G8B8}, {16, gpu::FMT_A8R8G8B8, gpu::FMT_UNKNOWN},
    };
    for (const Case& c : cases) EXPECT_EQ(Game3D::ChooseFormat(c.format_class, c.given), c.expected) << c.format_class;

    // Without A8R8G8B8 among the texture formats, class 14 falls through to class 13's choice, and class 9 takes
    // X8R8G8B8 when the target list lacks A8R8G8B8.
    uint8_t saved[SIZE_ADAPTER_LISTS];
    // The lists are global and get altered below, so a copy is kept and written back at the end.
    std::memcpy(saved, Game3D::lists, sizeof(saved));
    // Overwrites matching entries with the unknown format and leaves the count alone, so the other
    // entries keep their places. The loop runs over the count stored in the list itself.
    auto strip = [](uint32_t count_off, uint32_t first) {
        uint32_t n = plat::rd_u32(Game3D::lists, count_off);
        for (uint32_t i = 0; i < n; ++i)
            if (plat::rd_u32(Game3D::lists, first + 4 * i) == gpu::FMT_A8R8G8B8)
                plat::wr_u32(Game3D::lists, first + 4 * i, gpu::FMT_UNKNOWN);
    };
    strip(OFF_LISTS_TEXTURE_COUNT, OFF_LISTS_TEXTURE);
    strip(OFF_LISTS_TARGET_COUNT, OFF_LISTS_TARGET);
    EXPECT_EQ(Game3D::ChooseFormat(14, gpu::FMT_UNKNOWN), gpu::FMT_A4R4G4B4);
    EXPECT_EQ(Game3D::ChooseFormat(9, gpu::FMT_UNKNOWN), gpu::FMT_X8R8G8B8);
    std::memcpy(Game3D::lists, saved, sizeof(saved));
}

TEST_F(Game3DTest, ClipRectsShrinksTheSourceInProportion) {
    // A null viewport means the whole picture, 1280 x 720 here; ClipRects cuts against it below.
    Game3D::SetViewport(nullptr);
    EXPECT_EQ(Game3D::viewport.Width, 1280u);
    EXPECT_EQ(Game3D::viewport.Height, 720u);

    // The source has 200 columns for 100 on the target, two for each. Cutting 10 columns at the
    // left therefore moves the source's left edge to 20.
    gpu::Rect dst{-10, 0, 90, 50}, src{0, 0, 200, 100};
    EXPECT_TRUE(Game3D::ClipRects(&dst, &src));
    EXPECT_EQ((std::vector<int32_t>{dst.left, dst.top, dst.right, dst.bottom}), (std::vector<int32_t>{0, 0, 90, 50}));
    EXPECT_EQ((std::vector<int32_t>{src.left, src.top, src.right, src.bottom}),
              (std::vector<int32_t>{20, 0, 200, 100}));

    // Here the scale is a half both ways. Of 100 columns 20 are cut, which takes 10 off the
    // source's 50; of 40 rows 20 are cut, which takes 10 off its 20.
    gpu::Rect right{1200, 700, 1300, 740}, rsrc{0, 0, 50, 20};
    EXPECT_TRUE(Game3D::ClipRects(&right, &rsrc));
    EXPECT_EQ(right.right, 1280);
    EXPECT_EQ(rsrc.right, 40);
    EXPECT_EQ(rsrc.bottom, 10);

    // Ends at -10, wholly left of the viewport, so nothing remains to be drawn.
    gpu::Rect gone{-100, 0, -10, 50}, gsrc{0, 0, 10, 10};
    EXPECT_FALSE(Game3D::ClipRects(&gone, &gsrc));
    gpu::Rect empty{5, 5, 5, 9}, esrc{0, 0, 10, 10}; // no scale to take: refused, no division by zero
    EXPECT_FALSE(Game3D::ClipRects(&empty, &esrc));
}

TEST_F(Game3DTest, FormatNamesAndResultTexts) {
    EXPECT_STREQ(Game3D::GetFormatName(0), "UNKNOWN");
    EXPECT_STREQ(Game3D::GetFormatName(gpu::FMT_A8R8G8B8), "A8R8G8B8");
    EXPECT_STREQ(Game3D::GetFormatName(gpu::FMT_DXT5), "DXT5");
    // A number that is no format gives an empty string, not null, and differs from format 0, which
    // has the name UNKNOWN.
    EXPECT_STREQ(Game3D::GetFormatName(37), "");
    EXPECT_STREQ(Game3D::GetErrorText(gpu::ERR_DEVICELOST),
                 "デバイスが失われていて、現時点では復元できないため、レンダリングは不可能である。");
    EXPECT_STREQ(Game3D::GetErrorText(gpu::XERR_INVALIDMESH), "メッシュが無効である。 ");
    // A code without a text of its own gets the general one for unknown errors.
    EXPECT_STREQ(Game3D::GetErrorText(1), "未知のエラー。");
}

TEST_F(Game3DTest, TargetsSwitchWithTheirViewportsAndTheBackBufferLocksOnce) {
    CTexture* rt = texture_mgr->CreateRenderTarget(300, 200, 12);
    ASSERT_NE(rt, nullptr);
    ASSERT_TRUE(Game3D::SetRenderTarget(rt));
    EXPECT_EQ(Game3D::currentTarget, rt);
    // The device takes only power-of-two textures, so a width of 300 is rounded up to 512. The
    // viewport covers that real width and not the one asked for.
    EXPECT_EQ(Game3D::viewport.Width, 512u); // the texture's own size
    // Set apart from the back buffer's 1280 to show that the viewport for the back buffer takes
    // its width from this variable.
    virtual_width = 1000;
    ASSERT_TRUE(Game3D::SetRenderTarget(nullptr));
    EXPECT_EQ(Game3D::currentTarget, nullptr);
    EXPECT_EQ(Game3D::viewport.Width, 1000u);
    virtual_width = 1280;

    void* bits = nullptr;
    int32_t pitch = 0;
    gpu::Format f{};
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(Game3D::LockBackBuffer(&bits, &pitch, &f, &w, &h));
    EXPECT_EQ(w, 1280u);
    void* again = nullptr;
    // Still returns true while the buffer is locked, so a caller must look at the pointer and not
    // only at the result.
    EXPECT_TRUE(Game3D::LockBackBuffer(&again, &pitch, &f, &w, &h));
    EXPECT_EQ(again, nullptr); // the second lock touches nothing
    // The surface is unlocked directly, so the flag has to be cleared by hand too; while it is
    // set, LockBackBuffer hands out no pointer.
    Game3D::backBuffer->UnlockRect();
    Game3D::backBufferLocked = 0;
    // Released only now, after the back buffer has taken its place as the target.
    rt->Release();
}

} // namespace
