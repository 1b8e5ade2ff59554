// The device frame in pixels and the design resolution mapped onto it.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

enum class ResolutionPolicy {
    // The whole design area is shown, scaled uniformly; bars where the aspects differ.
    ShowAll,
    // The design area fills the frame, scaled uniformly; the overhang is cut off.
    NoBorder,
    // The design area is stretched to the frame.
    ExactFit,
};

class View : public Ref {
public:
    static View* create(const std::string& title, const Size& frameSize);

    const std::string& getTitle() const { return m_title; }
    void setFrameSize(const Size& frameSize);
    const Size& getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Where the design area lands in the frame, in pixels from the bottom-left.
    const Rect& getViewport() const { return m_viewport; }
    // The part of the design area that is on screen, and its bottom-left corner.
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    // A location in frame pixels (origin top-left, y down) to design points (bottom-left, y up).
    Point convertToDesign(const Point& framePixel) const;
    // A design point to frame pixels (origin top-left).
    Point convertToFrame(const Point& designPoint) const;

private:
    View() = default;
    void updateScale();

    std::string m_title;
    Size m_frameSize;
    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::ShowAll;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    Rect m_viewport;
};

}  // namespace engine
