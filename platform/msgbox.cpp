#include "platform/msgbox.hpp"

#include <cstdio>

#include "platform/text.hpp"

namespace plat {
namespace {

class ConsoleBoxes final : public BoxProvider {
public:
    BoxResult show(const char* caption, const char* text, BoxIcon) override {
        std::fprintf(stderr, "[%s] %s\n", cp932_to_utf8(caption ? caption : "").c_str(),
                     cp932_to_utf8(text ? text : "").c_str());
        return BoxResult::ok;
    }
};

ConsoleBoxes console_boxes;
BoxProvider* provider = &console_boxes;

} // namespace

void msgbox_install(BoxProvider* p) {
    provider = p ? p : &console_boxes;
}

BoxResult message_box(const char* caption, const char* text, BoxIcon icon) {
    return provider->show(caption, text, icon);
}

} // namespace plat
