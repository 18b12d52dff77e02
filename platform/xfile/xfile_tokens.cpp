// Reading the tokens of the two forms of an X file's body.
#include "platform/xfile/xfile_tokens.hpp"

#include <cstdlib>
#include <cstring>

#include "platform/bytes.hpp"

namespace plat::xfile {

namespace {

// The binary form's token words.
enum : uint16_t {
    kBinName = 1,
    kBinString = 2,
    kBinInteger = 3,
    kBinGuid = 5,
    kBinIntegerList = 6,
    kBinFloatList = 7,
    kBinOBrace = 10,
    kBinCBrace = 11,
    kBinOBracket = 14,
    kBinCBracket = 15,
    kBinDot = 18,
    kBinComma = 19,
    kBinSemicolon = 20,
    // This word and the array word below become name tokens with the text "template" and "array",
    // so the parser needs no case of its own for the binary form.
    kBinTemplate = 31,
    kBinArray = 52,
};

// Words 40-51: the member types, read as their names.
constexpr const char* kTypeWords[] = {"WORD",  "DWORD",  "FLOAT", "DOUBLE", "CHAR",    "UCHAR",
                                      "SWORD", "SDWORD", "VOID",  "STRING", "UNICODE", "CSTRING"};

Token punct(Tok kind) {
    Token t;
    t.kind = kind;
    return t;
}

// Bytes from 0x80 up are accepted so that names in other character sets pass. Digits and the minus
// sign are left to name_char(), which keeps "-5" a number while "arm-1" is one name.
bool name_start(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool name_char(uint8_t c) {
    return name_start(c) || (c >= '0' && c <= '9') || c == '-';
}

bool hex_digit(uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

// The body is not copied: the caller's bytes must stay in place as long as tokens are read.
Tokenizer::Tokenizer(const uint8_t* body, size_t size, Form form, bool doubles)
    : data_(body), size_(size), form_(form), doubles_(doubles) {}

// Reads at most one token ahead and answers the same one until next() takes it. The reference is
// to ahead_, whose content next() moves out.
const Token& Tokenizer::peek() {
    if (!peeked_) {
        ahead_ = read();
        peeked_ = true;
    }
    return ahead_;
}

Token Tokenizer::next() {
    if (peeked_) {
        peeked_ = false;
        return std::move(ahead_);
    }
    return read();
}

Token Tokenizer::read() {
    // Values left over from a binary list come before anything else, since at_ still stands inside
    // the list and the bytes there are no token words.
    if (pending_) return pending_value();
    return form_ == Form::kText ? read_text() : read_binary();
}

// Gives one value of a list as if it were a token of its own. There is no length test here because
// read_binary() has checked the whole list before setting pending_.
Token Tokenizer::pending_value() {
    Token t;
    pending_--;
    if (pendingFloats_) {
        t.kind = Tok::kFloat;
        if (doubles_) {
            const uint64_t bits = rd_u64(data_, at_);
            std::memcpy(&t.number, &bits, 8);
            at_ += 8;
        } else {
            t.number = rd_f32(data_, at_);
            at_ += 4;
        }
    } else {
        t.kind = Tok::kInteger;
        t.integer = rd_u32(data_, at_);
        at_ += 4;
    }
    return t;
}

// Each token opens with a 2-byte word that says what follows. The name "Frame" is the word 1, the
// length 5 in 4 bytes, then the five letters: 11 bytes in all.
Token Tokenizer::read_binary() {
    if (at_ == size_) return punct(Tok::kEnd);
    if (size_ - at_ < 2) return punct(Tok::kError);
    const uint16_t word = rd_u16(data_, at_);
    at_ += 2;
    Token t;
    switch (word) {
    case kBinName:
    case kBinString: {
        if (size_ - at_ < 4) return punct(Tok::kError);
        const uint32_t n = rd_u32(data_, at_);
        at_ += 4;
        // Compares with what is left rather than adding n to at_, and comes before the copy, so a
        // false length costs no memory.
        if (n > size_ - at_) return punct(Tok::kError);
        t.kind = word == kBinName ? Tok::kName : Tok::kString;
        t.text.assign(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        if (word == kBinString) {
            // The string's own end mark, a word or (in some writers) a double word whose high half is 0.
            if (size_ - at_ < 2) return punct(Tok::kError);
            const uint16_t end = rd_u16(data_, at_);
            if (end != kBinSemicolon && end != kBinComma) return punct(Tok::kError);
            at_ += 2;
            // No token has the word 0, so a 0 here can only be the high half of the mark and never
            // the start of the next token.
            if (size_ - at_ >= 2 && rd_u16(data_, at_) == 0) at_ += 2;
        }
        return t;
    }
    case kBinInteger:
        if (size_ - at_ < 4) return punct(Tok::kError);
        t.kind = Tok::kInteger;
        t.integer = rd_u32(data_, at_);
        at_ += 4;
        return t;
    case kBinGuid:
        if (!take(16)) return punct(Tok::kError);
        return punct(Tok::kGuid);
    case kBinIntegerList:
    case kBinFloatList: {
        if (size_ - at_ < 4) return punct(Tok::kError);
        const uint32_t n = rd_u32(data_, at_);
        at_ += 4;
        const size_t each = word == kBinFloatList ? (doubles_ ? 8 : 4) : 4;
        // Dividing avoids the overflow that n * each could meet. With 20 bytes left and 8-byte
        // floats, 20 / 8 = 2, so a list of 3 is refused.
        if (n > (size_ - at_) / each) return punct(Tok::kError); // a list longer than the file
        pending_ = n;
        pendingFloats_ = word == kBinFloatList;
        return read();
    }
    case kBinOBrace:
        return punct(Tok::kOBrace);
    case kBinCBrace:
        return punct(Tok::kCBrace);
    case kBinOBracket:
        return punct(Tok::kOBracket);
    case kBinCBracket:
        return punct(Tok::kCBracket);
    case kBinDot:
        return punct(Tok::kDot);
    case kBinComma:
        return punct(Tok::kComma);
    case kBinSemicolon:
        return punct(Tok::kSemicolon);
    case kBinTemplate:
        t.kind = Tok::kName;
        t.text = "template";
        return t;
    case kBinArray:
        t.kind = Tok::kName;
        t.text = "array";
        return t;
    default:
        if (word >= 40 && word <= 51) {
            t.kind = Tok::kName;
            // The table starts at word 40, so 42 is index 2, "FLOAT".
            t.text = kTypeWords[word - 40];
            return t;
        }
        return punct(Tok::kError);
    }
}

Token Tokenizer::read_text() {
    // Repeats because blanks and comments can alternate. A comment on the last line without a line
    // break ends at size_, and the next round answers kEnd.
    for (;;) {
        while (at_ < size_ && (data_[at_] == ' ' || data_[at_] == '\t' || data_[at_] == '\r' || data_[at_] == '\n'))
            at_++;
        if (at_ == size_) return punct(Tok::kEnd);
        const uint8_t c = data_[at_];
        if (c == '#' || (c == '/' && at_ + 1 < size_ && data_[at_ + 1] == '/')) {
            while (at_ < size_ && data_[at_] != '\n') at_++;
            continue;
        }
        break;
    }
    const uint8_t c = data_[at_];
    Token t;
    switch (c) {
    case '{':
        at_++;
        return punct(Tok::kOBrace);
    case '}':
        at_++;
        return punct(Tok::kCBrace);
    case '[':
        at_++;
        return punct(Tok::kOBracket);
    case ']':
        at_++;
        return punct(Tok::kCBracket);
    case ';':
        at_++;
        return punct(Tok::kSemicolon);
    case ',':
        at_++;
        return punct(Tok::kComma);
    case '.':
        // Leaves the switch for the number code below, as a dot starts no name. The dots of
        // "[...]" have no digit after them and become tokens of their own.
        if (at_ + 1 < size_ && data_[at_ + 1] >= '0' && data_[at_ + 1] <= '9') break; // a number such as .5
        at_++;
        return punct(Tok::kDot);
    case '"': {
        const size_t start = at_ + 1;
        size_t end = start;
        while (end < size_ && data_[end] != '"') end++;
        if (end == size_) return punct(Tok::kError);
        t.kind = Tok::kString;
        t.text.assign(reinterpret_cast<const char*>(data_ + start), end - start);
        at_ = end + 1;
        return t;
    }
    case '<': {
        // <xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx>
        if (size_ - at_ < 38 || data_[at_ + 37] != '>') return punct(Tok::kError);
        // Position 0 is the opening bracket, so the first eight digits stand at 1-8 and the first
        // dash at 9. The value is checked for form only and not kept.
        for (size_t i = 1; i < 37; i++) {
            const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
            if (dash ? data_[at_ + i] != '-' : !hex_digit(data_[at_ + i])) return punct(Tok::kError);
        }
        at_ += 38;
        return punct(Tok::kGuid);
    }
    default:
        break;
    }
    if (name_start(c)) {
        const size_t start = at_;
        while (at_ < size_ && name_char(data_[at_])) at_++;
        t.kind = Tok::kName;
        t.text.assign(reinterpret_cast<const char*>(data_ + start), at_ - start);
        return t;
    }
    // A number: sign, digits, a fraction, an exponent.
    const size_t start = at_;
    size_t i = at_;
    if (i < size_ && (data_[i] == '-' || data_[i] == '+')) i++;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while a lone sign is
    // an error.
    size_t digits = 0;
    bool real = false;
    while (i < size_ && data_[i] >= '0' && data_[i] <= '9') i++, digits++;
    if (i < size_ && data_[i] == '.') {
        real = true;
        i++;
        while (i < size_ && data_[i] >= '0' && data_[i] <= '9') i++, digits++;
    }
    if (digits == 0) return punct(Tok::kError);
    // The exponent is tried with its own index and taken only if digits follow: "1e5" is one
    // float, but "1e" gives the integer 1 and leaves "e" to be read as a name.
    if (i < size_ && (data_[i] == 'e' || data_[i] == 'E')) {
        size_t j = i + 1;
        if (j < size_ && (data_[j] == '-' || data_[j] == '+')) j++;
        size_t exp_digits = 0;
        while (j < size_ && data_[j] >= '0' && data_[j] <= '9') j++, exp_digits++;
        if (exp_digits) real = true, i = j;
    }
    // Leaves room in buf for the closing zero, which strtod and strtoll need because the body
    // itself has none. Up to here at_ has not moved, so an error leaves it at the number's start.
    if (i - start > 63) return punct(Tok::kError);
    char buf[64];
    std::memcpy(buf, data_ + start, i - start);
    buf[i - start] = '\0';
    at_ = i;
    if (real) {
        t.kind = Tok::kFloat;
        t.number = std::strtod(buf, nullptr);
    } else {
        t.kind = Tok::kInteger;
        t.integer = std::strtoll(buf, nullptr, 10);
    }
    return t;
}

} // namespace plat::xfile
