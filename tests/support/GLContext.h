// A fixture for rendering tests: a headless GL context of a given size, a renderer drawing
// into it (also the director's), pixel probes, and the error lines logged during the test. Skips
// the test with a message where no EGL context can be made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/egl/HeadlessGLContext.h"
#include "engine/base/Color.h"
#include "engine/render/Renderer.h"

namespace engine {
class RenderTexture;
}

namespace testsupport {

class GLContextTest : public ::testing::Test {
protected:
    explicit GLContextTest(int width = 64, int height = 64) : m_width(width), m_height(height) {}
    void SetUp() override;
    void TearDown() override;

    // A frame whose design size is the context's size, cleared to the colour.
    void beginFrame(const engine::Color4F& clear = {0.f, 0.f, 0.f, 0.f});
    void endFrame();
    // The pixel at (x, y) counted from the bottom-left, as drawn (premultiplied).
    engine::Color4B pixel(int x, int y) const;
    // Lines logged at warning level or above since the test began.
    const std::vector<std::string>& loggedErrors() const { return m_logged; }
    bool logContains(const std::string& text) const;

    int m_width;
    int m_height;
    std::unique_ptr<engine::HeadlessGLContext> m_context;
    std::unique_ptr<engine::Renderer> m_renderer;
    std::vector<std::string> m_logged;
};

// An axis-aligned quad over the rectangle showing the whole texture upright.
engine::Quad quadFor(const engine::Rect& rect,
                     const engine::Color4B& color = engine::Color4B{255, 255, 255, 255});

// A 40 x 20 render target with a red band along the top and a half-transparent blue square in
// the bottom-left corner: rows the wrong way up or a lost premultiply show.
engine::RenderTexture* paintedTarget();

// True when every channel is within `tolerance` of the expected one.
::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                     int tolerance = 0);

}  // namespace testsupport
