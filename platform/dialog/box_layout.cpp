#include <algorithm>
#include <string_view>

#include "platform/dialog/dialog.hpp"

namespace plat::dlg {
namespace {

// Dialog units of one half-width character and of one line of the dialog font.
constexpr int kCharUnits = 13; // in quarters
constexpr int kLineUnits = 8;
constexpr int kTextMin = 60, kTextMax = 300;

} // namespace

Dialog box_dialog(const char* caption, const char* text, BoxIcon icon) {
    Dialog d;
    d.name = "MESSAGE";
    d.caption = caption ? caption : "";
    std::string_view t = text ? text : "";
    // Width from the longest line (bytes are half-width cells), height from the lines once wrapped at that width.
    size_t longest = 0;
    for (size_t at = 0; at <= t.size();) {
        size_t nl = t.find('\n', at);
        size_t len = (nl == std::string_view::npos ? t.size() : nl) - at;
        longest = std::max(longest, len);
        if (nl == std::string_view::npos) break;
        at = nl + 1;
    }
    int text_w = std::clamp(static_cast<int>(std::min<size_t>(longest, 1000)) * kCharUnits / 4 + 4, kTextMin, kTextMax);
    int lines = 0;
    for (size_t at = 0; at <= t.size();) {
        size_t nl = t.find('\n', at);
        size_t len = (nl == std::string_view::npos ? t.size() : nl) - at;
        int cells = static_cast<int>(std::min<size_t>(len, 100000)) * kCharUnits / 4;
        lines += std::max(1, (cells + text_w - 1) / text_w);
        if (nl == std::string_view::npos) break;
        at = nl + 1;
    }
    lines = std::min(lines, 40);
    int text_h = lines * kLineUnits + 2;
    int x0 = icon == BoxIcon::none ? 10 : 36;
    if (icon != BoxIcon::none) {
        d.controls.push_back(ctl(Ctl::icon, 0, 10, 10, 16, 16));
        d.controls.back().value = static_cast<int>(icon);
    }
    d.controls.push_back(ctl(Ctl::text, 0, x0, 12, text_w, text_h, std::string(t)));
    d.w = x0 + text_w + 10;
    d.h = 12 + std::max(text_h, 18) + 10 + 14 + 8;
    d.controls.push_back(ctl(Ctl::button, kIdOk, (d.w - 40) / 2, d.h - 22, 40, 14, "OK"));
    d.controls.back().is_default = true;
    return d;
}

} // namespace plat::dlg
