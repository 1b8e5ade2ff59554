/*
 * Keeps one scale per axis and one viewport rectangle, both derived from the frame size, the
 * design size and the policy. Each setter that takes effect ends in updateScale(), so the visible
 * area and the two conversions can rely on these derived values without recomputing them.
 */
#include "engine/app/View.h"

#include <algorithm>

#include "engine/app/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

View* View::create(const std::string& title, const Size& frameSize) {
    auto* view = new View();
    view->m_title = title;
    view->m_frameSize = frameSize;
    view->m_designSize = frameSize;
    // Design and frame size are equal here, so a frame with positive sides starts at scale 1.
    view->updateScale();
    view->autorelease();
    return view;
}

void View::setFrameSize(const Size& frameSize) {
    m_frameSize = frameSize;
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes;
    // the earlier design size and policy then stay in force.
    if (!(width > 0.f) || !(height > 0.f)) {
        logError("View: design size %f x %f refused", static_cast<double>(width),
                 static_cast<double>(height));
        return;
    }
    m_designSize = Size(width, height);
    m_policy = policy;
    updateScale();
    FileUtils::getInstance()->setPictureDensityForScale(std::max(m_scaleX, m_scaleY));
}

void View::updateScale() {
    // Without a usable size on both sides the scales fall back to 1, so the divisions in the
    // conversions never meet a zero scale.
    if (!(m_designSize.width > 0.f) || !(m_designSize.height > 0.f) || !(m_frameSize.width > 0.f) ||
        !(m_frameSize.height > 0.f)) {
        m_scaleX = m_scaleY = 1.f;
        m_viewport = Rect(Point::zero(), m_frameSize);
        return;
    }
    m_scaleX = m_frameSize.width / m_designSize.width;
    m_scaleY = m_frameSize.height / m_designSize.height;
    if (m_policy == ResolutionPolicy::ShowAll) {
        m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
    } else if (m_policy == ResolutionPolicy::NoBorder) {
        m_scaleX = m_scaleY = std::max(m_scaleX, m_scaleY);
    }
    const float width = m_designSize.width * m_scaleX;
    const float height = m_designSize.height * m_scaleY;
    // Centres the scaled design area. With NoBorder, a 500 x 800 design in a 1000 x 2000 frame has
    // axis scales 2 and 2.5; 2.5 wins, the width becomes 1250 and x is -125, the part cut off on
    // each side.
    m_viewport =
        Rect((m_frameSize.width - width) / 2.f, (m_frameSize.height - height) / 2.f, width, height);
}

Size View::getVisibleSize() const {
    if (m_policy == ResolutionPolicy::NoBorder) {
        return Size(m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY);
    }
    return m_designSize;
}

Point View::getVisibleOrigin() const {
    if (m_policy == ResolutionPolicy::NoBorder) {
        const Size visible = getVisibleSize();
        // Half of what is cut off: a 500 x 800 design at scale 2.5 in a 1000 x 2000 frame shows
        // 400 x 800, so the origin is (50, 0).
        return Point((m_designSize.width - visible.width) / 2.f,
                     (m_designSize.height - visible.height) / 2.f);
    }
    return Point::zero();
}

Point View::convertToDesign(const Point& framePixel) const {
    const float fromBottom = m_frameSize.height - framePixel.y;
    return Point((framePixel.x - m_viewport.origin.x) / m_scaleX,
                 (fromBottom - m_viewport.origin.y) / m_scaleY);
}

Point View::convertToFrame(const Point& designPoint) const {
    const float fromBottom = designPoint.y * m_scaleY + m_viewport.origin.y;
    return Point(designPoint.x * m_scaleX + m_viewport.origin.x, m_frameSize.height - fromBottom);
}

}  // namespace engine
