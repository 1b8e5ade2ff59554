// Moves a node by an offset over a duration. Moves made meanwhile by others are kept: the
// action adds its own progress on top of wherever the node has been put.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Math.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    bool initWithDuration(float duration, const Point& delta);

    Point m_delta;
    Point m_startPosition;
    Point m_previousPosition;
};

}  // namespace engine
