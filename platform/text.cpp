#include "platform/text.hpp"

#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <mutex>

namespace plat {
namespace {

// glibc's "SHIFT_JIS" refuses the vendor rows (circled digits and the icon characters from 0x8740), "CP932" has them.
std::string convert(bool to_utf8, std::string_view in, const char* bad) {
    static std::mutex lock;
    static iconv_t cd_utf8 = iconv_open("UTF-8", "CP932");
    static iconv_t cd_cp932 = iconv_open("CP932", "UTF-8");
    std::lock_guard<std::mutex> guard(lock);
    iconv_t cd = to_utf8 ? cd_utf8 : cd_cp932;
    std::string out;
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.reserve(in.size() * 2);
    char buf[256];
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof(buf);
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, dst - buf);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // An invalid or cut-off sequence: replace one byte and go on.
            out.append(bad);
            src++;
            left--;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

} // namespace

std::string cp932_to_utf8(std::string_view cp932) {
    return convert(true, cp932, "\xEF\xBF\xBD");
}

std::string utf8_to_cp932(std::string_view utf8) {
    return convert(false, utf8, "?");
}

std::string cp932_cut(std::string_view s, size_t limit) {
    size_t n = 0;
    while (n < s.size()) {
        size_t step = sjis_lead(static_cast<unsigned char>(s[n])) ? 2 : 1;
        if (n + step > limit) break;
        n += step;
    }
    return std::string(s.substr(0, n < s.size() ? n : s.size()));
}

int text_vformat(char* out, size_t cap, const char* fmt, va_list args) {
    if (!out || cap == 0) return 0;
    if (cap > kFormatLimit) cap = kFormatLimit;
    if (!fmt) {
        out[0] = 0;
        return 0;
    }
    int n = std::vsnprintf(out, cap, fmt, args);
    if (n < 0) {
        out[0] = 0;
        return 0;
    }
    return static_cast<size_t>(n) >= cap ? static_cast<int>(cap - 1) : n;
}

int text_format(char* out, size_t cap, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = text_vformat(out, cap, fmt, args);
    va_end(args);
    return n;
}

} // namespace plat
