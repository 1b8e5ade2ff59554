/*
 * Moves a picture's pixels from memory to GL and gets them back when that storage is released or
 * its context is gone. Creation premultiplies the pixels, works out which part is opaque and parks
 * them in m_pending; bind() uploads them on first use and frees them. What bind() does next
 * depends on m_glName, m_contextId, m_pending and m_released, which the release, restore and
 * read-back methods set for it. After a context is lost, restoreAfterLoss() has to run before
 * bind(), because bind() forgets the old name and isLost() then answers false. File-level counters
 * supply the frame number and the content stamps.
 */
#include "engine/render/Texture.h"

#include "engine/app/FileUtils.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/render/GpuObjects.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

size_t s_liveTextures = 0;
// The frame being drawn; bind() stamps it on the texture.
uint64_t s_frame = 1;
// Raised before each use, so stamps start at 1 and one counter serves all textures.
uint64_t s_lastContentStamp = 0;

// Premultiplies straight RGBA pixels (unless they already are) and answers whether every one is
// fully opaque.
bool premultiplyInPlace(uint8_t* pixels, size_t bytes, bool premultipliedAlpha) {
    bool opaque = true;
    // Looks at alpha bytes only and stops at the first that is not 255. A fully opaque picture
    // skips the second pass, since multiplying by full alpha changes nothing.
    for (size_t i = 3; i < bytes && opaque; i += 4) {
        opaque = pixels[i] == 255;
    }
    if (!premultipliedAlpha && !opaque) {
        for (size_t i = 0; i < bytes; i += 4) {
            const uint8_t a = pixels[i + 3];
            if (a == 255) {
                continue;
            }
            for (size_t c = 0; c < 3; ++c) {
                pixels[i + c] = premultiplyChannel(pixels[i + c], a);
            }
        }
    }
    return opaque;
}

// The side of the blocks of texels the opaque rectangle is looked for on.
constexpr int kOpaqueBlock = 8;

// The largest rectangle of whole blocks whose every texel is fully opaque (premultiplied RGBA,
// top row first): the largest rectangle under the histogram of opaque blocks stacked upwards,
// row of blocks by row.
TexelRect opaqueRectOf(const uint8_t* pixels, int width, int height, bool opaque) {
    if (opaque) {
        return TexelRect{0, 0, width, height};
    }
    // Division drops the texels left over at the right and bottom: a width of 20 gives 2 columns,
    // so texels 16 to 19 are not looked at. A picture under 8 texels on either side gets an empty
    // rectangle unless it is wholly opaque.
    const int columns = width / kOpaqueBlock;
    const int rows = height / kOpaqueBlock;
    TexelRect best;
    if (columns == 0 || rows == 0) {
        return best;
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    // stacked[c] is the number of opaque blocks in a row ending at the current row in column c.
    // The extra last entry is never written and stays 0.
    std::vector<int> stacked(static_cast<size_t>(columns) + 1, 0);
    std::vector<int> starts;
    int64_t bestArea = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            bool full = true;
            for (int y = 0; y < kOpaqueBlock && full; ++y) {
                const uint8_t* texel = pixels +
                                       static_cast<size_t>(row * kOpaqueBlock + y) * stride +
                                       static_cast<size_t>(column * kOpaqueBlock) * 4 + 3;
                for (int x = 0; x < kOpaqueBlock && full; ++x) {
                    full = texel[x * 4] == 255;
                }
            }
            // One texel that is not opaque breaks the stack, so the count restarts from 0 and no
            // rectangle can span this block.
            stacked[static_cast<size_t>(column)] =
                full ? stacked[static_cast<size_t>(column)] + 1 : 0;
        }
        // The column past the last one, of height 0, closes every rectangle still open.
        starts.clear();
        // starts holds columns of strictly rising height. Heights 2, 1, 2 at row 1: column 1
        // closes column 0 with area 2; the end column closes column 2 with area 2, then column 1,
        // which reaches back to column 0, with area 1 * 3 = 3. The best is then x 0, y (1 + 1 - 1)
        // * 8 = 8, 24 wide, 8 high.
        for (int column = 0; column <= columns; ++column) {
            // Equal heights are closed too. The earlier one is measured too narrow, but the later
            // one reaches back over it and gets the full width: heights 2, 2 give area 2, then 4.
            while (!starts.empty() && stacked[static_cast<size_t>(starts.back())] >=
                                          stacked[static_cast<size_t>(column)]) {
                const int top = starts.back();
                starts.pop_back();
                // The column left below on the stack is the nearest one to the left that is lower,
                // so the rectangle starts just after it, or at 0 when there is none.
                const int left = starts.empty() ? 0 : starts.back() + 1;
                const int64_t area = int64_t{stacked[static_cast<size_t>(top)]} * (column - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = TexelRect{left * kOpaqueBlock,
                                     (row + 1 - stacked[static_cast<size_t>(top)]) * kOpaqueBlock,
                                     (column - left) * kOpaqueBlock,
                                     stacked[static_cast<size_t>(top)] * kOpaqueBlock};
                }
            }
            starts.push_back(column);
        }
    }
    return best;
}

}  // namespace

