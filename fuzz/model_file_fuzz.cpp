// Model files through the model manager, on the null device: frames, meshes and materials built, key blocks read
// into tracks, the model posed at several times, drawn with effects, and released.
#include <cstdint>
#include <cstring>

#include "gfx/engine_managers.hpp"
#include "gfx/game3d.hpp"
#include "model3d/animation_table.hpp"
#include "model3d/model.hpp"
#include "model3d/model_mgr.hpp"
#include "platform/gpu/device_test.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/boot.hpp"
#include "silent_boxes.hpp"

namespace {

bool start_engine() {
    std::memset(sys_save, 0, sizeof(sys_save));
    engine_config.screen_width = disp_width = virtual_width = 1280;
    engine_config.screen_height = disp_height = virtual_height = 720;
    engine_config.windowed = 1;
    plat::gpu::use_null_devices(true);
    return Game3D::Initialize() && Game3D::Start() && CreateSurfaceMgr() && CreateTextureMgr() && CreateModelMgr() &&
           AnimationTable::Initialize();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentBoxes boxes;
    static const bool started = start_engine();
    if (!started || size > 0xFFFFFFFFu) return 0;
    CModel* model = model_mgr->CreateFromMemory(data, static_cast<uint32_t>(size), 3, 0, 0, 0);
    if (!model) return 0;
    model->CreateShaders(2, -1);
    CMatrix placed;
    placed.Identity();
    for (float t : {0.0f, 15.5f, 100.0f, 1e9f, -3.0f})
        for (uint32_t mode = 0; mode < 4; mode++) {
            model->Animate(t, t * 0.5f, mode);
            model->UpdateMatrix(&placed);
        }
    model->Render();
    model->Release();
    return 0;
}
