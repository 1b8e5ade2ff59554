#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/GLErrors.h"
#include "engine/render/GLRenderDriver.h"
#include "engine/render/GpuObjects.h"

namespace engine {

namespace {

// Boxes one frame draws in at most.
constexpr size_t kMaxDamageBoxes = 4;
// Frames whose damage is kept for a window buffer older than the last frame.
constexpr size_t kDamageHistory = 3;
// Parts one damage box is cut into at most.
constexpr size_t kMaxPassesPerBox = 16;
// Quads weighed as hiding what is under them in a part of a box, the largest first.
constexpr size_t kMaxOccludersWeighed = 8;
// The largest opaque parts of the quads over the one that covers a pass that it is drawn around.
constexpr size_t kMaxHolesPerPass = 32;

// The texture coordinates a texel inside the texture's opaque rectangle. Linear filtering
// reads the texels within half a texel of a sample, so a sample between them reads only opaque
// texels.
struct OpaqueTexCoords {
    double u0, u1, v0, v1;
};
OpaqueTexCoords opaqueTexCoords(const Texture& texture) {
    const TexelRect& rect = texture.getOpaqueRect();
    const double width = texture.getPixelsWide();
    const double height = texture.getPixelsHigh();
    return {(rect.x + 1.0) / width, (rect.x + rect.width - 1.0) / width, (rect.y + 1.0) / height,
            (rect.y + rect.height - 1.0) / height};
}

Texture* makeWhiteTexture() {
    const uint8_t white[4] = {255, 255, 255, 255};
    return Texture::createWithRGBAData(1, 1, white, true);
}

}  // namespace

Renderer::Renderer() : Renderer(std::make_unique<GLRenderDriver>()) {}

Renderer::Renderer(std::unique_ptr<RenderDriver> driver) : m_driver(std::move(driver)) {
    GpuObjects::addDriver(m_driver.get());
    m_whiteTexture = makeWhiteTexture();
    m_vertices.reserve(1024 * 4);
}

Renderer::~Renderer() {
    // What the renderer holds goes through its driver while it is still there.
    m_runs.clear();
    m_whiteTexture.reset();
    GpuObjects::removeDriver(m_driver.get());
}

void Renderer::beginFrame(const Rect& viewport, const Size& designSize, const Color4F& clearColor) {
    m_frameBegan = std::chrono::steady_clock::now();
    m_drawCalls = 0;
    m_pixelsDrawn = 0;
    // Left over from a frame that did not end: not drawn.
    dropRuns();
    if (!m_targetStack.empty()) {
        logError("Renderer: a frame began inside a render target; the target is abandoned");
        m_driver->bindFramebuffer(m_targetStack.front().framebuffer);
        m_targetStack.clear();
    }
    if (!m_scissorStack.empty()) {
        logError("Renderer: a frame began with a scissor still pushed; it is dropped");
        m_scissorStack.clear();
    }
    m_scissorBase = 0;
    m_driver->resetState();
    m_driverScissor = ScissorState{};
    m_driverScissorKnown = true;
    m_viewport = viewport;
    m_projection = designSize;
    m_clearColor = clearColor;
    m_frameFramebuffer = m_driver->getFramebuffer();
    m_frameContext = m_driver->getContextId();
    m_record.reset(clearColor);
    m_frameMode = FrameMode::Deferred;
    if (m_fullRedraw) {
        drawWholeFromHere();
    }
    applyViewport();
}

void Renderer::drawWholeFromHere() {
    if (m_frameMode != FrameMode::Deferred) {
        return;
    }
    m_frameMode = FrameMode::Whole;
    if (m_damageListener) {
        m_damageListener(std::vector<PixelBox>{viewportBox()});
    }
    // The clear covers the bars outside the viewport too.
    m_driver->clear(m_clearColor);
    sendRuns();
}

void Renderer::endFrame() {
    if (m_frameMode == FrameMode::None || !m_targetStack.empty()) {
        flush();
    } else {
        std::vector<PixelBox> damage;
        // Tinted whole: a frame drawn whole for its own sake, not for last frame's tint.
        bool tintWhole = m_frameMode == FrameMode::Whole;
        if (m_frameMode == FrameMode::Deferred) {
            bool whole = false;
            damage = computeDamage(whole);
            tintWhole = whole;
            // Damage over everything is drawn through one box of it all, so that what opaque
            // quads hide is left out as in any box; only a frame that cannot build on the kept
            // picture is drawn whole, unscissored.
            for (const PixelBox& box : damage) {
                if (box == viewportBox()) {
                    damage.assign(1, box);
                    break;
                }
            }
            if (whole) {
                drawWholeFromHere();
            } else {
                if (!damage.empty()) {
                    if (m_damageListener) {
                        m_damageListener(damage);
                    }
                    for (const PixelBox& box : damage) {
                        drawRunsInside(box);
                    }
                }
                // Shown from the kept picture: drawn in this frame as much as the rest.
                for (const Run& run : m_runs) {
                    run.texture->markShownThisFrame();
                    for (const ProgramUniform& uniform : run.uniforms) {
                        if (uniform.texture) {
                            uniform.texture->markShownThisFrame();
                        }
                    }
                }
                dropRuns();
            }
        }
        const bool drawnWhole = m_frameMode == FrameMode::Whole;
        if (drawnWhole) {
            sendRuns();
            damage.assign(1, viewportBox());
        }
        if (m_showDamage) {
            tintDamage(tintWhole ? damage : m_trueDamage);
        }
        setDriverScissor(currentScissor());
        endDrawnFrame(std::move(damage));
    }
    m_lastFrameDrawMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_frameBegan)
            .count();
}

