/*
 * Turns UTF-8 text into a single bitmap of 8-bit coverage with FreeType. render gets the face,
 * sets its size, decodes the text, breaks it into lines and then draws glyph by glyph. Faces are
 * cached by full path together with their file bytes until releaseFonts is called. Measuring and
 * drawing apply the same kerning and advances, so a line's measured width matches the distance the
 * pen travels. Cached faces carry their current size from call to call without a lock, so the size
 * must be set before measuring and calls must not overlap.
 */
#include "engine/render/FontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/app/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Malformed sequences become U+FFFD, one per bad byte, so text from anywhere is safe to lay out.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        size_t extra = 0;
        uint32_t codePoint = lead;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                extra = 1;
                codePoint = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                extra = 2;
                codePoint = lead & 0x0F;
            } else if ((lead & 0xF8) == 0xF0) {
                extra = 3;
                codePoint = lead & 0x07;
            } else {
                out.push_back(kReplacement);
                ++i;
                continue;
            }
        }
        // A sequence cut off by the end of the text is invalid. Only the lead byte is consumed, so
        // a final E2 82 gives two replacements: one for E2, one for the stray 82.
        bool valid = i + extra < size;
        for (size_t k = 1; valid && k <= extra; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes (3 << 6) |
            // 0x29 = 0xE9.
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
        }
        if (!valid) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(codePoint);
        i += extra + 1;
    }
    return out;
}

// The places where a line may wrap. Newline is left out because breakLines treats it as a forced
// break.
bool isSpace(uint32_t c) {
    return c == ' ' || c == '\t';
}

}  // namespace

FontRasterizer* FontRasterizer::getInstance() {
    static FontRasterizer rasterizer;
    return &rasterizer;
}

// Faces belong to the library, so they are closed before it is shut down.
FontRasterizer::~FontRasterizer() {
    releaseFonts();
    if (m_library) {
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
    }
}

// Each face is closed before clear() frees the bytes it reads from. Handles from faceFor are dead
// afterwards, but the library stays open and fonts load again on demand.
void FontRasterizer::releaseFonts() {
    for (auto& entry : m_faces) {
        FT_Done_Face(static_cast<FT_Face>(entry.second.face));
    }
    m_faces.clear();
}

// Returns a handle owned by the cache, or nullptr after logging. Failures are not cached, so the
// next call tries the file again.
void* FontRasterizer::faceFor(const std::string& fontPath) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fontPath);
    auto found = m_faces.find(path);
    if (found != m_faces.end()) {
        return found->second.face;
    }
    if (!m_library) {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) {
            logError("FontRasterizer: FreeType cannot start");
            return nullptr;
        }
        m_library = library;
    }
    LoadedFont font;
    std::string reason;
    if (!files->readFile(fontPath, font.bytes, reason)) {
        logError("FontRasterizer: cannot load font %s (%s)", path.c_str(), reason.c_str());
        return nullptr;
    }
    // FreeType reads the face from these bytes for as long as it is open; moving the vector
    // into the map keeps its buffer where it is.
    FT_Face face = nullptr;
    const FT_Error error = FT_New_Memory_Face(static_cast<FT_Library>(m_library), font.bytes.data(),
                                              static_cast<FT_Long>(font.bytes.size()), 0, &face);
    if (error != 0) {
        logError("FontRasterizer: cannot load font %s (FreeType error %d)", path.c_str(), error);
        return nullptr;
    }
    font.face = face;
    m_faces.emplace(path, std::move(font));
    return face;
}

// Width in whole pixels at the face's current size. FreeType counts in 1/64 pixel, so an advance
// of 640 gives 10. A previous of 0 means the start of a line, without kerning; a glyph that fails
// to load adds no advance of its own.
int FontRasterizer::advanceOf(void* handle, uint32_t codePoint, uint32_t previous) {
    FT_Face face = static_cast<FT_Face>(handle);
    const FT_UInt glyph = FT_Get_Char_Index(face, codePoint);
    int advance = 0;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) {
        advance = static_cast<int>(face->glyph->advance.x >> 6);
    }
    if (previous && FT_HAS_KERNING(face)) {
        FT_Vector kerning{0, 0};
        FT_Get_Kerning(face, FT_Get_Char_Index(face, previous), glyph, FT_KERNING_DEFAULT,
                       &kerning);
        advance += static_cast<int>(kerning.x >> 6);
    }
    return advance;
}

