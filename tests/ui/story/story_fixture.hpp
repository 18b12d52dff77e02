// The title's screens on the null device with the demo data mounted: frames as the loop runs them (the screen, then
// the hit areas), and the text entries a menu window holds.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui_fixture.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"
#include "ui/toolkit/info_popup.hpp"
#include "ui/toolkit/yesno.hpp"

// A text entry of a menu window: where it stands, the width it is squeezed to (0 none), its colour and text.
struct WakuEntry {
    int32_t x, y, fit;
    uint8_t r, g, b;
    std::string text;
};

inline std::vector<WakuEntry> waku_entries(const WAKU_WINDOW* w) {
    std::vector<WakuEntry> out;
    if (!w || !w->buf) return out;
    uint32_t pos = 0;
    for (int32_t i = 0; i < w->entry_count; i++) {
        const uint8_t* e = w->buf + pos;
        const uint32_t size = plat::rd_u32(e, 0);
        if (size == 0 || pos + size > static_cast<uint32_t>(w->buf_size)) break;
        out.push_back({plat::rd_i32(e, 8), plat::rd_i32(e, 12), plat::rd_i32(e, 24), e[28], e[29], e[30],
                       reinterpret_cast<const char*>(e + 32)});
        pos += size;
    }
    return out;
}

// The texts of the entries, in order.
inline std::vector<std::string> waku_texts(const WAKU_WINDOW* w) {
    std::vector<std::string> out;
    for (const WakuEntry& e : waku_entries(w)) out.push_back(e.text);
    return out;
}

// The pop-up's text (it writes one entry a character).
inline std::string popup_text() {
    std::string out;
    for (const WakuEntry& e : waku_entries(popup_window)) out += e.text;
    return out;
}

struct StoryFixture : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        mount_demo();
        key_kbd_mode = 1;
        stand_in_calls().clear();
    }
    void TearDown() override {
        yesno_close();
        popup_close();
        UiFixture::TearDown();
    }
    static bool called(const char* name) {
        for (const std::string& c : stand_in_calls())
            if (c == name) return true;
        return false;
    }
};
