// Lays text out with FreeType and draws it into an 8-bit coverage bitmap: lines broken at
// newlines and, inside a box, between words; each line aligned left, centred or right, and
// the block aligned to the top, centre or bottom of the box.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextLayout {
    // A box of zero width lets lines run as long as they are; zero height fits the lines.
    Size box;
    TextHAlignment horizontal = TextHAlignment::Left;
    TextVAlignment vertical = TextVAlignment::Top;
};

// Coverage 0..255 per pixel, rows top first.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

class FontRasterizer {
public:
    static FontRasterizer* getInstance();
    ~FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    // False with a log line when the font cannot be loaded or the size is unusable. Empty text
    // gives an empty bitmap of the box's size (zero when there is no box).
    bool render(const std::string& fontPath, float fontSize, const std::string& text,
                const TextLayout& layout, TextBitmap& out);
    // Closes every font (they are read again on next use).
    void releaseFonts();

private:
    struct Line {
        std::vector<uint32_t> codePoints;
        int width = 0;
    };

    FontRasterizer() = default;
    void* faceFor(const std::string& fontPath);
    int advanceOf(void* face, uint32_t codePoint, uint32_t previous);
    int measure(void* face, const std::vector<uint32_t>& codePoints);
    std::vector<Line> breakLines(void* face, const std::vector<uint32_t>& text, int maxWidth);

    // An open face and the file's bytes it is read from.
    struct LoadedFont {
        void* face = nullptr;
        std::vector<uint8_t> bytes;
    };

    void* m_library = nullptr;
    std::unordered_map<std::string, LoadedFont> m_faces;
};

}  // namespace engine
