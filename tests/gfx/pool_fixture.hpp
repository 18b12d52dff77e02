// The draw pools on the engine: a game folder with one archive of test pictures mounted, the seen-picture list
// made, and the pools cleared.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_bytes.hpp"
#include "engine_fixture.hpp"
#include "gfx/texture.hpp"
#include "gfx/texture_pool.hpp"
#include "shell/common/fileok.hpp"
#include "texfile_builder.hpp"

// Packed image data of one colour (0xAARRGGBB) over the whole picture.
inline std::string solid_packed(uint32_t w, uint32_t h, uint32_t argb) {
    PackedImage img;
    img.width = w, img.height = h;
    const uint32_t ids[4] = {TEXFILE_CHANNEL_RED, TEXFILE_CHANNEL_GREEN, TEXFILE_CHANNEL_BLUE, TEXFILE_CHANNEL_ALPHA};
    const int shift[4] = {16, 8, 0, 24};
    for (int p = 0; p < 4; p++) {
        std::vector<Bytes> rows(h, literal_row(Bytes(w, static_cast<uint8_t>(argb >> shift[p]))));
        img.planes.push_back({ids[p], packed_plane(rows)});
    }
    Bytes b = img.bytes();
    return std::string(b.begin(), b.end());
}

// The back buffer's pixel as 0xRRGGBB (real device).
inline uint32_t back_buffer_pixel(int32_t x, int32_t y) {
    void* bits = nullptr;
    int32_t pitch = 0;
    plat::gpu::Format f{};
    uint32_t w = 0, h = 0;
    if (!Game3D::LockBackBuffer(&bits, &pitch, &f, &w, &h) || !bits) return 0xDEADBEEF;
    uint32_t v = plat::rd_u32(static_cast<uint8_t*>(bits), static_cast<size_t>(y) * pitch + x * 4) & 0xFFFFFF;
    Game3D::backBuffer->UnlockRect();
    Game3D::backBufferLocked = 0;
    return v;
}

struct PoolFixture : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        fileok_init();
        tex_pool_clear();
    }
    void TearDown() override {
        tex_release_all();
        cls_filectrl_init();
        EngineFixture::TearDown();
    }
    // The entries and the scaling effect, as the only archive.
    void mount(std::vector<ArcEntry> entries) {
        entries.push_back({"DID_BIC_FX", demo_effect_text()});
        folder.write("QX_A.DAT", archive_bytes(entries));
        folder.write("QX_BOOT.DAT", "QX_A.DAT\r\n");
        cls_filectrl_init();
        testing::internal::CaptureStdout();
        ASSERT_GE(cls_filectrl_open_boot(), 0);
        testing::internal::GetCapturedStdout();
    }
    // The texel at (x, y) of the slot's texture as 0xAARRGGBB.
    static uint32_t texel(TEX_DATA* slot, uint32_t x, uint32_t y) {
        void* bits = nullptr;
        int32_t pitch = 0;
        if (!slot || !slot->texture || !slot->texture->Lock(nullptr, &bits, &pitch, nullptr, nullptr, nullptr))
            return 0xDEADBEEF;
        uint32_t v = plat::rd_u32(static_cast<uint8_t*>(bits), static_cast<size_t>(y) * pitch + x * 4);
        slot->texture->Unlock();
        return v;
    }
};
