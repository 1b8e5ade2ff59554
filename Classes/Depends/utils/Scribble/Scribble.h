// The brush painter: stamps a brush into an off-screen canvas. The brush gives only the shape;
// the colour laid down is the target picture's at the same place (paint), or transparency
// (erase). Each stamp is one render pass, finished before the next stamp is placed.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Node;
class Program;
class ProgramState;
class RenderTexture;
class Sprite;
class Texture;
}  // namespace engine

class Scribble {
public:
    enum BrushType {
        // The canvas under the brush takes the target's colour: blend (one, zero).
        kBrushPaint = 0,
        // The canvas under the brush becomes transparent black: blend (zero, zero).
        kBrushErase = 1,
    };

    // Keeps (retains) the brush; paint mode, no target.
    explicit Scribble(engine::Sprite* brush);
    virtual ~Scribble();
    Scribble(const Scribble&) = delete;
    Scribble& operator=(const Scribble&) = delete;

    // Gives the brush the painter's program (compiled afresh and shared under
    // "kScribbleShaderName"), with both alpha tests at 0, solid colour and the brush texture.
    // When the program cannot be made the brush keeps the one it had.
    virtual void setBrushShader();
    virtual void setBrushType(BrushType type);
    // A target showing the same texture as the current one changes nothing (the current target
    // and its position stay).
    virtual void setTarget(engine::Sprite* target);
    virtual engine::Sprite* getTarget() const { return m_Target; }

    engine::Sprite* getBrush() const { return m_Brush; }
    BrushType getBrushType() const { return m_BrushType; }

    // The standard vertex stage with this fragment stage, kept in the shared program cache
    // under the key (replacing an earlier one); nullptr when it does not compile. Needs a GL
    // context.
    engine::Program* loadShader(const char* fragmentSource, const std::string& key);
    // Gives the node and all its descendants one new uniform state of the program.
    void setShaderPrograms(engine::Node* node, engine::Program* program);

    // The brush shows the whole texture.
    void setBrush(engine::Texture* texture);
    // The brush's texture and content size into the program's uniforms.
    void setBrushTexture();
    // The target's texture and content size into the program's uniforms.
    void setTargetTexture(engine::Sprite* target);
    // Brush fragments with alpha at or below the value are dropped; 0..1 (others are logged
    // and used anyway).
    void setBrushAlphaTestValue(float value);
    // Fragments where the target's alpha is below the value are dropped; 0..1 as above.
    void setTargetAlphaTestValue(float value);
    // True: the stamp is the target colour as it is; false: its alpha fades with the
    // distance of the brush texture coordinate from the brush's top-left corner.
    void setTargetSolid(bool solid);

    // Linear or nearest-pixel filtering of the canvas picture.
    void antiAliasing(engine::RenderTexture* canvas);
    void disAntiAliasing(engine::RenderTexture* canvas);

    // Stamps at world points. The target argument is not used: the stored target is.
    void paint(engine::Sprite* target, engine::RenderTexture* canvas, const engine::Point& point);
    // A stroke: stamps a quarter of the brush width apart (at least one point), from p1 up to
    // but not including p2.
    void paint(engine::Sprite* target, engine::RenderTexture* canvas, const engine::Point& p1,
               const engine::Point& p2);
    void paint(engine::Sprite* target, engine::RenderTexture* canvas,
               const std::vector<engine::Point>& points);

    // Points from start towards end, `spacing` apart (whole points, at least 1), the end
    // itself excluded; nothing for a distance under one point.
    std::vector<engine::Point> interpolate(const engine::Point& start, const engine::Point& end,
                                           float spacing);
    // Where the brush's top-left corner lies in the target picture (pixels from its top-left)
    // when the brush is at `local` in canvas coordinates; both are taken as centred on their
    // positions.
    void setPaintPosition(engine::Sprite* target, engine::Sprite* brush,
                          const engine::Point& local);

private:
    engine::ProgramState* brushState() const;
    void setAlphaTest(const char* uniform, float value);

    engine::Sprite* m_Brush = nullptr;
    BrushType m_BrushType = kBrushPaint;
    engine::Sprite* m_Target = nullptr;
};
