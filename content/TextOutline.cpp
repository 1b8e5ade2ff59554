/*
 * Turns UTF-8 text into a cairo path by walking a FreeType font's glyph outlines. Measuring and
 * drawing share one walk, so a measured width matches the drawn text. The path is only added to
 * the context; filling or stroking is left to the caller. Each glyph load overwrites the face's
 * single glyph slot, even in const methods, so calls on one object must not overlap.
 */
#include "TextOutline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace content {

namespace {

// Maps font units to canvas positions. Font y grows upwards and cairo's downwards, hence the minus
// in py: at scale 0.05 and y 200, a height of 700 lands at 165. lastX and lastY keep the current
// point for conicTo.
struct OutlineSink {
    cairo_t* cr;
    double x, y, scale;
    double lastX = 0, lastY = 0;
    double px(FT_Pos v) const { return x + v * scale; }
    double py(FT_Pos v) const { return y - v * scale; }
};

int moveTo(const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    // FreeType does not report the end of a contour, so each new one closes the one before; walk
    // closes the last.
    cairo_close_path(s->cr);
    s->lastX = s->px(to->x);
    s->lastY = s->py(to->y);
    cairo_move_to(s->cr, s->lastX, s->lastY);
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    s->lastX = s->px(to->x);
    s->lastY = s->py(to->y);
    cairo_line_to(s->cr, s->lastX, s->lastY);
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    const double cx = s->px(control->x), cy = s->py(control->y);
    const double ex = s->px(to->x), ey = s->py(to->y);
    // A quadratic segment as the cubic with control points two thirds of the way to the control.
    cairo_curve_to(s->cr, s->lastX + 2.0 / 3.0 * (cx - s->lastX),
                   s->lastY + 2.0 / 3.0 * (cy - s->lastY), ex + 2.0 / 3.0 * (cx - ex),
                   ey + 2.0 / 3.0 * (cy - ey), ex, ey);
    // Updated only after the curve, whose first control point needs the old position.
    s->lastX = ex;
    s->lastY = ey;
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    s->lastX = s->px(to->x);
    s->lastY = s->py(to->y);
    cairo_curve_to(s->cr, s->px(c1->x), s->py(c1->y), s->px(c2->x), s->py(c2->y), s->lastX,
                   s->lastY);
    return 0;
}

// Decodes one UTF-8 code point; malformed bytes come out as '?'.
unsigned nextCodePoint(const std::string& text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned c = byte(i++);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c >= 0x80 && extra == 0) {
        return '?';
    }
    // Keeps the lead byte's payload bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, which is U+00E9.
    unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so the next call reads it as a fresh start.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            return '?';
        }
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

}  // namespace

TextOutline::TextOutline(const std::string& fontFile) {
    if (FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        return;
    }
    if (FT_New_Face(m_library, fontFile.c_str(), 0, &m_face) != 0) {
        m_face = nullptr;
    }
}

TextOutline::~TextOutline() {
    if (m_face) {
        // The face goes first, because closing the library also destroys the faces it still owns.
        FT_Done_Face(m_face);
    }
    if (m_library) {
        FT_Done_FreeType(m_library);
    }
}

double TextOutline::measure(const std::string& text, double size) const {
    return walk(nullptr, text, 0, 0, size);
}

double TextOutline::capHeight(double size) const {
    if (!m_face) {
        return size * 0.7;
    }
    const FT_UInt index = FT_Get_Char_Index(m_face, 'H');
    if (FT_Load_Glyph(m_face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) {
        return size * 0.7;
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&m_face->glyph->outline, &box);
    // The box is in font units: a top of 700 in a 1000-unit font at size 50 gives 35.
    return box.yMax * size / m_face->units_per_EM;
}

void TextOutline::addPath(cairo_t* cr, const std::string& text, double x, double y,
                          double size) const {
    walk(cr, text, x, y, size);
}

double TextOutline::walk(cairo_t* cr, const std::string& text, double x, double y,
                         double size) const {
    if (!m_face) {
        return 0;
    }
    const double scale = size / m_face->units_per_EM;
    FT_Outline_Funcs funcs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
    // Zero means no kerning partner: at the start of the text, and after a character the font
    // lacks, whose index is also 0.
    FT_UInt previous = 0;
    double pen = 0;
    for (size_t i = 0; i < text.size();) {
        const FT_UInt index = FT_Get_Char_Index(m_face, nextCodePoint(text, i));
        if (previous != 0 && FT_HAS_KERNING(m_face)) {
            FT_Vector kern;
            if (FT_Get_Kerning(m_face, previous, index, FT_KERNING_UNSCALED, &kern) == 0) {
                pen += kern.x * scale;
            }
        }
        // A glyph that fails to load takes no width, and previous stays at the last one that
        // loaded.
        if (FT_Load_Glyph(m_face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) {
            continue;
        }
        // A null cr means measuring only; the pen still advances below.
        if (cr && m_face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            OutlineSink sink{cr, x + pen, y, scale};
            FT_Outline_Decompose(&m_face->glyph->outline, &funcs, &sink);
            cairo_close_path(cr);
        }
        pen += m_face->glyph->advance.x * scale;
        previous = index;
    }
    return pen;
}

}  // namespace content
