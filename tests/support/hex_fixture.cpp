/*
 * Turns the text of a fixture into bytes in one pass. The text is cut into lines, and each line
 * appends to the same output vector, whose current size serves as the write position for "at" and
 * "size". An error travels up as text: the line parser gives the reason, the next level adds the
 * line number, and the loader reports it as a test failure with the fixture's name.
 */
#include "hex_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Base 0 lets the prefix choose the base, so 16 and 0x10 give the same value. The whole word must
// be used up: 12z fails.
bool parse_number(std::string_view word, uint64_t* v) {
    std::string w(word);
    if (w.empty()) return false;
    char* end = nullptr;
    *v = std::strtoull(w.c_str(), &end, 0);
    return end && *end == '\0';
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One line into out; an error text, or empty.
std::string parse_line(std::string_view line, std::vector<uint8_t>* out) {
    size_t i = 0;
    // Counting '\r' as blank lets files with CRLF line ends parse, since lines are cut at '\n'
    // only.
    auto blank = [&] { return i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'); };
    while (true) {
        while (blank()) i++;
        if (i >= line.size() || line[i] == '#') return {};
        if (line[i] == '"') {
            // A '#' in quotes is taken as text here, before the comment test can see it.
            for (i++; i < line.size() && line[i] != '"'; i++) {
                char c = line[i];
                if (static_cast<unsigned char>(c) >= 0x80)
                    return "text in quotes must be ASCII (write other bytes in hex)";
                if (c == '\\') {
                    // Steps onto the escaped character, so an escaped quote does not end the loop.
                    if (++i >= line.size()) return "a line that ends inside an escape";
                    switch (line[i]) {
                    case 'r':
                        c = '\r';
                        break;
                    case 'n':
                        c = '\n';
                        break;
                    case 't':
                        c = '\t';
                        break;
                    case '0':
                        c = '\0';
                        break;
                    case '\\':
                        c = '\\';
                        break;
                    case '"':
                        c = '"';
                        break;
                    default:
                        return std::string("an unknown escape \\") + line[i];
                    }
                }
                out->push_back(static_cast<uint8_t>(c));
            }
            if (i >= line.size()) return "text without its closing quote";
            i++;
            continue;
        }
        // A word ends only at a blank or '#', so a quote directly after a byte joins that word and
        // is refused below.
        size_t start = i;
        while (i < line.size() && !blank() && line[i] != '#') i++;
        std::string_view word = line.substr(start, i - start);
        if (word == "at" || word == "size") {
            while (blank()) i++;
            size_t num = i;
            while (i < line.size() && !blank() && line[i] != '#') i++;
            uint64_t v = 0;
            if (!parse_number(line.substr(num, i - num), &v)) return "\"" + std::string(word) + "\" needs a number";
            // With 4 bytes written, "at 4" changes nothing, "at 8" adds four zeros and "at 3" is
            // an error, so written bytes are never cut off.
            if (v < out->size())
                return std::string(word) + " " + std::to_string(v) + " lies before the " + std::to_string(out->size()) +
                       " bytes already written";
            out->resize(v, 0);
            continue;
        }
        if (word.size() != 2 || hex_digit(word[0]) < 0 || hex_digit(word[1]) < 0)
            return "\"" + std::string(word) + "\" is not a byte (two hex digits)";
        // For example 1f gives 1 * 16 + 15 = 31.
        out->push_back(static_cast<uint8_t>(hex_digit(word[0]) * 16 + hex_digit(word[1])));
    }
}

} // namespace

// On failure the output keeps the bytes parsed before the error, and error may be null.
bool parse_hex_fixture(std::string_view text, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without the npos case end + 1 would wrap to 0 and the last line would be parsed forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        number++;
        std::string why = parse_line(line, out);
        if (!why.empty()) {
            if (error) *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}

std::string fixture_path(const std::string& rel) {
    const char* src = std::getenv("QX_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/fixtures/" + rel;
}

std::vector<uint8_t> hex_fixture(const std::string& rel) {
    std::ifstream in(fixture_path(rel), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes;
    std::string error;
    // Checked apart from parsing, because a file that did not open reads as empty text, which
    // parses without error.
    if (!in.is_open()) {
        ADD_FAILURE() << "no fixture " << fixture_path(rel);
    } else if (!parse_hex_fixture(text, &bytes, &error)) {
        // ADD_FAILURE does not stop the test, so the caller goes on with an empty vector.
        ADD_FAILURE() << rel << ": " << error;
        bytes.clear();
    }
    return bytes;
}