double Renderer::coveredPixels(const ClipVertex* corners) const {
    // The drawable rectangle in framebuffer pixels: the viewport, cut by the scissor.
    double left = m_viewport.origin.x;
    double bottom = m_viewport.origin.y;
    double right = left + m_viewport.size.width;
    double top = bottom + m_viewport.size.height;
    if (isScissorActive()) {
        const PixelRect& cut = m_scissorStack.back();
        left = std::max(left, static_cast<double>(cut.x));
        bottom = std::max(bottom, static_cast<double>(cut.y));
        right = std::min(right, static_cast<double>(cut.x + cut.width));
        top = std::min(top, static_cast<double>(cut.y + cut.height));
    }
    return coveredPixelsInside(corners, left, bottom, right, top);
}

double Renderer::coveredPixelsInside(const ClipVertex* corners, double left, double bottom,
                                     double right, double top) const {
    if (right <= left || top <= bottom) {
        return 0.0;
    }
    // The quad as a polygon around its edge (bottom-left, bottom-right, top-right, top-left),
    // clipped against each side of the rectangle in turn; the area by the shoelace formula.
    struct P {
        double x, y;
    };
    constexpr int kMaxPoints = 12;
    P points[kMaxPoints];
    P clipped[kMaxPoints];
    const int order[4] = {0, 1, 3, 2};
    const double halfWidth = m_viewport.size.width * 0.5;
    const double halfHeight = m_viewport.size.height * 0.5;
    for (int i = 0; i < 4; ++i) {
        const ClipVertex& corner = corners[order[i]];
        points[i] = P{m_viewport.origin.x + (corner.x + 1.0) * halfWidth,
                      m_viewport.origin.y + (corner.y + 1.0) * halfHeight};
    }
    int count = 4;
    // Side k keeps the points with sign * coordinate <= sign * limit.
    const double limits[4] = {left, right, bottom, top};
    for (int side = 0; side < 4 && count > 0; ++side) {
        const bool alongX = side < 2;
        const double sign = side % 2 == 0 ? -1.0 : 1.0;
        const double limit = limits[side];
        auto inside = [&](const P& p) { return sign * ((alongX ? p.x : p.y) - limit) <= 0.0; };
        int out = 0;
        for (int i = 0; i < count; ++i) {
            const P& a = points[i];
            const P& b = points[(i + 1) % count];
            const bool aIn = inside(a);
            const bool bIn = inside(b);
            if (aIn) {
                clipped[out++] = a;
            }
            if (aIn != bIn) {
                const double da = (alongX ? a.x : a.y) - limit;
                const double db = (alongX ? b.x : b.y) - limit;
                const double t = da / (da - db);
                clipped[out++] = P{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            }
        }
        count = out;
        std::copy(clipped, clipped + count, points);
    }
    double twiceArea = 0.0;
    for (int i = 0; i < count; ++i) {
        const P& a = points[i];
        const P& b = points[(i + 1) % count];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twiceArea) * 0.5;
}

bool Renderer::coversViewport(const ClipVertex* corners) const {
    // Corners bottom-left, bottom-right, top-left, top-right: an upright rectangle (or one
    // mirrored along either axis) has equal x down each side and equal y along each edge.
    const ClipVertex& a = corners[0];
    const ClipVertex& b = corners[1];
    const ClipVertex& c = corners[2];
    const ClipVertex& d = corners[3];
    if (a.x != c.x || b.x != d.x || a.y != b.y || c.y != d.y) {
        return false;
    }
    // The viewport is -1..1 both ways in clip space, and a pixel is drawn when its centre is
    // inside the quad. The centres nearest the edges are half a pixel in; an edge may fall short
    // of the viewport's by a quarter of a pixel (the rounding of the projection's scale) and
    // still stay clear of them.
    const float width = static_cast<float>(std::lround(m_viewport.size.width));
    const float height = static_cast<float>(std::lround(m_viewport.size.height));
    if (width <= 0.f || height <= 0.f) {
        return false;
    }
    const float slackX = 0.5f / width;
    const float slackY = 0.5f / height;
    return std::min(a.x, b.x) <= -1.f + slackX && std::max(a.x, b.x) >= 1.f - slackX &&
           std::min(a.y, c.y) <= -1.f + slackY && std::max(a.y, c.y) >= 1.f - slackY;
}

PixelBox Renderer::viewportBox() const {
    return PixelBox{static_cast<int>(std::lround(m_viewport.origin.x)),
                    static_cast<int>(std::lround(m_viewport.origin.y)),
                    static_cast<int>(std::lround(m_viewport.size.width)),
                    static_cast<int>(std::lround(m_viewport.size.height))};
}

PixelBox Renderer::quadBounds(const ClipVertex* corners) const {
    const PixelBox view = viewportBox();
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, static_cast<double>(corners[i].x));
        maxX = std::max(maxX, static_cast<double>(corners[i].x));
        minY = std::min(minY, static_cast<double>(corners[i].y));
        maxY = std::max(maxY, static_cast<double>(corners[i].y));
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) ||
        !std::isfinite(maxY)) {
        return view;
    }
    // Clip space to pixels as the viewport maps it; a pixel is drawn when its centre is inside,
    // so the box rounded outwards (and a pixel more each way against rounding) holds them all.
    const double halfWidth = m_viewport.size.width * 0.5;
    const double halfHeight = m_viewport.size.height * 0.5;
    auto pixel = [](double origin, double half, double value, double low, double high) {
        return std::clamp(origin + (value + 1.0) * half, low, high);
    };
    const double lowX = view.x - 2.0, highX = view.right() + 2.0;
    const double lowY = view.y - 2.0, highY = view.top() + 2.0;
    const int left =
        static_cast<int>(std::floor(pixel(m_viewport.origin.x, halfWidth, minX, lowX, highX))) - 1;
    const int right =
        static_cast<int>(std::ceil(pixel(m_viewport.origin.x, halfWidth, maxX, lowX, highX))) + 1;
    const int bottom =
        static_cast<int>(std::floor(pixel(m_viewport.origin.y, halfHeight, minY, lowY, highY))) - 1;
    const int top =
        static_cast<int>(std::ceil(pixel(m_viewport.origin.y, halfHeight, maxY, lowY, highY))) + 1;
    PixelBox box = PixelBox{left, bottom, right - left, top - bottom}.intersection(view);
    if (isScissorActive()) {
        const PixelRect& cut = m_scissorStack.back();
        box = box.intersection(PixelBox{cut.x, cut.y, cut.width, cut.height});
    }
    return box;
}

