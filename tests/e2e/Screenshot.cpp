/*
 * Turns a point of the game's design space into a pixel of a saved picture, and reads and hashes
 * files so that runs can be compared. Probes go from `at` through the shape's scale to `pixel`,
 * which does the bounds check for both. A picture that did not load measures 0 by 0 and gives
 * transparent black for every probe.
 */
#include "Screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace e2e {

Screenshot::Screenshot(const std::string& path, const ScreenShape& shape)
    : m_image(engine::Image::createWithFile(path)), m_shape(shape) {}

int Screenshot::width() const {
    return m_image ? m_image->getWidth() : 0;
}

int Screenshot::height() const {
    return m_image ? m_image->getHeight() : 0;
}

engine::Color4B Screenshot::at(const engine::Point& designPoint) const {
    // Design y grows upwards, rows count downwards: at scale 1.5 and height 1080, (10, 10) is
    // pixel (15, 1064). floor keeps a point just past the left or bottom edge outside, where a
    // plain cast would turn -0.5 into 0.
    const float scale = m_shape.scale();
    const int x = static_cast<int>(std::floor(designPoint.x * scale));
    const int y = height() - 1 - static_cast<int>(std::floor(designPoint.y * scale));
    return pixel(x, y);
}

engine::Color4B Screenshot::pixel(int x, int y) const {
    if (!m_image || x < 0 || y < 0 || x >= width() || y >= height())
        return engine::Color4B{0, 0, 0, 0};
    const uint8_t* p =
        m_image->getData() + (static_cast<size_t>(y) * static_cast<size_t>(width()) + x) * 4;
    return engine::Color4B{p[0], p[1], p[2], p[3]};
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string hashOf(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // Where char is signed, a byte of 0x80 or more would be sign-extended without the cast and
        // change the hash.
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ull;
    }
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string describe(const engine::Color4B& color) {
    return "(" + std::to_string(color.r) + ", " + std::to_string(color.g) + ", " +
           std::to_string(color.b) + ", " + std::to_string(color.a) + ")";
}

float brightness(const engine::Color4B& color) {
    return (static_cast<float>(color.r) + color.g + color.b) / 3.f;
}

}  // namespace e2e
