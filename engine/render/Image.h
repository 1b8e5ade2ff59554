// A decoded picture: 8-bit RGBA rows packed top row first. Decodes PNG and JPEG by content and
// encodes PNG (with or without alpha) and JPEG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

enum class ImageFormat { PNG, JPEG };

class Image : public Ref {
public:
    // Pictures claiming more pixels than this on a side are refused before any allocation.
    static constexpr int kMaxDimension = 16384;
    // The most pixels a picture may have unless its reader asks for fewer.
    static constexpr uint64_t kMaxPixels = uint64_t{kMaxDimension} * kMaxDimension;
    static constexpr int kJpegQuality = 90;

    // Takes RGBA pixels (width * height * 4 bytes); nullptr if the sizes do not match.
    static Image* createWithRGBAData(int width, int height, std::vector<uint8_t> pixels,
                                     bool premultipliedAlpha = false);
    // An image without pixel data (what a failed decode leaves).
    static Image* createEmpty();
    // Decodes a PNG or JPEG file (by content, not by name); a relative path is a content
    // picture, read at the density FileUtils chose where the content has it. nullptr with a log
    // line on failure, and for pictures of more than `maxPixels` pixels (refused by their header,
    // before any pixel is decoded).
    static Image* createWithFile(const std::string& path, uint64_t maxPixels = kMaxPixels);
    // Decodes PNG or JPEG bytes held in memory.
    static Image* createWithData(const uint8_t* data, size_t size, const std::string& nameForLog,
                                 uint64_t maxPixels = kMaxPixels);
    // The size a PNG (IHDR) or JPEG (start of frame) header claims, read without decoding, so a
    // file whose pixels are broken can still be stood in for at its size. False when no header
    // reads, or for sides of 0 or beyond kMaxDimension.
    static bool readSize(const uint8_t* data, size_t size, int& width, int& height);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const uint8_t* getData() const { return m_pixels.data(); }
    uint8_t* getMutableData() { return m_pixels.data(); }
    size_t getDataLen() const { return m_pixels.size(); }
    bool hasPremultipliedAlpha() const { return m_premultipliedAlpha; }
    bool hasPixels() const { return !m_pixels.empty(); }
    // Pixels a design point: a content picture read from a denser folder (FileUtils::picturePath)
    // has 2 or 3, and its texture shows at the same size in points as the picture at 1.
    int getDensity() const { return m_density; }
    void setDensity(int density) { m_density = density < 1 ? 1 : density; }
    // Hands the pixels over without a copy; the image has none afterwards.
    std::vector<uint8_t> takePixels();
    // Reverses the order of the rows (GL reads pictures bottom row first).
    void flipVertically();

    // Writes PNG (by a ".png" name) or JPEG (".jpg"/".jpeg"); `toRGB` drops alpha for PNG.
    // The file is written under a temporary name and renamed, so a failure leaves no partial file.
    bool saveToFile(const std::string& path, bool toRGB = true) const;
    // Encodes into memory; PNG keeps alpha when `withAlpha`, JPEG never has any.
    bool encode(ImageFormat format, bool withAlpha, std::vector<uint8_t>& out) const;

private:
    Image() = default;

    int m_width = 0;
    int m_height = 0;
    bool m_premultipliedAlpha = false;
    int m_density = 1;
    std::vector<uint8_t> m_pixels;
};

}  // namespace engine
