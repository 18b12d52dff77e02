// Modal dialogs described as data. A dialog is a caption, a size and a list of controls placed in dialog units (as
// the game's dialog resources place them); a handler reacts to its opening, its commands and its timer. Texts are
// CP932 and are converted where they reach the screen.
//
// run() shows the dialog and returns the number it was ended with. Who answers depends on the installed provider:
// the screen (a window of its own), a script of answers (tests and unattended runs, see scripted.hpp), or, where no
// screen exists, nobody: the dialog then answers Cancel at once, so nothing ever waits.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/msgbox.hpp"

namespace plat::dlg {

enum class Ctl {
    text,   // static text (label); "\n" breaks lines, long lines wrap inside the width
    group,  // group box: a frame with the label on its top edge
    check,  // check box: value 0 or 1
    radio,  // radio button: value 1 for the chosen one of its group (`group`)
    button, // push button: pressing it sends its id
    track,  // track bar: value from lo to hi (0-10 unless set)
    edit,   // one-line text field: text, at most `limit` bytes
    number, // number field: value from lo to hi
    combo,  // drop-down list: value is the chosen row of items, -1 for none
    list,   // list box: value is the chosen row of items, -1 for none
    icon,   // a message-box icon: value is a BoxIcon, or kIconProgram
};

// The value of an icon control that shows the program's own emblem.
constexpr int kIconProgram = 100;

// The commands of the standard buttons (and of Enter and Esc).
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// The keys a dialog answers, as dialogs always have:
// - Tab and Shift+Tab move the focus through the enabled controls in their order (texts, frames and icons are
//   skipped); a group of radios is one stop, at its chosen radio. Nothing has the focus when a dialog opens.
// - The arrows choose the next or previous enabled radio of the focused group (and send its command), step a track
//   bar or a combo's row (and send the command), and move a list's chosen row (without a command).
// - Space presses the focused button, ticks or clears the focused check box, and sends the focused list's command;
//   Return does the same on a focused button or list and otherwise presses the default button; Esc is Cancel.
// Edit and number fields take their own keys while they have the focus.
enum class Key { tab, back_tab, up, down, left, right, space, enter, escape };

struct Control {
    Ctl kind = Ctl::text;
    int id = 0; // 0 for an item nobody addresses
    int x = 0, y = 0, w = 0, h = 0;
    std::string label;              // CP932
    std::vector<std::string> items; // rows of a combo or list, CP932
    std::string text;               // contents of an edit field, CP932
    int value = 0;
    int lo = 0, hi = 10;
    int group = 0;
    size_t limit = 1023;
    bool enabled = true;
    bool is_default = false; // Enter presses it
};

// A control of the given kind, id, place and label; the other fields keep their defaults.
Control ctl(Ctl kind, int id, int x, int y, int w, int h, std::string label = {});

struct Dialog {
    std::string name;    // resource name, which scripted answers refer to ("UPDATE")
    std::string caption; // CP932
    int w = 0, h = 0;    // dialog units
    std::vector<Control> controls;

    Control* find(int id);
    const Control* find(int id) const;
};

class Modal;

// What a dialog does. Every method may call Modal::end(). command() returns true when it handled the id; an
// unhandled OK or Cancel ends the dialog with that id.
class Handler {
public:
    virtual ~Handler() = default;
    virtual void init(Modal&) {}
    virtual bool command(Modal&, int /*id*/) { return false; }
    virtual void tick(Modal&) {}
};

// One running dialog: its data, its handler and its end. The providers drive it; handlers change it.
class Modal {
public:
    Modal(Dialog& d, Handler* h) : dialog_(d), handler_(h) {}

    Dialog& dialog() { return dialog_; }
    Control* item(int id) { return dialog_.find(id); }
    void set_text(int id, std::string_view cp932); // an edit's text, any other control's label
    std::string text(int id) const;                // an edit's text, any other control's label
    void enable(int id, bool on);
    void set_value(int id, int value); // bounded for tracks and numbers; a radio becomes its group's choice
    int value(int id) const;
    void set_timer(int ms) { timer_ms_ = ms > 0 ? ms : 0; } // 0 stops it
    int timer_ms() const { return timer_ms_; }
    void end(int result);
    bool ended() const { return ended_; }
    int result() const { return result_; }

    // Driven by the providers.
    void open();
    void command(int id);
    void tick();
    void key(Key k);
    // The control with the keyboard focus (an index into the controls, -1 for none); a click gives it the focus.
    int focus() const { return focus_; }
    void set_focus(int index);
    // Counts the moves of the focus made by keys, so that a screen can hand the focus on to its own widgets.
    int focus_moves() const { return focus_moves_; }

private:
    Dialog& dialog_;
    Handler* handler_;
    int timer_ms_ = 0;
    bool ended_ = false;
    int result_ = kIdCancel;
    int focus_ = -1;
    int focus_moves_ = 0;
};

class Provider {
public:
    virtual ~Provider() = default;
    virtual int run(Dialog& d, Handler* h) = 0;
};

// Null restores the default: the answers file named by QX_ANSWERS when that is set, else the screen.
void install(Provider* p);
int run(Dialog& d, Handler* h = nullptr);

// The provider for plat::message_box that goes with the default dialogs.
BoxProvider& default_boxes();

// A message box as a dialog: icon, text and an OK button.
Dialog box_dialog(const char* caption, const char* text, BoxIcon icon);

} // namespace plat::dlg
