#include "platform/msgbox.hpp"

#include "platform/dialog/dialog.hpp"

namespace plat {
namespace {

BoxProvider* provider = nullptr; // null: the dialog toolkit's default (scripted answers, the screen, or stderr)

} // namespace

void msgbox_install(BoxProvider* p) {
    provider = p;
}

BoxResult message_box(const char* caption, const char* text, BoxIcon icon) {
    return (provider ? *provider : dlg::default_boxes()).show(caption, text, icon);
}

} // namespace plat
