// Turns text into cairo paths from a font file's glyph outlines, so text renders the same
// on every machine whatever fonts the system has configured.
#pragma once

#include <cairo.h>

#include <string>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace content {

class TextOutline {
public:
    explicit TextOutline(const std::string& fontFile);
    ~TextOutline();
    TextOutline(const TextOutline&) = delete;
    TextOutline& operator=(const TextOutline&) = delete;

    bool isLoaded() const { return m_face != nullptr; }
    // Width of the text at the given size (pixels per em).
    double measure(const std::string& text, double size) const;
    // Height of capital letters at the given size.
    double capHeight(double size) const;
    // Appends the text's outline to the current path, the baseline starting at (x, y).
    void addPath(cairo_t* cr, const std::string& text, double x, double y, double size) const;

private:
    double walk(cairo_t* cr, const std::string& text, double x, double y, double size) const;

    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

}  // namespace content
