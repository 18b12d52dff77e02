// imgpack: turns PNGs into packed image data ("CLS_TEXFILE"), the form the game's CID_ images take in the
// archives; draws the demo pictures from their descriptions in that form; or makes a labelled placeholder picture.
//
//   imgpack [--type 5|4|2] [--storage 1|0] [--trim] [--origin X,Y] input.png output [input.png output]...
//   imgpack draw OUTDIR [--styles FILE]... [--png DIR] FILE...
//   imgpack --placeholder WxH [--label TEXT] [--colour RRGGBB] [--type ...] [--origin X,Y] output
//
//   draw          draws every picture that the description files describe (demo/pictures/README.md) into
//                 OUTDIR/<label>, colour with alpha; a file whose bytes would not change is left alone. Styles
//                 are shared by all the files; --styles FILE adds the styles of a file without its pictures;
//                 --png DIR writes each picture as DIR/<label>.png too. Nothing is written when a description is
//                 not understood or a picture would show a label's name.
//
//   --type 5      colour with alpha (the default)
//   --type 4      colour without alpha (the PNG's alpha is dropped)
//   --type 2      256-colour palette with an index plane; the PNG may use at most 256 distinct colours
//   --storage 1   planes packed row by row (the default)
//   --storage 0   raw blue-green-red rows; type 4 only
//   --trim        cuts fully transparent rows and columns off the edges and adds the cut to the origin
//   --origin X,Y  the origin written into the header (where the picture lies inside its canvas); default 0,0
//   --placeholder WxH  no input: a W x H picture of one colour in a darker frame, the label written across it
//   --label TEXT  the placeholder's label (letters, digits, '_', '-', '.'), usually the CID_ label
//   --colour RRGGBB[AA]  the placeholder's colour in hexadecimal, optionally with its opacity; default 406080
//   --rect X,Y,W,H,RRGGBB[AA]  paints a rectangle over the placeholder before its label (repeatable)
//   --text X,Y,SCALE,TEXT  writes a text at (X, Y) in the label's font at a whole scale (repeatable)
//
// Rows of the palette and raw forms are stored at the width rounded up to 4, as the expansion reads them.
// The output is written to a temporary name beside it and renamed over it. Exit status 0 on success; 1 with a
// message on the standard error stream otherwise.
#include <png.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "description.hpp"
#include "gfx/texfile_layout.hpp"
#include "picture.hpp"
#include "platform/bytes.hpp"

namespace {

struct Options {
    int type = TEXFILE_TYPE_RGBA;
    int storage = TEXFILE_STORAGE_PLANES;
    bool trim = false;
    uint32_t origin_x = 0, origin_y = 0;
    uint32_t placeholder_w = 0, placeholder_h = 0; // 0: read the input PNG
    std::string label;
    uint32_t colour = 0x406080;
    uint8_t alpha = 255;
    std::vector<PaintRect> rects;
    std::vector<PaintText> texts;
    std::vector<std::string> inputs, outputs;
};

[[noreturn]] void fail(const std::string& text) {
    std::fprintf(stderr, "imgpack: %s\n", text.c_str());
    std::exit(1);
}

bool parse_colour(const std::string& v, uint32_t* rgb, uint8_t* alpha) {
    if (v.size() != 6 && v.size() != 8) return false;
    for (char c : v)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    const uint32_t n = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 16));
    *rgb = v.size() == 8 ? n >> 8 : n;
    *alpha = v.size() == 8 ? static_cast<uint8_t>(n) : 255;
    return true;
}