std::vector<PixelBox> Renderer::computeDamage(bool& whole) {
    m_trueDamage.clear();
    const size_t age = m_bufferAge > 0 ? static_cast<size_t>(m_bufferAge) : 0;
    const Color4F& lastClear = m_lastRecord.getClearColor();
    whole = m_fullRedraw || m_invalidated || !m_lastRecordValid || age == 0 ||
            age > m_damageHistory.size() + 1 || !(m_viewport == m_lastViewport) ||
            !(m_projection == m_lastProjection) || m_frameFramebuffer != m_lastFramebuffer ||
            m_frameContext != m_lastContext || m_clearColor.r != lastClear.r ||
            m_clearColor.g != lastClear.g || m_clearColor.b != lastClear.b ||
            m_clearColor.a != lastClear.a;
    if (whole) {
        return {};
    }
    markUnmatchedQuads(m_lastRecord, m_record, m_unmatchedBefore, m_unmatchedAfter);
    std::vector<PixelBox> boxes;
    for (size_t i = 0; i < m_unmatchedBefore.size(); ++i) {
        if (m_unmatchedBefore[i]) {
            boxes.push_back(m_lastRecord.getQuads()[i].bounds);
        }
    }
    for (size_t j = 0; j < m_unmatchedAfter.size(); ++j) {
        if (m_unmatchedAfter[j]) {
            boxes.push_back(m_record.getQuads()[j].bounds);
        }
    }
    if (m_showDamage) {
        m_trueDamage = mergeDamage(boxes, m_passCost, kMaxDamageBoxes);
    }
    // What the framebuffer missed since it was drawn: the frames after it, and the tint.
    for (size_t i = 0; i + 1 < age; ++i) {
        boxes.insert(boxes.end(), m_damageHistory[i].begin(), m_damageHistory[i].end());
    }
    boxes.insert(boxes.end(), m_tinted.begin(), m_tinted.end());
    std::vector<PixelBox> damage = mergeDamage(boxes, m_passCost, kMaxDamageBoxes);
    const PixelBox view = viewportBox();
    std::vector<PixelBox> inView;
    for (const PixelBox& box : damage) {
        const PixelBox cut = box.intersection(view);
        if (!cut.isEmpty()) {
            inView.push_back(cut);
        }
    }
    return inView;
}

void Renderer::drawRunsInside(const PixelBox& box) {
    struct Pass {
        PixelBox box;
        size_t firstQuad;
        // The quad at firstQuad is opaque over the whole box: nothing is cleared.
        bool covered;
    };
    std::vector<Pass> pending{Pass{box, 0, false}};
    size_t passes = 0;
    while (!pending.empty()) {
        const Pass pass = pending.back();
        pending.pop_back();
        size_t occluder = 0;
        PixelBox inner;
        // Every part is cut from the box, so the parts cover it once: each pixel is drawn by
        // exactly the quads that reach it, less those an opaque quad over it hides.
        const size_t room = kMaxPassesPerBox - std::min(kMaxPassesPerBox, passes + pending.size());
        if (!findOccluder(pass.box, pass.firstQuad, pass.covered, room, occluder, inner)) {
            drawPass(pass.box, pass.firstQuad, pass.covered);
            ++passes;
            continue;
        }
        const PixelBox& b = pass.box;
        const PixelBox around[4] = {
            PixelBox{b.x, b.y, b.width, inner.y - b.y},
            PixelBox{b.x, inner.top(), b.width, b.top() - inner.top()},
            PixelBox{b.x, inner.y, inner.x - b.x, inner.height},
            PixelBox{inner.right(), inner.y, b.right() - inner.right(), inner.height},
        };
        for (const PixelBox& part : around) {
            if (!part.isEmpty()) {
                pending.push_back(Pass{part, pass.firstQuad, pass.covered});
            }
        }
        pending.push_back(Pass{inner, occluder, true});
    }
}

bool Renderer::findOccluder(const PixelBox& box, size_t firstQuad, bool covered, size_t room,
                            size_t& occluder, PixelBox& inner) {
    m_passQuads.clear();
    for (size_t q = firstQuad; q < m_quadBounds.size(); ++q) {
        if (m_quadBounds[q].intersects(box)) {
            m_passQuads.push_back(q);
        }
    }
    // The quads with the largest opaque parts in the box are weighed, a few at most, so a box
    // of many quads costs little to look at.
    m_occluders.clear();
    for (size_t i = 0; i < m_passQuads.size(); ++i) {
        if (covered && m_passQuads[i] == firstQuad) {
            continue;
        }
        const int64_t area = m_quadOpaque[m_passQuads[i]].intersection(box).area();
        if (area > 0) {
            m_occluders.emplace_back(area, i);
        }
    }
    const size_t weighed = std::min(m_occluders.size(), kMaxOccludersWeighed);
    std::partial_sort(m_occluders.begin(), m_occluders.begin() + static_cast<long>(weighed),
                      m_occluders.end(), std::greater<>());
    int64_t best = 0;
    bool found = false;
    for (size_t k = 0; k < weighed; ++k) {
        const size_t i = m_occluders[k].second;
        const PixelBox hidden = m_quadOpaque[m_passQuads[i]].intersection(box);
        // The bands of the box around the part, each a pass of its own that sends again every
        // quad reaching it.
        const PixelBox around[4] = {
            PixelBox{box.x, box.y, box.width, hidden.y - box.y},
            PixelBox{box.x, hidden.top(), box.width, box.top() - hidden.top()},
            PixelBox{box.x, hidden.y, hidden.x - box.x, hidden.height},
            PixelBox{hidden.right(), hidden.y, box.right() - hidden.right(), hidden.height},
        };
        size_t bands = 0;
        int64_t cost = 0;
        for (const PixelBox& band : around) {
            if (band.isEmpty()) {
                continue;
            }
            ++bands;
            cost += m_passCost;
            for (size_t q : m_passQuads) {
                cost += m_quadBounds[q].intersects(band) ? m_passCost : 0;
            }
        }
        if (1 + bands > room) {
            continue;
        }
        // The clear is left out too where it is still to be made.
        int64_t saving = covered ? 0 : hidden.area();
        for (size_t j = 0; j < i; ++j) {
            saving += m_quadBounds[m_passQuads[j]].intersection(hidden).area();
        }
        saving -= cost;
        if (saving > best) {
            best = saving;
            occluder = m_passQuads[i];
            inner = hidden;
            found = true;
        }
    }
    return found;
}

