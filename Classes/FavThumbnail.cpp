#include "Classes/FavThumbnail.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/base/FileIo.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace {

size_t readAt(int fd, int64_t offset, uint8_t* out, size_t size) {
    return engine::FileIo::readAt(fd, offset, out, size);
}

// Widened before shifting, since a first byte of 0x80 or more would overflow a signed int. Bytes
// 00 00 01 40 give 320.
uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

uint16_t bigEndian16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

bool pngSize(int fd, int& width, int& height) {
    // Signature, then the IHDR chunk: length, type, width, height.
    uint8_t head[24];
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The chunk's length sits at 8, its type at 12, the width at 16 and the height at 20, so a
    // file shorter than 24 bytes is refused.
    if (readAt(fd, 0, head, sizeof head) != sizeof head || std::memcmp(head, kSignature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t w = bigEndian32(head + 16);
    const uint32_t h = bigEndian32(head + 20);
    // Compared while still unsigned: 0xFFFFFFFF cast to int first would be -1 and pass. Zero gets
    // through here and is refused by readPictureSize().
    if (w > static_cast<uint32_t>(engine::Image::kMaxDimension) ||
        h > static_cast<uint32_t>(engine::Image::kMaxDimension))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool jpegSize(int fd, int& width, int& height) {
    // Walks the segments after the start-of-image marker to the first start-of-frame.
    constexpr int kMaxSegments = 512;
    int64_t at = 2;
    // Fill bytes and markers without a length use up a turn too, so a file made of nothing else
    // ends in false after 512 reads.
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        uint8_t marker[2];
        if (readAt(fd, at, marker, 2) != 2 || marker[0] != 0xFF)
            return false;
        if (marker[1] == 0xFF) {  // fill byte
            at += 1;
            continue;
        }
        at += 2;
        const uint8_t kind = marker[1];
        if (kind == 0x01 || (kind >= 0xD0 && kind <= 0xD8))
            continue;  // markers without a length
        if (kind == 0xD9 || kind == 0xDA)
            return false;  // end of image or scan data before any frame header
        uint8_t segmentHead[7];
        // Seven bytes reach from the length (2) over the precision (1) to height and width (2
        // each). Only a frame header needs them all; another segment near the end of the file may
        // give fewer.
        const size_t got = readAt(fd, at, segmentHead, sizeof segmentHead);
        if (got < 2)
            return false;
        const uint16_t length = bigEndian16(segmentHead);
        if (length < 2)
            return false;
        // C4, C8 and CC lie in the frame range but are not frame headers: Huffman tables, a
        // reserved code and arithmetic coding settings.
        const bool frame =
            kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
        if (frame) {
            if (got < sizeof segmentHead || length < 7)
                return false;
            height = bigEndian16(segmentHead + 3);
            width = bigEndian16(segmentHead + 5);
            return width <= engine::Image::kMaxDimension && height <= engine::Image::kMaxDimension;
        }
        // The length counts its own two bytes but not the marker: a marker at 2 with length 16
        // puts the next one at 4 + 16 = 20.
        at += length;
    }
    return false;
}

}  // namespace

// Without a view the budget is 0, which makes any readable picture broken in initThumbnail(). With
// a frame of 800 x 480 and a visible area of 960 x 640, it is the larger product, 614400.
uint64_t FavThumbnail::pixelBudget() {
    const engine::View* view = engine::Director::getInstance()->getOpenGLView();
    if (!view)
        return 0;
    // Thumbnails are drawn from a picture of the design area, which a small screen shows shrunk:
    // the screen's pixels or the visible area's points, whichever is more.
    auto pixels = [](const engine::Size& size) {
        return static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
    };
    return std::max(pixels(view->getFrameSize()), pixels(view->getVisibleSize()));
}

bool FavThumbnail::readPictureSize(const std::string& path, int& width, int& height) {
    // Opened without waiting, and only a regular file is read: a pipe or a device in the
    // favourites folder must not hold the gallery up.
    const int fd = engine::FileIo::openRegularFile(path);
    if (fd < 0) {
        engine::logWarn("FavThumbnail: cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    uint8_t magic[2] = {0, 0};
    // The count read is not needed: bytes that did not arrive stay 0 and match neither format.
    readAt(fd, 0, magic, 2);
    int w = 0;
    int h = 0;
    bool ok = false;
    if (magic[0] == 0x89)
        ok = pngSize(fd, w, h);
    else if (magic[0] == 0xFF && magic[1] == 0xD8)
        ok = jpegSize(fd, w, h);
    ok = ok && w > 0 && h > 0;
    if (ok) {
        width = w;
        height = h;
    }
    engine::FileIo::get()->close(fd);
    return ok;
}

FavThumbnail* FavThumbnail::create(const std::string& path) {
    auto* thumbnail = new FavThumbnail(path);
    return engine::autoreleaseIf(thumbnail, thumbnail->initThumbnail());
}

bool FavThumbnail::initThumbnail() {
    if (!init())
        return false;
    if (!readPictureSize(m_path, m_iWidth, m_iHeight)) {
        m_iWidth = 0;
        m_iHeight = 0;
        markBroken("is not a picture that can be shown");
        return true;
    }
    if (static_cast<uint64_t>(m_iWidth) * static_cast<uint64_t>(m_iHeight) > pixelBudget()) {
        markBroken("claims more pixels than the screen shows");
        m_iWidth = 0;
        m_iHeight = 0;
        return true;
    }
    // Held by the member as well as the sprite, so it outlives load() replacing it and unload()
    // can put it back.
    m_pStandIn = engine::Texture::createStandIn(m_iWidth, m_iHeight);
    setTexture(m_pStandIn.get());
    return true;
}

void FavThumbnail::markBroken(const char* why) {
    m_bBroken = true;
    engine::logWarn("FavThumbnail: %s %s; its frame stays empty", m_path.c_str(), why);
}

bool FavThumbnail::load() {
    if (m_bBroken)
        return false;
    if (m_bLoaded)
        return true;
    engine::RefPtr<engine::Image> image = engine::Image::createWithFile(m_path, pixelBudget());
    if (!image || !image->hasPixels()) {
        markBroken("could not be decoded");
        return false;
    }
    // The header promised the size the strip laid out; a file changed since is not shown.
    if (image->getWidth() != m_iWidth || image->getHeight() != m_iHeight) {
        markBroken("changed size since it was listed");
        return false;
    }
    engine::Texture* texture = engine::Texture::createWithImage(image.get());
    if (!texture) {
        markBroken("could not be made into a texture");
        return false;
    }
    setTexture(texture);
    m_bLoaded = true;
    return true;
}

// Does nothing unless load() succeeded, so a broken thumbnail or a second call changes nothing.
void FavThumbnail::unload() {
    if (!m_bLoaded)
        return;
    setTexture(m_pStandIn.get());
    m_bLoaded = false;
}
