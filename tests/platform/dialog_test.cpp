// The dialog toolkit: dialogs answered by a script run their handlers as on the screen, nothing waits without a
// screen, and a dialog with Japanese texts draws headless.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog/dialog.hpp"
#include "platform/dialog/screen.hpp"
#include "platform/dialog/scripted.hpp"
#include "platform/msgbox.hpp"
#include "platform/text.hpp"
#include "png_file.hpp"

using namespace plat::dlg;

namespace {

// A settings-like dialog with one control of every kind.
Dialog sample_dialog() {
    Dialog d;
    d.name = "SAMPLE";
    d.caption = "設定";
    d.w = 220;
    d.h = 150;
    d.controls = {
        ctl(Ctl::group, 0, 5, 5, 210, 60, "画面"),
        ctl(Ctl::radio, 20, 12, 18, 90, 10, "ウインドウ"),
        ctl(Ctl::radio, 21, 110, 18, 90, 10, "フルスクリーンで起動"),
        ctl(Ctl::check, 30, 12, 34, 120, 10, "音楽を鳴らす"),
        ctl(Ctl::track, 40, 12, 48, 100, 10),
        ctl(Ctl::edit, 50, 5, 72, 150, 12),
        ctl(Ctl::number, 60, 160, 72, 55, 12),
        ctl(Ctl::combo, 70, 5, 88, 100, 12),
        ctl(Ctl::list, 80, 110, 88, 105, 30),
        ctl(Ctl::icon, 0, 5, 104, 16, 16),
        ctl(Ctl::text, 90, 25, 106, 80, 10, "状態：未設定"),
        ctl(Ctl::button, kIdOk, 120, 130, 45, 14, "OK"),
        ctl(Ctl::button, kIdCancel, 170, 130, 45, 14, "キャンセル"),
    };
    d.find(20)->group = d.find(21)->group = 1;
    d.find(20)->value = 1;
    d.find(50)->limit = 8;
    d.find(60)->lo = 1;
    d.find(60)->hi = 99;
    d.find(70)->items = {"小", "中", "大"};
    d.find(80)->items = {"表示１", "表示２"};
    d.find(80)->value = -1;
    d.controls[9].value = static_cast<int>(plat::BoxIcon::information);
    d.find(kIdOk)->is_default = true;
    return d;
}

// Records every command and, while the check box is off, keeps OK disabled (enable and disable at work).
class SampleHandler : public Handler {
public:
    void init(Modal& m) override {
        opened++;
        m.enable(kIdOk, false);
    }
    bool command(Modal& m, int id) override {
        commands.push_back(id);
        if (id == 30) m.enable(kIdOk, m.value(30) != 0);
        if (id == 40) m.set_text(90, "状態：変更");
        return false;
    }
    int opened = 0;
    std::vector<int> commands;
};

TEST(Dialog, ScriptedAnswerSetsControlsAndEndsWithTheButtonPressed) {
    // The script is UTF-8, as people write it; this file's literals are CP932.
    ScriptedAnswers answers("dialog SAMPLE\n"
                            "  press 1\n" // refused: OK is still disabled
                            "  value 21 1\n"
                            "  value 30 1\n"
                            "  value 40 15\n"
                            "  set 50 " +
                            plat::cp932_to_utf8("テキストが長すぎる") +
                            "\n"
                            "  value 60 0\n"
                            "  value 70 2\n"
                            "  value 80 5\n"
                            "  press 1\n");
    answers.install();
    Dialog d = sample_dialog();
    SampleHandler h;
    EXPECT_EQ(run(d, &h), kIdOk);
    EXPECT_EQ(h.opened, 1);
    EXPECT_EQ(h.commands, (std::vector<int>{21, 30, 40, 50, 60, 70, 80, kIdOk}));
    EXPECT_EQ(d.find(20)->value, 0); // a radio group holds one choice
    EXPECT_EQ(d.find(21)->value, 1);
    EXPECT_EQ(d.find(40)->value, 10);        // the track bar stops at 10
    EXPECT_EQ(d.find(50)->text, "テキスト"); // cut at 8 bytes, on a character boundary
    EXPECT_EQ(d.find(60)->value, 1);
    EXPECT_EQ(d.find(70)->value, 2);
    EXPECT_EQ(d.find(80)->value, -1); // no such row
    EXPECT_EQ(d.find(90)->label, "状態：変更");
    EXPECT_EQ(answers.pending(), 0u);
}

TEST(Dialog, AnswersGoInOrderAndNeverWait) {
    ScriptedAnswers answers("# boxes and dialogs in turn\n"
                            "box cancel\n"
                            "dialog OTHER\n"
                            "  press 2\n"
                            "bogus line\n"
                            "box ok\n");
    answers.install();
    EXPECT_EQ(plat::message_box("題", "本文", plat::BoxIcon::none), plat::BoxResult::cancel);
    Dialog d = sample_dialog();
    SampleHandler h;
    EXPECT_EQ(run(d, &h), kIdCancel); // the next answer is for another dialog: Cancel, and it stays
    EXPECT_EQ(h.opened, 0);
    EXPECT_EQ(plat::message_box("題", "本文", plat::BoxIcon::none), plat::BoxResult::not_shown);
    Dialog other = sample_dialog();
    other.name = "OTHER";
    EXPECT_EQ(run(other, &h), kIdCancel);
    EXPECT_EQ(plat::message_box("題", "本文", plat::BoxIcon::hand), plat::BoxResult::ok);
    EXPECT_EQ(plat::message_box("題", "本文", plat::BoxIcon::hand), plat::BoxResult::not_shown); // used up
    EXPECT_EQ(run(other, &h), kIdCancel);
}

// A dialog the script leaves to the screen goes to the screen's provider (here, under SDL_VIDEODRIVER=offscreen,
// nobody: Cancel, its handler never opened); the answer is used up by it and the next one answers the next dialog.
// Actions under a screen line belong to no dialog.
TEST(Dialog, AScreenLineHandsItsDialogToTheScreen) {
    ASSERT_FALSE(screen_available());
    ScriptedAnswers answers("screen SAMPLE\n"
                            "  press 1\n"
                            "screen OTHER\n"
                            "dialog SAMPLE\n"
                            "  value 30 1\n"
                            "  press 2\n");
    answers.install();
    Dialog d = sample_dialog();
    SampleHandler on_screen;
    EXPECT_EQ(run(d, &on_screen), kIdCancel);
    EXPECT_EQ(on_screen.opened, 0);
    EXPECT_EQ(answers.pending(), 2u);
    SampleHandler wrong;
    EXPECT_EQ(run(d, &wrong), kIdCancel); // the next answer is OTHER's: it stays
    EXPECT_EQ(wrong.opened, 0);
    EXPECT_EQ(answers.pending(), 2u);
    Dialog other = sample_dialog();
    other.name = "OTHER";
    EXPECT_EQ(run(other, &wrong), kIdCancel);
    SampleHandler scripted;
    EXPECT_EQ(run(d, &scripted), kIdCancel);
    EXPECT_EQ(scripted.commands, (std::vector<int>{30, kIdCancel}));
    EXPECT_EQ(answers.pending(), 0u);
}

// A dialog that works on its timer, as a progress dialog does, ends by itself under a script.
class CountingHandler : public Handler {
public:
    void init(Modal& m) override { m.set_timer(60); }
    void tick(Modal& m) override {
        if (++ticks == 5) m.end(7);
    }
    int ticks = 0;
};

TEST(Dialog, TimerRunsUntilTheDialogEndsItselfAndIsBounded) {
    ScriptedAnswers answers("dialog SAMPLE\ndialog SAMPLE\n");
    answers.install();
    Dialog d = sample_dialog();
    CountingHandler counting;
    EXPECT_EQ(run(d, &counting), 7);
    EXPECT_EQ(counting.ticks, 5);

    class Endless : public Handler {
        void init(Modal& m) override { m.set_timer(10); }
    } endless;
    EXPECT_EQ(run(d, &endless), kIdCancel);
}

// The keyboard on the sample dialog (OK disabled by its handler): each case presses its keys from a fresh opening
// and names the control that has the focus after them, the commands sent and how the dialog ended.
TEST(Dialog, KeysMoveTheFocusChooseRadiosAndPressButtons) {
    using K = Key;
    struct Case {
        const char* what;
        std::vector<Key> keys;
        int focused_id; // -1 for none
        std::vector<int> commands;
        int ended = 0; // 0 while still open
        bool disable_second_radio = false;
    };
    const Case cases[] = {
        {"nothing has the focus at first", {}, -1, {}},
        {"Tab goes to the chosen radio of the group", {K::tab}, 20, {}},
        {"the group is one stop", {K::tab, K::tab}, 30, {}},
        {"texts, frames, icons and the disabled OK are passed over",
         {K::tab, K::tab, K::tab, K::tab, K::tab, K::tab, K::tab, K::tab},
         kIdCancel,
         {}},
        {"Tab goes round", {K::tab, K::tab, K::tab, K::tab, K::tab, K::tab, K::tab, K::tab, K::tab}, 20, {}},
        {"Shift+Tab starts from the last", {K::back_tab}, kIdCancel, {}},
        {"Shift+Tab goes back into the group", {K::tab, K::tab, K::back_tab}, 20, {}},
        {"Down chooses the next radio", {K::tab, K::down}, 21, {21}},
        {"the arrows go round the group", {K::tab, K::down, K::right}, 20, {21, 20}},
        {"Tab enters the group at its chosen radio", {K::tab, K::down, K::tab, K::back_tab}, 21, {21}},
        {"a disabled radio is passed over", {K::tab, K::down}, 20, {}, 0, true},
        {"Space ticks a check box", {K::tab, K::tab, K::space}, 30, {30}},
        {"the arrows step a track bar", {K::tab, K::tab, K::tab, K::right, K::right, K::left}, 40, {40, 40, 40}},
        {"a track bar stops at its end", {K::tab, K::tab, K::tab, K::left}, 40, {}},
        {"an edit takes its own keys", {K::tab, K::tab, K::tab, K::tab, K::space, K::left}, 50, {}},
        {"Down steps a combo's row", {K::tab, K::tab, K::tab, K::tab, K::tab, K::tab, K::down}, 70, {70}},
        {"a list's row moves without a command, Return sends it",
         {K::tab, K::tab, K::tab, K::tab, K::tab, K::tab, K::tab, K::down, K::down, K::up, K::enter},
         80,
         {80}},
        {"Return elsewhere presses the default button, here disabled", {K::tab, K::enter}, 20, {}},
        {"Return presses the focused button", {K::back_tab, K::enter}, kIdCancel, {kIdCancel}, kIdCancel},
        {"Space presses the focused button", {K::back_tab, K::space}, kIdCancel, {kIdCancel}, kIdCancel},
        {"Esc cancels", {K::escape}, -1, {kIdCancel}, kIdCancel},
    };
    for (const Case& c : cases) {
        Dialog d = sample_dialog();
        if (c.disable_second_radio) d.find(21)->enabled = false;
        SampleHandler h;
        Modal m(d, &h);
        m.open();
        for (Key k : c.keys) m.key(k);
        int focused = m.focus() < 0 ? -1 : d.controls[m.focus()].id;
        EXPECT_EQ(focused, c.focused_id) << c.what;
        EXPECT_EQ(h.commands, c.commands) << c.what;
        EXPECT_EQ(m.ended() ? m.result() : 0, c.ended) << c.what;
    }

    // Values behind the keys: the chosen radio, the ticked box, the rows.
    Dialog d = sample_dialog();
    SampleHandler h;
    Modal m(d, &h);
    m.open();
    for (Key k : {K::tab, K::down, K::tab, K::space}) m.key(k);
    EXPECT_EQ(d.find(20)->value, 0);
    EXPECT_EQ(d.find(21)->value, 1);
    EXPECT_EQ(d.find(30)->value, 1);
    for (Key k : {K::tab, K::tab, K::tab, K::tab, K::down, K::down, K::down, K::down, K::tab, K::down}) m.key(k);
    EXPECT_EQ(d.find(70)->value, 2); // the last row, no further
    EXPECT_EQ(d.find(80)->value, 0);
    m.key(K::back_tab);
    m.key(K::enter); // on the combo: the default button, enabled now that the box is ticked
    EXPECT_TRUE(m.ended());
    EXPECT_EQ(m.result(), kIdOk);
}

TEST(Dialog, WithoutScreenOrAnswersDialogsCancelAndBoxesAreNotShown) {
    ASSERT_FALSE(screen_available()); // ctest runs with SDL_VIDEODRIVER=offscreen
    Dialog d = sample_dialog();
    SampleHandler h;
    EXPECT_EQ(run(d, &h), kIdCancel);
    EXPECT_EQ(h.opened, 0);
    EXPECT_EQ(plat::message_box("ＵＰＤＡＴＥの失敗", "フォルダがありません。", plat::BoxIcon::hand),
              plat::BoxResult::not_shown);
}

TEST(Dialog, MessageBoxLayoutHoldsItsText) {
    Dialog d = box_dialog("題", "一行目\n二行目はもっと長い行です。", plat::BoxIcon::exclamation);
    ASSERT_NE(d.find(kIdOk), nullptr);
    const Control& text = d.controls[1];
    EXPECT_EQ(text.kind, Ctl::text);
    EXPECT_GE(text.h, 2 * 8);
    EXPECT_LE(text.x + text.w, d.w);
    EXPECT_LE(d.find(kIdOk)->y + d.find(kIdOk)->h, d.h);

    Capture cap;
    ASSERT_TRUE(capture(d, nullptr, &cap));
    const char* dir = std::getenv("TEST_OUTPUT_DIR");
    EXPECT_TRUE(write_png(std::string(dir && *dir ? dir : ".") + "/message_box.png", cap.w, cap.h, cap.rgba));
}

// The window's own loop: the timer ticks between drawn frames, Esc in the window is Cancel.
class WindowHandler : public Handler {
public:
    explicit WindowHandler(bool press_esc) : press_esc_(press_esc) {}
    void init(Modal& m) override { m.set_timer(1); }
    void tick(Modal& m) override {
        if (++ticks < 3) return;
        if (!press_esc_) {
            m.end(9);
            return;
        }
        if (ticks > 50) m.end(8); // the key never arrived
        if (ticks != 3) return;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&e);
    }
    int ticks = 0;

private:
    bool press_esc_;
};

