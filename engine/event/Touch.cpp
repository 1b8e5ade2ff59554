/*
 * Creates autoreleased touches whose current, previous and start positions coincide, so the first
 * delta is zero, and moves them on.
 */
#include "engine/event/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Point& location, const Point& locationInView) {
    Touch* touch = new Touch();
    touch->m_id = id;
    touch->m_location = touch->m_previousLocation = touch->m_startLocation = location;
    touch->m_locationInView = touch->m_previousLocationInView = locationInView;
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Point& location, const Point& locationInView) {
    // The old position is saved first, so passing the touch's own location gives a zero delta.
    m_previousLocation = m_location;
    m_previousLocationInView = m_locationInView;
    m_location = location;
    m_locationInView = locationInView;
}

}  // namespace engine
