// Names of engine objects and container entries compare without regard to ASCII letter case, byte by byte.
#pragma once

inline char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool ascii_equals_nocase(const char* a, const char* b) {
    for (;; a++, b++) {
        if (ascii_lower(*a) != ascii_lower(*b)) return false;
        if (*a == '\0') return true;
    }
}
