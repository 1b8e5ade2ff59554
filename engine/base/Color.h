// Colours as 3 or 4 bytes (0..255) and as 4 floats (0..1).
#pragma once

#include <cstdint>

namespace engine {

// Holds plain colour values whose defaults are white and, where there is an alpha, opaque. Bytes
// become floats through Color4F::fromBytes, while premultiplyChannel stays in bytes.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    // Dividing by 255 maps both ends exactly: 0 gives 0 and 255 gives 1.
    static constexpr Color4F fromBytes(const Color4B& c) {
        return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
    }
};

// A colour channel multiplied by its alpha, rounded to nearest.
constexpr uint8_t premultiplyChannel(uint8_t channel, uint8_t alpha) {
    // Adding 127 before the division does the rounding: channel 3 at alpha 128 gives 384, then 511
    // / 255 = 2, where plain division would give 1.
    return static_cast<uint8_t>((static_cast<unsigned>(channel) * alpha + 127) / 255);
}

}  // namespace engine
