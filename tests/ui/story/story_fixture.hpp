// The title's screens on the null device with the demo data mounted: frames as the loop runs them (the screen, then
// the hit areas), and the text entries a menu window holds.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui_fixture.hpp"
#include "call_record.hpp"
#include "data/screens/slot_screen.hpp"
#include "ui/toolkit/info_popup.hpp"
#include "ui/toolkit/yesno.hpp"
#include "waku_entries.hpp"

// The pop-up's text (it writes one entry a character).
inline std::string popup_text() {
    std::string out;
    for (const WakuEntry& e : waku_entries(popup_window)) out += e.text;
    return out;
}

struct StoryFixture : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        slot_screen = SLOT_SCREEN{}; // no title menu or slot list open, the list's first row not yet chosen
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
