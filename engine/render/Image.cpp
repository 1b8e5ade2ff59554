#include "engine/render/Image.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/app/FileUtils.h"
#include "engine/base/FileIo.h"
#include "engine/base/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine {

namespace {

// libpng's "up" filter bit, repeated here so this file needs no libpng header.
constexpr int kPngFilterUp = 0x20;

// Screen pictures are mostly smooth from one row to the next (backdrops, gradients, large
// sprites), so the row above predicts each pixel well. One fixed filter spares libpng its trial
// of all five filters on every row, and zlib's fastest level does the rest: about seven times
// faster than libpng's defaults for a fifth more bytes.
constexpr ImageCodecPngOptions kPngOptions = {1, kPngFilterUp, Z_DEFAULT_STRATEGY};

// The pixels grow as rows decode: a header may claim any size up to the limit, and the file
// may hold far fewer rows than it claims. Room for the whole claimed picture is taken at once
// when the file is large enough to hold it (neither coder gets more than about a thousand bytes
// of pixels out of one byte of file); otherwise it is taken in steps that double (about as many
// bytes again as decoded so far), never beyond the claimed total, so a picture whose rows are
// all there ends in a buffer of exactly its size.
constexpr size_t kFirstPixelStep = size_t{1} << 20;
constexpr size_t kMostPixelBytesPerFileByte = 1032;

struct DecodeTarget {
    std::vector<uint8_t>& pixels;
    size_t fileBytes;
};

unsigned char* rowInVector(void* context, size_t offset, size_t rowBytes, size_t totalBytes) {
    auto& target = *static_cast<DecodeTarget*>(context);
    auto& pixels = target.pixels;
    const size_t needed = offset + rowBytes;
    if (needed > totalBytes) {
        return nullptr;
    }
    try {
        if (needed > pixels.capacity()) {
            size_t step = std::max(kFirstPixelStep, pixels.capacity() * 2);
            if (pixels.capacity() == 0 &&
                totalBytes / kMostPixelBytesPerFileByte <= target.fileBytes) {
                step = totalBytes;
            }
            pixels.reserve(std::min(totalBytes, std::max(needed, step)));
        }
        if (needed > pixels.size()) {
            pixels.resize(needed);
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return pixels.data() + offset;
}

// Returns 1 when the bytes were added and 0 when memory ran out, so that bad_alloc does not travel
// through the codec that calls this.
int appendToVector(void* context, const unsigned char* bytes, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    try {
        out->insert(out->end(), bytes, bytes + count);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

std::string lowerExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "shots.v2/frame" has no extension, while
    // "shots.v2/frame.PNG" gives "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

Image* Image::createWithRGBAData(int width, int height, std::vector<uint8_t> pixels,
                                 bool premultipliedAlpha) {
    // The sign tests come first: a negative size cast to size_t would turn huge, and the product
    // could wrap. A 2 x 3 picture must bring exactly 24 bytes.
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        logError("Image: %d x %d pixels do not match %zu bytes", width, height, pixels.size());
        return nullptr;
    }
    Image* image = new Image();
    image->m_width = width;
    image->m_height = height;
    image->m_premultipliedAlpha = premultipliedAlpha;
    image->m_pixels = std::move(pixels);
    image->autorelease();
    return image;
}

Image* Image::createEmpty() {
    Image* image = new Image();
    image->autorelease();
    return image;
}

Image* Image::createWithFile(const std::string& path, uint64_t maxPixels) {
    FileUtils* files = FileUtils::getInstance();
    int density = 1;
    const std::string file = files->picturePath(path, density);
    const std::string fullPath = files->fullPathForFilename(file);
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!files->readFile(file, bytes, reason)) {
        logError("Image: cannot open %s: %s", fullPath.c_str(), reason.c_str());
        return nullptr;
    }
    Image* image = createWithData(bytes.data(), bytes.size(), fullPath, maxPixels);
    if (image)
        image->setDensity(density);
    return image;
}

namespace {

// The first byte is the most significant: 0x01 0x2C gives 300. More than 4 bytes would push the
// first ones out of the value.
uint32_t bigEndian(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = (value << 8) | p[i];
    }
    return value;
}

// Finds the size without decoding any pixels. In a PNG the signature takes 8 bytes and the first
// chunk's length and type 8 more, so width is at 16 and height at 20, which is why 24 bytes are
// needed.
bool headerSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) {
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 24 && std::memcmp(data, kPngSignature, 8) == 0 &&
        std::memcmp(data + 12, "IHDR", 4) == 0) {
        width = bigEndian(data + 16, 4);
        height = bigEndian(data + 20, 4);
        return true;
    }
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
        return false;
    }
    // JPEG markers up to the first start of frame (C0 to CF but for C4, C8 and CC).
    size_t i = 2;
    while (i + 4 <= size) {
        if (data[i] != 0xFF) {
            return false;
        }
        const uint8_t marker = data[i + 1];
        if (marker == 0xFF) {
            ++i;  // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            i += 2;  // no length
            continue;
        }
        const size_t length = bigEndian(data + i + 2, 2);
        // The length counts its own two bytes, so a smaller one is malformed.
        if (length < 2) {
            return false;
        }
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            // After marker and length come one byte of sample precision, then height and width of
            // two bytes each, 9 bytes from the marker on; height is first, unlike in PNG.
            if (i + 9 > size) {
                return false;
            }
            height = bigEndian(data + i + 5, 2);
            width = bigEndian(data + i + 7, 2);
            return true;
        }
        // The marker's two bytes are not part of the length: a segment at 2 with length 16 puts
        // the next marker at 20.
        i += 2 + length;
    }
    return false;
}

}  // namespace

