// Writes pictures as PNG (libpng) and JPEG (libjpeg-turbo) with fixed settings and no time
// stamps, so the same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <string>

namespace content {

// rows: top row first; channels 3 (RGB) or 4 (straight RGBA).
bool writePng(const std::string& file, const uint8_t* rows, int width, int height, int channels,
              std::string& error);
// rows: RGB, top row first.
bool writeJpeg(const std::string& file, const uint8_t* rows, int width, int height, int quality,
               std::string& error);

}  // namespace content
