// Message boxes. Texts are CP932. Until a window toolkit provides real boxes, the default provider writes the box
// to the standard error stream and answers OK; tests install a provider that records and answers as scripted.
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
