// Answers for dialogs and message boxes taken in order from a script, so that tests and unattended runs never wait.
// The script is UTF-8 text, one answer a line ('#' starts a comment line):
//
//     box ok                  the next message box answers OK (also: cancel, not_shown)
//     screen VB_ITEM_SEL      the next dialog must be VB_ITEM_SEL and is shown on the screen, in a window of its
//                             own, for whoever is at the keyboard and the pointer (a played flow); without a
//                             screen it answers Cancel
//     dialog UPDATE           the next dialog must be UPDATE; the indented lines below act on it in order:
//       set 1001 /home/me/qx    an edit's text (the rest of the line)
//       value 3 7               a check, radio, track, number, combo or list value
//       press 1                 a push button (or OK 1, Cancel 2)
//
// A dialog runs its handler as on the screen: opened, then each action sends its command; when the actions leave it
// open, its timer ticks (without waiting) until it ends, and without a timer it answers Cancel. When the script is
// used up, or the next answer is for another kind or another dialog, a dialog answers Cancel and a box "not shown";
// the answer stays for the next one. Each box and dialog answered is written to the standard error stream.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/dialog/dialog.hpp"
#include "platform/msgbox.hpp"

namespace plat::dlg {

class ScriptedAnswers final : public Provider, public BoxProvider {
public:
    // Lines that cannot be read are reported on the standard error stream and skipped.
    explicit ScriptedAnswers(std::string_view script);
    static ScriptedAnswers from_file(const char* path);

    // Makes this the provider of dialogs and of message boxes; the destructor puts the defaults back when installed.
    void install();
    ~ScriptedAnswers() override;

    int run(Dialog& d, Handler* h) override;
    BoxResult show(const char* caption, const char* text, BoxIcon icon) override;

    size_t pending() const { return answers_.size(); }

private:
    struct Action {
        enum Kind { set, value, press } kind;
        int id;
        int number;
        std::string text; // CP932
    };
    struct Answer {
        bool is_box;
        std::string name; // dialog name
        BoxResult box;
        std::vector<Action> actions;
        bool on_screen = false;
    };
    std::deque<Answer> answers_;
    bool installed_ = false;
};

// Bound on the timer ticks a scripted dialog may take before it answers Cancel.
constexpr int kScriptedTickLimit = 100000;

} // namespace plat::dlg