Options parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) fail("missing value after " + a);
            return argv[++i];
        };
        if (a == "--type") {
            o.type = std::atoi(value().c_str());
            if (o.type != TEXFILE_TYPE_RGBA && o.type != TEXFILE_TYPE_RGB && o.type != TEXFILE_TYPE_PALETTE)
                fail("type must be 5, 4 or 2");
        } else if (a == "--storage") {
            o.storage = std::atoi(value().c_str());
            if (o.storage != TEXFILE_STORAGE_PLANES && o.storage != TEXFILE_STORAGE_RAW) fail("storage must be 1 or 0");
        } else if (a == "--trim") {
            o.trim = true;
        } else if (a == "--origin") {
            unsigned x, y;
            if (std::sscanf(value().c_str(), "%u,%u", &x, &y) != 2) fail("origin must be X,Y");
            o.origin_x = x;
            o.origin_y = y;
        } else if (a == "--placeholder") {
            unsigned w, h;
            if (std::sscanf(value().c_str(), "%ux%u", &w, &h) != 2 || w == 0 || h == 0) fail("placeholder must be WxH");
            o.placeholder_w = w;
            o.placeholder_h = h;
        } else if (a == "--label") {
            o.label = value();
        } else if (a == "--colour") {
            const std::string v = value();
            if (!parse_colour(v, &o.colour, &o.alpha)) fail("colour must be RRGGBB or RRGGBBAA");
        } else if (a == "--rect") {
            const std::string v = value();
            unsigned x, y, w, h;
            char hexcol[16] = {};
            PaintRect r{};
            if (std::sscanf(v.c_str(), "%u,%u,%u,%u,%15s", &x, &y, &w, &h, hexcol) != 5 ||
                !parse_colour(hexcol, &r.colour, &r.alpha))
                fail("rect must be X,Y,W,H,RRGGBB[AA]");
            r.x = x, r.y = y, r.w = w, r.h = h;
            o.rects.push_back(r);
        } else if (a == "--text") {
            const std::string v = value();
            unsigned x, y, scale;
            int used = 0;
            if (std::sscanf(v.c_str(), "%u,%u,%u,%n", &x, &y, &scale, &used) != 3 || used == 0 || scale == 0)
                fail("text must be X,Y,SCALE,TEXT");
            o.texts.push_back({x, y, scale, v.substr(static_cast<size_t>(used))});
        } else if (!a.empty() && a[0] == '-') {
            fail("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (o.placeholder_w) {
        if (files.size() != 1) fail("usage: imgpack --placeholder WxH [--label TEXT] [--colour RRGGBB] out");
        o.outputs = files;
    } else {
        if (files.empty() || files.size() % 2 != 0)
            fail("usage: imgpack [--type 5|4|2] [--storage 1|0] [--trim] [--origin X,Y] in.png out [in.png out]...");
        for (size_t i = 0; i < files.size(); i += 2) {
            o.inputs.push_back(files[i]);
            o.outputs.push_back(files[i + 1]);
        }
    }
    if (o.storage == TEXFILE_STORAGE_RAW && o.type != TEXFILE_TYPE_RGB) fail("raw storage is for type 4 only");
    return o;
}

Picture read_png(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) fail(path + ": " + image.message);
    image.format = PNG_FORMAT_BGRA; // the byte order of the packed planes' palette and of the expanded image
    Picture p;
    p.width = image.width;
    p.height = image.height;
    p.bgra.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.bgra.data(), 0, nullptr)) fail(path + ": " + image.message);
    return p;
}

