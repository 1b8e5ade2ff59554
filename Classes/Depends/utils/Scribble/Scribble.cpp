/*
 * Stamps a brush sprite into a render texture, with a shader that colours each stamp from a target
 * picture. The shader's settings are uniforms in the brush's program state, so their setters do
 * nothing while the brush has no state, and a new state has to be filled again, as setBrushShader
 * does. The paint overloads all end in the one that takes a list of points: for each point it
 * works out the offset into the target, moves the brush there and renders it. Painting and erasing
 * run the same shader and differ only in the blend function.
 */
#include "Classes/Depends/utils/Scribble/Scribble.h"

#include <cmath>

#include "Classes/Depends/utils/Scribble/ScribbleShader_frag.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GLErrors.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kScribbleShaderName = "kScribbleShaderName";
// The brush texture takes the quad's own unit; the target needs a second one.
constexpr int kBrushUnit = 0;
constexpr int kTargetUnit = 1;

}  // namespace

// A null brush is accepted: the steps that need one check for it, and painting then does nothing.
Scribble::Scribble(engine::Sprite* brush) : m_Brush(brush) {
    if (m_Brush) {
        m_Brush->retain();
    }
}

// Gives back the one reference held on each sprite, the brush's from the constructor and the
// target's from setTarget.
Scribble::~Scribble() {
    if (m_Brush) {
        m_Brush->release();
    }
    if (m_Target) {
        m_Target->release();
    }
}

engine::ProgramState* Scribble::brushState() const {
    return m_Brush ? m_Brush->getProgramState() : nullptr;
}

engine::Program* Scribble::loadShader(const char* fragmentSource, const std::string& key) {
    engine::Program* program =
        engine::Program::createWithFragmentSource(fragmentSource ? fragmentSource : "");
    engine::logPendingGLErrors(__FILE__, "loadShader", __LINE__);
    // A program that failed is not put into the cache, so an entry already held under the key
    // stays usable.
    if (program) {
        engine::ProgramCache::getInstance()->addProgram(program, key);
    }
    return program;
}

void Scribble::setShaderPrograms(engine::Node* node, engine::Program* program) {
    if (!node || !program) {
        return;
    }
    if (engine::ProgramState* state = engine::ProgramState::create(program)) {
        node->setProgramStateRecursively(state);
    }
}

void Scribble::setBrushShader() {
    engine::Program* program = loadShader(ScribbleShader_frag, kScribbleShaderName);
    if (!program || !m_Brush) {
        return;
    }
    engine::ProgramState* current = brushState();
    if (current && current->getProgram() == program) {
        return;
    }
    // The new state must be in place first, because each setter below writes to the state the
    // brush has at that moment. The target is sent as well, since setTarget may have run before
    // this state existed.
    setShaderPrograms(m_Brush, program);
    setBrushAlphaTestValue(0.f);
    setTargetAlphaTestValue(0.f);
    setTargetSolid(true);
    setBrushTexture();
    setTargetTexture(m_Target);
}

void Scribble::setBrushType(BrushType type) {
    m_BrushType = type;
    if (!m_Brush) {
        return;
    }
    // Zero for both factors cancels the stamp as well as the canvas, whatever colour the shader
    // gives. Fragments the shader discards are not blended at all, which is how the erased patch
    // keeps the brush's shape.
    if (type == kBrushErase) {
        m_Brush->setBlendFunc({engine::BlendFunc::kZero, engine::BlendFunc::kZero});
    } else {
        // The stamp replaces the canvas pixel instead of mixing with it, so overlapping stamps of
        // a stroke do not build up in half-transparent places.
        m_Brush->setBlendFunc({engine::BlendFunc::kOne, engine::BlendFunc::kZero});
    }
}

void Scribble::setBrush(engine::Texture* texture) {
    if (!m_Brush || !texture) {
        return;
    }
    m_Brush->setTexture(texture);
    // The rectangle has to follow the new picture before setBrushTexture runs, since that sends
    // the sprite's content size to the shader.
    m_Brush->setTextureRect(engine::Rect(engine::Point(0.f, 0.f), texture->getContentSize()));
    setBrushTexture();
}

void Scribble::setBrushTexture() {
    engine::ProgramState* state = brushState();
    if (!state) {
        return;
    }
    state->setUniformTexture("s_texture_brush", kBrushUnit, m_Brush->getTexture());
    state->setUniformVec2("v_texSize_brush", m_Brush->getContentSize());
}

void Scribble::setTarget(engine::Sprite* target) {
    if (m_Target && target && m_Target->getTexture() == target->getTexture()) {
        return;
    }
    if (target == m_Target) {
        return;
    }
    // The new target is retained before the old one is released, so nothing that only the old one
    // kept alive can vanish in between.
    if (target) {
        target->retain();
    }
    if (m_Target) {
        m_Target->release();
    }
    m_Target = target;
    setTargetTexture(m_Target);
}

