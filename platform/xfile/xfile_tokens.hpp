// The tokens of an X file's body, read one at a time from the text form or the binary form alike: names (the
// binary form's keywords come out as their names), strings, integers, floats, identifiers and punctuation. The
// binary form's lists come out one value at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/xfile/xfile_data.hpp"

namespace plat::xfile {

enum class Tok : uint8_t {
    kEnd,
    kError,
    kName,
    kString,
    kInteger,
    kFloat,
    kGuid,
    kOBrace,
    kCBrace,
    kOBracket,
    kCBracket,
    kSemicolon,
    kComma,
    kDot,
};

struct Token {
    Tok kind = Tok::kEnd;
    int64_t integer = 0;
    double number = 0.0;
    std::string text;
};

class Tokenizer {
public:
    // body: the bytes after the 16-byte header (already expanded when the file was compressed).
    Tokenizer(const uint8_t* body, size_t size, Form form, bool doubles);
    const Token& peek();
    Token next();
    // At most how many value tokens can still come: what bounds every count the file states.
    uint64_t values_left() const { return pending_ + (size_ - at_); }

private:
    Token read();
    Token read_text();
    Token read_binary();
    Token pending_value();
    bool take(size_t n) {
        if (n > size_ - at_) return false;
        at_ += n;
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    Form form_;
    bool doubles_;
    bool peeked_ = false;
    Token ahead_;
    // A binary list being handed out: its values left and their kind.
    uint32_t pending_ = 0;
    bool pendingFloats_ = false;
};

} // namespace plat::xfile