// Cuts fully transparent edges; the cut moves into the origin. A picture with nothing visible stays whole.
Picture trim(const Picture& p, Options& o) {
    uint32_t x0 = p.width, y0 = p.height, x1 = 0, y1 = 0;
    for (uint32_t y = 0; y < p.height; y++)
        for (uint32_t x = 0; x < p.width; x++)
            if (p.at(x, y)[3] != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    if (x0 >= x1) return p;
    Picture t;
    t.width = x1 - x0;
    t.height = y1 - y0;
    for (uint32_t y = y0; y < y1; y++) t.bgra.insert(t.bgra.end(), p.at(x0, y), p.at(x1 - 1, y) + 4);
    o.origin_x += x0;
    o.origin_y += y0;
    return t;
}

// Run-length packing of one row: a header n of 0-128 copies n + 1 bytes, 129-255 repeats one byte 257 - n times.
std::vector<uint8_t> pack_row(const std::vector<uint8_t>& row) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < row.size()) {
        size_t run = 1;
        while (i + run < row.size() && run < 128 && row[i + run] == row[i]) run++;
        if (run >= 3) {
            out.push_back(static_cast<uint8_t>(257 - run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        size_t start = i, len = 0;
        while (i < row.size() && len < 129) {
            if (i + 2 < row.size() && row[i] == row[i + 1] && row[i] == row[i + 2]) break;
            i++;
            len++;
        }
        out.push_back(static_cast<uint8_t>(len - 1));
        out.insert(out.end(), row.begin() + start, row.begin() + start + len);
    }
    return out;
}

// A packed plane: the code, the big-endian byte count of every row, then the rows.
std::vector<uint8_t> pack_plane(const std::vector<std::vector<uint8_t>>& rows) {
    std::vector<uint8_t> plane = {0, static_cast<uint8_t>(TEXPLANE_PACKED)};
    std::vector<uint8_t> body;
    for (const auto& r : rows) {
        std::vector<uint8_t> packed = pack_row(r);
        if (packed.size() > 0xFFFF) fail("a row packs to more than 65,535 bytes");
        plane.push_back(static_cast<uint8_t>(packed.size() >> 8));
        plane.push_back(static_cast<uint8_t>(packed.size()));
        body.insert(body.end(), packed.begin(), packed.end());
    }
    plane.insert(plane.end(), body.begin(), body.end());
    return plane;
}

// One channel (byte 0-3 of the BGRA pixels) as rows of the given width, padded with zeros.
std::vector<std::vector<uint8_t>> channel_rows(const Picture& p, int byte, uint32_t width) {
    std::vector<std::vector<uint8_t>> rows(p.height, std::vector<uint8_t>(width, 0));
    for (uint32_t y = 0; y < p.height; y++)
        for (uint32_t x = 0; x < p.width; x++) rows[y][x] = p.at(x, y)[byte];
    return rows;
}

struct Plane {
    uint32_t channel;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> assemble(const Picture& p, const Options& o, const std::vector<Plane>& planes,
                              const std::vector<uint8_t>& palette) {
    constexpr uint32_t kHead = 32;      // the image header's offset in the file
    constexpr uint32_t kHeadRoom = 128; // header bytes before the first plane
    std::vector<uint8_t> file(kHead + kHeadRoom, 0);
    std::memcpy(file.data(), TEXFILE_MAGIC, TEXFILE_MAGIC_SIZE);
    plat::wr_u32(file.data(), OFF_TEXFILE_ITEM_TABLE, 24);
    plat::wr_u32(file.data(), 24, kHead);
    uint8_t* h = file.data() + kHead;
    plat::wr_u16(h, OFF_TEXHEAD_VERSION, TEXFILE_VERSION);
    plat::wr_u32(h, OFF_TEXHEAD_WIDTH, p.width);
    plat::wr_u32(h, OFF_TEXHEAD_HEIGHT, p.height);
    plat::wr_u32(h, OFF_TEXHEAD_ORIGIN_X, o.origin_x);
    plat::wr_u32(h, OFF_TEXHEAD_ORIGIN_Y, o.origin_y);
    plat::wr_u8(h, OFF_TEXHEAD_STORAGE, static_cast<uint8_t>(o.storage));
    plat::wr_u8(h, OFF_TEXHEAD_TYPE, static_cast<uint8_t>(o.type));
    std::vector<uint8_t> tail;
    for (int i = 0; i < 4; i++) plat::wr_u32(h, OFF_TEXHEAD_CHANNEL + 4 * i, 0xFFFFFFFFu);
    for (size_t i = 0; i < planes.size(); i++) {
        plat::wr_u32(h, OFF_TEXHEAD_CHANNEL + 4 * i, planes[i].channel);
        plat::wr_u32(h, OFF_TEXHEAD_PLANE_OFFSET + 4 * i, kHeadRoom + static_cast<uint32_t>(tail.size()));
        plat::wr_u32(h, OFF_TEXHEAD_PLANE_SIZE + 4 * i, static_cast<uint32_t>(planes[i].bytes.size()));
        tail.insert(tail.end(), planes[i].bytes.begin(), planes[i].bytes.end());
    }
    if (!palette.empty()) {
        plat::wr_u32(h, OFF_TEXHEAD_PALETTE_OFFSET, kHeadRoom + static_cast<uint32_t>(tail.size()));
        plat::wr_u32(h, OFF_TEXHEAD_PALETTE_SIZE, static_cast<uint32_t>(palette.size()));
        tail.insert(tail.end(), palette.begin(), palette.end());
    }
    file.insert(file.end(), tail.begin(), tail.end());
    return file;
}

std::vector<uint8_t> encode(const Picture& p, const Options& o) {
    const uint32_t rounded = (p.width + 3u) & ~3u;
    std::vector<Plane> planes;
    std::vector<uint8_t> palette;
    if (o.type == TEXFILE_TYPE_PALETTE) {
        std::map<uint32_t, uint8_t> index_of;
        palette.assign(TEXFILE_PALETTE_SIZE, 0);
        std::vector<std::vector<uint8_t>> rows(p.height, std::vector<uint8_t>(rounded, 0));
        for (uint32_t y = 0; y < p.height; y++) {
            for (uint32_t x = 0; x < p.width; x++) {
                uint32_t key = plat::rd_u32(p.at(x, y), 0);
                auto it = index_of.find(key);
                if (it == index_of.end()) {
                    if (index_of.size() == 256) fail("more than 256 colours for a palette image");
                    it = index_of.emplace(key, static_cast<uint8_t>(index_of.size())).first;
                    std::memcpy(&palette[4 * it->second], p.at(x, y), 4);
                }
                rows[y][x] = it->second;
            }
        }
        planes.push_back({TEXFILE_CHANNEL_RED, pack_plane(rows)});
    } else if (o.storage == TEXFILE_STORAGE_RAW) {
        std::vector<uint8_t> raw(static_cast<size_t>(rounded) * p.height * 3, 0);
        for (uint32_t y = 0; y < p.height; y++)
            for (uint32_t x = 0; x < p.width; x++)
                std::memcpy(&raw[(static_cast<size_t>(y) * rounded + x) * 3], p.at(x, y), 3);
        planes.push_back({TEXFILE_CHANNEL_BLUE, raw});
    } else {
        planes.push_back({TEXFILE_CHANNEL_RED, pack_plane(channel_rows(p, 2, p.width))});
        planes.push_back({TEXFILE_CHANNEL_GREEN, pack_plane(channel_rows(p, 1, p.width))});
        planes.push_back({TEXFILE_CHANNEL_BLUE, pack_plane(channel_rows(p, 0, p.width))});
        if (o.type == TEXFILE_TYPE_RGBA)
            planes.push_back({TEXFILE_CHANNEL_ALPHA, pack_plane(channel_rows(p, 3, p.width))});
    }
    return assemble(p, o, planes, palette);
}

// Writes the bytes unless the file already holds them, so that nothing made from it is made again.
void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!write_if_changed(path, std::string(bytes.begin(), bytes.end()))) fail("cannot write " + path);
}

Picture from_sheet(const Sheet& s) {
    Picture p;
    p.width = static_cast<uint32_t>(s.width);
    p.height = static_cast<uint32_t>(s.height);
    p.bgra = s.rgba;
    for (size_t i = 0; i < p.bgra.size(); i += 4) std::swap(p.bgra[i], p.bgra[i + 2]);
    return p;
}

// imgpack draw OUTDIR [--styles FILE]... [--png DIR] FILE...
int draw(int argc, char** argv) {
    if (argc < 4) fail("usage: imgpack draw OUTDIR [--styles FILE]... [--png DIR] FILE...");
    const std::string outdir = argv[2];
    std::string png_dir, error;
    Descriptions all;
    for (int i = 3; i < argc; i++) {
        const std::string a = argv[i];
        if ((a == "--styles" || a == "--png") && i + 1 >= argc) fail("missing value after " + a);
        if (a == "--png") {
            png_dir = argv[++i];
        } else if (!read_descriptions(a == "--styles" ? argv[++i] : a, a == "--styles", all, &error)) {
            fail(error);
        }
    }
    // Every picture is drawn before any is written, so that a fault leaves the earlier pictures as they were.
    GlyphDrawer drawer;
    std::vector<Sheet> sheets(all.pictures.size());
    for (size_t i = 0; i < all.pictures.size(); i++)
        if (!paint_picture(all.pictures[i], all, drawer, sheets[i], &error)) fail(error);
    Options o;
    for (size_t i = 0; i < all.pictures.size(); i++) {
        write_file(outdir + "/" + all.pictures[i].label, encode(from_sheet(sheets[i]), o));
        if (png_dir.empty()) continue;
        const std::string png = sheet_png(sheets[i]), path = png_dir + "/" + all.pictures[i].label + ".png";
        if (png.empty() || !write_if_changed(path, png)) fail("cannot write " + path);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "draw") return draw(argc, argv);
    const Options given = parse(argc, argv);
    for (size_t i = 0; i < given.outputs.size(); i++) {
        Options o = given;
        Picture p = o.placeholder_w ? make_placeholder(o.placeholder_w, o.placeholder_h, o.colour, o.alpha, o.rects,
                                                       o.label, o.texts)
                                    : read_png(o.inputs[i]);
        if (o.trim) p = trim(p, o);
        uint64_t right = static_cast<uint64_t>(p.width) + o.origin_x,
                 bottom = static_cast<uint64_t>(p.height) + o.origin_y;
        if (right > TEXFILE_MAX_CANVAS || bottom > TEXFILE_MAX_CANVAS)
            fail("the picture and its origin exceed 8,192 pixels");
        write_file(o.outputs[i], encode(p, o));
    }
    return 0;
}
