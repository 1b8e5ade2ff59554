/*
 * Keeps a table from art names to drawing functions, and draws the shapes that several of those
 * functions share. The first call to ArtBook::all passes one book through five adders, and later
 * calls return that same finished book. A caller looks a name up with find and must check for null
 * before calling the result. The entry helpers turn manifest values into colours and offsets, with
 * fallbacks, and the two shape functions build a cairo path and then fill, outline and gloss it
 * through the Painter.
 */
#include "Art.h"

#include <cmath>

namespace content {

const ArtBook& ArtBook::all() {
    // The lambda runs once, and C++ makes other threads wait for it. A name added twice keeps the
    // later function.
    static const ArtBook book = [] {
        ArtBook b;
        addSceneryArt(b);
        addCakePopArt(b);
        addIceCreamArt(b);
        addToppingArt(b);
        addInterfaceArt(b);
        return b;
    }();
    return book;
}

ArtFunction ArtBook::find(const std::string& name) const {
    const auto it = m_arts.find(name);
    return it == m_arts.end() ? nullptr : it->second;
}

Colour entryColour(const ManifestEntry& e, const char* key, Colour fallback) {
    return Colour::hex(e.text(key), fallback);
}

Colour paletteColour(int index) {
    static const Colour palette[] = {Colour::rgb(244, 143, 177), Colour::rgb(129, 212, 250),
                                     Colour::rgb(255, 241, 118), Colour::rgb(165, 214, 167),
                                     Colour::rgb(206, 147, 216), Colour::rgb(255, 171, 145),
                                     Colour::rgb(128, 203, 196), Colour::rgb(255, 204, 128)};
    // The remainder of a negative number is negative in C++, so 8 is added before the second
    // remainder: -1 gives 7, and 8 gives 0.
    return palette[((index % 8) + 8) % 8];
}

void targetOffset(const ManifestEntry& e, double& dx, double& dy) {
    // Zeroed first, so a missing or malformed target leaves (0, 0).
    dx = dy = 0;
    const auto it = e.params.find("target");
    if (it != e.params.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
        (*it)[1].is_number()) {
        dx = (*it)[0].get<double>();
        dy = (*it)[1].get<double>();
    }
}

void drawBall(Painter& p, double cx, double cy, double r, const Colour& colour) {
    cairo_t* cr = p.cr();
    p.circle(cx, cy, r);
    // The light's centre sits up and to the left by 0.35 of the radius, and the outer circle is
    // slightly larger than the ball, so the darkest shade falls just beyond its edge.
    cairo_pattern_t* shade =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r * 1.05);
    const Colour light = colour.lighter(0.45), dark = colour.darker(0.18);
    cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(shade, 0.6, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, shade);
    // Preserving the path leaves the circle for the outline. The context holds its own reference
    // to the pattern, so destroying it next is allowed.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    p.outline(colour.ink(), std::max(2.0, r * 0.06));
    p.gloss(cx, cy, r, r, 0.55);
}

void drawBlob(Painter& p, double cx, double cy, double rx, double ry, const Colour& colour,
              int bumps, double wobble) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    const int steps = 96;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2 * 3.14159265358979323846 * i / steps;
        // The radius swings by the wobble, bumps times a turn: 0.1 gives 0.9 to 1.1. As bumps is a
        // whole number, the last point meets the first.
        const double k = 1 + wobble * std::sin(a * bumps + 0.7);
        const double x = cx + rx * k * std::cos(a), y = cy + ry * k * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    p.fillOutlined(colour, std::max(2.0, rx * 0.05), cy - ry, cy + ry);
    p.gloss(cx, cy, rx, ry, 0.4);
}

}  // namespace content
