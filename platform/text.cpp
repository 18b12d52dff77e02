#include "platform/text.hpp"

#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <mutex>

namespace plat {
namespace {

// Characters that CP932 cannot hold ("é", "ñ", and "¥", which it would turn into a backslash) and the bytes of
// names that are not UTF-8 cross CP932 text as two user-defined characters (lead 0xF0-0xF9, trail 0x80-0xFC), each
// carrying a number below 1,250; the way back turns the pair into the original again. A folder named with such a
// character thus keeps its name through every game path. Pairs that would give back ASCII or a control character
// are not taken as such a pair, so no separator can be smuggled in this way.
constexpr uint32_t kPairUnit = 1250;
constexpr uint32_t kRawByteBase = 0x110000; // + the byte: a byte of a name that is not UTF-8
constexpr uint32_t kFirstEscaped = 0xA0;    // below: ASCII and control characters, never carried in a pair
constexpr uint32_t kUserAreaFirst = 0xE000; // the private-use characters CP932's user-defined area maps to
constexpr uint32_t kUserAreaLast = 0xE757;

struct Converters {
    std::mutex lock;
    iconv_t to_utf8 = iconv_open("UTF-8", "CP932");
    iconv_t to_cp932 = iconv_open("CP932", "UTF-8");
};

// glibc's "SHIFT_JIS" refuses the vendor rows (circled digits and the icon characters from 0x8740), "CP932" has them.
Converters& converters() {
    static Converters c;
    return c;
}

// Converts as far as it goes; an invalid or cut-off sequence becomes `bad` (one byte skipped) when `bad` is given,
// else the conversion stops and answers false.
bool convert(iconv_t cd, std::string_view in, const char* bad, std::string* out) {
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        out->append(in);
        return true;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buf[256];
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof(buf);
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out->append(buf, dst - buf);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            if (!bad) return false;
            out->append(bad);
            src++;
            left--;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return true;
}

bool pair_lead(unsigned char c) {
    return c >= 0xF0 && c <= 0xF9;
}
bool pair_trail(unsigned char c) {
    return c >= 0x80 && c <= 0xFC;
}

void append_pair(uint32_t value, std::string* out) {
    for (uint32_t unit : {value / kPairUnit, value % kPairUnit}) {
        out->push_back(static_cast<char>(0xF0 + unit / 125));
        out->push_back(static_cast<char>(0x80 + unit % 125));
    }
}

// The value of the pair at s[at], or -1 when the four bytes there are not a pair this conversion makes.
int64_t pair_at(std::string_view s, size_t at) {
    if (at + 4 > s.size()) return -1;
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[at + i]); };
    if (!pair_lead(b(0)) || !pair_trail(b(1)) || !pair_lead(b(2)) || !pair_trail(b(3))) return -1;
    uint32_t hi = (b(0) - 0xF0u) * 125 + (b(1) - 0x80u), lo = (b(2) - 0xF0u) * 125 + (b(3) - 0x80u);
    uint32_t v = hi * kPairUnit + lo;
    bool character = v >= kFirstEscaped && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF);
    bool raw_byte = v >= kRawByteBase + 0x80 && v <= kRawByteBase + 0xFF;
    return character || raw_byte ? static_cast<int64_t>(v) : -1;
}

void append_utf8(uint32_t cp, std::string* out) {
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// True when CP932 text holds a character of the user-defined area, which this conversion reserves for its pairs.
bool has_user_area(std::string_view cp932) {
    for (size_t i = 0; i < cp932.size(); i++) {
        unsigned char c = static_cast<unsigned char>(cp932[i]);
        if (pair_lead(c)) return true;
        if (sjis_lead(c)) i++;
    }
    return false;
}

} // namespace

std::string cp932_to_utf8(std::string_view cp932) {
    Converters& c = converters();
    std::lock_guard<std::mutex> guard(c.lock);
    std::string out;
    out.reserve(cp932.size() * 2);
    size_t run = 0; // start of the text not yet converted
    for (size_t i = 0; i < cp932.size();) {
        unsigned char b = static_cast<unsigned char>(cp932[i]);
        int64_t v = pair_lead(b) ? pair_at(cp932, i) : -1;
        if (v < 0) {
            i += sjis_lead(b) && i + 1 < cp932.size() ? 2 : 1;
            continue;
        }
        convert(c.to_utf8, cp932.substr(run, i - run), "\xEF\xBF\xBD", &out);
        if (v >= kRawByteBase)
            out.push_back(static_cast<char>(v - kRawByteBase));
        else
            append_utf8(static_cast<uint32_t>(v), &out);
        i += 4;
        run = i;
    }
    convert(c.to_utf8, cp932.substr(run), "\xEF\xBF\xBD", &out);
    return out;
}

std::string utf8_to_cp932(std::string_view utf8) {
    Converters& c = converters();
    std::lock_guard<std::mutex> guard(c.lock);
    // Most text converts whole and comes back unchanged.
    std::string out, back;
    out.reserve(utf8.size());
    if (convert(c.to_cp932, utf8, nullptr, &out) && !has_user_area(out) && convert(c.to_utf8, out, nullptr, &back) &&
        back == utf8)
        return out;
    // Otherwise character by character: what does not come back unchanged travels as a pair.
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        size_t len = utf8_sequence(utf8, i, &cp);
        if (len == 0) {
            append_pair(kRawByteBase + static_cast<unsigned char>(utf8[i]), &out);
            i++;
            continue;
        }
        std::string_view one = utf8.substr(i, len);
        i += len;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        std::string mapped, again;
        bool kept = !(cp >= kUserAreaFirst && cp <= kUserAreaLast) && convert(c.to_cp932, one, nullptr, &mapped) &&
                    convert(c.to_utf8, mapped, nullptr, &again) && again == one;
        if (kept) {
            out += mapped;
        } else if (cp < kFirstEscaped) {
            for (char byte : one) append_pair(kRawByteBase + static_cast<unsigned char>(byte), &out);
        } else {
            append_pair(cp, &out);
        }
    }
    return out;
}

size_t utf8_sequence(std::string_view s, size_t at, uint32_t* cp) {
    if (at >= s.size()) return 0;
    unsigned char c = static_cast<unsigned char>(s[at]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || at + len > s.size()) return 0;
    uint32_t v = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (size_t i = 1; i < len; i++) {
        unsigned char t = static_cast<unsigned char>(s[at + i]);
        if ((t & 0xC0) != 0x80) return 0;
        v = (v << 6) | (t & 0x3F);
    }
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kLeast[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *cp = v;
    return len;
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