int FontRasterizer::measure(void* face, const std::vector<uint32_t>& codePoints) {
    int width = 0;
    uint32_t previous = 0;
    for (uint32_t c : codePoints) {
        width += advanceOf(face, c, previous);
        previous = c;
    }
    return width;
}

// Widths in the result are in pixels; a maxWidth of 0 or less breaks only at newlines.
std::vector<FontRasterizer::Line> FontRasterizer::breakLines(void* face,
                                                             const std::vector<uint32_t>& text,
                                                             int maxWidth) {
    std::vector<Line> lines;
    Line line;
    auto finishLine = [&]() {
        line.width = measure(face, line.codePoints);
        lines.push_back(std::move(line));
        // A moved-from line has no specified contents, so it is reset before reuse.
        line = Line();
    };
    size_t i = 0;
    // Runs once past the last character so that the final line is finished too. Text ending in a
    // newline therefore yields an empty last line: "a" plus a newline gives two lines.
    while (i <= text.size()) {
        if (i == text.size() || text[i] == '\n') {
            finishLine();
            ++i;
            continue;
        }
        // The next word with the spaces in front of it.
        std::vector<uint32_t> spaces;
        while (i < text.size() && isSpace(text[i])) {
            spaces.push_back(text[i++]);
        }
        std::vector<uint32_t> word;
        while (i < text.size() && text[i] != '\n' && !isSpace(text[i])) {
            word.push_back(text[i++]);
        }
        std::vector<uint32_t> candidate = line.codePoints;
        candidate.insert(candidate.end(), spaces.begin(), spaces.end());
        candidate.insert(candidate.end(), word.begin(), word.end());
        // The first word of a line is taken whatever its width, and the loop below cuts it if
        // needed. With 10-pixel characters and a box of 50, "abc def" measures 70, so "def" starts
        // a new line.
        if (maxWidth <= 0 || line.codePoints.empty() || measure(face, candidate) <= maxWidth) {
            line.codePoints = std::move(candidate);
        } else {
            // Wrapped: the spaces before the word go with the break.
            finishLine();
            line.codePoints = word;
        }
        // A word wider than the box is broken where it overflows, keeping at least one letter.
        while (maxWidth > 0 && line.codePoints.size() > 1 &&
               measure(face, line.codePoints) > maxWidth) {
            size_t fits = 0;
            int width = 0;
            for (uint32_t previous = 0; fits < line.codePoints.size(); ++fits) {
                width += advanceOf(face, line.codePoints[fits], previous);
                // Requiring fits > 0 makes each pass remove at least one letter, so the outer loop
                // ends even in a box narrower than a letter. Seven 10-pixel letters in a box of 30
                // become lines of 3, 3 and 1, and the last can still take further words.
                if (width > maxWidth && fits > 0) {
                    break;
                }
                previous = line.codePoints[fits];
            }
            std::vector<uint32_t> rest(line.codePoints.begin() + static_cast<ptrdiff_t>(fits),
                                       line.codePoints.end());
            line.codePoints.resize(fits);
            finishLine();
            line.codePoints = std::move(rest);
        }
    }
    return lines;
}

