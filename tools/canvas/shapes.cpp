// Filled shapes on a sheet: rectangles, frames, gradients, ellipses and polygons.
#include <algorithm>
#include <functional>
#include <vector>

#include "canvas.hpp"

namespace {

// A pixel whose four corners lie on the same side of a shape's edge is taken whole or left; a pixel the edge crosses
// is tried at 4 x 4 points, and the share inside is its coverage.
constexpr int kSamples = 4;

// Puts colour on a sheet, either by overwriting pixels or by laying it over them with
// Sheet::blend. Rectangles, frames and gradients blend whole pixels, while ellipses and polygons
// give paint_shape a bounding box and a point test, from which it works out the coverage of each
// pixel. The corner results of one row are reused for the next, so the costly 4 x 4 sampling is
// left to pixels near an edge. Clipping to the sheet happens before pixels are reached, and blend
// checks again for itself.
void paint_shape(Sheet& s, double left, double top, double right, double bottom,
                 const std::function<bool(double, double)>& inside, uint32_t rgba) {
    const int x0 = std::max(0, static_cast<int>(left)), y0 = std::max(0, static_cast<int>(top));
    const int x1 = std::min(s.width, static_cast<int>(right) + 1),
              y1 = std::min(s.height, static_cast<int>(bottom) + 1);
    if (x0 >= x1 || y0 >= y1) return;
    // The corners of row y and y + 1, computed once a row.
    std::vector<char> upper(static_cast<size_t>(x1 - x0 + 1)), lower(upper.size());
    // A row of n pixels has n + 1 corners, hence the inclusive end.
    for (int x = x0; x <= x1; x++) upper[static_cast<size_t>(x - x0)] = inside(x, y0);
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x <= x1; x++) lower[static_cast<size_t>(x - x0)] = inside(x, y + 1);
        for (int x = x0; x < x1; x++) {
            const size_t i = static_cast<size_t>(x - x0);
            const int corners = upper[i] + upper[i + 1] + lower[i] + lower[i + 1];
            if (corners == 4) {
                s.blend(x, y, rgba);
                continue;
            }
            // The centre is tried as well, because a tiny shape can miss all four corners: a 1 x 1
            // ellipse contains only the middle of its pixel.
            if (corners == 0 && !inside(x + 0.5, y + 0.5)) continue;
            int hits = 0;
            for (int sy = 0; sy < kSamples; sy++)
                for (int sx = 0; sx < kSamples; sx++)
                    hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
            // Eight hits of 16 give a coverage of 127.
            if (hits) s.blend(x, y, rgba, hits * 255 / (kSamples * kSamples));
        }
        // The lower corners of this row are the upper corners of the next.
        upper.swap(lower);
    }
}

uint8_t channel(uint32_t rgba, int shift) {
    return static_cast<uint8_t>(rgba >> shift);
}

} // namespace

void Sheet::fill(int x, int y, int w, int h, uint32_t v) {
    for (int py = std::max(0, y); py < std::min(height, y + h); py++)
        for (int px = std::max(0, x); px < std::min(width, x + w); px++) {
            uint8_t* p = at(px, py);
            p[0] = channel(v, 24), p[1] = channel(v, 16), p[2] = channel(v, 8), p[3] = channel(v, 0);
        }
}

void Sheet::blend(int x, int y, uint32_t v, int coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* px = at(x, y);
    // Coverage scales the colour's own alpha: alpha 128 at full coverage gives a 128 and keep 127.
    const int a = channel(v, 0) * coverage / 255, keep = 255 - a;
    const int out_a = a + px[3] * keep / 255;
    // Nothing visible on either side; leaving here also avoids dividing by zero below.
    if (out_a == 0) return;
    const uint8_t src[3] = {channel(v, 24), channel(v, 16), channel(v, 8)};
    // Colours are stored unmultiplied, so both are weighted by their alpha and divided by the
    // resulting one. On an empty pixel the old colour drops out and the new one is stored
    // unchanged.
    for (int i = 0; i < 3; i++) px[i] = static_cast<uint8_t>((src[i] * a + px[i] * px[3] * keep / 255) / out_a);
    // Alpha is written last because the loop above still needs the old value.
    px[3] = static_cast<uint8_t>(out_a);
}