void Scribble::setTargetTexture(engine::Sprite* target) {
    engine::ProgramState* state = brushState();
    if (!target || !state) {
        return;
    }
    state->setUniformVec2("v_texSize_target", target->getContentSize());
    state->setUniformTexture("s_texture_target", kTargetUnit, target->getTexture());
}

void Scribble::setAlphaTest(const char* uniform, float value) {
    // Written as a negated range so that NaN, which fails both comparisons, is logged too.
    if (!(value >= 0.f && value <= 1.f)) {
        engine::logError("Apha value must in [0.0,1.0]");
    }
    if (engine::ProgramState* state = brushState()) {
        state->setUniformFloat(uniform, value);
    }
}

void Scribble::setBrushAlphaTestValue(float value) {
    setAlphaTest("f_alpha_value_brush", value);
}

void Scribble::setTargetAlphaTestValue(float value) {
    setAlphaTest("f_alpha_value_target", value);
}

void Scribble::setTargetSolid(bool solid) {
    if (engine::ProgramState* state = brushState()) {
        state->setUniformInt("v_solid_brush", solid ? 1 : 0);
    }
}

void Scribble::antiAliasing(engine::RenderTexture* canvas) {
    if (canvas && canvas->getTexture()) {
        canvas->getTexture()->setFilter(engine::TextureFilter::Linear);
    }
}

void Scribble::disAntiAliasing(engine::RenderTexture* canvas) {
    if (canvas && canvas->getTexture()) {
        canvas->getTexture()->setFilter(engine::TextureFilter::Nearest);
    }
}

void Scribble::paint(engine::Sprite* target, engine::RenderTexture* canvas,
                     const engine::Point& point) {
    paint(target, canvas, std::vector<engine::Point>{point});
}

void Scribble::paint(engine::Sprite* target, engine::RenderTexture* canvas, const engine::Point& p1,
                     const engine::Point& p2) {
    if (!m_Brush) {
        return;
    }
    // The x scale counts, as it changes the width of the stamp: a brush 64 wide at scale 0.5 gives
    // 64 / 4 * 0.5 = 8.
    const float spacing = std::trunc(m_Brush->getContentSize().width / 4.f * m_Brush->getScaleX());
    paint(target, canvas, interpolate(p1, p2, spacing));
}

void Scribble::paint(engine::Sprite* /*target*/, engine::RenderTexture* canvas,
                     const std::vector<engine::Point>& points) {
    if (!canvas || !m_Brush) {
        return;
    }
    engine::Sprite* display = canvas->getSprite();
    for (const engine::Point& point : points) {
        // The canvas's display sprite turns the world point into canvas coordinates. Without one,
        // the point is taken as being in them already.
        const engine::Point local = display ? display->convertToNodeSpace(point) : point;
        setPaintPosition(m_Target, m_Brush, local);
        m_Brush->setPosition(local);
        canvas->begin();
        canvas->drawNode(m_Brush);
        canvas->end();
        if (engine::Renderer* renderer = engine::Director::getInstance()->getRenderer()) {
            // The brush and its uniforms are reused for the next point, so the queued draw has to
            // be carried out now. Left waiting, it could run with the offset of a later stamp.
            renderer->flush();
        }
    }
}

std::vector<engine::Point> Scribble::interpolate(const engine::Point& start,
                                                 const engine::Point& end, float spacing) {
    std::vector<engine::Point> points;
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Infinite coordinates stop here, because an infinite distance would keep the loop below from
    // ending.
    if (!std::isfinite(distance)) {
        return points;
    }
    // A brush narrower than four points would give a spacing of 0 and the stroke would never
    // advance.
    const float step = spacing >= 1.f ? std::trunc(spacing) : 1.f;
    // The fraction of the distance is cut off, which can cost the last point: with a distance of
    // 8.9 and a step of 4 the count is 8, so points lie at 0 and 4 but not at 8. When start and
    // end are equal the count is 0, and the division by the distance is not reached.
    const float count = std::trunc(distance);
    for (float i = 0.f; i < count; i = std::trunc(i + step)) {
        const float t = i / distance;
        points.emplace_back(start.x + dx * t, start.y + dy * t);
    }
    return points;
}

void Scribble::setPaintPosition(engine::Sprite* target, engine::Sprite* brush,
                                const engine::Point& local) {
    engine::ProgramState* state = brushState();
    if (!target || !brush || !state) {
        return;
    }
    const engine::Point& at = target->getPosition();
    const engine::Size& targetSize = target->getContentSize();
    const engine::Size& brushSize = brush->getContentSize();
    // The vertical value is flipped, because node coordinates rise from the bottom while the
    // offset counts from the top. Example: a 200 x 100 target at (100, 50) and a 20 x 20 brush at
    // the same point give x = 0 + 100 - 10 = 90 and y = 100 - (0 + 50 + 10) = 40. The shader adds
    // the position inside the brush to this and divides by the target size.
    state->setUniformVec2(
        "v_texCoord_target", local.x - at.x + targetSize.width / 2.f - brushSize.width / 2.f,
        targetSize.height - (local.y - at.y + targetSize.height / 2.f + brushSize.height / 2.f));
}
