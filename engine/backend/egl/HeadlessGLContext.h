// An OpenGL ES 2 context with no window, for tests, benchmarks and offscreen runs: EGL on
// Mesa's surfaceless platform (or a pbuffer where that is missing), drawing into a framebuffer
// object of the requested size that stands in for the window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Image;

class HeadlessGLContext {
public:
    // nullptr with a log line when no EGL display or GLES2 context can be had.
    static std::unique_ptr<HeadlessGLContext> create(int width, int height);
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    // Makes the context current and binds its framebuffer.
    bool makeCurrent();
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    // The framebuffer object that plays the part of the window.
    uint32_t getFramebuffer() const { return m_framebuffer; }
    // "surfaceless" or "pbuffer", and the GL renderer string.
    const std::string& getPlatform() const { return m_platform; }
    std::string getRendererName() const;

    // Finishes drawing and reads the framebuffer: RGBA rows, bottom row first, as GL has them.
    std::vector<uint8_t> readPixels() const;
    // The framebuffer as an image, top row first (premultiplied alpha, as drawn).
    Image* readImage() const;

private:
    HeadlessGLContext() = default;
    bool init(int width, int height);
    bool createFramebuffer();

    int m_width = 0;
    int m_height = 0;
    void* m_display = nullptr;
    void* m_context = nullptr;
    void* m_surface = nullptr;
    uint32_t m_contextId = 0;
    uint32_t m_framebuffer = 0;
    uint32_t m_colorTexture = 0;
    std::string m_platform;
};

}  // namespace engine
