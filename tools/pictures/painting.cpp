// Drawing a described picture, step by step.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "description.hpp"

namespace {

// Styles may use styles, this deep.
constexpr int kStyleDepth = 8;

// Draws a described picture by running its steps in order on one shared sheet. Each step is split
// into words, matched by its first word and the shape of the rest, and its numbers are moved and
// scaled before a drawing call. Steps that wrap other steps, and styles, call the same entry again
// with a changed place or a greater depth. A failure returns false up through all the calls, and
// the message of the innermost step is the one kept.
bool parse_colour(const std::string& v, uint32_t* rgba) {
    if (v.size() != 6 && v.size() != 8) return false;
    for (char c : v)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    // Six digits get full opacity: "112233" becomes 0x112233FF. Eight digits already hold the
    // alpha in their last two.
    const auto n = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 16));
    *rgba = v.size() == 8 ? n : n << 8 | 0xFF;
    return true;
}

// "a,b,c" into exactly `count` numbers; a count of 0 takes the points of a polygon (three pairs or more).
bool parse_numbers(const std::string& v, size_t count, std::vector<int>* out) {
    out->clear();
    std::stringstream in(v);
    for (std::string part; std::getline(in, part, ',');) {
        char* end = nullptr;
        const long n = std::strtol(part.c_str(), &end, 10);
        // The whole part must be used up by strtol, so "12x" and the gap in "1,,2" are refused.
        if (part.empty() || *end || n < -100000 || n > 100000) return false;
        out->push_back(static_cast<int>(n));
    }
    return count ? out->size() == count : out->size() >= 6 && out->size() % 2 == 0;
}

