// The title's gallery and the ending on the null device: the message window, the demo's base and picture archives
// (with a further archive of a test's own entries when it asks), the slot layer on the game's save block, and the
// top-level machine's frame with its fades run to their end.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "../mes_fixture.hpp"
#include "call_record.hpp"
#include "data/save.hpp"
#include "gfx/fade.hpp"
#include "gfx/hit_area.hpp"
#include "shell/common/fileok.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/savefile.hpp"
#include "shell/main/scene.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/story/cgmode.hpp"
#include "ui/story/ending.hpp"

struct GalleryFixture : MesFixture {
    void SetUp() override {
        MesFixture::SetUp();
        if (HasFatalFailure()) return;
        mount_pictures();
        if (HasFatalFailure()) return;
        stand_in_calls().clear();
        stand_in_script() = StandInScript{};
        entryfree_init();
        savefile_reset();
        savefile_init();
        savefile_set_buffer(save_static_block());
        save_mode_set(1);
        save_unbind();
        fade_work = FADE_WORK{};
        fade_work.default_duration = 240;
        logic_ticks = 1;
        mes_data_init();
        event_reset();
        cgmode_init();
    }
    void TearDown() override {
        cgmode_leave();
        ending_release();
        event_reset();
        save_unbind();
        savefile_reset();
        logic_ticks = 0;
        frame_time_reset();
        MesFixture::TearDown();
    }

    // The demo's base and picture archives, the voice archive of the message tests, and `extra` as one more.
    void mount_pictures(const std::vector<ArcEntry>& extra = {}) {
        const char* game = std::getenv("QX_GAME_DIR");
        ASSERT_NE(game, nullptr);
        // Copied by the file system: the archive is tens of megabytes and every test mounts it.
        std::error_code err;
        std::filesystem::copy_file(std::string(game) + "/QX_CG.DAT", folder.file("QX_CG.DAT"),
                                   std::filesystem::copy_options::overwrite_existing, err);
        ASSERT_FALSE(err) << err.message();
        std::string boot = "QX_BASE.DAT\r\nQX_X.DAT\r\nQX_CG.DAT\r\n";
        if (!extra.empty()) {
            folder.write("QX_Y.DAT", archive_bytes(extra));
            boot += "QX_Y.DAT\r\n";
        }
        folder.write("QX_BOOT.DAT", boot);
        cls_filectrl_init();
        testing::internal::CaptureStdout();
        ASSERT_GE(cls_filectrl_open_boot(), 0);
        testing::internal::GetCapturedStdout();
    }

    // One frame of the loop as the gallery sees it: the sound slots, the top-level machine (with the message queue
    // and window after it), the hit areas, the fade and the windows' redraws, then the frame's sound mixed;
    // `trg` is pressed in this frame only.
    void frame(uint32_t trg = 0) {
        se_update(); // a sound slot ends with its sound
        voice_update();
        key_trg = trg;
        scene_update();
        hit_update();
        if ((fade_work.mode == 1 || fade_work.mode == 2) && !fade_work.finished) {
            fade_work.step += fade_work.rate;
            if (fade_work.step > fade_work.duration) fade_work.finished = 1;
        }
        win_update_all();
        key_trg = 0;
        render_frames(kFrameSamples);
        frames++;
    }
    // Frames until the top-level machine stands in `state` and, in the gallery, the gallery in `gallery`.
    bool run_to(int32_t state, int32_t gallery = -1, int limit = 400) {
        for (int i = 0; i < limit; i++) {
            if (scene_state == state && (gallery < 0 || cgmode_work.state == gallery)) return true;
            frame();
        }
        return false;
    }
    // From the title's request into the gallery, until it takes the player's choice.
    void open_gallery() {
        scene_state = kSceneGalleryStart;
        ASSERT_TRUE(run_to(kSceneGallery, kCgChoose));
    }
    // The pointer over page item k of the current page (its index within the page), for a frame.
    void point_at(int32_t k) {
        const CG_PAGE_ITEM& it = cg_pages[cgmode_work.page].items[k];
        key_kbd_mode = 0;
        mouse_x = 40 + 200 * it.column + 20;
        mouse_y = 16 + 116 * it.row + 20;
        frame();
        frame();
    }
    void choose(int32_t k) {
        point_at(k);
        frame(KEY_CONFIRM);
    }
    // The page item of the first heroine row (0-20) on the current page.
    static constexpr int32_t heroine(int32_t row) { return 2 + row; }
    static HIT_MAS* page_group() { return cgmode_work.groups[cgmode_work.page]; }
    // The picture items of the current page that may be chosen, by their heroine row.
    static std::vector<int32_t> unlocked_rows() {
        std::vector<int32_t> rows;
        HIT_MAS* g = page_group();
        for (int32_t k = 2; g && k < g->count; k++)
            if (g->items[k].value2) rows.push_back(k - 2);
        return rows;
    }
    // The label of the picture an item's thumbnail shows.
    static std::string thumb_of(int32_t k) {
        const SPR_DATA* s = cgmode_work.thumb_spr[cg_pages[cgmode_work.page].items[k].index];
        return s && s->tex ? s->tex->name : "";
    }

    int frames = 0;
};