Texture* Texture::createWithImage(const Image* image) {
    if (!image || !image->hasPixels()) {
        logError("Texture: no image pixels");
        return nullptr;
    }
    Texture* texture = createWithRGBAData(image->getWidth(), image->getHeight(), image->getData(),
                                          image->hasPremultipliedAlpha());
    if (texture)
        texture->setDensity(image->getDensity());
    return texture;
}

Texture* Texture::createTakingImagePixels(Image* image) {
    if (!image || !image->hasPixels()) {
        logError("Texture: no image pixels");
        return nullptr;
    }
    // Read into locals before the call, because the order in which arguments are evaluated is
    // unspecified and takePixels() could otherwise run first.
    const int width = image->getWidth();
    const int height = image->getHeight();
    const bool premultiplied = image->hasPremultipliedAlpha();
    Texture* texture = createWithPixels(width, height, image->takePixels(), premultiplied);
    if (texture)
        texture->setDensity(image->getDensity());
    return texture;
}

Texture* Texture::createWithRGBAData(int width, int height, const uint8_t* pixels,
                                     bool premultipliedAlpha) {
    // Checked before the copy below, which reads width * height * 4 bytes from the pointer and has
    // no other way to know its length.
    if (width <= 0 || height <= 0 || width > Image::kMaxDimension ||
        height > Image::kMaxDimension || !pixels) {
        logError("Texture: bad size %d x %d", width, height);
        return nullptr;
    }
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    return createWithPixels(width, height, std::vector<uint8_t>(pixels, pixels + bytes),
                            premultipliedAlpha);
}

Texture* Texture::createWithPixels(int width, int height, std::vector<uint8_t> pixels,
                                   bool premultipliedAlpha) {
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // The vector must hold exactly width * height * 4 bytes, as the passes below index it by that
    // size. This also turns away an empty vector.
    if (width <= 0 || height <= 0 || width > Image::kMaxDimension ||
        height > Image::kMaxDimension || pixels.size() != bytes) {
        logError("Texture: bad size %d x %d", width, height);
        return nullptr;
    }
    Texture* texture = new Texture();
    texture->m_width = width;
    texture->m_height = height;
    // The opacity answer feeds the rectangle search, and both need the pixels before they are
    // moved into m_pending.
    texture->m_opaque = premultiplyInPlace(pixels.data(), bytes, premultipliedAlpha);
    texture->m_opaqueRect = opaqueRectOf(pixels.data(), width, height, texture->m_opaque);
    texture->m_pending = std::move(pixels);
    texture->autorelease();
    return texture;
}

bool Texture::isLost() const {
    // A texture with no name, not yet uploaded or released, has nothing to lose and is not lost.
    return m_glName != 0 && m_contextId != GpuObjects::contextId();
}