bool FontRasterizer::render(const std::string& fontPath, float fontSize, const std::string& text,
                            const TextLayout& layout, TextBitmap& out) {
    out = TextBitmap();
    // Written as a negated range so that NaN is refused as well.
    if (!(fontSize >= 1.f && fontSize <= 1024.f)) {
        logError("FontRasterizer: font size %g is out of 1..1024", fontSize);
        return false;
    }
    FT_Face face = static_cast<FT_Face>(faceFor(fontPath));
    if (!face) {
        return false;
    }
    // Set on every call, since the cached face keeps the size of its last use. Fractions are
    // rounded, 12.5 to 13, and a width of 0 means the same as the height.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(fontSize))) != 0) {
        logError("FontRasterizer: %s has no size %g", fontPath.c_str(), fontSize);
        return false;
    }
    // A box side of zero or less becomes 0, which lets the text decide that dimension. Fractions
    // round up, so 100.2 gives 101 pixels.
    const int boxWidth = static_cast<int>(std::ceil(std::max(0.f, layout.box.width)));
    const int boxHeight = static_cast<int>(std::ceil(std::max(0.f, layout.box.height)));
    const std::vector<uint32_t> codePoints = decodeUtf8(text);
    std::vector<Line> lines =
        codePoints.empty() ? std::vector<Line>() : breakLines(face, codePoints, boxWidth);

    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    int textWidth = 0;
    for (const Line& line : lines) {
        textWidth = std::max(textWidth, line.width);
    }
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;
    out.width = boxWidth > 0 ? boxWidth : textWidth;
    out.height = boxHeight > 0 ? boxHeight : textHeight;
    // Checked before the buffer is allocated, so an oversized text costs no memory for pixels.
    if (out.width > Image::kMaxDimension || out.height > Image::kMaxDimension) {
        logError("FontRasterizer: text of %d x %d pixels is too large", out.width, out.height);
        out = TextBitmap();
        return false;
    }
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    // Empty text is a success: the result is a blank bitmap of the box's size, with 0 for each
    // side the box leaves open.
    if (lines.empty() || out.width == 0 || out.height == 0) {
        return true;
    }
    int top = 0;
    if (layout.vertical == TextVAlignment::Center) {
        // Negative when the text is taller than the box: 60 pixels in a box of 40 start at -10,
        // and the bounds checks below cut off both ends.
        top = (out.height - textHeight) / 2;
    } else if (layout.vertical == TextVAlignment::Bottom) {
        top = out.height - textHeight;
    }
    for (size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        int penX = 0;
        if (layout.horizontal == TextHAlignment::Center) {
            penX = (out.width - line.width) / 2;
        } else if (layout.horizontal == TextHAlignment::Right) {
            penX = out.width - line.width;
        }
        // Rows count downwards from the top. With a line height of 20 and an ascender of 16, the
        // second line's baseline is at top + 36.
        const int baseline = top + static_cast<int>(index) * lineHeight + ascender;
        uint32_t previous = 0;
        for (uint32_t c : line.codePoints) {
            const FT_UInt glyph = FT_Get_Char_Index(face, c);
            if (previous && FT_HAS_KERNING(face)) {
                FT_Vector kerning{0, 0};
                FT_Get_Kerning(face, FT_Get_Char_Index(face, previous), glyph, FT_KERNING_DEFAULT,
                               &kerning);
                penX += static_cast<int>(kerning.x >> 6);
            }
            previous = c;
            // Skips the advance too, just as advanceOf counts none for such a glyph, so the
            // measured width still holds.
            if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) {
                continue;
            }
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            // Glyphs in other pixel formats are not drawn but still move the pen.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const int left = penX + slot->bitmap_left;
                // bitmap_top counts upwards from the baseline, hence the subtraction: a baseline
                // of 20 and a bitmap_top of 14 put the first row at 6.
                const int rowTop = baseline - slot->bitmap_top;
                for (unsigned row = 0; row < bitmap.rows; ++row) {
                    const int y = rowTop + static_cast<int>(row);
                    if (y < 0 || y >= out.height) {
                        continue;
                    }
                    const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
                    for (unsigned column = 0; column < bitmap.width; ++column) {
                        const int x = left + static_cast<int>(column);
                        if (x < 0 || x >= out.width) {
                            continue;
                        }
                        uint8_t& target = out.coverage[static_cast<size_t>(y) * out.width +
                                                       static_cast<size_t>(x)];
                        // Neighbouring glyph boxes can overlap, and keeping the larger value stops
                        // the blank margin of one from erasing the strokes of another.
                        target = std::max(target, source[column]);
                    }
                }
            }
            penX += static_cast<int>(slot->advance.x >> 6);
        }
    }
    return true;
}

}  // namespace engine
