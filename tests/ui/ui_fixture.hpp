// The UI toolkit on the null device: the draw pools cleared, the hit-area table made, the input words at rest,
// and the demo data's archive (fonts, window board, cursors, bars) mounted when a test asks for it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "../gfx/pool_fixture.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/window_pool.hpp"
#include "mes_file_bytes.hpp"
#include "platform/gpu/null_device.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/input/key_words.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/info_popup.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

// A quad drawn by the device: its top-left corner and its size on the screen, and its colour.
struct Quad {
    float x, y, w, h;
    uint32_t colour;
};

struct UiFixture : PoolFixture {
    void SetUp() override {
        PoolFixture::SetUp();
        spr_pool_clear();
        win_pool_clear();
        win_suspended = win_draw_mode2 = 0;
        hit_mas_table = static_cast<HIT_MAS*>(mem_alloc(kHitMasTableBytes, "hit_mas"));
        std::memset(static_cast<void*>(hit_mas_table), 0, kHitMasTableBytes);
        hit_mas_count = kHitMasCount;
        hit_state_clear();
        rest_keys();
        font_clear_all();
        info_reset(); // no lines left from another test's pop-up
    }
    void TearDown() override {
        for (WAKU_WINDOW& w : waku_pool) waku_destroy(&w);
        yesno_window = popup_window = choice_window = nullptr; // the shared windows went with the pool
        font_release_all();
        for (WIN_DATA& w : win_table) win_release(&w);
        mem_free(hit_mas_table);
        hit_mas_table = nullptr;
        hit_mas_count = 0;
        hit_state_clear();
        rest_keys();
        spr_release_all();
        PoolFixture::TearDown();
    }
    static void rest_keys() {
        key_trg = key_hold = key_rep = 0;
        key_fn = key_fn_trg = key_fn_rep = 0;
        mouse_x = mouse_y = -1000;
        mouse_wheel = mouse_wheel_delta = 0;
        key_kbd_mode = 0;
    }
    // The demo game folder's base archive, as the only archive (with a second one of `extra` entries when given);
    // then the fonts and the shared window images.
    void mount_demo(const std::vector<ArcEntry>& extra = {}) {
        const char* game = std::getenv("QX_GAME_DIR");
        ASSERT_NE(game, nullptr);
        // Copied by the file system: the archive is tens of megabytes and every test mounts it.
        std::error_code err;
        std::filesystem::copy_file(std::string(game) + "/QX_BASE.DAT", folder.file("QX_BASE.DAT"),
                                   std::filesystem::copy_options::overwrite_existing, err);
        ASSERT_FALSE(err) << err.message();
        std::string boot = "QX_BASE.DAT\r\n";
        if (!extra.empty()) {
            folder.write("QX_X.DAT", archive_bytes(extra));
            boot += "QX_X.DAT\r\n";
        }
        folder.write("QX_BOOT.DAT", boot);
        cls_filectrl_init();
        testing::internal::CaptureStdout();
        ASSERT_GE(cls_filectrl_open_boot(), 0);
        testing::internal::GetCapturedStdout();
        font_register_all();
        waku_init_all();
    }
    static void log_on() { plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 1); }
    std::string log_text() const {
        std::vector<unsigned char> b = folder.exists("LOG.TXT") ? folder.read("LOG.TXT") : std::vector<unsigned char>{};
        return std::string(b.begin(), b.end());
    }

    // The scripts as the only message file: slot 0 holds them, the other slots are empty and the map is made anew.
    static void use_scripts(const std::vector<MesScript>& scripts) {
        if (!mes_id_map) mes_data_init();
        for (int32_t s = 0; s < kMesFileSlots; s++) mes_file_free(s);
        std::memset(mes_id_map, 0, sizeof(MES_ID_ENTRY) * kMesNames);
        const std::vector<uint8_t> bytes = mes_file_bytes(scripts);
        auto* copy = static_cast<uint8_t*>(mem_alloc(static_cast<uint32_t>(bytes.size()), "mes_test"));
        std::memcpy(copy, bytes.data(), bytes.size());
        ASSERT_TRUE(mes_file_bind(0, copy, static_cast<uint32_t>(bytes.size()), "DID_MES_00_DAT"));
    }

    static plat::gpu::NullDevice* nd() { return plat::gpu::as_null_device(Game3D::device); }
    // The quads drawn since the last call, screen transform undone.
    static std::vector<Quad> quads() {
        std::vector<Quad> out;
        for (const plat::gpu::DrawRecord& d : nd()->draws()) {
            if (d.vertices.size() < 2 * 52) continue;
            float x0, y0, x1, y2;
            uint32_t c;
            std::memcpy(&x0, d.vertices.data(), 4);
            std::memcpy(&y0, d.vertices.data() + 4, 4);
            std::memcpy(&c, d.vertices.data() + 16, 4);
            std::memcpy(&x1, d.vertices.data() + 52, 4);
            std::memcpy(&y2, d.vertices.data() + 2 * 52 + 4, 4);
            out.push_back({x0 + 0.5f, y0 + 0.5f, x1 - x0, y2 - y0, c});
        }
        nd()->clear_draws();
        return out;
    }
};

// CP932 bytes of a code as the look-up takes it (first byte in the low half).
inline uint16_t code_of(const char* two) {
    return static_cast<uint16_t>(static_cast<uint8_t>(two[0]) | static_cast<uint8_t>(two[1]) << 8);
}