bool Texture::restorePixels(const Image* image) {
    // The size is fixed at creation, so an image of another size is refused before anything
    // changes.
    if (!image || !image->hasPixels() || image->getWidth() != m_width ||
        image->getHeight() != m_height)
        return false;
    std::vector<uint8_t> pixels(image->getData(), image->getData() + image->getDataLen());
    m_opaque = premultiplyInPlace(pixels.data(), pixels.size(), image->hasPremultipliedAlpha());
    m_opaqueRect = opaqueRectOf(pixels.data(), m_width, m_height, m_opaque);
    takeForUpload(std::move(pixels));
    return true;
}

bool Texture::restoreDrawnPixels(std::vector<uint8_t> pixels) {
    if (m_standIn ||
        pixels.size() != static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4)
        return false;
    takeForUpload(std::move(pixels));
    return true;
}

// With the name at 0 and pixels pending, the next bind() takes its upload path. The old name is
// dropped without a delete call. Clearing m_released matters to restoreAfterLoss(), which must set
// it again afterwards.
void Texture::takeForUpload(std::vector<uint8_t> pixels) {
    markContentChanged();
    m_pending = std::move(pixels);
    m_released = false;
    m_glName = 0;
    m_contextId = 0;
    m_filterDirty = true;
}

Texture* Texture::createStandIn(int width, int height) {
    Texture* texture = new Texture();
    texture->m_width = width;
    texture->m_height = height;
    texture->m_standIn = true;
    texture->autorelease();
    return texture;
}

size_t Texture::getLiveCount() {
    return s_liveTextures;
}

Texture::Texture() : m_contentStamp(++s_lastContentStamp) {
    ++s_liveTextures;
    GpuObjects::add(this);
}

void Texture::markContentChanged() {
    m_contentStamp = ++s_lastContentStamp;
}

void Texture::markShownThisFrame() {
    m_boundFrame = s_frame;
}

Texture::~Texture() {
    --s_liveTextures;
    GpuObjects::remove(this);
    // A name made in a context that is gone may belong to something else in the current one.
    if (m_glName && m_contextId == GpuObjects::contextId()) {
        GpuObjects::driver()->deleteTexture(m_glName);
    }
}

void Texture::setFilter(TextureFilter filter) {
    // Setting the same filter again keeps the stamp, so it does not count as a content change. A
    // new filter reaches GL at the next bind().
    if (filter != m_filter) {
        m_filter = filter;
        markContentChanged();
        m_filterDirty = true;
    }
}

void Texture::advanceFrame() {
    ++s_frame;
}

bool Texture::wasBoundThisFrame() const {
    // m_boundFrame starts at 0 and s_frame at 1, so a new texture does not count as bound.
    return m_boundFrame == s_frame;
}

size_t Texture::releaseGLStorage() {
    // Only storage that the file can replace is let go, and only a name from the current context
    // may be deleted there. Whether the texture was bound this frame is left to the caller to ask.
    if (m_sourceFile.empty() || m_standIn || !m_glName || m_contextId != GpuObjects::contextId()) {
        return 0;
    }
    GpuObjects::driver()->deleteTexture(m_glName);
    m_glName = 0;
    m_contextId = 0;
    m_released = true;
    // Computed from the size at 4 bytes a pixel: 256 x 256 gives 262144.
    return static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4;
}

