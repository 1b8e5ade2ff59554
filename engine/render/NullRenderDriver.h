// A driver that draws nothing and keeps no state: for walking the scene and building the quads
// without a GPU, and as the base of a driver that records only the calls it overrides.
#pragma once

#include "engine/render/RenderDriver.h"

namespace engine {

class NullRenderDriver : public RenderDriver {
public:
    explicit NullRenderDriver(size_t maxQuadsPerDraw = 1024) : m_maxQuadsPerDraw(maxQuadsPerDraw) {}

    void resetState() override {}
    void setViewport(int, int, int, int) override {}
    void clear(const Color4F&) override {}
    void setScissor(int, int, int, int) override {}
    void disableScissor() override {}
    uint32_t getFramebuffer() override { return 0; }
    void bindFramebuffer(uint32_t) override {}
    void draw(const DrawCommand&) override {}
    size_t getMaxQuadsPerDraw() const override { return m_maxQuadsPerDraw; }

private:
    size_t m_maxQuadsPerDraw;
};

}  // namespace engine