TEST(Dialog, WindowLoopRunsTheTimerAndTakesEsc) {
    Dialog d = sample_dialog();
    WindowHandler ends_itself(false), escaped(true);
    int result = 0;
    ASSERT_TRUE(run_on_window(d, &ends_itself, &result));
    EXPECT_EQ(result, 9);
    EXPECT_EQ(ends_itself.ticks, 3);
    ASSERT_TRUE(run_on_window(d, &escaped, &result));
    EXPECT_EQ(result, kIdCancel);
}

// Asks the program to end once the dialog is up, as a signal or the session's end does; its handler either leaves
// Cancel to the dialog or keeps it for itself (a dialog that will not be cancelled).
class QuitHandler : public Handler {
public:
    explicit QuitHandler(bool keeps_cancel) : keeps_cancel_(keeps_cancel) {}
    void init(Modal& m) override { m.set_timer(1); }
    bool command(Modal&, int id) override {
        commands.push_back(id);
        return keeps_cancel_;
    }
    void tick(Modal& m) override {
        if (++ticks == 3) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
        if (ticks > 50) m.end(8); // still open
    }
    int ticks = 0;
    std::vector<int> commands;

private:
    bool keeps_cancel_;
};

TEST(Dialog, ARequestToEndTheProgramCancelsTheDialogAndWaitsForTheProgramOnce) {
    for (bool keeps_cancel : {false, true}) {
        Dialog d = sample_dialog();
        QuitHandler h(keeps_cancel);
        int result = 0;
        ASSERT_TRUE(run_on_window(d, &h, &result));
        EXPECT_EQ(result, kIdCancel) << keeps_cancel;
        EXPECT_EQ(h.commands, std::vector<int>{kIdCancel}) << keeps_cancel;
        SDL_Event queued[4];
        EXPECT_EQ(SDL_PeepEvents(queued, 4, SDL_GETEVENT, SDL_QUIT, SDL_QUIT), 1) << keeps_cancel;
    }
}

