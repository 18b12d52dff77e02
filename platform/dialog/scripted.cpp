/*
 * Turns a text script into a queue of answers and feeds them to the dialogs and boxes that ask.
 * The constructor parses the whole script at once; after install() the program's requests arrive
 * at run() and show(), which look only at the front of the shared queue and take it when its kind,
 * and for a dialog its name, fits. A dialog answer is played on a Modal without a window, or
 * passed to the screen's provider.
 */
#include "platform/dialog/scripted.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/dialog/screen.hpp"
#include "platform/text.hpp"

namespace plat::dlg {
namespace {

// Takes a whole decimal word or nothing: "12x" and an empty word are refused and leave the output
// untouched. Eleven characters are enough for the longest accepted value, -2147483647.
bool parse_int(const std::string& s, int* out) {
    if (s.empty() || s.size() > 11) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != 0 || v < -2147483647L || v > 2147483647L) return false;
    *out = static_cast<int>(v);
    return true;
}

// Cuts the first word off the view and leaves the blank after it in place: " set 5 a b" gives
// "set" and leaves " 5 a b". An empty result means the line is used up.
std::string next_word(std::string_view& rest) {
    size_t b = rest.find_first_not_of(" \t");
    if (b == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(b);
    size_t e = rest.find_first_of(" \t");
    std::string word(rest.substr(0, e));
    rest.remove_prefix(e == std::string_view::npos ? rest.size() : e);
    return word;
}

void complain(int line_no, const std::string& line) {
    std::fprintf(stderr, "answers: line %d not understood: %s\n", line_no, line.c_str());
}

const char* box_word(BoxResult r) {
    switch (r) {
    case BoxResult::ok:
        return "ok";
    case BoxResult::cancel:
        return "cancel";
    case BoxResult::not_shown:
        return "not_shown";
    }
    return "?";
}

} // namespace

ScriptedAnswers::ScriptedAnswers(std::string_view script) {
    std::istringstream in{std::string(script)};
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
        line_no++;
        // getline leaves the carriage return of a CRLF line, which would otherwise become part of
        // the last word or of an edit's text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string_view rest = line;
        // Must be read from the raw line, since next_word drops leading blanks. Indentation alone
        // decides whether a line starts an answer or adds an action.
        bool indented = !line.empty() && (line[0] == ' ' || line[0] == '\t');
        std::string word = next_word(rest);
        if (word.empty() || word[0] == '#') continue;
        if (!indented) {
            std::string arg = next_word(rest);
            if (word == "box") {
                Answer a{true, {}, BoxResult::ok, {}};
                if (arg == "ok")
                    a.box = BoxResult::ok;
                else if (arg == "cancel")
                    a.box = BoxResult::cancel;
                else if (arg == "not_shown")
                    a.box = BoxResult::not_shown;
                else {
                    complain(line_no, line);
                    continue;
                }
                answers_.push_back(a);
            } else if ((word == "dialog" || word == "screen") && !arg.empty()) {
                answers_.push_back({false, arg, BoxResult::ok, {}, word == "screen"});
            } else {
                complain(line_no, line);
            }
            continue;
        }
        // An action needs a scripted dialog as the latest answer; boxes and dialogs shown on the
        // screen take none.
        if (answers_.empty() || answers_.back().is_box || answers_.back().on_screen) {
            complain(line_no, line);
            continue;
        }
        Action act{Action::press, 0, 0, {}};
        if (!parse_int(next_word(rest), &act.id)) {
            complain(line_no, line);
            continue;
        }
        if (word == "set") {
            act.kind = Action::set;
            // Only the blanks before the text are dropped; those inside it or at its end are kept.
            // With nothing after the number the text is empty, which clears the edit.
            size_t b = rest.find_first_not_of(" \t");
            act.text = utf8_to_cp932(b == std::string_view::npos ? std::string_view() : rest.substr(b));
        } else if (word == "value") {
            act.kind = Action::value;
            if (!parse_int(next_word(rest), &act.number)) {
                complain(line_no, line);
                continue;
            }
        } else if (word != "press") {
            complain(line_no, line);
            continue;
        }
        answers_.back().actions.push_back(std::move(act));
    }
}

ScriptedAnswers ScriptedAnswers::from_file(const char* path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "answers: cannot read %s; every dialog answers Cancel\n", path);
        return ScriptedAnswers("");
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    return ScriptedAnswers(ss.str());
}

// The providers are registered by address, so this object must stay where it is for as long as it
// is installed.
void ScriptedAnswers::install() {
    dlg::install(this);
    msgbox_install(this);
    installed_ = true;
}

// An object that was never installed must not reset providers that something else has put in
// place.
ScriptedAnswers::~ScriptedAnswers() {
    if (!installed_) return;
    dlg::install(nullptr);
    msgbox_install(nullptr);
}

int ScriptedAnswers::run(Dialog& d, Handler* h) {
    std::string name = d.name.empty() ? "?" : d.name;
    if (answers_.empty() || answers_.front().is_box || answers_.front().name != d.name) {
        std::fprintf(stderr, "[dialog %s] no answer: Cancel\n", name.c_str());
        return kIdCancel;
    }
    // Taken off the queue before the handler runs: a handler may open a box or another dialog,
    // which then finds its own answer at the front.
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    if (a.on_screen) {
        std::fprintf(stderr, "[dialog %s] on the screen\n", name.c_str());
        // Calls the screen's provider directly, because the installed one is this object.
        const int result = screen_dialogs().run(d, h);
        std::fprintf(stderr, "[dialog %s] %d\n", name.c_str(), result);
        return result;
    }
    Modal m(d, h);
    m.open();
    for (const Action& act : a.actions) {
        if (m.ended()) break;
        const Control* c = m.item(act.id);
        // Setting a text or value needs an enabled control, and is skipped without one; a press
        // sends its command regardless.
        if (act.kind != Action::press && (!c || !c->enabled)) {
            std::fprintf(stderr, "[dialog %s] no enabled control %d\n", name.c_str(), act.id);
            continue;
        }
        if (act.kind == Action::set) m.set_text(act.id, act.text);
        if (act.kind == Action::value) m.set_value(act.id, act.number);
        m.command(act.id);
    }
    // The timer is asked again before each tick, so a handler that stops it also ends the loop.
    for (int n = 0; !m.ended() && m.timer_ms() > 0 && n < kScriptedTickLimit; n++) m.tick();
    if (!m.ended()) m.end(kIdCancel);
    std::fprintf(stderr, "[dialog %s] %d\n", name.c_str(), m.result());
    return m.result();
}

// Without a box answer at the front the queue is left alone. The text is written out in either
// case, with null shown as empty.
BoxResult ScriptedAnswers::show(const char* caption, const char* text, BoxIcon) {
    BoxResult r = BoxResult::not_shown;
    if (!answers_.empty() && answers_.front().is_box) {
        r = answers_.front().box;
        answers_.pop_front();
    }
    std::fprintf(stderr, "[%s] %s -> %s\n", cp932_to_utf8(caption ? caption : "").c_str(),
                 cp932_to_utf8(text ? text : "").c_str(), box_word(r));
    return r;
}

} // namespace plat::dlg
