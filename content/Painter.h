// A cairo canvas with the few drawing habits every placeholder picture shares: soft fills,
// darker outlines, a gloss, outlined text and the glyphs the buttons use.
#pragma once

#include "TextOutline.h"

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    static Colour hex(const std::string& text, Colour fallback = {0.8, 0.8, 0.8, 1});
    static Colour rgb(int r, int g, int b, double a = 1) {
        return {r / 255.0, g / 255.0, b / 255.0, a};
    }
    Colour mixed(const Colour& other, double t) const;
    Colour lighter(double t) const { return mixed({1, 1, 1, a}, t); }
    Colour darker(double t) const { return mixed({0, 0, 0, a}, t); }
    Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // The outline colour for a fill: a deep shade of the same hue.
    Colour ink() const { return mixed({0.18, 0.1, 0.12, a}, 0.62); }
};

// Drawings are made in points of the picture's manifest size; the surface behind them holds
// `density` pixels a point, and `margin` points of room on every side for measuring what a
// drawing spills over its canvas.
class Painter {
public:
    Painter(int width, int height, const TextOutline& font, double density = 1, int margin = 0);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    cairo_t* cr() const { return m_cr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    double w() const { return m_width; }
    double h() const { return m_height; }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }

    // Shrinks everything drawn afterwards about the point (fx * w, fy * h) of the canvas.
    void shrinkAbout(double scale, double fx, double fy) const;
    // The box of every pixel with any coverage, in points from the canvas's top-left corner
    // (the margin's pixels included, so it may reach below 0 or beyond the size); false when
    // nothing was drawn.
    bool drawnBox(double& left, double& top, double& right, double& bottom) const;

    void setColour(const Colour& c) const;
    // Paths.
    void roundedRect(double x, double y, double w, double h, double r) const;
    void ellipse(double cx, double cy, double rx, double ry) const;
    void circle(double cx, double cy, double r) const { ellipse(cx, cy, r, r); }
    void star(double cx, double cy, double outer, double inner, int points, double turn = 0) const;
    void heart(double cx, double cy, double size) const;
    // Fills the current path (kept) with a top-to-bottom gradient from a lighter tone.
    void softFill(const Colour& base, double top, double bottom) const;
    void fill(const Colour& c) const;
    // Strokes the current path and clears it.
    void outline(const Colour& c, double width) const;
    // The child-friendly default: soft fill, dark outline of the same hue.
    void fillOutlined(const Colour& base, double lineWidth, double top, double bottom) const;
    // A white shine in the upper left of an ellipse-shaped area.
    void gloss(double cx, double cy, double rx, double ry, double strength = 0.45) const;

    // Outlined text centred at (cx, cy), at size x the label scale, shrunk to fit maxWidth.
    void label(const std::string& text, double cx, double cy, double size, const Colour& fillColour,
               const Colour& lineColour, double maxWidth = 0, double lineWidth = -1) const;
    double textWidth(const std::string& text, double size) const {
        return m_font.measure(text, size);
    }
    double capHeight(double size) const { return m_font.capHeight(size); }
    // Labels of one kind of button or icon share a size: drawn once, a picture tells how much
    // its labels had to shrink to fit (the least of their ratios, 1 when none did), and drawn
    // again, every picture of the kind scales its labels by the least ratio of the kind.
    void setLabelScale(double scale) { m_labelScale = scale; }
    double labelShrink() const { return m_labelShrink; }
    // A white glyph with a dark outline: play, note, note_off, arrow_right, arrow_left, home,
    // reset, share, cross, heart, plus, envelope, photo, camera, bin, star, candy, smile, stick,
    // drop, cherry, tick. Other names draw nothing.
    void glyph(const std::string& name, double cx, double cy, double size,
               const Colour& colour = Colour::rgb(255, 255, 255)) const;

    // Straight (not premultiplied) RGBA rows, top row first.
    std::vector<uint8_t> rgba() const;
    // RGB rows over white, for pictures without alpha.
    std::vector<uint8_t> rgb() const;

private:
    int m_width, m_height;
    int m_pixelWidth, m_pixelHeight;
    double m_density;
    int m_margin;
    double m_labelScale = 1;
    mutable double m_labelShrink = 1;
    const TextOutline& m_font;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

}  // namespace content