void Renderer::drawPass(const PixelBox& box, size_t firstQuad, bool covered) {
    setDriverScissor(ScissorState::around(box));
    if (!covered) {
        m_driver->clearInsideScissor(m_clearColor);
    }
    const size_t from = covered && drawAroundHoles(box, firstQuad) ? firstQuad + 1 : firstQuad;
    for (const Run& run : m_runs) {
        const size_t runFirst = run.firstVertex / 4;
        const size_t runEnd = runFirst + run.vertexCount / 4;
        if (runEnd <= from) {
            continue;
        }
        const PixelBox cut = run.scissor.cut(box);
        if (cut.isEmpty()) {
            continue;
        }
        m_passVertices.clear();
        uint64_t pixels = 0;
        for (size_t q = std::max(runFirst, from); q < runEnd; ++q) {
            if (m_quadBounds[q].intersects(cut)) {
                const ClipVertex* corners = m_vertices.data() + q * 4;
                m_passVertices.insert(m_passVertices.end(), corners, corners + 4);
                pixels += static_cast<uint64_t>(std::llround(
                    coveredPixelsInside(corners, cut.x, cut.y, cut.right(), cut.top())));
            }
        }
        if (m_passVertices.empty()) {
            continue;
        }
        setDriverScissor(ScissorState::around(cut));
        m_driver->draw(commandFor(run, m_passVertices.data(), m_passVertices.size() / 4));
        ++m_drawCalls;
        m_pixelsDrawn += pixels;
    }
}

DrawCommand Renderer::commandFor(const Run& run, const ClipVertex* vertices, size_t quadCount) {
    DrawCommand command;
    command.texture = run.texture.get();
    command.program = run.state ? run.state->getProgram() : nullptr;
    command.uniforms = run.state ? &run.uniforms : nullptr;
    command.blend = run.blend;
    command.vertices = vertices;
    command.quadCount = quadCount;
    return command;
}

bool Renderer::drawAroundHoles(const PixelBox& box, size_t quad) {
    m_holes.clear();
    for (size_t q = quad + 1; q < m_quadOpaque.size(); ++q) {
        const PixelBox hole = m_quadOpaque[q].intersection(box);
        if (hole.area() > m_passCost) {
            m_holes.push_back(hole);
        }
    }
    if (m_holes.empty()) {
        return false;
    }
    if (m_holes.size() > kMaxHolesPerPass) {
        std::partial_sort(m_holes.begin(), m_holes.begin() + static_cast<long>(kMaxHolesPerPass),
                          m_holes.end(),
                          [](const PixelBox& a, const PixelBox& b) { return a.area() > b.area(); });
        m_holes.resize(kMaxHolesPerPass);
    }
    const Run* owner = nullptr;
    for (const Run& run : m_runs) {
        const size_t runFirst = run.firstVertex / 4;
        if (quad >= runFirst && quad < runFirst + run.vertexCount / 4) {
            owner = &run;
            break;
        }
    }
    if (!owner) {
        return false;
    }
    const PixelBox area = owner->scissor.cut(box);
    const std::vector<PixelBox> pieces = boxMinusHoles(area, m_holes);
    int64_t hidden = area.area();
    for (const PixelBox& piece : pieces) {
        hidden -= piece.area();
    }
    // Each piece is a draw of its own.
    if (hidden <= static_cast<int64_t>(pieces.size()) * m_passCost) {
        return false;
    }
    const ClipVertex* corners = m_vertices.data() + quad * 4;
    m_pieceRects.clear();
    for (const PixelBox& piece : pieces) {
        m_pieceRects.push_back({piece.x, piece.y, piece.width, piece.height});
        ++m_drawCalls;
        m_pixelsDrawn += static_cast<uint64_t>(std::llround(
            coveredPixelsInside(corners, piece.x, piece.y, piece.right(), piece.top())));
    }
    m_driver->drawInRects(commandFor(*owner, corners, 1), m_pieceRects.data(), m_pieceRects.size());
    if (!pieces.empty()) {
        m_driverScissor = ScissorState::around(pieces.back());
        m_driverScissorKnown = true;
    }
    return true;
}

