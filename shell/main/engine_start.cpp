/*
 * Brings up the 3D device, the resource managers and the optional services in one fixed sequence,
 * and takes them down again. StartEngine returns false at the first required step that fails and
 * leaves what was already built standing; taking it down is ShutdownEngine's work. The service
 * bits of engine_config choose in both directions which optional services are touched. Each step
 * is preceded by a numbered marker in the log, so the last marker after a failed start names the
 * step that stopped it.
 */
#include "shell/main/engine_start.hpp"

#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "model3d/model_tables.hpp"
#include "platform/clock.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/display/menu_strip_device.hpp"
#include "shell/input/game_input.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/services/engine_services.hpp"
#include "shell/sound/game_sound.hpp"

namespace {

bool started = false;

// One required manager: the marker logged before the attempt, and the creator whose false ends the
// start.
struct ManagerStep {
    const char* marker;
    bool (*create)();
};

// "START 3" to "START 17", in the order the managers depend on each other.
constexpr ManagerStep kManagers[] = {
    {"START 3\n", CreateTextureMgr},       {"START 4\n", CreateSheetMgr},         {"START 5\n", Game::Initialize},
    {"START 6\n", CreateFontMgr},          {"START 7\n", CreatePoint2DMgr},       {"START 8\n", CreatePoint3DMgr},
    {"START 9\n", CreateLine2DMgr},        {"START 10\n", CreateLine3DMgr},       {"START 11\n", CreatePrimitive2DMgr},
    {"START 12\n", CreatePrimitive3DMgr},  {"START 13\n", CreateSprite2DMgr},     {"START 14\n", CreateSprite3DMgr},
    {"START 15\n", CreateFontSprite2DMgr}, {"START 16\n", CreateFontSprite3DMgr}, {"START 17\n", CreateModelMgr},
};

} // namespace

bool engine_started() {
    return started;
}

bool StartEngine() {
    // Set before the first step, so that ShutdownEngine also does its releases after a start that
    // broke off halfway.
    started = true;
    // Error boxes from here on step around the 3D device and close the input method's composition.
    box_device_exists = Game3D::DeviceExists;
    box_device_dialog_mode = Game3D::SetDialogBoxMode;
    box_closed = FEP::Close;
    frame_statistics = title_statistics;
    frame_time_total = 0;
    const uint32_t services = engine_config.services;

    log_txt_printf("START 1\n");
    if (!Game3D::Start()) {
        ErrorBox(plat::BoxIcon::hand, "ERROR", "ＤＩＲＥＣＴ３Ｄの起動に失敗しました");
        return false;
    }
    menu_strip_bind_device();
    log_txt_printf("START 2\n");
    // Created ahead of the table. From here on a failure returns without a box; the log marker is
    // the only trace this function leaves of it.
    if (!CreateSurfaceMgr()) return false;
    for (const ManagerStep& step : kManagers) {
        log_txt_printf("%s", step.marker);
        if (!step.create()) return false;
    }

    log_txt_printf("START 18\n");
    // A clear service bit skips the step and counts as success; a requested service that fails
    // ends the start.
    if ((services & kServiceMedia) && !GameMedia::Initialize()) return false;
    log_txt_printf("START 19\n");
    if (services & kServiceSound) GameSound::Initialize(); // without a sound device the game runs silent
    log_txt_printf("START 20\n");
    if ((services & kServiceMusic) && !GameMusic::Initialize()) return false;
    log_txt_printf("START 21\n");
    if ((services & kServiceInput) && !GameInput::Initialize()) return false;

    log_txt_printf("START 22\n");
    // The middle of the configured screen is handed to both 2D resets: 1280 by 720 gives 640 and
    // 360.
    float cx = static_cast<float>(engine_config.screen_width) * 0.5f;
    float cy = static_cast<float>(engine_config.screen_height) * 0.5f;
    Game3D::Reset2DZoom(cx, cy);
    Game3D::Reset2DPerspective(cx, cy);
    log_txt_printf("START 23\n");
    LogTitle("アプリケーション開始");
    LogBreak();
    log_txt_printf("START 24\n");
    MicroThread::StartMain();
    log_txt_printf("START 25\n");
    // The product is formed in 64 bits and only its low 32 bits become the seed.
    SeedRandom(static_cast<uint32_t>(static_cast<uint64_t>(plat::clock_time()) * plat::clock_time_ms()));
    log_txt_printf("START 26\n");
    frame_clock_start();
    log_txt_printf("START 27\n");
    return true;
}

void ShutdownEngine() {
    if (!started) return;
    // Cleared at once, so a second call returns above and releases nothing twice.
    started = false;
    // Read afresh, not remembered from the start: the bits must stay unchanged in between, or a
    // service would be left open or released without having been started.
    const uint32_t services = engine_config.services;

    MicroThread::Exit();
    MicroThread::Release();

    // Fibers and the MCI player have no step in StartEngine. The four services below go in the
    // reverse of their starting order.
    if (services & kServiceFibers) GameFiber::Release();
    if (services & kServiceMci) MciPlayerClose();
    if (services & kServiceInput) GameInput::Release();
    if (services & kServiceMusic) GameMusic::Release();
    if (services & kServiceSound) GameSound::Release();
    if (services & kServiceMedia) GameMedia::Release();

    Game::ReleaseQuad();
    GridMeshTable::Release();
    DeleteModelMgr();
    ModelTable::Release();
    CameraTable::Release();

    // Not a strict mirror of the creation order. Sheets, textures and surfaces, which were created
    // first, go last, after the sprites and fonts.
    DeleteSprite3DMgr();
    DeletePoint2DMgr();
    DeletePoint3DMgr();
    DeleteLine2DMgr();
    DeleteLine3DMgr();
    DeletePrimitive3DMgr();
    VelaShaderFx_DeleteAll();
    DeleteFontSprite3DMgr();
    DeleteFontSprite2DMgr();
    DeleteFontMgr();
    DeleteSprite2DMgr();
    DeletePrimitive2DMgr();
    DeleteSheetMgr();
    DeleteTextureMgr();
    DeleteSurfaceMgr();

    GameNetwork::CloseAll();
    GameNetwork::CloseClient();
    GameNetwork::Cleanup();
    FEP::Release();
    AnimationTable::Release();
    // The input-method window is closed by FEP::Release; the timer period needs no end here.
}
