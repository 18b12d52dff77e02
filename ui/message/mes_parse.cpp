// The message markup: a Shift-JIS script line into character codes, with the speaker found before 「 or ：, the
// name tokens NA00-NA99 expanded from the name table, the control codes, digit pairs and the voice tag.
#include <cstring>

#include "shell/common/sys_save.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/story_services.hpp"

int32_t mes_name_placeholder_once = 0;

namespace {

constexpr uint16_t kKagi = 0x81 | 0x75 << 8;      // 「
constexpr uint16_t kColon = 0x81 | 0x46 << 8;     // ：
constexpr uint16_t kWideSpace = 0x81 | 0x40 << 8; // the full-width space of the hanging indent
constexpr int32_t kSpeakerChars = 127;            // characters of a line that can still belong to the speaker
// Every entry lives in the system file, so names set in play survive a restart.
static_assert(kMesNameCount * kMesNameSize == SIZE_SYS_SAVE_NAME_TABLE && kMesNameSize == SIZE_SYS_SAVE_NAME);

bool is_digit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// The name a token prints, at most 32 bytes and always ended.
void token_name(int32_t n, char* out) {
    const char* name = nullptr;
    if (mes_name_placeholder_once && n <= 5) name = "主人公";
    char stored[kMesNameSize + 1] = {};
    if (!name) {
        if (const char* entry = mes_name_table(n)) std::memcpy(stored, entry, kMesNameSize);
        name = stored;
    }
    if (!name[0]) name = mes_subst_text(n);
    if (!name || !name[0]) name = "（仮です）";
    const size_t len = strnlen(name, kMesNameSize);
    std::memcpy(out, name, len);
    out[len] = '\0';
}

struct Parse {
    uint16_t* codes;
    int32_t n = 0;
    int32_t name_mode, columns;
    bool open = true;   // the speaker part, until a speaker or a code closes it
    bool found = false; // a speaker was found
    char* speaker;
    int32_t speaker_len = 0; // bytes
    int32_t row_chars = 0;   // double-byte characters emitted on this row, for the hanging indent

    void put(uint16_t c) {
        if (n < kMesCodeMax - 1) codes[n++] = c;
    }
    void put_wide(uint16_t c) {
        if (name_mode == kMesNameHang && found && row_chars >= columns) {
            const int32_t indent = speaker_len / 2 + 1;
            for (int32_t i = 0; i < indent; i++) put(kWideSpace);
            row_chars = indent;
        }
        put(c);
        row_chars++;
    }
    void put_control(uint16_t c) {
        put(c);
        open = false;
        if (c == kMesCodeCR || c == kMesCodeCL) row_chars = 0;
    }
};

// The content of a "[...]" tag starting after the bracket, without spaces, walked by characters (a "]" can be the
// second byte of a double-byte character); the position after the "]", or null when the tag is never closed.
const uint8_t* read_tag(const uint8_t* p, char* content) {
    int32_t len = 0;
    while (*p && *p != ']') {
        const int32_t size = *p >= 0x80 ? 2 : 1;
        if (size == 2 && !p[1]) return nullptr;
        if (*p != ' ' && len + size < kMesVoiceSize) {
            std::memcpy(content + len, p, static_cast<size_t>(size));
            len += size;
        }
        p += size;
    }
    content[len] = '\0';
    return *p == ']' ? p + 1 : nullptr;
}

} // namespace

char* mes_name_table(int32_t n) {
    if (n < 0 || n >= kMesNameCount) return nullptr;
    return reinterpret_cast<char*>(sys_save + OFF_SYS_SAVE_NAME_TABLE + SIZE_SYS_SAVE_NAME * static_cast<uint32_t>(n));
}

int32_t mes_parse_line(const char* line, uint16_t* codes, char* voice, char* speaker, int32_t name_mode,
                       int32_t columns) {
    char voice_scratch[kMesVoiceSize], speaker_scratch[kMesSpeakerSize];
    if (!voice) voice = voice_scratch;
    if (!speaker) speaker = speaker_scratch;
    voice[0] = speaker[0] = '\0';
    Parse s{codes, 0, name_mode, columns, true, false, speaker};
    const uint8_t* p = reinterpret_cast<const uint8_t*>(line ? line : "");
    int32_t read = 0;
    while (*p) {
        const uint8_t c = *p;
        if (c >= 0x80) {
            if (!p[1]) break; // a first byte with nothing after it
            const uint16_t ch = static_cast<uint16_t>(c | p[1] << 8);
            p += 2;
            read++;
            if (s.open && (ch == kKagi || ch == kColon)) {
                s.open = false;
                s.found = true;
                if (name_mode == kMesNameCut) s.n = 0;
                if (ch == kColon) continue;
            } else if (s.open && read <= kSpeakerChars && s.speaker_len + 2 < kMesSpeakerSize) {
                speaker[s.speaker_len++] = static_cast<char>(ch & 0xFF);
                speaker[s.speaker_len++] = static_cast<char>(ch >> 8);
                speaker[s.speaker_len] = '\0';
            }
            s.put_wide(ch);
            continue;
        }
        read++;
        if (c == 'N' && p[1] == 'A') {
            p += 2;
            int32_t nn = 0;
            for (int32_t i = 0; i < 2; i++) {
                nn *= 10;
                if (!*p || *p >= 0x80) continue; // nothing more of the token to read
                if (is_digit(*p)) nn += *p - '0';
                p++;
            }
            char name[kMesNameSize + 1];
            token_name(nn, name);
            for (const uint8_t* q = reinterpret_cast<const uint8_t*>(name); *q;) {
                if (*q >= 0x80 && q[1]) {
                    s.put(static_cast<uint16_t>(q[0] | q[1] << 8));
                    q += 2;
                } else {
                    s.put(*q++);
                }
            }
            s.open = false;
            if (p[0] == 0x81 && (p[1] == 0x75 || p[1] == 0x46)) {
                if (name_mode == kMesNameCut) s.n = 0;
                if (p[1] == 0x46 && name_mode != kMesNameHang) p += 2;
            }
            continue;
        }
        if (c == '\r' || c == '\n') {
            p += c == '\r' && p[1] == '\n' ? 2 : 1;
            s.put_control(kMesCodeCR);
            continue;
        }
        const uint16_t pair = static_cast<uint16_t>(c | p[1] << 8);
        if (pair == kMesCodeCL || pair == kMesCodeCR || pair == kMesCodeSE || pair == kMesCodeSI ||
            pair == kMesCodeWA) {
            p += 2;
            s.put_control(pair);
            continue;
        }
        if (is_digit(c)) {
            // Digits travel in pairs; a digit before a double-byte character goes alone, so the character stays whole.
            const bool paired = p[1] && p[1] < 0x80;
            s.put(paired ? pair : c);
            p += paired ? 2 : 1;
            continue;
        }
        if (c == '[') {
            char content[kMesVoiceSize];
            const uint8_t* after = read_tag(p + 1, content);
            if (!after) break; // a tag left open takes the rest of the line with it
            if (content[0] == 'V') std::memcpy(voice, content, std::strlen(content) + 1);
            p = after;
            continue;
        }
        p++;
    }
    s.codes[s.n] = 0;
    if (!s.found) speaker[0] = '\0';
    mes_name_placeholder_once = 0;
    return s.n;
}
