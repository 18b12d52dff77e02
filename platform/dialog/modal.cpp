/*
 * Holds the state of a running dialog and picks who answers it. Clicks and keys meet in
 * Modal::command(), which offers the id to the handler first and lets an unhandled OK or Cancel
 * end the dialog. run() asks the installed provider, then the answers file, then the screen.
 */
#include <cstdlib>

#include "platform/dialog/dialog.hpp"
#include "platform/dialog/screen.hpp"
#include "platform/dialog/scripted.hpp"
#include "platform/text.hpp"

namespace plat::dlg {

Control ctl(Ctl kind, int id, int x, int y, int w, int h, std::string label) {
    Control c;
    c.kind = kind;
    c.id = id;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.label = std::move(label);
    return c;
}

Control* Dialog::find(int id) {
    for (Control& c : controls)
        if (c.id == id && id != 0) return &c;
    return nullptr;
}

const Control* Dialog::find(int id) const {
    return const_cast<Dialog*>(this)->find(id);
}

void Modal::set_text(int id, std::string_view cp932) {
    Control* c = item(id);
    if (!c) return;
    if (c->kind == Ctl::edit) {
        c->text = cp932_cut(cp932, c->limit);
    } else {
        c->label.assign(cp932);
    }
}

std::string Modal::text(int id) const {
    const Control* c = dialog_.find(id);
    if (!c) return {};
    return c->kind == Ctl::edit ? c->text : c->label;
}

void Modal::enable(int id, bool on) {
    if (Control* c = item(id)) c->enabled = on;
}

void Modal::set_value(int id, int value) {
    Control* c = item(id);
    if (!c) return;
    switch (c->kind) {
    case Ctl::track:
    case Ctl::number:
        // With a range of 0 to 10, 15 becomes 10 and -3 becomes 0.
        c->value = value < c->lo ? c->lo : value > c->hi ? c->hi : value;
        break;
    case Ctl::check:
        c->value = value ? 1 : 0;
        break;
    case Ctl::radio:
        if (value)
            for (Control& o : dialog_.controls)
                if (o.kind == Ctl::radio && o.group == c->group) o.value = 0;
        c->value = value ? 1 : 0;
        break;
    case Ctl::combo:
    case Ctl::list:
        // A row outside the items becomes -1, no choice, so fill the items before setting the
        // value.
        c->value = value >= 0 && static_cast<size_t>(value) < c->items.size() ? value : -1;
        break;
    default:
        c->value = value;
        break;
    }
}

int Modal::value(int id) const {
    const Control* c = dialog_.find(id);
    return c ? c->value : 0;
}

void Modal::end(int result) {
    // The first result stands; later calls change nothing.
    if (ended_) return;
    ended_ = true;
    result_ = result;
    timer_ms_ = 0;
}

void Modal::open() {
    if (handler_) handler_->init(*this);
}

void Modal::command(int id) {
    if (ended_) return;
    // A disabled control's id is dropped, however it was raised. An id without a control passes,
    // so Esc works in a dialog that has no Cancel button.
    if (const Control* c = item(id); c && !c->enabled) return;
    bool handled = handler_ && handler_->command(*this, id);
    // If the handler has already called end(), this second end() has no effect.
    if (!handled && (id == kIdOk || id == kIdCancel)) end(id);
}

void Modal::tick() {
    if (!ended_ && handler_) handler_->tick(*this);
}

namespace {

Provider* installed = nullptr;

ScriptedAnswers* answers_file() {
    const char* path = std::getenv("QX_ANSWERS");
    if (!path || !*path) return nullptr;
    // The file is read at the first call that finds the variable set; later calls share the same
    // answers, dialogs and message boxes alike.
    static ScriptedAnswers answers = ScriptedAnswers::from_file(path);
    return &answers;
}

} // namespace

void install(Provider* p) {
    // Only the pointer is kept, so the provider must live until another is installed.
    installed = p;
}

int run(Dialog& d, Handler* h) {
    if (installed) return installed->run(d, h);
    if (ScriptedAnswers* a = answers_file()) return a->run(d, h);
    return screen_dialogs().run(d, h);
}

BoxProvider& default_boxes() {
    if (ScriptedAnswers* a = answers_file()) return *a;
    return screen_boxes();
}

} // namespace plat::dlg
