// The map editor's file of stage 0 as the editor opens it, on the null device over an archive of two map textures:
// the document read, then one frame of the editor in which the area arrow "←" is clicked, drawn. Whatever the file
// holds, the scroll stays on the document's columns and the header's counts within their lists.
#include <cstdint>
#include <cstring>
#include <string>

#include "data/para_build.hpp"
#include "data/para_dat.hpp"
#include "editor/mapedit.hpp"
#include "editor/mapedit_files.hpp"
#include "editor/mapedit_panels.hpp"
#include "editor/mapedit_screen.hpp"
#include "editor/mapedit_state.hpp"
#include "fuzz_folder.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/null_device.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/main/scene.hpp"
#include "silent_boxes.hpp"
#include "tests/support/archive_bytes.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

// The scaling effect as the null device takes it: its two parameters and its technique.
constexpr char kScalingEffect[] = "float4 vSize; float4 d2u; technique TShader { pass P0 { } }";

// An uncompressed 32-bit picture of one colour, bottom-up as the format stores it.
std::string picture(uint16_t w, uint16_t h, uint32_t argb) {
    std::string t(18 + 4u * w * h, '\0');
    t[2] = 2; // true colour
    plat::wr_u16(t.data(), 12, w);
    plat::wr_u16(t.data(), 14, h);
    t[16] = 32;
    t[17] = 8; // eight bits of alpha
    for (size_t i = 18; i < t.size(); i += 4) plat::wr_u32(t.data() + i, 0, argb);
    return t;
}

std::string master_data() {
    const std::vector<uint8_t> image = para::Builder(para::full_size_counts()).image;
    return std::string(image.begin(), image.end());
}

bool start(const FuzzFolder& folder) {
    folder.write("QX_A.DAT", archive_bytes({{"DID_BIC_FX", kScalingEffect},
                                            {kParaDatLabel, master_data()},
                                            {"CID_MAP_TEX_01", picture(160, 320, 0xFF408040)},
                                            {"CID_MAP_TEX_02", picture(80, 80, 0xFF204080)}}));
    folder.write("QX_BOOT.DAT", "QX_A.DAT\r\n");
    folder.make_folder("map/sav");
    std::memset(sys_save, 0, sizeof(sys_save));
    // A small back buffer: each frame clears it pixel by pixel, and what is drawn is never looked at.
    engine_config.screen_width = disp_width = virtual_width = 320;
    engine_config.screen_height = disp_height = virtual_height = 180;
    engine_config.windowed = 1;
    engine_config.scale_x = engine_config.scale_y = 1.0f;
    plat::gpu::use_null_devices(true);
    cls_filectrl_init();
    if (cls_filectrl_open_boot() < 0) return false;
    if (!Game3D::Initialize() || !Game3D::Start() || !CreateSurfaceMgr() || !CreateTextureMgr() || !Game::Initialize())
        return false;
    spr_pool_clear();
    tex_pool_clear();
    win_pool_clear();
    hit_mas_table = static_cast<HIT_MAS*>(mem_alloc(kHitMasTableBytes, "hit_mas"));
    if (!hit_mas_table) return false;
    std::memset(static_cast<void*>(hit_mas_table), 0, kHitMasTableBytes);
    hit_mas_count = kHitMasCount;
    hit_state_clear();
    // The boot's initialisations, then the editor's start and its first frame.
    scene_req_boot();
    scene_frame_run();
    scene_state = kSceneEditorStart;
    scene_frame_run();
    return scene_state == kSceneEditor;
}

// One frame of the editor with a click on a panel's button: the hit areas see the pointer there first, as after the
// frame it arrived in; then the scene, its drawing, and the null device's record of the draws let go.
void click(int32_t panel, int32_t value) {
    WAKU_WINDOW* w = mapedit_panel_win[panel];
    for (int32_t i = 0; w && w->hit && i < w->hit->count; i++) {
        const HIT_DATA& it = w->hit->items[i];
        if (it.value1 != value) continue;
        mouse_x = it.x + it.w / 2, mouse_y = it.y + it.h / 2;
        hit_update();
        key_trg = key_hold = KEY_LBUTTON;
        scene_frame_run();
        key_trg = key_hold = 0;
        plat::gpu::as_null_device(Game3D::device)->clear_draws();
        return;
    }
}

void check() {
    const uint8_t* doc = mapedit_doc();
    if (!doc) __builtin_trap();
    if (edit_scroll < 0 || edit_scroll >= static_cast<int32_t>(MAPDOC::COLUMNS)) __builtin_trap();
    if (plat::rd_u32(doc, MAPDOC::OFF_AREAS) > 9 || plat::rd_u32(doc, MAPDOC::OFF_MOVE) > 159) __builtin_trap();
    if (plat::rd_u32(doc, MAPDOC::OFF_OBJ_COUNT) > MAPDOC::OBJ_COUNT) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    static SilentBoxes boxes;
    static const bool started = start(folder);
    if (!started) __builtin_trap();
    folder.write("map/sav/map_000.sav", data, size);
    // The file read into stage 0's document (the block the start took for it) as the editor reads it, the panels
    // that show the document built again, and one frame: a click on the area arrow "←", the screen drawn after it.
    mapedit_map_load(0, mapedit_docs[0]);
    mapedit_state_reset();
    for (int32_t p : {kPanelMap, kPanelArea}) mapedit_panel_build(p);
    click(kPanelArea, kBtnAreaBack);
    check();
    return 0;
}
