/*
 * Finds the pixels of a demo picture that its word steps change, and uses them to find window
 * texts that would stand on such pixels. picture_words looks up the description file, paints the
 * picture once whole and once with the word steps removed, and marks each pixel where the two
 * differ. waku_texts_on_words asks for that mask under the name of the window's picture and tests
 * each entry's rectangle against it.
 */
#include "picture_words.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "canvas.hpp"
#include "description.hpp"
#include "gfx/tex_data.hpp"
#include "waku_entries.hpp"

namespace fs = std::filesystem;

namespace {

// A step that writes words, also when moved, scaled or repeated.
bool writes_words(const std::string& step) {
    std::istringstream in(step);
    std::string kind, skip;
    in >> kind;
    // Steps over the movers to the step they wrap: "repeat A B at C text" skips A and B, then C,
    // and ends on "text". "repeat" has two arguments, the others one.
    while (kind == "at" || kind == "scaled" || kind == "repeat") {
        in >> skip;
        if (kind == "repeat") in >> skip;
        // A failed read at the end of the line leaves the string as it was, so without the clear a
        // step that ends after a mover would loop forever.
        kind.clear();
        in >> kind;
    }
    return kind == "text" || kind == "caption" || kind == "digits";
}

void drop_words(std::vector<StepLine>& steps) {
    steps.erase(std::remove_if(steps.begin(), steps.end(), [](const StepLine& s) { return writes_words(s.text); }),
                steps.end());
}

// The description file that draws the label: a line that starts with it.
fs::path file_of(const fs::path& folder, const std::string& label) {
    for (const auto& f : fs::directory_iterator(folder)) {
        if (f.path().extension() != ".txt") continue;
        std::ifstream in(f.path());
        // The blank or tab after the label keeps a longer label that begins with the same letters
        // from matching.
        for (std::string line; std::getline(in, line);)
            if (line.rfind(label + " ", 0) == 0 || line.rfind(label + "\t", 0) == 0) return f.path();
    }
    return {};
}

} // namespace

bool PictureWords::any_in(int x, int y, int w, int h) const {
    // Clipped on both sides, so x = -5 with w = 10 looks at columns 0 to 4. A rectangle wholly
    // outside or without area finds nothing.
    for (int py = std::max(y, 0); py < std::min(y + h, height); py++)
        for (int px = std::max(x, 0); px < std::min(x + w, width); px++)
            if (on[static_cast<size_t>(py) * width + px]) return true;
    return false;
}

bool picture_words(const std::string& label, PictureWords* out, std::string* error) {
    const char* source = std::getenv("QX_SOURCE_DIR");
    if (!source) {
        *error = "QX_SOURCE_DIR names the source tree (ctest sets it)";
        return false;
    }
    const fs::path folder = fs::path(source) / "demo" / "pictures";
    const fs::path file = file_of(folder, label);
    if (file.empty()) {
        *error = label + " is described in no file of " + folder.string();
        return false;
    }
    Descriptions all;
    if (!read_descriptions((folder / "styles.txt").string(), true, all, error) ||
        !read_descriptions(file.string(), false, all, error))
        return false;
    // Only steps are taken out of the copy and no picture is, so index i below means the same
    // picture in both lists. Styles need the same treatment, since a picture can draw words
    // through them.
    Descriptions plain = all;
    for (PictureDescription& p : plain.pictures) drop_words(p.steps);
    for (auto& [name, steps] : plain.styles) drop_words(steps);
    // A line may start with the label without describing it (a style's name, say): the search ends with the list.
    const auto is_it = [&](const PictureDescription& p) { return p.label == label; };
    const auto found = std::find_if(all.pictures.begin(), all.pictures.end(), is_it);
    if (found == all.pictures.end()) {
        *error = label + " heads a line of " + file.string() + " but is no picture there";
        return false;
    }
    const size_t i = static_cast<size_t>(found - all.pictures.begin());

    GlyphDrawer drawer;
    Sheet drawn, bare;
    if (!paint_picture(all.pictures[i], all, drawer, drawn, error) ||
        !paint_picture(plain.pictures[i], plain, drawer, bare, error))
        return false;
    out->width = drawn.width;
    out->height = drawn.height;
    out->on.assign(static_cast<size_t>(drawn.width) * drawn.height, 0);
    for (size_t p = 0; p < out->on.size(); p++)
        out->on[p] =
            std::equal(drawn.rgba.begin() + 4 * p, drawn.rgba.begin() + 4 * p + 4, bare.rgba.begin() + 4 * p) ? 0 : 1;
    return true;
}

std::vector<std::string> waku_texts_on_words(const WAKU_WINDOW* w) {
    std::vector<std::string> out;
    if (!w) return {"no window"};
    if (!w->pic_tex) return {"the window has no picture"};
    const std::string label = w->pic_tex->name;
    PictureWords words;
    std::string error;
    if (!picture_words(label, &words, &error)) return {error};
    for (const WakuEntry& e : waku_entries(w)) {
        // Without a fit width each byte counts as half the font size: 6 bytes at size 20 give 60
        // pixels.
        const int32_t width = e.fit != 0 ? e.fit : e.font * static_cast<int32_t>(e.text.size()) / 2;
        if (words.any_in(e.x, e.y, width, e.font))
            out.push_back("\"" + e.text + "\" at (" + std::to_string(e.x) + ", " + std::to_string(e.y) +
                          ") over words of " + label);
    }
    return out;
}
