// Reading picture descriptions: headers at the start of a line, their steps indented below them.
#include "description.hpp"

#include <cstdio>
#include <fstream>
#include <set>

#include "gfx/texfile_layout.hpp"
#include "shell/common/archive_layout.hpp"

namespace {

// Reads a description file line by line into styles and pictures. A line without indentation is a
// header and opens a new block; an indented line is added to the open block as a step, unparsed,
// together with its place in the file. Headers are checked strictly, and the first bad line ends
// the reading with a message. What was read before that line stays in the result.
bool is_label(const std::string& w) {
    if (w.rfind("CID_", 0) != 0 || w.size() == 4 || w.size() > static_cast<size_t>(kArchiveImageLabelMax)) return false;
    for (char c : w)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

bool is_name(const std::string& w) {
    if (w.empty()) return false;
    for (char c : w)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// The carriage return is cut only at the end, where getline leaves it in files with \r\n line
// ends.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

} // namespace

bool read_descriptions(const std::string& path, bool styles_only, Descriptions& into, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    std::set<std::string> labels;
    // Labels from files read earlier count as well, so a picture cannot be described twice across
    // files.
    for (const PictureDescription& p : into.pictures) labels.insert(p.label);
    // Points at the steps being filled. Adding a picture may move the earlier ones in memory, so
    // the pointer is set again right after each push_back.
    std::vector<StepLine>* block = nullptr;
    std::vector<StepLine> skipped; // the steps of a picture left out
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        number++;
        const std::string where = path + ":" + std::to_string(number);
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            *error = where + ": " + why;
            return false;
        };
        // Tested on the raw line, because the trimmed text has lost its indentation.
        if (line[0] == ' ' || line[0] == '\t') {
            if (!block) return fail("a step before any picture or style");
            block->push_back({where, text});
            continue;
        }
        char first[64] = {}, second[64] = {}, rest[8] = {};
        // The third word is read only to be noticed: a header with anything after its two words
        // gives 3 and is refused.
        const int words = std::sscanf(text.c_str(), "%63s %63s %7s", first, second, rest);
        if (words == 2 && std::string(first) == "style" && is_name(second)) {
            if (into.styles.count(second)) return fail(std::string("style ") + second + " twice");
            block = &into.styles[second];
            continue;
        }
        int w = 0, h = 0;
        char tail = 0;
        // The %c catches what follows the size: "64x32" yields 2 values and passes, "64x32px"
        // yields 3 and fails.
        if (words != 2 || !is_label(first) || std::sscanf(second, "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 ||
            w > static_cast<int>(TEXFILE_MAX_CANVAS) || h > static_cast<int>(TEXFILE_MAX_CANVAS))
            return fail("not a picture (CID_LABEL WxH) nor a style (style name)");
        // The header has been checked by now, so a malformed picture is an error even here. Its
        // steps go to a throwaway list instead of landing in the style above it.
        if (styles_only) {
            skipped.clear();
            block = &skipped;
            continue;
        }
        if (!labels.insert(first).second) return fail(std::string(first) + " twice");
        into.pictures.push_back({first, w, h, where, {}});
        block = &into.pictures.back().steps;
    }
    return true;
}