PixelBox Renderer::opaqueBounds(const ClipVertex* corners, const Texture* texture,
                                bool defaultProgram, const BlendFunc& blend) const {
    // A source of alpha one is kept as it is by (one or source alpha, zero or one minus source
    // alpha); a render target's pixels are not known.
    const bool keepsSource =
        (blend.src == BlendFunc::kOne || blend.src == BlendFunc::kSrcAlpha) &&
        (blend.dst == BlendFunc::kZero || blend.dst == BlendFunc::kOneMinusSrcAlpha);
    if (!defaultProgram || !keepsSource || !texture || texture->hasRowsBottomUp()) {
        return PixelBox{};
    }
    for (int i = 0; i < 4; ++i) {
        if (corners[i].a != 255) {
            return PixelBox{};
        }
    }
    const TexelRect& rect = texture->getOpaqueRect();
    if (!texture->isOpaque() && (rect.width < 3 || rect.height < 3)) {
        return PixelBox{};
    }
    // Upright: x and u change only along the bottom and top edges, y and v only up the sides.
    const ClipVertex& a = corners[0];
    const ClipVertex& b = corners[1];
    const ClipVertex& c = corners[2];
    const ClipVertex& d = corners[3];
    if (a.u != c.u || b.u != d.u || a.v != b.v || c.v != d.v || a.u == b.u || a.v == c.v) {
        return PixelBox{};
    }
    if (a.x != c.x || b.x != d.x || a.y != b.y || c.y != d.y || a.x == b.x || a.y == c.y) {
        return turnedOpaqueBounds(corners, texture);
    }
    // The opaque part in clip space, inside the quad: all of it for a picture opaque
    // throughout, whatever the samples read.
    double left = std::min(a.x, b.x);
    double right = std::max(a.x, b.x);
    double bottom = std::min(a.y, c.y);
    double top = std::max(a.y, c.y);
    if (!texture->isOpaque()) {
        const OpaqueTexCoords opaque = opaqueTexCoords(*texture);
        auto along = [](double from, double to, double tFrom, double tTo, double t) {
            return from + (t - tFrom) * (to - from) / (tTo - tFrom);
        };
        double x0 = along(a.x, b.x, a.u, b.u, opaque.u0);
        double x1 = along(a.x, b.x, a.u, b.u, opaque.u1);
        double y0 = along(a.y, c.y, a.v, c.v, opaque.v0);
        double y1 = along(a.y, c.y, a.v, c.v, opaque.v1);
        left = std::max(left, std::min(x0, x1));
        right = std::min(right, std::max(x0, x1));
        bottom = std::max(bottom, std::min(y0, y1));
        top = std::min(top, std::max(y0, y1));
    }
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) ||
        !std::isfinite(top)) {
        return PixelBox{};
    }
    const double halfWidth = m_viewport.size.width * 0.5;
    const double halfHeight = m_viewport.size.height * 0.5;
    return pixelsWithCentresInside(m_viewport.origin.x + (left + 1.0) * halfWidth,
                                   m_viewport.origin.x + (right + 1.0) * halfWidth,
                                   m_viewport.origin.y + (bottom + 1.0) * halfHeight,
                                   m_viewport.origin.y + (top + 1.0) * halfHeight, 0.01);
}

PixelBox Renderer::turnedOpaqueBounds(const ClipVertex* corners, const Texture* texture) const {
    // The corners of a drawn parallelogram: the fourth where the other three put it. Each of
    // its two triangles then maps texture to screen by the same affine map.
    const ClipVertex& a = corners[0];
    const ClipVertex& b = corners[1];
    const ClipVertex& c = corners[2];
    const ClipVertex& d = corners[3];
    constexpr double kSameCorner = 1e-6;
    if (std::fabs(double{d.x} - (double{b.x} + c.x - a.x)) > kSameCorner ||
        std::fabs(double{d.y} - (double{b.y} + c.y - a.y)) > kSameCorner) {
        return PixelBox{};
    }
    // The opaque texels a texel inside their rectangle (see opaqueTexCoords), within the quad's.
    double u0 = std::min(a.u, b.u);
    double u1 = std::max(a.u, b.u);
    double v0 = std::min(a.v, c.v);
    double v1 = std::max(a.v, c.v);
    if (!texture->isOpaque()) {
        const OpaqueTexCoords opaque = opaqueTexCoords(*texture);
        u0 = std::max(u0, opaque.u0);
        u1 = std::min(u1, opaque.u1);
        v0 = std::max(v0, opaque.v0);
        v1 = std::min(v1, opaque.v1);
    }
    if (!(u1 > u0) || !(v1 > v0)) {
        return PixelBox{};
    }
    const double halfWidth = m_viewport.size.width * 0.5;
    const double halfHeight = m_viewport.size.height * 0.5;
    // Screen pixels of a texture point.
    auto at = [&](double u, double v, double& x, double& y) {
        const double su = (u - a.u) / (double{b.u} - a.u);
        const double sv = (v - a.v) / (double{c.v} - a.v);
        const double cx = a.x + su * (double{b.x} - a.x) + sv * (double{c.x} - a.x);
        const double cy = a.y + su * (double{b.y} - a.y) + sv * (double{c.y} - a.y);
        x = m_viewport.origin.x + (cx + 1.0) * halfWidth;
        y = m_viewport.origin.y + (cy + 1.0) * halfHeight;
    };
    double x00, y00, x10, y10, x01, y01;
    at(u0, v0, x00, y00);
    at(u1, v0, x10, y10);
    at(u0, v1, x01, y01);
    // Half its sides from its centre: a point is inside where centre + s h1 + t h2 has |s| and
    // |t| at most one.
    const double h1x = (x10 - x00) * 0.5;
    const double h1y = (y10 - y00) * 0.5;
    const double h2x = (x01 - x00) * 0.5;
    const double h2y = (y01 - y00) * 0.5;
    const double centreX = x00 + h1x + h2x;
    const double centreY = y00 + h1y + h2y;
    const double det = std::fabs(h1x * h2y - h2x * h1y);
    if (!std::isfinite(det) || det < 1.0) {
        return PixelBox{};
    }
    // An upright box of half sides (p, q) about the centre is inside when its corners are:
    // a1 p + b1 q <= 1 and a2 p + b2 q <= 1. The largest such box is at the best of each limit
    // alone, where the other holds, or where the two meet.
    const double a1 = std::fabs(h2y) / det;
    const double b1 = std::fabs(h2x) / det;
    const double a2 = std::fabs(h1y) / det;
    const double b2 = std::fabs(h1x) / det;
    double bestP = 0.0;
    double bestQ = 0.0;
    auto consider = [&](double p, double q) {
        constexpr double kSlack = 1e-9;
        if (p > 0.0 && q > 0.0 && std::isfinite(p) && std::isfinite(q) &&
            a1 * p + b1 * q <= 1.0 + kSlack && a2 * p + b2 * q <= 1.0 + kSlack &&
            p * q > bestP * bestQ) {
            bestP = p;
            bestQ = q;
        }
    };
    if (a1 > 0.0 && b1 > 0.0) {
        consider(0.5 / a1, 0.5 / b1);
    }
    if (a2 > 0.0 && b2 > 0.0) {
        consider(0.5 / a2, 0.5 / b2);
    }
    const double cross = a1 * b2 - a2 * b1;
    if (cross != 0.0) {
        consider((b2 - b1) / cross, (a1 - a2) / cross);
    }
    if (bestP <= 0.0 || bestQ <= 0.0) {
        return PixelBox{};
    }
    // The slanted edges are rounded differently from an upright one: a wider margin.
    return pixelsWithCentresInside(centreX - bestP, centreX + bestP, centreY - bestQ,
                                   centreY + bestQ, 0.05);
}

