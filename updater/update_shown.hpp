// Text from the update list as the updater shows it: in boxes, captions and, without a screen, on the terminal.
#pragma once
#include <string>
#include <string_view>

// The CP932 text with every control character (C0, DEL, C1) and every byte that is not text written out as \xHH,
// so that a name from the list cannot send escape sequences to a terminal.
std::string update_shown_text(std::string_view cp932);
