// A dialog's keyboard: the focus, Tab between the controls, the arrows within a group of radios, Space, Return and
// Esc (the rules are listed with Key in dialog.hpp).
#include "platform/dialog/dialog.hpp"

namespace plat::dlg {
namespace {

// Disabled controls are left out as well, so Tab, the arrows and Space pass them by.
bool takes_focus(const Control& c) {
    switch (c.kind) {
    case Ctl::text:
    case Ctl::group:
    case Ctl::icon:
        return false;
    default:
        return c.enabled;
    }
}

// Only the group number counts, not the position: radios with the same number belong together even
// with other controls between them.
bool same_radio_group(const Control& a, const Control& b) {
    return a.kind == Ctl::radio && b.kind == Ctl::radio && a.group == b.group;
}

// A group of radios is one Tab stop: its chosen radio, or its first enabled one while none is chosen.
bool is_stop(const std::vector<Control>& cs, size_t i) {
    const Control& c = cs[i];
    if (!takes_focus(c)) return false;
    if (c.kind != Ctl::radio) return true;
    int chosen = -1, first = -1;
    for (size_t j = 0; j < cs.size(); j++) {
        // Disabled radios are skipped even when chosen. If radio 0 is chosen but disabled and 1
        // and 2 are enabled, the stop is 1, so the group can still be reached.
        if (!same_radio_group(cs[j], c) || !takes_focus(cs[j])) continue;
        if (first < 0) first = static_cast<int>(j);
        if (cs[j].value && chosen < 0) chosen = static_cast<int>(j);
    }
    return static_cast<int>(i) == (chosen >= 0 ? chosen : first);
}

// The next (or previous) Tab stop after `from`, going round; a focused radio's own group is passed over.
int next_stop(const std::vector<Control>& cs, int from, bool back) {
    const int n = static_cast<int>(cs.size());
    for (int step = 1; step <= n; step++) {
        // Without a focus, Tab starts at index 0 and Shift+Tab at n - 1. Otherwise the index
        // wraps: with 5 controls, going back from 0 gives (-1 % 5 + 5) % 5 = 4; the added n is
        // needed because % keeps the minus sign.
        int i = from < 0 ? (back ? n - step : step - 1) : ((from + (back ? -step : step)) % n + n) % n;
        if (from >= 0 && (i == from || same_radio_group(cs[i], cs[from]))) continue;
        if (is_stop(cs, static_cast<size_t>(i))) return i;
    }
    // With no other stop, the focus stays where it is if that control can still hold it.
    return from >= 0 && takes_focus(cs[from]) ? from : -1;
}

// The next (or previous) enabled radio of the same group, going round.
int next_radio(const std::vector<Control>& cs, int from, bool back) {
    // `from` must be a valid index. Getting it back tells key() that there is no other radio to go
    // to.
    const int n = static_cast<int>(cs.size());
    for (int step = 1; step < n; step++) {
        int i = ((from + (back ? -step : step)) % n + n) % n;
        if (same_radio_group(cs[i], cs[from]) && takes_focus(cs[i])) return i;
    }
    return from;
}

// `i` must be a radio: the group is cleared first, which includes `i` itself, and then the one is
// set.
void choose_radio(std::vector<Control>& cs, size_t i) {
    for (Control& o : cs)
        if (same_radio_group(o, cs[i])) o.value = 0;
    cs[i].value = 1;
}

// The id is returned even if the button is disabled; Modal::command() then drops it. 0 means that
// Return has nothing to press.
int default_button(const Dialog& d) {
    for (const Control& c : d.controls)
        if (c.kind == Ctl::button && c.is_default) return c.id;
    return d.find(kIdOk) ? kIdOk : 0;
}

} // namespace

void Modal::set_focus(int index) {
    // focus_moves_ is left alone, since it counts moves made by keys only.
    focus_ = index >= 0 && static_cast<size_t>(index) < dialog_.controls.size() ? index : -1;
}

void Modal::key(Key k) {
    if (ended_) return;
    std::vector<Control>& cs = dialog_.controls;
    if (focus_ >= static_cast<int>(cs.size())) focus_ = -1;
    // A focused control that has since been disabled gets no keys, but its index is kept, so Tab
    // goes on from its place.
    Control* f = focus_ >= 0 && takes_focus(cs[focus_]) ? &cs[focus_] : nullptr;
    const bool back = k == Key::up || k == Key::left;
    switch (k) {
    case Key::tab:
    case Key::back_tab:
        focus_ = next_stop(cs, focus_, k == Key::back_tab);
        focus_moves_++;
        break;
    case Key::up:
    case Key::down:
    case Key::left:
    case Key::right:
        if (!f) break;
        if (f->kind == Ctl::radio) {
            int to = next_radio(cs, focus_, back);
            if (to == focus_) break;
            focus_ = to;
            focus_moves_++;
            // The choice is made before the command, so the handler already sees the new value.
            choose_radio(cs, static_cast<size_t>(to));
            command(cs[to].id);
        } else if (f->kind == Ctl::track || f->kind == Ctl::combo || f->kind == Ctl::list) {
            int was = f->value;
            int v = was + (back ? -1 : 1);
            if (f->kind == Ctl::track) {
                v = v < f->lo ? f->lo : v > f->hi ? f->hi : v;
            } else {
                int last = static_cast<int>(f->items.size()) - 1;
                // With no row chosen (-1), either direction picks row 0: down gives 0, and up
                // gives -2, which is raised to 0.
                v = v < 0 ? 0 : v > last ? last : v;
            }
            // In an empty list, up would turn -1 into 0, a row that does not exist; the test for
            // empty items prevents that.
            if (v == was || (f->kind != Ctl::track && f->items.empty())) break;
            f->value = v;
            if (f->kind != Ctl::list) command(f->id);
        }
        break;
    case Key::space:
    case Key::enter:
        if (f && f->kind == Ctl::button) {
            command(f->id);
        } else if (f && f->kind == Ctl::list) {
            if (f->value >= 0) command(f->id);
        } else if (k == Key::space && f && f->kind == Ctl::check) {
            f->value = f->value ? 0 : 1;
            command(f->id);
        } else if (k == Key::space && f && f->kind == Ctl::radio) {
            // A focused radio may be unchosen when its group has no choice yet; Space then makes
            // one.
            if (!f->value) {
                choose_radio(cs, static_cast<size_t>(focus_));
                command(f->id);
            }
        } else if (k == Key::enter) {
            if (int id = default_button(dialog_)) command(id);
        }
        break;
    case Key::escape:
        // This goes through command(), so a handler can take Cancel itself and keep the dialog
        // open.
        command(kIdCancel);
        break;
    }
}

} // namespace plat::dlg