PixelBox Renderer::pixelsWithCentresInside(double pixelLeft, double pixelRight, double pixelBottom,
                                           double pixelTop, double margin) const {
    const double limit = 1e6;
    if (std::fabs(pixelLeft) > limit || std::fabs(pixelRight) > limit ||
        std::fabs(pixelBottom) > limit || std::fabs(pixelTop) > limit) {
        return PixelBox{};
    }
    const int firstColumn = static_cast<int>(std::ceil(pixelLeft - 0.5 + margin));
    const int lastColumn = static_cast<int>(std::floor(pixelRight - 0.5 - margin));
    const int firstRow = static_cast<int>(std::ceil(pixelBottom - 0.5 + margin));
    const int lastRow = static_cast<int>(std::floor(pixelTop - 0.5 - margin));
    PixelBox box{firstColumn, firstRow, lastColumn - firstColumn + 1, lastRow - firstRow + 1};
    box = box.intersection(viewportBox());
    if (isScissorActive()) {
        const PixelRect& cut = m_scissorStack.back();
        box = box.intersection(PixelBox{cut.x, cut.y, cut.width, cut.height});
    }
    return box;
}

void Renderer::tintDamage(const std::vector<PixelBox>& boxes) {
    m_tinted = boxes;
    if (boxes.empty() || m_viewport.size.width <= 0.f || m_viewport.size.height <= 0.f) {
        return;
    }
    setDriverScissor(ScissorState{});
    m_passVertices.clear();
    const double width = m_viewport.size.width;
    const double height = m_viewport.size.height;
    for (const PixelBox& box : boxes) {
        const float left = static_cast<float>((box.x - m_viewport.origin.x) / width * 2.0 - 1.0);
        const float right =
            static_cast<float>((box.right() - m_viewport.origin.x) / width * 2.0 - 1.0);
        const float bottom = static_cast<float>((box.y - m_viewport.origin.y) / height * 2.0 - 1.0);
        const float top =
            static_cast<float>((box.top() - m_viewport.origin.y) / height * 2.0 - 1.0);
        // A quarter-strength magenta, premultiplied.
        const ClipVertex corners[4] = {{left, bottom, 64, 0, 48, 64, 0.f, 0.f},
                                       {right, bottom, 64, 0, 48, 64, 1.f, 0.f},
                                       {left, top, 64, 0, 48, 64, 0.f, 1.f},
                                       {right, top, 64, 0, 48, 64, 1.f, 1.f}};
        m_passVertices.insert(m_passVertices.end(), corners, corners + 4);
    }
    if (m_whiteTexture->isLost()) {
        m_whiteTexture = makeWhiteTexture();
    }
    DrawCommand command;
    command.texture = m_whiteTexture.get();
    command.blend = BlendFunc::alphaPremultiplied();
    command.vertices = m_passVertices.data();
    command.quadCount = m_passVertices.size() / 4;
    m_driver->draw(command);
    ++m_drawCalls;
}

void Renderer::endDrawnFrame(std::vector<PixelBox> damage) {
    m_lastFrameSkipped = damage.empty();
    m_lastDamagedPixels = 0;
    for (const PixelBox& box : damage) {
        m_lastDamagedPixels += static_cast<uint64_t>(box.area());
    }
    if (!damage.empty()) {
        // Only frames drawn: a window buffer's age counts the frames it was shown for.
        m_damageHistory.insert(m_damageHistory.begin(), damage);
        if (m_damageHistory.size() > kDamageHistory) {
            m_damageHistory.pop_back();
        }
    }
    m_lastDamage = std::move(damage);
    m_record.swap(m_lastRecord);
    m_lastRecordValid = true;
    m_lastViewport = m_viewport;
    m_lastProjection = m_projection;
    m_lastFramebuffer = m_frameFramebuffer;
    m_lastContext = m_frameContext;
    m_invalidated = false;
    m_frameMode = FrameMode::None;
}

void Renderer::applyViewport() {
    m_driver->setViewport(static_cast<int>(std::lround(m_viewport.origin.x)),
                          static_cast<int>(std::lround(m_viewport.origin.y)),
                          static_cast<int>(std::lround(m_viewport.size.width)),
                          static_cast<int>(std::lround(m_viewport.size.height)));
}

