// Message boxes. Texts are CP932. The default provider is the dialog toolkit's (platform/dialog): the answers
// script named by QX_ANSWERS, else a box on the screen, else (no screen) the text on the standard error stream and
// the answer "not shown". Tests install a provider that records and answers as they choose.
#pragma once

namespace plat {

enum class BoxIcon { none, hand, exclamation, information };
enum class BoxResult { ok, cancel, not_shown };

class BoxProvider {
public:
    virtual ~BoxProvider() = default;
    virtual BoxResult show(const char* caption, const char* text, BoxIcon icon) = 0;
};

// Null restores the default provider.
void msgbox_install(BoxProvider* provider);
BoxResult message_box(const char* caption, const char* text, BoxIcon icon);

} // namespace plat