void paint_rect(Sheet& s, int x, int y, int w, int h, uint32_t rgba) {
    for (int py = std::max(0, y); py < std::min(s.height, y + h); py++)
        for (int px = std::max(0, x); px < std::min(s.width, x + w); px++) s.blend(px, py, rgba);
}

void paint_frame(Sheet& s, int x, int y, int w, int h, int t, uint32_t rgba) {
    // Opposite sides may meet but not overlap: thickness 5 on a 10 x 6 frame becomes 3.
    t = std::min({t, w / 2, h / 2});
    paint_rect(s, x, y, w, t, rgba);
    paint_rect(s, x, y + h - t, w, t, rgba);
    // The side bars leave out the corners, which a see-through colour would otherwise darken
    // twice.
    paint_rect(s, x, y + t, t, h - 2 * t, rgba);
    paint_rect(s, x + w - t, y + t, t, h - 2 * t, rgba);
}

void paint_gradient(Sheet& s, int x, int y, int w, int h, uint32_t from, uint32_t to, bool across) {
    // Counting gaps instead of lines makes the last line exactly the second colour. The minimum of
    // 1 avoids dividing by zero for a single line, which takes the first colour.
    const int steps = std::max(1, (across ? w : h) - 1);
    for (int i = 0; i < (across ? w : h); i++) {
        uint32_t v = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = channel(from, shift), b = channel(to, shift);
            v |= static_cast<uint32_t>(a + (b - a) * i / steps) << shift;
        }
        if (across)
            paint_rect(s, x + i, y, 1, h, v);
        else
            paint_rect(s, x, y + i, w, 1, v);
    }
}

void paint_tint(Sheet& s, uint32_t rgba) {
    // Alpha is not touched below, so the picture keeps its outline. Black at alpha 128 turns a
    // channel of 200 into 99.
    const int a = channel(rgba, 0), keep = 255 - a;
    for (int y = 0; y < s.height; y++)
        for (int x = 0; x < s.width; x++) {
            uint8_t* p = s.at(x, y);
            for (int i = 0; i < 3; i++)
                p[i] = static_cast<uint8_t>((channel(rgba, 24 - 8 * i) * a + p[i] * keep) / 255);
        }
}

void paint_ellipse(Sheet& s, int x, int y, int w, int h, uint32_t rgba) {
    // An empty box would give a zero radius to divide by.
    if (w <= 0 || h <= 0) return;
    const double rx = w / 2.0, ry = h / 2.0, cx = x + rx, cy = y + ry;
    paint_shape(
        s, x, y, x + w, y + h,
        [&](double px, double py) {
            const double dx = (px - cx) / rx, dy = (py - cy) / ry;
            return dx * dx + dy * dy <= 1.0;
        },
        rgba);
}

void paint_polygon(Sheet& s, const std::vector<int>& xy, uint32_t rgba) {
    // An odd value left at the end of the list is ignored.
    const size_t n = xy.size() / 2;
    if (n < 3) return;
    int left = xy[0], right = xy[0], top = xy[1], bottom = xy[1];
    for (size_t i = 1; i < n; i++) {
        left = std::min(left, xy[2 * i]), right = std::max(right, xy[2 * i]);
        top = std::min(top, xy[2 * i + 1]), bottom = std::max(bottom, xy[2 * i + 1]);
    }
    // Even-odd: a point is inside when a ray to its right crosses the edges an odd number of times.
    paint_shape(
        s, left, top, right, bottom,
        [&](double px, double py) {
            bool inside = false;
            // j trails i and starts at the last point, which closes the polygon.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
                // An edge counts only if its ends lie on different sides of py. That skips level
                // edges, so the division is never by zero, and counts a corner shared by two edges
                // consistently.
                if ((yi > py) != (yj > py) && px < xi + (py - yi) * (xj - xi) / (yj - yi)) inside = !inside;
            }
            return inside;
        },
        rgba);
}