bool Texture::readBack() {
    // Tried once: a file that cannot be read now is not read (nor logged) every frame.
    m_released = false;
    std::vector<uint8_t> bytes;
    std::string reason;
    Image* image = nullptr;
    // Each failing branch leaves image null and a reason for the log; a file whose picture changed
    // size fails as well, since m_width and m_height must still hold.
    if (!FileUtils::getInstance()->readFile(m_sourceFile, bytes, reason)) {
        reason = "cannot open it: " + reason;
    } else if (!(image = Image::createWithData(bytes.data(), bytes.size(), m_sourceFile))) {
        reason = "it does not decode";
    } else if (image->getWidth() != m_width || image->getHeight() != m_height) {
        reason = "it is " + std::to_string(image->getWidth()) + " x " +
                 std::to_string(image->getHeight()) + " now";
        image = nullptr;
    }
    if (!image) {
        logError("Texture: the %d x %d picture %s cannot be read back (%s); it draws nothing",
                 m_width, m_height, m_sourceFile.c_str(), reason.c_str());
        // From here bind() returns 0 at its first check, so the file is not tried again.
        m_standIn = true;
        return false;
    }
    // Swapping with an empty vector frees the encoded file at once, where clear() would keep its
    // capacity.
    std::vector<uint8_t>().swap(bytes);
    // Taken from the image, so the pixels are freed once uploaded, not when the frame ends.
    const bool premultiplied = image->hasPremultipliedAlpha();
    m_pending = image->takePixels();
    m_opaque = premultiplyInPlace(m_pending.data(), m_pending.size(), premultiplied);
    m_opaqueRect = opaqueRectOf(m_pending.data(), m_width, m_height, m_opaque);
    return true;
}

void Texture::upload(RenderDriver& driver) {
    m_glName = driver.createTexture(m_width, m_height, m_pending.data(), m_filter);
    // On failure m_pending is left alone, so the next bind() tries the upload again.
    if (!m_glName) {
        logError("Texture: the %d x %d texture cannot be made", m_width, m_height);
        return;
    }
    m_contextId = driver.getContextId();
    m_filterDirty = false;
    std::vector<uint8_t>().swap(m_pending);
}

uint32_t Texture::bind() {
    RenderDriver* driver = GpuObjects::driver();
    const uint32_t context = driver ? driver->getContextId() : 0;
    if (m_standIn || context == 0) {
        return 0;
    }
    m_boundFrame = s_frame;
    if (m_glName && m_contextId != context) {
        logWarn("Texture: %d x %d texture belongs to a context that is gone", m_width, m_height);
        // Forgotten, not deleted: the same number may name another object in the current context.
        m_glName = 0;
    }
    if (!m_glName) {
        // Pending pixels win. The file is read only when there are none and the storage was
        // released on purpose; otherwise there is nothing to upload.
        if (m_pending.empty() && !(m_released && readBack())) {
            return 0;
        }
        upload(*driver);
    } else if (m_filterDirty) {
        // Needed only for a texture already uploaded, because upload() hands the filter over when
        // it creates one.
        driver->setTextureFilter(m_glName, m_filter);
        m_filterDirty = false;
    }
    return m_glName;
}

size_t Texture::keepPixels() {
    // A texture with a source file keeps no copy, as restoreAfterLoss() has it read from the file
    // instead.
    if (!m_sourceFile.empty() || m_standIn || !m_glName || m_contextId != GpuObjects::contextId()) {
        return 0;
    }
    m_kept = GpuObjects::driver()->readTexturePixels(m_glName, m_width, m_height);
    return m_kept.size();
}

size_t Texture::dropKeptPixels() {
    const size_t bytes = m_kept.size();
    std::vector<uint8_t>().swap(m_kept);
    return bytes;
}

bool Texture::takeKeptPixels() {
    if (m_kept.empty()) {
        return false;
    }
    std::vector<uint8_t> kept;
    // The swap empties m_kept first, so the copy is used up even if restoreDrawnPixels() refuses
    // it.
    kept.swap(m_kept);
    return restoreDrawnPixels(std::move(kept));
}

Texture::Restore Texture::restoreAfterLoss() {
    if (!isLost()) {
        return Restore::Nothing;
    }
    if (!m_sourceFile.empty()) {
        // Read when next drawn, as a picture that let go of its storage is.
        takeForUpload({});
        // Set after takeForUpload(), which clears it. With no pending pixels, this flag is what
        // sends the next bind() to readBack().
        m_released = true;
        return Restore::FromFile;
    }
    if (takeKeptPixels()) {
        return Restore::FromCopy;
    }
    // Left lost: its maker may make it again (a label its text, the renderer its white); else
    // its first bind says it draws nothing.
    return Restore::Nothing;
}

}  // namespace engine