Quad makeQuad(const AffineTransform& transform, float width, float height, const Color4B& color,
              float u0, float u1, float v0, float v1) {
    const Point corners[4] = {Point(0.f, 0.f), Point(width, 0.f), Point(0.f, height),
                              Point(width, height)};
    const float us[4] = {u0, u1, u0, u1};
    // The two bottom corners take v1 and the two top ones v0, because v grows downwards in the
    // picture.
    const float vs[4] = {v1, v1, v0, v0};
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].position = transform.apply(corners[i]);
        quad.corners[i].color = color;
        quad.corners[i].u = us[i];
        quad.corners[i].v = vs[i];
    }
    return quad;
}

void Renderer::submitQuad(const Quad& quad, Texture* texture, ProgramState* programState,
                          const BlendFunc& blend) {
    if (texture && texture->isStandIn()) {
        return;
    }
    if (!texture) {
        // Made again in a new context, as the one it was uploaded in may have gone.
        if (m_whiteTexture->isLost()) {
            m_whiteTexture = makeWhiteTexture();
        }
        texture = m_whiteTexture.get();
    }
    const bool defaultProgram = !programState;
    const bool allOpaque = quad.corners[0].color.a == 255 && quad.corners[1].color.a == 255 &&
                           quad.corners[2].color.a == 255 && quad.corners[3].color.a == 255;
    const bool allClear = quad.corners[0].color.a == 0 && quad.corners[1].color.a == 0 &&
                          quad.corners[2].color.a == 0 && quad.corners[3].color.a == 0;
    // With the default program a quad's colour is the texture's times the premultiplied vertex
    // colour: all zero when the vertices are fully transparent. Blending that over the frame
    // with a destination factor of one minus source alpha (or one) changes no pixel.
    if (defaultProgram && allClear &&
        (blend.src == BlendFunc::kOne || blend.src == BlendFunc::kSrcAlpha) &&
        (blend.dst == BlendFunc::kOneMinusSrcAlpha || blend.dst == BlendFunc::kOne)) {
        return;
    }
    // An opaque picture at full opacity gives source alpha one everywhere: premultiplied
    // blending would take the source unchanged, which drawing with blending off does at less
    // cost.
    BlendFunc effectiveBlend = blend;
    if (defaultProgram && allOpaque && texture->isOpaque() &&
        blend == BlendFunc::alphaPremultiplied()) {
        effectiveBlend = BlendFunc::disable();
    }
    const float sx = m_projection.width > 0.f ? 2.f / m_projection.width : 0.f;
    const float sy = m_projection.height > 0.f ? 2.f / m_projection.height : 0.f;
    ClipVertex clipped[4];
    const bool flipV = texture->hasRowsBottomUp();
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& corner = quad.corners[i];
        ClipVertex& vertex = clipped[i];
        vertex.x = corner.position.x * sx - 1.f;
        vertex.y = corner.position.y * sy - 1.f;
        vertex.r = premultiplyChannel(corner.color.r, corner.color.a);
        vertex.g = premultiplyChannel(corner.color.g, corner.color.a);
        vertex.b = premultiplyChannel(corner.color.b, corner.color.a);
        vertex.a = corner.color.a;
        vertex.u = corner.u;
        vertex.v = flipV ? 1.f - corner.v : corner.v;
    }
    // Nothing of a quad outside the viewport and scissor reaches the screen.
    const double pixels = coveredPixels(clipped);
    if (pixels <= 0.0) {
        return;
    }
    // With blending off every pixel under the quad is replaced, whatever was there: a quad
    // over the whole viewport, uncut, leaves nothing of what this framebuffer was sent since
    // it was last drawn out. A custom program might discard fragments, so only the default one.
    const bool toScreen = m_targetStack.empty();
    if (defaultProgram && effectiveBlend == BlendFunc::disable() && !isScissorActive() &&
        coversViewport(clipped)) {
        dropRuns();
        if (toScreen) {
            m_record.reset(m_record.getClearColor());
        }
    }
    // Screen drawing outside a frame leaves pixels no record knows of.
    const bool recording = toScreen && m_frameMode != FrameMode::None;
    if (toScreen && !recording) {
        m_invalidated = true;
    }
    const ScissorState scissor = currentScissor();
    const size_t maxQuads = std::min(kMaxQueuedQuads, m_driver->getMaxQuadsPerDraw());
    const Run* last = m_runs.empty() ? nullptr : &m_runs.back();
    const bool sameRun = m_runOpen && last && last->texture.get() == texture &&
                         last->state.get() == programState && last->blend == effectiveBlend &&
                         last->scissor == scissor &&
                         (!programState || programState->getVersion() == last->stateVersion) &&
                         last->vertexCount < maxQuads * 4;
    if (!sameRun) {
        // Held back no further than a full buffer.
        if (m_vertices.size() >= kMaxQueuedQuads * 4) {
            if (recording) {
                drawWholeFromHere();
            }
            sendRuns();
        }
        Run run;
        run.texture = texture;
        run.state = programState;
        run.blend = effectiveBlend;
        run.scissor = scissor;
        if (programState) {
            run.stateVersion = programState->getVersion();
            run.uniforms = programState->getUniforms();
        }
        run.firstVertex = m_vertices.size();
        if (recording) {
            DrawnState drawn;
            drawn.textureStamp = texture->getContentStamp();
            drawn.programSerial = programState ? programState->getProgram()->getSerial() : 0;
            for (const ProgramUniform& uniform : run.uniforms) {
                DrawnUniform value;
                value.name = uniform.name;
                value.kind = static_cast<int>(uniform.kind);
                value.values[0] = uniform.values[0];
                value.values[1] = uniform.values[1];
                value.intValue = uniform.intValue;
                value.textureStamp = uniform.texture ? uniform.texture->getContentStamp() : 0;
                drawn.uniforms.push_back(std::move(value));
            }
            drawn.blend = effectiveBlend;
            drawn.scissorActive = scissor.active;
            drawn.scissor =
                PixelBox{scissor.rect.x, scissor.rect.y, scissor.rect.width, scissor.rect.height};
            m_record.addState(std::move(drawn));
        }
        m_runs.push_back(std::move(run));
        m_runOpen = true;
    }
    Run& run = m_runs.back();
    const PixelBox bounds = quadBounds(clipped);
    m_quadBounds.push_back(bounds);
    m_quadOpaque.push_back(recording && m_frameMode == FrameMode::Deferred
                               ? opaqueBounds(clipped, texture, defaultProgram, effectiveBlend)
                               : PixelBox{});
    if (recording) {
        m_record.addQuad(clipped, bounds);
    }
    m_vertices.insert(m_vertices.end(), clipped, clipped + 4);
    run.vertexCount += 4;
    run.pixels += static_cast<uint64_t>(std::llround(pixels));
}