TEST(Dialog, CaptureDrawsTheDialogHeadless) {
    Dialog d = sample_dialog();
    SampleHandler h;
    Capture cap;
    ASSERT_TRUE(capture(d, &h, &cap));
    ASSERT_EQ(cap.w, static_cast<int>(d.w * kUnitPixels));
    ASSERT_EQ(cap.h, static_cast<int>(d.h * kUnitPixels));
    // Not blank: many colours (text, frames, icon), and dark text pixels inside the label of the caption row.
    PictureVariety v = picture_variety(cap.rgba);
    EXPECT_GT(v.colours, 20u);
    EXPECT_GT(v.dark, 300);
    // The Japanese label "フルスクリーンで起動" lies right of its radio button: dark glyph pixels are there.
    int x0 = static_cast<int>(125 * kUnitPixels), y0 = static_cast<int>(18 * kUnitPixels);
    int glyph = 0;
    for (int y = y0; y < y0 + 14; y++)
        for (int x = x0; x < x0 + 120; x++) {
            const uint8_t* p = &cap.rgba[(static_cast<size_t>(y) * cap.w + x) * 4];
            if (p[0] < 100 && p[1] < 100 && p[2] < 100) glyph++;
        }
    EXPECT_GT(glyph, 60);
    const char* dir = std::getenv("TEST_OUTPUT_DIR");
    std::string out = std::string(dir && *dir ? dir : ".") + "/dialog_capture.png";
    EXPECT_TRUE(write_png(out, cap.w, cap.h, cap.rgba));
}

} // namespace
