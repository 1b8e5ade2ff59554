/*
 * Draws with cairo into an ARGB32 image in memory and hands the pixels out as tightly packed rows.
 * Coordinates are points: the constructor scales by the density and shifts by the margin, so one
 * drawing routine serves every density. The shape methods only add to the current path, fill() and
 * softFill() paint it and keep it, and outline() strokes and clears it, so callers chain them in
 * that order. label() and glyph() drop any pending path and leave none behind. A measuring run
 * reads drawnBox() and the label shrink afterwards, while shrinkAbout() and the label scale must
 * be set before drawing.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Gives -1 for anything but a hexadecimal digit, which makes Colour::hex() return its fallback.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

// Accepts exactly "#rrggbb" in either case: "#ff8000" gives 255, 128, 0. Shorter forms, forms with
// alpha and stray characters all give the fallback.
Colour Colour::hex(const std::string& text, Colour fallback) {
    if (text.size() != 7 || text[0] != '#') {
        return fallback;
    }
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = hexDigit(text[i + 1]);
        if (v[i] < 0) {
            return fallback;
        }
    }
    return rgb(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
}

// A t of 0 gives this colour and 1 gives the other, alpha included; t is not clamped. Halfway
// between 0.2 and 0.6 is 0.4.
Colour Colour::mixed(const Colour& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// The image includes the margin on both sides: width 100, margin 10 and density 2 make 240 pixels.
// The drawing's origin then lies at pixel 20, and what is drawn at negative coordinates lands in
// the margin.
Painter::Painter(int width, int height, const TextOutline& font, double density, int margin)
    : m_width(width),
      m_height(height),
      m_pixelWidth(static_cast<int>(std::lround((width + 2 * margin) * density))),
      m_pixelHeight(static_cast<int>(std::lround((height + 2 * margin) * density))),
      m_density(density),
      m_margin(margin),
      m_font(font) {
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_pixelWidth, m_pixelHeight);
    m_cr = cairo_create(m_surface);
    cairo_scale(m_cr, density, density);
    // Coming after the scale, this shift is counted in points; the other way round the margin
    // would be in pixels.
    cairo_translate(m_cr, margin, margin);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
}

// Keeps the point at the given fractions fixed and draws everything later closer to it, line
// widths included. With a scale of 0.8 about x = 50, a point at 110 lands on 50 + 60 * 0.8 = 98.
// Repeated calls multiply.
void Painter::shrinkAbout(double scale, double fx, double fy) const {
    const double x = fx * m_width, y = fy * m_height;
    // Cairo applies the latest transformation to a point first: the anchor goes to the origin, the
    // scale acts there, and this shift brings it back.
    cairo_translate(m_cr, x, y);
    cairo_scale(m_cr, scale, scale);
    cairo_translate(m_cr, -x, -y);
}

// Finds the smallest box that holds every pixel with any ink, in points from the canvas's corner
// without the margin. Sides may therefore be negative: at density 1 and margin 100 a first inked
// column of 95 gives left = -5. Returns false and leaves the outputs alone when nothing was drawn.
bool Painter::drawnBox(double& left, double& top, double& right, double& bottom) const {
    // Cairo must finish pending drawing before the pixel memory is read directly.
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    int x0 = m_pixelWidth, y0 = m_pixelHeight, x1 = -1, y1 = -1;
    for (int y = 0; y < m_pixelHeight; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < m_pixelWidth; ++x) {
            // The top byte of an ARGB32 word is alpha; even the faintest edge pixel counts as
            // drawn.
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    // x1 keeps its starting value of -1 only if no pixel had ink.
    if (x1 < 0) {
        return false;
    }
    left = x0 / m_density - m_margin;
    top = y0 / m_density - m_margin;
    // The last inked pixel has a width of its own, so the box ends one pixel further: column 109
    // reaches to 110.
    right = (x1 + 1) / m_density - m_margin;
    bottom = (y1 + 1) / m_density - m_margin;
    return true;
}

Painter::~Painter() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

// The colour stays the context's source until another colour or pattern replaces it.
void Painter::setColour(const Colour& c) const {
    cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a);
}

void Painter::roundedRect(double x, double y, double w, double h, double r) const {
    // Caps the radius at half the shorter side, so a 20 x 10 box asked for r = 8 gets 5 and round
    // ends instead of arcs that overlap.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path cairo_arc() would draw a line from the last point of an earlier
    // shape. The straight sides come from that same joining between the four arcs.
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(m_cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(m_cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(m_cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(m_cr);
}

void Painter::ellipse(double cx, double cy, double rx, double ry) const {
    // A zero radius would make the scale below impossible to invert and put the cairo context into
    // its error state, so nothing is added.
    if (rx <= 0 || ry <= 0) {
        return;
    }
    cairo_new_sub_path(m_cr);
    // The scale applies only while the unit circle is added. The path keeps its points after the
    // restore, so a later stroke has an even width instead of being stretched with the ellipse.
    cairo_save(m_cr);
    cairo_translate(m_cr, cx, cy);
    cairo_scale(m_cr, rx, ry);
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(m_cr);
    cairo_close_path(m_cr);
}

void Painter::star(double cx, double cy, double outer, double inner, int points,
                   double turn) const {
    cairo_new_sub_path(m_cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        // Starts at the top, as y grows downwards, and alternates outer and inner corners: five
        // points make ten corners, 36 degrees apart. The turn is in radians, clockwise on screen.
        const double angle = -kPi / 2 + turn + i * kPi / points;
        const double x = cx + r * std::cos(angle), y = cy + r * std::sin(angle);
        if (i == 0) {
            cairo_move_to(m_cr, x, y);
        } else {
            cairo_line_to(m_cr, x, y);
        }
    }
    cairo_close_path(m_cr);
}

void Painter::heart(double cx, double cy, double s) const {
    cairo_new_sub_path(m_cr);
    // Begins at the lower tip; the two curves mirror each other about cx and meet in the notch at
    // 0.24 s above the centre.
    cairo_move_to(m_cr, cx, cy + 0.42 * s);
    cairo_curve_to(m_cr, cx - 0.62 * s, cy - 0.02 * s, cx - 0.5 * s, cy - 0.52 * s, cx,
                   cy - 0.24 * s);
    cairo_curve_to(m_cr, cx + 0.5 * s, cy - 0.52 * s, cx + 0.62 * s, cy - 0.02 * s, cx,
                   cy + 0.42 * s);
    cairo_close_path(m_cr);
}

// Fades vertically from a lighter tint at top to the plain colour at bottom, both in the caller's
// coordinates; beyond them the end colours continue. The path is kept for an outline.
void Painter::softFill(const Colour& base, double top, double bottom) const {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    const Colour light = base.lighter(0.35);
    cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, light.a);
    cairo_pattern_add_color_stop_rgba(p, 1, base.r, base.g, base.b, base.a);
    cairo_set_source(m_cr, p);
    cairo_fill_preserve(m_cr);
    // The context holds its own reference to the pattern, so this one can go while the pattern is
    // still the source.
    cairo_pattern_destroy(p);
}

void Painter::fill(const Colour& c) const {
    setColour(c);
    // Keeps the path for a following outline(); until something clears it, the next shape added
    // would be painted along with it.
    cairo_fill_preserve(m_cr);
}

// The line is centred on the path, so a width of 4 reaches 2 points outside the shape, which
// drawnBox() takes in. Stroking also clears the path.
void Painter::outline(const Colour& c, double width) const {
    setColour(c);
    cairo_set_line_width(m_cr, width);
    cairo_stroke(m_cr);
}

void Painter::fillOutlined(const Colour& base, double lineWidth, double top, double bottom) const {
    // The fill comes first so that the outline lies over its edge and then clears the path.
    softFill(base, top, bottom);
    outline(base.ink(), lineWidth);
}

// Adds a white highlight to the upper left of an ellipse. With centre 50, 50 and radii of 20 it is
// centred at 44, 41.6 and spans y from 35.6 to 47.6, inside the fade from 35 to 48. Call it with
// no path pending: cairo_save() does not set the path aside, and the fill would cover that too.
void Painter::gloss(double cx, double cy, double rx, double ry, double strength) const {
    cairo_save(m_cr);
    ellipse(cx - rx * 0.3, cy - ry * 0.42, rx * 0.52, ry * 0.3);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - ry * 0.75, 0, cy - ry * 0.1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, strength);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(m_cr, p);
    cairo_fill(m_cr);
    cairo_pattern_destroy(p);
    cairo_restore(m_cr);
}

// Centres the text on the point and narrows it to maxWidth when that is above 0. A negative
// lineWidth picks one from the size, and 0 draws no outline.
void Painter::label(const std::string& text, double cx, double cy, double size,
                    const Colour& fillColour, const Colour& lineColour, double maxWidth,
                    double lineWidth) const {
    size *= m_labelScale;
    double width = m_font.measure(text, size);
    if (maxWidth > 0 && width > maxWidth) {
        // Remembers the strongest shrink of all labels, relative to the size the caller asked for,
        // hence the factor m_labelScale. At scale 1, a text 200 wide with room for 150 records
        // 0.75 and a size of 40 becomes 30.
        m_labelShrink = std::min(m_labelShrink, m_labelScale * maxWidth / width);
        size *= maxWidth / width;
        width = maxWidth;
    }
    const double cap = m_font.capHeight(size);
    // Drops any path left pending, which would otherwise be painted with the text.
    cairo_new_path(m_cr);
    // Half the cap height below the centre puts capitals, not the whole line with its descenders,
    // in the middle.
    m_font.addPath(m_cr, text, cx - width / 2, cy + cap / 2, size);
    if (lineWidth < 0) {
        // A size of 30 gets 4.8; below 12.5 the minimum of 2 holds.
        lineWidth = std::max(2.0, size * 0.16);
    }
    if (lineWidth > 0) {
        setColour(lineColour);
        cairo_set_line_width(m_cr, lineWidth);
        // Stroked before the fill, which covers the inner half of the line, so letters keep their
        // shape and half the width shows outside. The path is kept for that fill.
        cairo_stroke_preserve(m_cr);
    }
    setColour(fillColour);
    cairo_fill(m_cr);
}

// Draws a named icon in fractions of s about its centre, with y growing downwards. A name that
// matches no branch draws nothing but still clears the current path.
void Painter::glyph(const std::string& name, double cx, double cy, double s,
                    const Colour& colour) const {
    cairo_t* c = m_cr;
    const Colour ink = Colour::rgb(70, 45, 55);
    // An icon of size 100 gets a border of 7; a size of 20 would give 1.4 and is raised to 2.
    const double line = std::max(2.0, s * 0.07);
    // The saved state brings back colour, line width and fill rule at the end. The path is not
    // part of it, hence the cairo_new_path() here and after the restore.
    cairo_save(c);
    cairo_new_path(c);
    // Strokes at double width, then fills over the inner half, so the border shows only outside
    // the shape. Borders inside overlapping parts are painted over as well, which fuses them into
    // one figure.
    const auto done = [&]() {
        setColour(ink);
        cairo_set_line_width(c, line * 2);
        cairo_stroke_preserve(c);
        setColour(colour);
        cairo_fill(c);
    };
    // Strokes the current path as a thick white line with a dark border.
    const auto thickLine = [&](double width) {
        // Stroking clears the path, so a copy is kept for the second, narrower stroke.
        cairo_path_t* path = cairo_copy_path(c);
        setColour(ink);
        cairo_set_line_width(c, width + line * 2);
        cairo_stroke(c);
        cairo_append_path(c, path);
        // The inner line takes the caller's colour. For s = 100 and a width of 12, a 26-wide dark
        // stroke leaves 7 showing on either side.
        setColour(colour);
        cairo_set_line_width(c, width);
        cairo_stroke(c);
        cairo_path_destroy(path);
    };
    if (name == "play") {
        cairo_move_to(c, cx - 0.28 * s, cy - 0.36 * s);
        cairo_line_to(c, cx + 0.38 * s, cy);
        cairo_line_to(c, cx - 0.28 * s, cy + 0.36 * s);
        cairo_close_path(c);
        done();
    } else if (name == "note" || name == "note_off") {
        ellipse(cx - 0.2 * s, cy + 0.24 * s, 0.15 * s, 0.12 * s);
        ellipse(cx + 0.22 * s, cy + 0.16 * s, 0.15 * s, 0.12 * s);
        cairo_rectangle(c, cx - 0.08 * s, cy - 0.34 * s, 0.07 * s, 0.58 * s);
        cairo_rectangle(c, cx + 0.34 * s, cy - 0.42 * s, 0.07 * s, 0.58 * s);
        cairo_move_to(c, cx - 0.08 * s, cy - 0.34 * s);
        cairo_line_to(c, cx + 0.41 * s, cy - 0.42 * s);
        cairo_line_to(c, cx + 0.41 * s, cy - 0.28 * s);
        cairo_line_to(c, cx - 0.08 * s, cy - 0.2 * s);
        cairo_close_path(c);
        // Heads, stems and beam overlap and all run the same way round, so this rule fills them as
        // one; the even-odd rule would leave holes where two of them meet.
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
        done();
        if (name == "note_off") {
            cairo_move_to(c, cx - 0.4 * s, cy - 0.4 * s);
            cairo_line_to(c, cx + 0.4 * s, cy + 0.4 * s);
            const Colour red = Colour::rgb(229, 57, 53);
            // The bar is stroked after the note so that it lies on top, and in red instead of the
            // caller's colour, which is why thickLine() is not used.
            setColour(ink);
            cairo_set_line_width(c, 0.14 * s + line * 2);
            cairo_stroke_preserve(c);
            setColour(red);
            cairo_set_line_width(c, 0.14 * s);
            cairo_stroke(c);
        }
    } else if (name == "arrow_right" || name == "arrow_left") {
        // Mirrors every x offset, so one list of points serves both arrows.
        const double d = name == "arrow_right" ? 1 : -1;
        cairo_move_to(c, cx - d * 0.36 * s, cy - 0.13 * s);
        cairo_line_to(c, cx + d * 0.02 * s, cy - 0.13 * s);
        cairo_line_to(c, cx + d * 0.02 * s, cy - 0.34 * s);
        cairo_line_to(c, cx + d * 0.4 * s, cy);
        cairo_line_to(c, cx + d * 0.02 * s, cy + 0.34 * s);
        cairo_line_to(c, cx + d * 0.02 * s, cy + 0.13 * s);
        cairo_line_to(c, cx - d * 0.36 * s, cy + 0.13 * s);
        cairo_close_path(c);
        done();
    } else if (name == "home") {
        // The door is a notch in the outline, 0.16 s wide. From a size of about 29 up the border
        // reaches 0.07 s into it from each side, so it shows as a nearly closed dark strip.
        cairo_move_to(c, cx, cy - 0.4 * s);
        cairo_line_to(c, cx + 0.42 * s, cy - 0.02 * s);
        cairo_line_to(c, cx + 0.28 * s, cy - 0.02 * s);
        cairo_line_to(c, cx + 0.28 * s, cy + 0.36 * s);
        cairo_line_to(c, cx + 0.08 * s, cy + 0.36 * s);
        cairo_line_to(c, cx + 0.08 * s, cy + 0.12 * s);
        cairo_line_to(c, cx - 0.08 * s, cy + 0.12 * s);
        cairo_line_to(c, cx - 0.08 * s, cy + 0.36 * s);
        cairo_line_to(c, cx - 0.28 * s, cy + 0.36 * s);
        cairo_line_to(c, cx - 0.28 * s, cy - 0.02 * s);
        cairo_line_to(c, cx - 0.42 * s, cy - 0.02 * s);
        cairo_close_path(c);
        done();
    } else if (name == "reset") {
        // Starts about 29 degrees past the top and runs clockwise through 279 degrees, which
        // leaves a gap of 81 for the arrowhead.
        const double r = 0.27 * s, start = -kPi / 2 + 0.5;
        cairo_arc(c, cx, cy, r, start, start + 1.55 * kPi);
        thickLine(0.12 * s);
        // Arrowhead at the start of the arc, pointing back along it.
        const double ux = std::cos(start), uy = std::sin(start);
        // The arc's direction at an angle is (-sin, cos); its negative points back into the gap,
        // where the tip goes. The two base corners lie along the radius, on either side of the
        // line.
        const double tx = std::sin(start), ty = -std::cos(start);
        const double bx = cx + r * ux, by = cy + r * uy;
        cairo_move_to(c, bx + tx * 0.2 * s, by + ty * 0.2 * s);
        cairo_line_to(c, bx + ux * 0.17 * s, by + uy * 0.17 * s);
        cairo_line_to(c, bx - ux * 0.17 * s, by - uy * 0.17 * s);
        cairo_close_path(c);
        done();
    } else if (name == "share") {
        cairo_move_to(c, cx + 0.24 * s, cy - 0.26 * s);
        cairo_line_to(c, cx - 0.22 * s, cy);
        cairo_line_to(c, cx + 0.24 * s, cy + 0.26 * s);
        thickLine(0.07 * s);
        // The dots are painted after the lines and cover their ends.
        circle(cx + 0.24 * s, cy - 0.26 * s, 0.13 * s);
        circle(cx - 0.22 * s, cy, 0.13 * s);
        circle(cx + 0.24 * s, cy + 0.26 * s, 0.13 * s);
        done();
    } else if (name == "cross") {
        cairo_move_to(c, cx - 0.26 * s, cy - 0.26 * s);
        cairo_line_to(c, cx + 0.26 * s, cy + 0.26 * s);
        // Both bars form one path, so thickLine() lays down all the dark border before any colour
        // and neither bar's border cuts across the other.
        cairo_move_to(c, cx + 0.26 * s, cy - 0.26 * s);
        cairo_line_to(c, cx - 0.26 * s, cy + 0.26 * s);
        thickLine(0.16 * s);
    } else if (name == "heart") {
        heart(cx, cy + 0.04 * s, s * 0.95);
        done();
    } else if (name == "plus") {
        cairo_move_to(c, cx - 0.3 * s, cy);
        cairo_line_to(c, cx + 0.3 * s, cy);
        cairo_move_to(c, cx, cy - 0.3 * s);
        cairo_line_to(c, cx, cy + 0.3 * s);
        thickLine(0.17 * s);
    } else if (name == "envelope") {
        roundedRect(cx - 0.4 * s, cy - 0.27 * s, 0.8 * s, 0.54 * s, 0.06 * s);
        done();
        // The flap is a bare ink line over the finished body; done() has cleared the body's path,
        // so only the flap is stroked.
        cairo_move_to(c, cx - 0.38 * s, cy - 0.24 * s);
        cairo_line_to(c, cx, cy + 0.06 * s);
        cairo_line_to(c, cx + 0.38 * s, cy - 0.24 * s);
        setColour(ink);
        cairo_set_line_width(c, line * 1.5);
        cairo_stroke(c);
    } else if (name == "photo") {
        roundedRect(cx - 0.4 * s, cy - 0.3 * s, 0.8 * s, 0.6 * s, 0.06 * s);
        done();
        cairo_move_to(c, cx - 0.32 * s, cy + 0.22 * s);
        cairo_line_to(c, cx - 0.1 * s, cy - 0.04 * s);
        cairo_line_to(c, cx + 0.04 * s, cy + 0.1 * s);
        cairo_line_to(c, cx + 0.16 * s, cy - 0.02 * s);
        cairo_line_to(c, cx + 0.32 * s, cy + 0.22 * s);
        cairo_close_path(c);
        // Hills and sun have colours of their own; only the frame takes the caller's.
        setColour(Colour::rgb(102, 187, 106));
        cairo_fill(c);
        circle(cx + 0.18 * s, cy - 0.15 * s, 0.07 * s);
        setColour(Colour::rgb(255, 202, 40));
        cairo_fill(c);
    } else if (name == "camera") {
        roundedRect(cx - 0.42 * s, cy - 0.22 * s, 0.84 * s, 0.56 * s, 0.1 * s);
        // Overlaps the body's top edge; the fill in done() hides the border between the two.
        roundedRect(cx - 0.16 * s, cy - 0.34 * s, 0.32 * s, 0.16 * s, 0.04 * s);
        done();
        circle(cx, cy + 0.06 * s, 0.17 * s);
        setColour(ink);
        cairo_fill(c);
        circle(cx - 0.04 * s, cy + 0.02 * s, 0.05 * s);
        setColour(colour);
        cairo_fill(c);
    } else if (name == "bin") {
        cairo_move_to(c, cx - 0.28 * s, cy - 0.2 * s);
        cairo_line_to(c, cx + 0.28 * s, cy - 0.2 * s);
        cairo_line_to(c, cx + 0.22 * s, cy + 0.4 * s);
        cairo_line_to(c, cx - 0.22 * s, cy + 0.4 * s);
        cairo_close_path(c);
        roundedRect(cx - 0.36 * s, cy - 0.33 * s, 0.72 * s, 0.1 * s, 0.03 * s);
        roundedRect(cx - 0.1 * s, cy - 0.42 * s, 0.2 * s, 0.1 * s, 0.03 * s);
        done();
        // The three ribs are collected in one path and stroked together.
        for (double dx : {-0.1, 0.0, 0.1}) {
            cairo_move_to(c, cx + dx * s, cy - 0.08 * s);
            cairo_line_to(c, cx + dx * s, cy + 0.3 * s);
        }
        setColour(ink);
        cairo_set_line_width(c, line);
        cairo_stroke(c);
    } else if (name == "star") {
        star(cx, cy + 0.03 * s, 0.44 * s, 0.2 * s, 5);
        done();
    } else if (name == "candy") {
        circle(cx, cy, 0.2 * s);
        cairo_move_to(c, cx - 0.18 * s, cy);
        cairo_line_to(c, cx - 0.44 * s, cy - 0.18 * s);
        cairo_line_to(c, cx - 0.44 * s, cy + 0.18 * s);
        cairo_close_path(c);
        cairo_move_to(c, cx + 0.18 * s, cy);
        cairo_line_to(c, cx + 0.44 * s, cy - 0.18 * s);
        cairo_line_to(c, cx + 0.44 * s, cy + 0.18 * s);
        cairo_close_path(c);
        done();
    } else if (name == "smile") {
        circle(cx, cy, 0.4 * s);
        done();
        circle(cx - 0.14 * s, cy - 0.1 * s, 0.05 * s);
        circle(cx + 0.14 * s, cy - 0.1 * s, 0.05 * s);
        setColour(ink);
        cairo_fill(c);
        // Angles grow clockwise on screen, so this arc from 27 to 153 degrees passes through the
        // bottom and makes a smile. The ink set for the eyes is still the source.
        cairo_arc(c, cx, cy + 0.02 * s, 0.2 * s, 0.15 * kPi, 0.85 * kPi);
        cairo_set_line_width(c, line * 1.4);
        cairo_stroke(c);
    } else if (name == "stick") {
        circle(cx + 0.08 * s, cy - 0.18 * s, 0.24 * s);
        roundedRect(cx - 0.05 * s, cy, 0.1 * s, 0.44 * s, 0.04 * s);
        done();
    } else if (name == "drop") {
        cairo_move_to(c, cx, cy - 0.42 * s);
        cairo_curve_to(c, cx + 0.1 * s, cy - 0.2 * s, cx + 0.32 * s, cy, cx + 0.3 * s,
                       cy + 0.16 * s);
        // From 0 to pi the arc runs through the bottom, from the right side to the left, joining
        // the two mirrored curves.
        cairo_arc(c, cx, cy + 0.14 * s, 0.3 * s, 0, kPi);
        cairo_curve_to(c, cx - 0.32 * s, cy, cx - 0.1 * s, cy - 0.2 * s, cx, cy - 0.42 * s);
        cairo_close_path(c);
        done();
    } else if (name == "cherry") {
        cairo_move_to(c, cx - 0.18 * s, cy + 0.1 * s);
        cairo_curve_to(c, cx - 0.1 * s, cy - 0.2 * s, cx, cy - 0.34 * s, cx + 0.12 * s,
                       cy - 0.4 * s);
        cairo_move_to(c, cx + 0.2 * s, cy + 0.14 * s);
        cairo_curve_to(c, cx + 0.18 * s, cy - 0.1 * s, cx + 0.14 * s, cy - 0.3 * s, cx + 0.12 * s,
                       cy - 0.4 * s);
        thickLine(0.05 * s);
        // Painted after the stalks, so each cherry covers the lower end of its own; the stalks
        // meet at the top.
        circle(cx - 0.18 * s, cy + 0.2 * s, 0.17 * s);
        circle(cx + 0.2 * s, cy + 0.24 * s, 0.17 * s);
        done();
    } else if (name == "tick") {
        cairo_move_to(c, cx - 0.3 * s, cy);
        cairo_line_to(c, cx - 0.08 * s, cy + 0.24 * s);
        cairo_line_to(c, cx + 0.32 * s, cy - 0.26 * s);
        thickLine(0.16 * s);
    }
    cairo_restore(c);
    cairo_new_path(c);
}

// Gives straight RGBA, top row first, with no padding between rows. Cairo stores colours
// multiplied by alpha, so each one is divided back.
std::vector<uint8_t> Painter::rgba() const {
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    // A row in memory may be longer than its pixels, so rows are found by stride and never by
    // width.
    const int stride = cairo_image_surface_get_stride(m_surface);
    std::vector<uint8_t> out(static_cast<size_t>(m_pixelWidth) * m_pixelHeight * 4);
    for (int y = 0; y < m_pixelHeight; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < m_pixelWidth; ++x) {
            const uint32_t p = row[x];
            const unsigned a = p >> 24;
            uint8_t* o = &out[(static_cast<size_t>(y) * m_pixelWidth + x) * 4];
            // Fully clear pixels have no colour to recover, and dividing by their alpha would be a
            // division by zero.
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Adding a / 2 rounds to the nearest value: 64 stored at alpha 128 gives (16320 + 64)
            // / 128 = 128. A stored colour does not exceed its alpha, so the result stays within
            // 255.
            o[0] = static_cast<uint8_t>((r * 255 + a / 2) / a);
            o[1] = static_cast<uint8_t>((g * 255 + a / 2) / a);
            o[2] = static_cast<uint8_t>((b * 255 + a / 2) / a);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

// Gives RGB as if the drawing lay on white paper, for the formats without alpha.
std::vector<uint8_t> Painter::rgb() const {
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    std::vector<uint8_t> out(static_cast<size_t>(m_pixelWidth) * m_pixelHeight * 3);
    for (int y = 0; y < m_pixelHeight; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < m_pixelWidth; ++x) {
            const uint32_t p = row[x];
            // Stored colours are already multiplied by alpha, so blending with white is one
            // addition: 64 at alpha 128 gives 64 + 127 = 191. As a colour is at most its alpha,
            // the sum cannot pass 255; clear pixels become pure white.
            const unsigned white = 255 - (p >> 24);
            uint8_t* o = &out[(static_cast<size_t>(y) * m_pixelWidth + x) * 3];
            o[0] = static_cast<uint8_t>(((p >> 16) & 0xFF) + white);
            o[1] = static_cast<uint8_t>(((p >> 8) & 0xFF) + white);
            o[2] = static_cast<uint8_t>((p & 0xFF) + white);
        }
    }
    return out;
}

}  // namespace content
