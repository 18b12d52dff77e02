// The input-method front end: collects the characters typed into the window as Shift-JIS text.
#include <cstring>

#include "platform/window.hpp"
#include "shell/services/engine_services.hpp"

namespace FEP {
namespace {

plat::Window* window = nullptr;
bool enabled = false;
char buffer[kTextLimit + 1];
int len = 0;
uint8_t pending = 0;

bool lead_byte(uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFE);
}

void append(uint8_t c) {
    buffer[len++] = static_cast<char>(c);
}

} // namespace

bool Initialize(plat::Window* w) {
    window = w;
    std::memset(buffer, 0, sizeof(buffer));
    len = 0;
    pending = 0;
    enabled = true;
    return true;
}

void Release() {
    window = nullptr;
    enabled = false;
    len = 0;
    pending = 0;
}

// There is no separate composition window to close here.
void Close() {}

void OnChar(uint8_t c) {
    if (pending) {
        // A carriage return also waits as a "lead byte" and pairs with whatever comes next.
        if (len + 2 <= kTextLimit) {
            append(pending);
            append(c);
        }
        pending = 0;
        buffer[len] = 0;
        return;
    }
    if (c == 13) {
        pending = c;
        return;
    }
    if (c == 8) {
        DeleteLast();
        return;
    }
    if (c < 32) return;
    if (lead_byte(c)) {
        pending = c;
        return;
    }
    if (len < kTextLimit) append(c);
    buffer[len] = 0;
}

void DeleteLast() {
    // Walk from the start: a trail byte can look like a lead byte.
    int last = -1;
    for (int i = 0; i < len;) {
        last = i;
        i += lead_byte(static_cast<uint8_t>(buffer[i])) && i + 1 < len ? 2 : 1;
    }
    if (last < 0) return;
    len = last;
    buffer[len] = 0;
}

const char* text() {
    return buffer;
}
int length() {
    return len;
}

} // namespace FEP
