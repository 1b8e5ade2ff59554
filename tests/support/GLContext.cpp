/*
 * Gives each test a headless GL context with a renderer set on the Director, and offers helpers to
 * draw known shapes and compare the pixels read back. SetUp builds the log sink, context and
 * renderer in that order, and TearDown takes them down in reverse, emptying the autorelease pool
 * and the caches while the context still exists. Between the two, a test draws between beginFrame
 * and endFrame, then checks pixels or the warnings gathered in m_logged.
 */
#include "GLContext.h"

#include <cstdlib>
#include <sstream>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "support/LoadedLibraries.h"

namespace testsupport {

void GLContextTest::SetUp() {
    engine::setLogSink([this](const char*, engine::LogPriority priority, const std::string& line) {
        if (priority >= engine::LogPriority::Warn) {
            m_logged.push_back(line);
        }
    });
    m_context = engine::HeadlessGLContext::create(m_width, m_height);
    if (!m_context) {
        // The sink captures this, so it must not outlive the fixture. TearDown still runs after a
        // skip and finds both pointers null.
        engine::setLogSink({});
        GTEST_SKIP() << "no headless EGL context on this machine (needs Mesa's EGL)";
    }
    // The EGL loader unloads Mesa's libraries when the display is let go of.
    keepLoadedLibraries();
    m_renderer = std::make_unique<engine::Renderer>();
    engine::Director::getInstance()->setRenderer(m_renderer.get());
    // Drops warnings from creating the context and renderer, so a test sees only those logged
    // after its setup.
    m_logged.clear();
}

void GLContextTest::TearDown() {
    // The Director was given a raw pointer, so it is cleared before the renderer is destroyed
    // below.
    engine::Director::getInstance()->setRenderer(nullptr);
    engine::AutoreleasePool& pool = engine::AutoreleasePool::getInstance();
    pool.drain();
    // Whatever is still in the pool would be released in the next test.
    EXPECT_EQ(pool.size(), 0u) << "objects left in the autorelease pool after the test";
    // GL objects can be deleted only while their context exists, so the context goes last.
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::ProgramCache::getInstance()->removeAllPrograms();
    m_renderer.reset();
    m_context.reset();
    engine::setLogSink({});
}

void GLContextTest::beginFrame(const engine::Color4F& clear) {
    const engine::Size size(static_cast<float>(m_width), static_cast<float>(m_height));
    m_renderer->beginFrame(engine::Rect(engine::Point(0.f, 0.f), size), size, clear);
}

void GLContextTest::endFrame() {
    m_renderer->endFrame();
}

engine::Color4B GLContextTest::pixel(int x, int y) const {
    const std::vector<uint8_t> pixels = m_context->readPixels();
    // Four bytes a pixel, row after row: with a width of 64, pixel (3, 2) starts at (2 * 64 + 3) *
    // 4 = 524. The coordinates are not checked, and each call reads the whole frame back.
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
    return engine::Color4B{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

// Finds warnings and errors only, since the sink drops lower priorities.
bool GLContextTest::logContains(const std::string& text) const {
    for (const std::string& line : m_logged) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

engine::Quad quadFor(const engine::Rect& rect, const engine::Color4B& color) {
    // The quad is built from its size alone; the translation moves it to the rectangle's minimum
    // corner.
    return engine::makeQuad(engine::AffineTransform::translation(rect.getMinX(), rect.getMinY()),
                            rect.size.width, rect.size.height, color);
}

::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                     int tolerance) {
    const int channels[4][2] = {{actual.r, expected.r},
                                {actual.g, expected.g},
                                {actual.b, expected.b},
                                {actual.a, expected.a}};
    for (const auto& channel : channels) {
        // The tolerance is inclusive: 10 against 12 passes with a tolerance of 2 and fails with 1.
        if (std::abs(channel[0] - channel[1]) > tolerance) {
            std::ostringstream out;
            // Without int() the uint8_t channels would be printed as characters.
            out << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                << ", " << int(actual.a) << "), expected (" << int(expected.r) << ", "
                << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a)
                << ") within " << tolerance;
            return ::testing::AssertionFailure() << out.str();
        }
    }
    return ::testing::AssertionSuccess();
}

// A 40x20 picture that differs when flipped either way: an opaque red band over y 15 to 20 and a
// half-transparent blue square over 0 to 10 on both axes. They do not overlap, and the rest stays
// clear. No reference is taken for the caller.
engine::RenderTexture* paintedTarget() {
    engine::RenderTexture* target = engine::RenderTexture::create(40, 20);
    engine::LayerColor* band = engine::LayerColor::create({255, 0, 0, 255}, 40, 5);
    band->setPosition(0, 15);
    engine::LayerColor* square = engine::LayerColor::create({0, 0, 255, 128}, 10, 10);
    target->beginWithClear({0.f, 0.f, 0.f, 0.f});
    target->drawNode(band);
    target->drawNode(square);
    target->end();
    return target;
}

}  // namespace testsupport
