/*
 * Draws nodes into a texture through a framebuffer and carries the picture over a loss of the GL
 * context. Creation sets up a transparent texture and a sprite child showing it; the framebuffer
 * waits for the first begin() or newImage(). begin() redirects the director's renderer to it and
 * end() gives the previous target back, while clear() and drawNode() open and close that pair
 * themselves when none is open. The framebuffer name counts as valid while the stored context
 * number equals the current one. The static methods walk the targets registered in GpuObjects.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/GpuObjects.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

RenderTexture::RenderTexture() {
    GpuObjects::add(this);
}

RenderTexture* RenderTexture::create(int width, int height) {
    RenderTexture* target = new RenderTexture();
    return autoreleaseIf(target, target->initWithSize(width, height));
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) {
        return false;
    }
    // Checked before the byte count is worked out: a negative side converted to size_t would ask
    // for an enormous buffer.
    if (width <= 0 || height <= 0 || width > Image::kMaxDimension ||
        height > Image::kMaxDimension) {
        logError("RenderTexture: bad size %d x %d", width, height);
        return false;
    }
    m_width = width;
    m_height = height;
    // Uploaded on first use as a transparent picture that the framebuffer then draws into.
    const std::vector<uint8_t> transparent(static_cast<size_t>(width) * height * 4, 0);
    m_texture = Texture::createWithRGBAData(width, height, transparent.data(), true);
    // The framebuffer fills the texture from the bottom row up, so the renderer flips v when it
    // draws it: a corner at v = 0 samples v = 1, and the sprite stands upright.
    m_texture->setRowsBottomUp(true);
    m_sprite = Sprite::createWithTexture(m_texture.get());
    if (!m_sprite) {
        return false;
    }
    m_sprite->setAnchorPoint(Point(0.5f, 0.5f));
    m_sprite->setPosition(Point::zero());
    addChild(m_sprite);
    return true;
}

RenderTexture::~RenderTexture() {
    GpuObjects::remove(this);
    // A target destroyed between begin() and end() is popped first, so the renderer does not go on
    // drawing into a framebuffer about to be deleted.
    if (m_drawing) {
        end();
    }
    // A name from a lost context is left alone: in the new one the same number may belong to
    // another object.
    if (m_framebuffer && m_contextId == GpuObjects::contextId()) {
        GpuObjects::driver()->deleteFramebuffer(m_framebuffer);
    }
}

Renderer* RenderTexture::renderer() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    const bool context = GpuObjects::contextId() != 0;
    // m_warned is never reset, so each target logs this once in its life, however often it is
    // used.
    if ((!renderer || !context) && !m_warned) {
        logError("RenderTexture: no renderer or GL context; the %d x %d target stays as it is",
                 m_width, m_height);
        m_warned = true;
    }
    return context ? renderer : nullptr;
}

bool RenderTexture::ensureFramebuffer() {
    if (m_framebuffer && m_contextId == GpuObjects::contextId()) {
        return true;
    }
    // Comes before bind(), which needs the replacement pixels in place to upload them when the old
    // texture is gone.
    restoreContent();
    const uint32_t texture = m_texture->bind();
    if (!texture) {
        logError("RenderTexture: the %d x %d texture cannot be made", m_width, m_height);
        return false;
    }
    RenderDriver* driver = GpuObjects::driver();
    const uint32_t framebuffer = driver->createFramebuffer(texture);
    if (!framebuffer) {
        logError("RenderTexture: the %d x %d framebuffer cannot be made", m_width, m_height);
        return false;
    }
    m_framebuffer = framebuffer;
    m_contextId = driver->getContextId();
    return true;
}

bool RenderTexture::keepContent() {
    // A target not drawn into in the current context holds a transparent picture, or one
    // already lost.
    if (!m_texture || !m_framebuffer || m_contextId != GpuObjects::contextId()) {
        return false;
    }
    return m_texture->keepPixels() > 0;
}

bool RenderTexture::restoreContent() {
    if (!m_texture || GpuObjects::contextId() == 0) {
        return false;
    }
    const bool framebufferLost = m_framebuffer && m_contextId != GpuObjects::contextId();
    // Once bound in a new context, a lost texture has no name and nothing to upload.
    const bool textureLost = m_texture->isLost() ||
                             (m_texture->getGLName() == 0 && m_texture->getPendingPixels().empty());
    if (!framebufferLost && !textureLost) {
        return false;
    }
    // Forgotten without a delete, so that ensureFramebuffer() builds a new one around the
    // texture's next GL name.
    m_framebuffer = 0;
    m_contextId = 0;
    const bool kept = m_texture->takeKeptPixels();
    if (!kept) {
        // A target with no framebuffer had not been drawn into, so starting transparent loses
        // nothing worth a warning.
        if (framebufferLost) {
            logWarn(
                "RenderTexture: the %d x %d picture was not kept when its GL context went; "
                "it starts again transparent",
                m_width, m_height);
        }
        // The vector's bytes start at zero, which is transparent black: a 2 x 2 target gets 16 of
        // them.
        m_texture->restoreDrawnPixels(
            std::vector<uint8_t>(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4));
    }
    return kept;
}

size_t RenderTexture::keepAllContents() {
    if (GpuObjects::contextId() == 0) {
        return 0;
    }
    // What is queued for a target is in its picture before it is read.
    if (Renderer* r = Director::getInstance()->getRenderer()) {
        r->flush();
    }
    size_t kept = 0;
    for (RenderTexture* target : GpuObjects::renderTargets()) {
        kept += target->keepContent() ? 1 : 0;
    }
    return kept;
}

size_t RenderTexture::restoreAllLostContents() {
    size_t restored = 0;
    for (RenderTexture* target : GpuObjects::renderTargets()) {
        restored += target->restoreContent() ? 1 : 0;
    }
    return restored;
}

size_t RenderTexture::dropAllKeptContents() {
    size_t bytes = 0;
    for (RenderTexture* target : GpuObjects::renderTargets()) {
        bytes += target->m_texture->dropKeptPixels();
    }
    return bytes;
}

size_t RenderTexture::getKeptBytes() {
    size_t bytes = 0;
    for (const RenderTexture* target : GpuObjects::renderTargets()) {
        bytes += target->m_texture->getKeptBytes();
    }
    return bytes;
}

void RenderTexture::begin() {
    if (m_drawing) {
        logWarn("RenderTexture: begin() while already drawing");
        return;
    }
    Renderer* r = renderer();
    if (!r || !ensureFramebuffer()) {
        return;
    }
    // The renderer sends what is queued, then stacks the current framebuffer, viewport and
    // projection. Targets may therefore nest, but must end in the reverse order of their begins,
    // as a pop takes whichever is on top.
    r->pushRenderTarget(m_framebuffer, m_width, m_height);
    // Set after the push succeeded, so a begin() that failed leaves end() with nothing to pop.
    m_drawing = true;
    // What samples the picture draws something else from now on.
    m_texture->markContentChanged();
}

void RenderTexture::beginWithClear(const Color4F& color) {
    begin();
    clear(color);
}

void RenderTexture::end() {
    if (!m_drawing) {
        return;
    }
    m_drawing = false;
    if (Renderer* r = Director::getInstance()->getRenderer()) {
        r->popRenderTarget();
    }
}

void RenderTexture::clear(const Color4F& color) {
    // Remembered so that a begin() made by the caller stays open afterwards; a pair opened here is
    // closed here.
    const bool wasDrawing = m_drawing;
    if (!wasDrawing) {
        begin();
    }
    if (m_drawing) {
        Director::getInstance()->getRenderer()->clear(color);
    }
    if (!wasDrawing) {
        end();
    }
}

void RenderTexture::drawNode(Node* node) {
    if (!node) {
        return;
    }
    const bool wasDrawing = m_drawing;
    if (!wasDrawing) {
        begin();
    }
    if (m_drawing) {
        // The identity parent transform and full opacity of 255 keep the node's real parents out
        // of the picture.
        node->visit(*Director::getInstance()->getRenderer(), AffineTransform::identity(), 255);
    }
    if (!wasDrawing) {
        end();
    }
}

Image* RenderTexture::newImage() {
    Renderer* r = renderer();
    if (!r || !ensureFramebuffer()) {
        logError("RenderTexture: the %d x %d picture cannot be read", m_width, m_height);
        return nullptr;
    }
    // Queued quads must reach the framebuffer before the read. Outside begin() and end() this also
    // sends the screen's queue, so a frame in progress with quads waiting is drawn whole.
    r->flush();
    std::vector<uint8_t> pixels =
        GpuObjects::driver()->readPixels(m_framebuffer, 0, 0, m_width, m_height);
    Image* image = pixels.empty()
                       ? nullptr
                       : Image::createWithRGBAData(m_width, m_height, std::move(pixels), true);
    if (image) {
        // readPixels() gives the bottom row first: in a picture 3 rows high, row 0 as read becomes
        // row 2.
        image->flipVertically();
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& path, bool toRGB) {
    Image* image = newImage();
    if (!image) {
        logError("RenderTexture: %s not saved", path.c_str());
        return false;
    }
    return image->saveToFile(path, toRGB);
}

}  // namespace engine