// The text with full-width letters, digits and signs made plain ASCII, and letters upper case.
std::string folded(const std::string& utf8) {
    std::string out;
    for (uint32_t cp : codepoints(utf8)) {
        // The full-width forms lie at a fixed distance from ASCII: 0xFF21 less 0xFEE0 is 0x41, the
        // letter A.
        if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;
        if (cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
        // Any other character becomes a question mark, which cannot be part of a label.
        out += cp < 0x80 ? static_cast<char>(cp) : '?';
    }
    return out;
}

// Where a step lands: moved by (x, y) and scaled by percent (styles drawn at another size).
struct Place {
    int x = 0, y = 0, percent = 100;
    // Integer division drops the fraction: 5 at 50 percent is 2.
    int size(int v) const { return v * percent / 100; }
    int px(int v) const { return x + size(v); }
    int py(int v) const { return y + size(v); }
    // The offset is measured in the current scale and the percentages multiply. From x 10 at 50
    // percent, then(20, 0, 50) gives x 20 at 25 percent.
    Place then(int dx, int dy, int p) const { return {px(dx), py(dy), percent * p / 100}; }
};

// Holds references only, so the picture, descriptions, drawer and sheet must outlive it. The place
// of the current step and the first error are kept between calls.
class Painter {
public:
    Painter(const PictureDescription& p, const Descriptions& all, GlyphDrawer& drawer, Sheet& sheet)
        : picture_(p), all_(all), drawer_(drawer), sheet_(sheet) {}

    // The depth counts nested styles only; the other wrapping steps pass it on unchanged.
    bool run(const std::string& text, const std::string& where, const Place& at, int depth) {
        where_ = where;
        std::istringstream in(text);
        std::string kind;
        in >> kind;
        std::vector<std::string> w;
        // Reading stops after four words, so a size of 4 means four or more. Steps with free text
        // fetch the remainder from the line itself, which keeps its inner spaces.
        for (std::string word; w.size() < 4 && in >> word;) w.push_back(word);
        std::vector<int> n;
        uint32_t c1 = 0, c2 = 0;
        auto rest_after = [&](size_t words) { return rest_of(text, words + 1); };
        // Parses the first word as numbers and the word at colour_at as a colour, then places the
        // numbers. Placing comes last because it changes n in place and must happen once. A count
        // of 0, for polygons, treats all the numbers as points.
        auto shape = [&](size_t numbers, size_t colour_at) {
            return w.size() > colour_at && parse_numbers(w[0], numbers, &n) && parse_colour(w[colour_at], &c1) &&
                   placed(n, at, numbers ? 1 : n.size() / 2);
        };
        if (kind == "fill" && w.size() == 1 && parse_colour(w[0], &c1)) {
            // Fill and tint cover the whole sheet and ignore the place, even inside a style that
            // is moved or scaled.
            paint_rect(sheet_, 0, 0, sheet_.width, sheet_.height, c1);
        } else if (kind == "tint" && w.size() == 1 && parse_colour(w[0], &c1)) {
            paint_tint(sheet_, c1);
        } else if (kind == "rect" && w.size() == 2 && shape(4, 1)) {
            paint_rect(sheet_, n[0], n[1], n[2], n[3], c1);
        } else if (kind == "clear" && w.size() == 1 && parse_numbers(w[0], 4, &n) && placed(n, at, 1)) {
            sheet_.fill(n[0], n[1], n[2], n[3], 0);
        } else if (kind == "frame" && w.size() == 2 && shape(5, 1)) {
            paint_frame(sheet_, n[0], n[1], n[2], n[3], n[4], c1);
        } else if (kind == "gradient" && (w.size() == 3 || (w.size() == 4 && w[3] == "across")) && shape(4, 1) &&
                   parse_colour(w[2], &c2)) {
            paint_gradient(sheet_, n[0], n[1], n[2], n[3], c1, c2, w.size() == 4);
        } else if (kind == "ellipse" && w.size() == 2 && shape(4, 1)) {
            paint_ellipse(sheet_, n[0], n[1], n[2], n[3], c1);
        } else if (kind == "polygon" && w.size() == 2 && shape(0, 1)) {
            paint_polygon(sheet_, n, c1);
        } else if (kind == "text" && w.size() == 4 && shape(2, 2)) {
            // atoi gives 0 for a word that is not a number, and write then refuses it as too
            // small. The limits there apply to the scaled size.
            return write(rest_after(3), n[0], n[1], at.size(std::atoi(w[1].c_str())), c1, nullptr);
        } else if (kind == "caption" && w.size() == 4 && shape(4, 2)) {
            return write(rest_after(3), n[0], n[1], at.size(std::atoi(w[1].c_str())), c1, &n);
        } else if (kind == "digits" && w.size() == 1) {
            return digits(w[0], at);
        } else if ((kind == "repeat" || kind == "at" || kind == "scaled") && w.size() >= 2) {
            return again(kind, text, at, depth);
        } else if (all_.styles.count(kind)) {
            // Styles are tried last, so a style named like a built-in step is reached only when
            // the words do not fit that step.
            return style(kind, rest_after(0), at, depth);
        } else {
            return fail("not a step: " + text);
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& why) {
        // Only the first message is kept, so an outer step cannot replace the more exact one from
        // inside.
        if (error_.empty()) error_ = where_ + ": " + picture_.label + ": " + why;
        return false;
    }

    // The text after the first `words` words of the line.
    static std::string rest_of(const std::string& text, size_t words) {
        // Each round skips blanks and then one word; a line with too few words gives an empty
        // text. With 4 words, "text 1,2 20 FFFFFF Two  words" leaves "Two  words".
        size_t at = 0;
        for (size_t i = 0; i < words; i++) {
            at = text.find_first_not_of(" \t", at);
            at = at == std::string::npos ? text.size() : text.find_first_of(" \t", at);
            if (at == std::string::npos) at = text.size();
        }
        const size_t from = text.find_first_not_of(" \t", at);
        return from == std::string::npos ? "" : text.substr(from);
    }

    // The first `points` pairs of numbers are points, moved and scaled; the numbers after them are sizes, scaled.
    static bool placed(std::vector<int>& n, const Place& at, size_t points) {
        // At x 5, y 5 and 50 percent, the rectangle 10,20,30,40 becomes 10,15,15,20: the corner is
        // moved and scaled, the width and height only scaled.
        for (size_t i = 0; i < n.size(); i++)
            n[i] = i < 2 * points ? (i % 2 == 0 ? at.px(n[i]) : at.py(n[i])) : at.size(n[i]);
        return true;
    }

    // No picture shows a label's name: neither its own (with or without "CID_") nor any other.
    bool names_a_label(const std::string& text) {
        // Relies on the label starting with "CID_", as the reader demands. For CID_HP the stem is
        // HP, so "hp" in any case or width is refused.
        const std::string plain = folded(text), stem = picture_.label.substr(4);
        // fail returns false, so the negation reports that a label was found.
        if (plain.find("CID_") != std::string::npos || plain.find(stem) != std::string::npos)
            return !fail("the text \"" + text + "\" names a picture label");
        return false;
    }

    bool write(const std::string& text, int x, int y, int size, uint32_t rgba, const std::vector<int>* box) {
        if (size < 6 || size > 400 || text.empty()) return fail("a text wants a size of 6-400 and words");
        if (names_a_label(text)) return false;
        const int width = drawer_.measure(text, size);
        // A negative width is how the drawer reports a character it cannot draw, so this is tested
        // before the width is used for centring.
        if (width < 0) return fail("the font has no picture of a character of \"" + text + "\"");
        if (box) {
            // Only captions pass a box. A text 60 wide in a box 100 wide starts 20 further right;
            // one that is too large is refused, not shrunk.
            if (width > (*box)[2] || size > (*box)[3]) return fail("\"" + text + "\" does not fit its rectangle");
            x += ((*box)[2] - width) / 2;
            y += ((*box)[3] - size) / 2;
        }
        // Light letters stand on a dark shadow; dark letters need none.
        const int luma = (static_cast<int>(rgba >> 24) * 299 + static_cast<int>(rgba >> 16 & 0xFF) * 587 +
                          static_cast<int>(rgba >> 8 & 0xFF) * 114) /
                         1000;
        // The shift drops the alpha, so text takes only the red, green and blue of its colour. The
        // shadow grows with the size: 1 at size 12, 3 at size 60.
        drawer_.write(sheet_, text, size, x, y, rgba >> 8, luma > 128 ? std::max(1, size / 20) : 0);
        return true;
    }

    bool digits(const std::string& row, const Place& at) {
        int x = 0, y = 0, w = 0, h = 0, step = 0, used = 0;
        // The %n stores how many characters were read and is not counted in the result, so five
        // numbers give 5.
        if (std::sscanf(row.c_str(), "%d,%d,%d,%d,%d%n", &x, &y, &w, &h, &step, &used) != 5)
            return fail("a digit row is x,y,w,h,step,h|v,RGB[,CHARS]");
        // Only the five numbers are rewritten; the direction, colour and characters are copied as
        // they stand, starting at the comma after the step.
        const std::string moved = std::to_string(at.px(x)) + "," + std::to_string(at.py(y)) + "," +
                                  std::to_string(at.size(w)) + "," + std::to_string(at.size(h)) + "," +
                                  std::to_string(at.size(step)) + row.substr(static_cast<size_t>(used));
        size_t chars = std::string::npos, from = 0; // after the seventh comma: the row's own characters
        // With fewer than seven commas chars ends as npos and there is no text of the row's own to
        // check.
        for (int commas = 0; commas < 7 && from <= moved.size(); commas++) {
            chars = moved.find(',', from);
            from = chars == std::string::npos ? moved.size() + 1 : chars + 1;
        }
        if (chars != std::string::npos && names_a_label(moved.substr(chars + 1))) return false;
        if (!make_digit_sheet(drawer_, sheet_, moved)) return fail("a digit row is x,y,w,h,step,h|v,RGB[,CHARS]");
        return true;
    }

    // "at X,Y STEP", "scaled PERCENT STEP" or "repeat N DX,DY STEP".
    bool again(const std::string& kind, const std::string& text, const Place& at, int depth) {
        std::istringstream in(text);
        std::string word, first;
        in >> word >> first;
        std::vector<int> d;
        // These defaults serve "at": one pass, no change of scale.
        int times = 1, percent = 100;
        bool good = true;
        if (kind == "scaled") {
            percent = std::atoi(first.c_str());
            good = percent >= 5 && percent <= 1000;
            d = {0, 0};
        } else if (kind == "repeat") {
            std::string offset;
            in >> offset;
            times = std::atoi(first.c_str());
            good = times >= 1 && times <= 1000 && parse_numbers(offset, 2, &d);
        } else {
            good = parse_numbers(first, 2, &d);
        }
        if (!good) return fail("at X,Y STEP, scaled PERCENT STEP or repeat N DX,DY STEP");
        // A copy of the place, because a nested style overwrites where_ and the next pass must
        // report the original line.
        const std::string step = rest_of(text, kind == "repeat" ? 3 : 2), where = where_;
        for (int i = 0; i < times; i++) {
            // The first copy of a repeat stays where it is: "repeat 3 10,0" draws at 0, 10 and 20.
            // The "at" step applies its offset once.
            const int k = kind == "repeat" ? i : 1;
            // The inner step is always shorter than the text it came from, so this nesting ends
            // without a depth limit.
            if (!run(step, where, at.then(d[0] * k, d[1] * k, percent), depth)) return false;
        }
        return true;
    }

    bool style(const std::string& name, const std::string& args_text, const Place& at, int depth) {
        // Stops a style that uses itself, directly or through others: depths 0 to 7 run and the
        // next use fails.
        if (depth >= kStyleDepth) return fail("styles used " + std::to_string(kStyleDepth) + " deep");
        std::istringstream in(args_text);
        std::vector<std::string> args;
        for (std::string a; in >> a;) args.push_back(a);
        // Kept because each step run below overwrites where_; the message then names both the
        // using line and the style's own line.
        const std::string use = where_;
        for (const StepLine& line : all_.styles.at(name)) {
            std::string text;
            for (size_t i = 0; i < line.text.size(); i++) {
                // At the end of the line d is 0, so a last "$" stays as it is, and so does "$0".
                const char d = i + 1 < line.text.size() ? line.text[i + 1] : 0;
                if (line.text[i] != '$' || d < '1' || d > '9') {
                    text += line.text[i];
                    continue;
                }
                // One digit only: "$12" is the first word followed by a 2. Words that are put in
                // are not searched for "$" again, and surplus words are ignored.
                const size_t k = static_cast<size_t>(d - '1');
                if (k >= args.size()) return fail("style " + name + " wants word " + d + " (" + line.where + ")");
                text += args[k];
                i++;
            }
            if (!run(text, use + " (" + name + ", " + line.where + ")", at, depth + 1)) return false;
        }
        return true;
    }

    const PictureDescription& picture_;
    const Descriptions& all_;
    GlyphDrawer& drawer_;
    Sheet& sheet_;
    std::string where_, error_;
};

} // namespace

bool paint_picture(const PictureDescription& picture, const Descriptions& all, GlyphDrawer& drawer, Sheet& out,
                   std::string* error) {
    // Whatever the sheet held is replaced. If a step fails, the sheet keeps what the steps before
    // it drew, so the result is usable only on true.
    out = Sheet(picture.width, picture.height);
    Painter painter(picture, all, drawer, out);
    for (const StepLine& step : picture.steps)
        if (!painter.run(step.text, step.where, Place{}, 0)) {
            *error = painter.error();
            return false;
        }
    return true;
}
