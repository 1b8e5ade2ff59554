#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/FramebufferPixels.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// Every render target alive, so their pictures can be kept across a GL context loss.
std::vector<RenderTexture*>& liveTargets() {
    static std::vector<RenderTexture*> targets;
    return targets;
}

}  // namespace

RenderTexture::RenderTexture() {
    liveTargets().push_back(this);
}

RenderTexture* RenderTexture::create(int width, int height) {
    RenderTexture* target = new RenderTexture();
    return autoreleaseIf(target, target->initWithSize(width, height));
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) {
        return false;
    }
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
    std::vector<RenderTexture*>& targets = liveTargets();
    targets.erase(std::remove(targets.begin(), targets.end(), this), targets.end());
    if (m_drawing) {
        end();
    }
    if (m_framebuffer && m_contextId == currentGLContextId()) {
        GLuint name = m_framebuffer;
        GL_CALL(glDeleteFramebuffers(1, &name));
    }
}

Renderer* RenderTexture::renderer() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if ((!renderer || currentGLContextId() == 0) && !m_warned) {
        logError("RenderTexture: no renderer or GL context; the %d x %d target stays as it is",
                 m_width, m_height);
        m_warned = true;
    }
    return currentGLContextId() == 0 ? nullptr : renderer;
}

bool RenderTexture::ensureFramebuffer() {
    if (m_framebuffer && m_contextId == currentGLContextId()) {
        return true;
    }
    restoreContent();
    const GLuint texture = m_texture->bind();
    if (!texture) {
        logError("RenderTexture: the %d x %d texture cannot be made", m_width, m_height);
        return false;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    GL_CALL(glGenFramebuffers(1, &framebuffer));
    GL_CALL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    GL_CALL(
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0));
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    GL_CALL(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous)));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("RenderTexture: the %d x %d framebuffer is incomplete (0x%04X)", m_width, m_height,
                 status);
        GL_CALL(glDeleteFramebuffers(1, &framebuffer));
        return false;
    }
    m_framebuffer = framebuffer;
    m_contextId = currentGLContextId();
    return true;
}

bool RenderTexture::keepContent() {
    // A target not drawn into in the current context holds a transparent picture, or one
    // already lost.
    if (!m_texture || !m_framebuffer || m_contextId != currentGLContextId() ||
        m_texture->isLost() || m_texture->getGLName() == 0) {
        return false;
    }
    m_kept = readFramebufferPixels(m_framebuffer, m_width, m_height);
    return true;
}

bool RenderTexture::restoreContent() {
    if (!m_texture || currentGLContextId() == 0) {
        return false;
    }
    const bool framebufferLost = m_framebuffer && m_contextId != currentGLContextId();
    // Once bound in a new context, a lost texture has no name and nothing to upload.
    const bool textureLost = m_texture->isLost() ||
                             (m_texture->getGLName() == 0 && m_texture->getPendingPixels().empty());
    if (!framebufferLost && !textureLost) {
        return false;
    }
    std::vector<uint8_t> pixels;
    pixels.swap(m_kept);
    const bool kept = !pixels.empty();
    if (!kept) {
        if (framebufferLost) {
            logWarn(
                "RenderTexture: the %d x %d picture was not kept when its GL context went; "
                "it starts again transparent",
                m_width, m_height);
        }
        pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0);
    }
    m_framebuffer = 0;
    m_contextId = 0;
    m_texture->restoreDrawnPixels(std::move(pixels));
    return kept;
}

size_t RenderTexture::keepAllContents() {
    if (currentGLContextId() == 0) {
        return 0;
    }
    // What is queued for a target is in its picture before it is read.
    if (Renderer* r = Director::getInstance()->getRenderer()) {
        r->flush();
    }
    size_t kept = 0;
    for (RenderTexture* target : liveTargets()) {
        kept += target->keepContent() ? 1 : 0;
    }
    return kept;
}

size_t RenderTexture::restoreAllLostContents() {
    size_t restored = 0;
    for (RenderTexture* target : liveTargets()) {
        restored += target->restoreContent() ? 1 : 0;
    }
    return restored;
}

size_t RenderTexture::dropAllKeptContents() {
    size_t bytes = 0;
    for (RenderTexture* target : liveTargets()) {
        bytes += target->m_kept.size();
        std::vector<uint8_t>().swap(target->m_kept);
    }
    return bytes;
}

size_t RenderTexture::getKeptBytes() {
    size_t bytes = 0;
    for (const RenderTexture* target : liveTargets()) {
        bytes += target->m_kept.size();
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
    r->pushRenderTarget(m_framebuffer, m_width, m_height);
    m_drawing = true;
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
    r->flush();
    Image* image = Image::createWithRGBAData(
        m_width, m_height, readFramebufferPixels(m_framebuffer, m_width, m_height), true);
    if (image) {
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
