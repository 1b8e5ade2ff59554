/*
 * Points the renderer at a framebuffer that has the texture as its colour attachment, so what is
 * drawn between begin() and end() lands in the picture the child sprite shows. begin() makes the
 * framebuffer when needed and pushes it as the render target; end() pops it. clear() and
 * drawNode() open and close the target themselves when it is not open. m_drawing records that the
 * push happened, so drawing is skipped when begin() could not open the target.
 */
#include "engine/render/RenderTexture.h"

#include <vector>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/FramebufferPixels.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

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
    // A framebuffer's first row is its bottom one. With this flag the renderer flips v, so the
    // sprite shows the picture upright.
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
    if (m_drawing) {
        end();
    }
    // Framebuffer names belong to a context; in another one the same number could name a different
    // framebuffer.
    if (m_framebuffer && m_contextId == currentGLContextId()) {
        GLuint name = m_framebuffer;
        GL_CALL(glDeleteFramebuffers(1, &name));
    }
}

Renderer* RenderTexture::renderer() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    // m_warned keeps a node that draws every frame from logging every frame.
    if ((!renderer || currentGLContextId() == 0) && !m_warned) {
        logError("RenderTexture: no renderer or GL context; the %d x %d target stays as it is",
                 m_width, m_height);
        m_warned = true;
    }
    return currentGLContextId() == 0 ? nullptr : renderer;
}

bool RenderTexture::ensureFramebuffer() {
    // A framebuffer from another context does not count: the code below makes a new one and
    // overwrites the old name.
    if (m_framebuffer && m_contextId == currentGLContextId()) {
        return true;
    }
    const GLuint texture = m_texture->bind();
    if (!texture) {
        logError("RenderTexture: the %d x %d texture cannot be made", m_width, m_height);
        return false;
    }
    // The binding is put back afterwards because pushRenderTarget saves whatever is bound as the
    // framebuffer to return to; leaving the new one bound would make end() return to the picture
    // itself.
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
    // Set only after the push, so end() does nothing after a begin() that failed.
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
        // This pops whichever target is on top, so nested pictures must end in the reverse order
        // of their begin().
        r->popRenderTarget();
    }
}

void RenderTexture::clear(const Color4F& color) {
    // Remembers whether the caller opened the target, so a call between begin() and end() leaves
    // it open.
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
        // The identity transform and opacity 255 stand in for a parent, so the node's real parent
        // has no influence on the picture.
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
    // Quads may still be queued for this picture between begin() and end(); without the flush they
    // would be absent from the pixels read.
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