bool Image::readSize(const uint8_t* data, size_t size, int& width, int& height) {
    uint32_t w = 0;
    uint32_t h = 0;
    // The limits are tested while the values are unsigned, so the casts to int cannot turn
    // negative. On false the caller's width and height stay untouched.
    if (!data || !headerSize(data, size, w, h) || w == 0 || h == 0 || w > kMaxDimension ||
        h > kMaxDimension) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

Image* Image::createWithData(const uint8_t* data, size_t size, const std::string& nameForLog,
                             uint64_t maxPixels) {
    const char* kind = data ? imageCodecDetect(data, size) : nullptr;
    if (!kind) {
        logError("Image: %s is not a PNG or JPEG picture (%zu bytes)", nameForLog.c_str(), size);
        return nullptr;
    }
    std::vector<uint8_t> pixels;
    DecodeTarget target{pixels, size};
    ImageCodecInfo info;
    const bool isPng = std::strcmp(kind, "PNG") == 0;
    const ImageCodecStatus status =
        isPng
            ? imageCodecDecodePng(data, size, kMaxDimension, maxPixels, rowInVector, &target, &info)
            : imageCodecDecodeJpeg(data, size, kMaxDimension, maxPixels, rowInVector, &target,
                                   &info);
    switch (status) {
        case kImageCodecOk:
            return createWithRGBAData(info.width, info.height, std::move(pixels), false);
        case kImageCodecTooLarge:
            logError("Image: %s is refused: %s", nameForLog.c_str(), info.message);
            return nullptr;
        case kImageCodecNoMemory:
            logError("Image: %s cannot be decoded: %s", nameForLog.c_str(), info.message);
            return nullptr;
        case kImageCodecUnsupported:
            logError("Image: %s is not supported: %s", nameForLog.c_str(), info.message);
            return nullptr;
        default:
            logError("Image: %s is truncated or corrupt (%s): %s", nameForLog.c_str(), kind,
                     info.message);
            return nullptr;
    }
}

std::vector<uint8_t> Image::takePixels() {
    std::vector<uint8_t> pixels;
    pixels.swap(m_pixels);
    m_width = 0;
    m_height = 0;
    return pixels;
}

void Image::flipVertically() {
    const size_t row = static_cast<size_t>(m_width) * 4;
    std::vector<uint8_t> swap(row);
    // The indices meet in the middle: of 5 rows, 0 and 4 then 1 and 3 change places, and row 2
    // stays.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = m_pixels.data() + static_cast<size_t>(top) * row;
        uint8_t* b = m_pixels.data() + static_cast<size_t>(bottom) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
}

bool Image::encode(ImageFormat format, bool withAlpha, std::vector<uint8_t>& out) const {
    // The codec's output is appended, so anything the caller left here would end up in front of
    // the picture.
    out.clear();
    if (!hasPixels()) {
        logError("Image: nothing to encode");
        return false;
    }
    const uint8_t* rgba = m_pixels.data();
    // Files hold straight alpha; without alpha the premultiplied colour is the picture over
    // black, which is what it showed.
    std::vector<uint8_t> straight;
    if (format == ImageFormat::PNG && withAlpha && m_premultipliedAlpha) {
        straight = m_pixels;
        for (size_t i = 0; i < straight.size(); i += 4) {
            const unsigned a = straight[i + 3];
            // Alpha 0 would divide by zero and 255 changes nothing. Otherwise the division rounds
            // to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. A colour above
            // its alpha would pass 255, hence the clamp.
            if (a != 0 && a != 255) {
                for (size_t c = 0; c < 3; ++c) {
                    straight[i + c] =
                        static_cast<uint8_t>(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
                }
            }
        }
        rgba = straight.data();
    }
    ImageCodecInfo info;
    const ImageCodecStatus status =
        format == ImageFormat::PNG ? imageCodecEncodePng(rgba, m_width, m_height, withAlpha ? 1 : 0,
                                                         &kPngOptions, appendToVector, &out, &info)
                                   : imageCodecEncodeJpeg(rgba, m_width, m_height, kJpegQuality,
                                                          appendToVector, &out, &info);
    if (status != kImageCodecOk) {
        logError("Image: cannot encode %d x %d as %s: %s", m_width, m_height,
                 format == ImageFormat::PNG ? "PNG" : "JPEG", info.message);
        // Part of the picture may already have been appended when the codec fails, so it is
        // removed.
        out.clear();
        return false;
    }
    return true;
}

bool Image::saveToFile(const std::string& path, bool toRGB) const {
    const std::string extension = lowerExtension(path);
    ImageFormat format;
    if (extension == "png") {
        format = ImageFormat::PNG;
    } else if (extension == "jpg" || extension == "jpeg") {
        format = ImageFormat::JPEG;
    } else {
        logError("Image: cannot save %s: the name must end in .png, .jpg or .jpeg", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    // The picture is encoded in memory before the file is touched, so a failed encode leaves a
    // file already at this path as it was. toRGB matters only for PNG, since the JPEG path passes
    // no alpha choice.
    if (!encode(format, !toRGB, bytes)) {
        logError("Image: %s not saved", path.c_str());
        return false;
    }
    return FileIo::writeFileAtomically(path, bytes.data(), bytes.size());
}

}  // namespace engine
