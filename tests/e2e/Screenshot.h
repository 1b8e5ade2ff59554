// A screenshot of a played game read back for pixel probes at design points, and file hashes
// for comparing runs.
#pragma once

#include <cstdint>
#include <string>

#include "GameScript.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"

namespace e2e {

class Screenshot {
public:
    Screenshot(const std::string& path, const ScreenShape& shape);

    bool isLoaded() const { return m_image.get() != nullptr; }
    int width() const;
    int height() const;
    // The pixel under a point in window design points (origin bottom-left).
    engine::Color4B at(const engine::Point& designPoint) const;
    // Pixels counted from the top-left, as the file has them.
    engine::Color4B pixel(int x, int y) const;

private:
    engine::RefPtr<engine::Image> m_image;
    ScreenShape m_shape;
};

std::string readFile(const std::string& path);
// FNV-1a, 64 bits, in hex: short enough to print and compare by eye.
std::string hashOf(const std::string& bytes);

// Readable colours in failures.
std::string describe(const engine::Color4B& color);
// The mean of the three colour channels.
float brightness(const engine::Color4B& color);

}  // namespace e2e
