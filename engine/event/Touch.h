// One finger on the screen: where it is, where it was at the previous event and where it
// started, in design points (origin bottom-left), and where it is in view pixels.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, const Point& location, const Point& locationInView);

    int getId() const { return m_id; }
    const Point& getLocation() const { return m_location; }
    const Point& getPreviousLocation() const { return m_previousLocation; }
    const Point& getStartLocation() const { return m_startLocation; }
    // The movement since the previous event of this touch.
    Point getDelta() const { return m_location - m_previousLocation; }
    // In view pixels, origin top-left.
    const Point& getLocationInView() const { return m_locationInView; }
    const Point& getPreviousLocationInView() const { return m_previousLocationInView; }

    // A new event of the same finger: the current location becomes the previous one.
    void moveTo(const Point& location, const Point& locationInView);

private:
    Touch() = default;

    int m_id = 0;
    Point m_location;
    Point m_previousLocation;
    Point m_startLocation;
    Point m_locationInView;
    Point m_previousLocationInView;
};

}  // namespace engine
