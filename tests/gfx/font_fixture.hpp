// The engine with its font and sheet managers, target textures in any pixel format, and their raw pixel words.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "engine_fixture.hpp"
#include "gfx/font.hpp"
#include "gfx/sheet.hpp"
#include "gfx/texture.hpp"
#include "platform/gpu/pixel_format.hpp"

// The face and the sizes the game makes its fonts with.
inline constexpr const char* kGameFace = "ＭＳ ゴシック";

// A font whose widths the test chooses (A, B, C by code); its glyphs are the real font's.
struct WidthFont : CFont {
    explicit WidthFont(CFontMgr* m) : CFont(m) {}
    int32_t GetCharWidth(uint32_t code, plat::FontAbc* abc) override {
        auto it = widths.find(code);
        *abc = it != widths.end() ? it->second : fallback;
        return static_cast<int32_t>(abc->b);
    }
    std::map<uint32_t, plat::FontAbc> widths;
    plat::FontAbc fallback{0, 12, 0};
};

struct FontFixture : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(CreateFontMgr() && CreateSheetMgr());
    }
    void TearDown() override {
        while (font_mgr && font_mgr->top >= 0) font_mgr->PopFont();
        for (CTexture* t : made) t->Release();
        made.clear();
        DeleteFontMgr();
        DeleteSheetMgr();
        EngineFixture::TearDown();
    }

    // A managed texture of the format, every pixel the given word.
    CTexture* target(uint32_t w, uint32_t h, plat::gpu::Format f, uint32_t word = 0) {
        CTexture* t = texture_mgr->CreateEx(w, h, 1, 0, f, plat::gpu::POOL_MANAGED);
        EXPECT_NE(t, nullptr);
        if (!t) return nullptr;
        made.push_back(t);
        std::vector<uint32_t> px(static_cast<size_t>(w) * h, word);
        put(t, px);
        return t;
    }

    // The pixel words of a texture (16- or 32-bit), rows top first.
    static std::vector<uint32_t> words(CTexture* t) {
        void* bits = nullptr;
        int32_t pitch = 0;
        uint32_t w = 0, h = 0;
        plat::gpu::Format f{};
        std::vector<uint32_t> out;
        if (!t->Lock(nullptr, &bits, &pitch, &w, &h, &f)) return out;
        const uint32_t bpp = plat::gpu::format_bytes(f);
        out.resize(static_cast<size_t>(w) * h);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                uint32_t v = 0;
                std::memcpy(&v, static_cast<uint8_t*>(bits) + y * pitch + x * bpp, bpp);
                out[y * w + x] = v;
            }
        t->Unlock();
        return out;
    }

    static void put(CTexture* t, const std::vector<uint32_t>& px) {
        void* bits = nullptr;
        int32_t pitch = 0;
        uint32_t w = 0, h = 0;
        plat::gpu::Format f{};
        ASSERT_TRUE(t->Lock(nullptr, &bits, &pitch, &w, &h, &f));
        const uint32_t bpp = plat::gpu::format_bytes(f);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                std::memcpy(static_cast<uint8_t*>(bits) + y * pitch + x * bpp, &px[y * w + x], bpp);
        t->Unlock();
    }

    // Draws with the font on top of the stack over the target, then takes it off again.
    template <typename Draw> void draw_on(CFont* font, CTexture* t, Draw draw) {
        font->SetTarget(t);
        font_mgr->PushFont(font, 0);
        draw();
        font_mgr->PopFont();
    }

    CFont* game_font(uint32_t size = 20) {
        CFont* f = font_mgr->Create(kGameFace, size, 0, 0);
        EXPECT_NE(f, nullptr);
        return f;
    }

    std::vector<CTexture*> made;
};