Renderer::ScissorState Renderer::currentScissor() const {
    ScissorState state;
    if (isScissorActive()) {
        state.active = true;
        state.rect = m_scissorStack.back();
    }
    return state;
}

void Renderer::setDriverScissor(const ScissorState& scissor) {
    if (m_driverScissorKnown && m_driverScissor == scissor) {
        return;
    }
    if (scissor.active) {
        m_driver->setScissor(scissor.rect.x, scissor.rect.y, scissor.rect.width,
                             scissor.rect.height);
    } else {
        m_driver->disableScissor();
    }
    m_driverScissor = scissor;
    m_driverScissorKnown = true;
}

void Renderer::sendRuns() {
    for (const Run& run : m_runs) {
        setDriverScissor(run.scissor);
        m_driver->draw(commandFor(run, m_vertices.data() + run.firstVertex, run.vertexCount / 4));
        ++m_drawCalls;
        m_pixelsDrawn += run.pixels;
    }
    m_runs.clear();
    m_vertices.clear();
    m_quadBounds.clear();
    m_quadOpaque.clear();
    m_runOpen = false;
}

void Renderer::dropRuns() {
    m_runs.clear();
    m_vertices.clear();
    m_quadBounds.clear();
    m_quadOpaque.clear();
    m_runOpen = false;
}

void Renderer::flush() {
    if (m_targetStack.empty() && !m_runs.empty()) {
        drawWholeFromHere();
    }
    sendRuns();
    setDriverScissor(currentScissor());
}

void Renderer::pushRenderTarget(uint32_t framebuffer, int width, int height) {
    // Runs are held back for one framebuffer only: what is queued goes out first, so it
    // samples the target's texture as it was before this drawing into it.
    if (m_targetStack.empty() && !m_runs.empty()) {
        drawWholeFromHere();
    }
    sendRuns();
    m_targetStack.push_back(
        TargetState{m_driver->getFramebuffer(), m_viewport, m_projection, m_scissorBase});
    m_driver->bindFramebuffer(framebuffer);
    m_viewport = Rect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height));
    m_projection = Size(static_cast<float>(width), static_cast<float>(height));
    // The enclosing cut is in another framebuffer's pixels: it does not apply here.
    m_scissorBase = m_scissorStack.size();
    applyViewport();
    setDriverScissor(currentScissor());
}

void Renderer::popRenderTarget() {
    if (m_targetStack.empty()) {
        logError("Renderer: popRenderTarget without a target");
        return;
    }
    // What was drawn into the target is there before anything samples it.
    sendRuns();
    if (isScissorActive()) {
        logError("Renderer: a render target was popped with a scissor still pushed; it is dropped");
    }
    m_scissorStack.resize(m_scissorBase);
    const TargetState previous = m_targetStack.back();
    m_targetStack.pop_back();
    m_driver->bindFramebuffer(previous.framebuffer);
    m_viewport = previous.viewport;
    m_projection = previous.projection;
    m_scissorBase = previous.scissorBase;
    applyViewport();
    setDriverScissor(currentScissor());
}

void Renderer::clear(const Color4F& color) {
    // The clear covers every pixel of the framebuffer, scissor or not: nothing queued for it
    // would show.
    if (m_targetStack.empty()) {
        drawWholeFromHere();
        m_record.reset(color);
        if (m_frameMode == FrameMode::None) {
            m_invalidated = true;
        }
    }
    dropRuns();
    m_driver->clear(color);
}

void Renderer::pushScissor(const Rect& worldRect) {
    const float sx = m_projection.width > 0.f ? m_viewport.size.width / m_projection.width : 0.f;
    const float sy = m_projection.height > 0.f ? m_viewport.size.height / m_projection.height : 0.f;
    // Edges are rounded as the rasteriser decides coverage: by pixel centres.
    auto toPixel = [](float origin, float scale, float value) {
        return static_cast<int>(std::lround(origin + value * scale));
    };
    int left = toPixel(m_viewport.origin.x, sx, worldRect.getMinX());
    int right = toPixel(m_viewport.origin.x, sx, worldRect.getMaxX());
    int bottom = toPixel(m_viewport.origin.y, sy, worldRect.getMinY());
    int top = toPixel(m_viewport.origin.y, sy, worldRect.getMaxY());
    if (isScissorActive()) {
        const PixelRect& outer = m_scissorStack.back();
        left = std::max(left, outer.x);
        bottom = std::max(bottom, outer.y);
        right = std::min(right, outer.x + outer.width);
        top = std::min(top, outer.y + outer.height);
    }
    m_scissorStack.push_back(
        PixelRect{left, bottom, std::max(right - left, 0), std::max(top - bottom, 0)});
    // The driver's scissor is set as the runs go out; a run ends where the cut changes.
    m_runOpen = false;
}

void Renderer::popScissor() {
    if (!isScissorActive()) {
        logError("Renderer: popScissor without a scissor");
        return;
    }
    m_scissorStack.pop_back();
    m_runOpen = false;
}

}  // namespace engine
