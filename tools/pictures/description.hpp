// Picture descriptions: the demo pictures as short texts, each a label, a size and the drawing steps that make it
// (demo/pictures/README.md). Styles are named groups of steps that pictures share.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "canvas.hpp"

// One line of steps: where it stands, and its words (the rest of a text line is kept whole as the last word).
struct StepLine {
    std::string where; // "file:line"
    std::string text;
};

struct PictureDescription {
    std::string label;
    int width = 0, height = 0;
    std::string where;
    std::vector<StepLine> steps;
};

struct Descriptions {
    std::vector<PictureDescription> pictures;
    std::map<std::string, std::vector<StepLine>> styles;
};

// Reads one description file into `into`; with `styles_only` its pictures are left out. False with a message
// ("file:line: why") for a file that cannot be read or a line that is not understood.
bool read_descriptions(const std::string& path, bool styles_only, Descriptions& into, std::string* error);

// Draws the picture onto a clear sheet of its size. False with a message for a step that is not understood, a
// text the font cannot write, or a text that names a picture label (no picture shows its own label).
bool paint_picture(const PictureDescription& picture, const Descriptions& all, GlyphDrawer& drawer, Sheet& out,
                   std::string* error);
