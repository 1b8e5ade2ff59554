// Moves a node by an offset in a number of parabolic hops of a given height, over a duration.
// Like a move by, it keeps moves made meanwhile by others.
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Math.h"

namespace engine {

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Point& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    bool initWithDuration(float duration, const Point& delta, float height, int jumps);

    Point m_delta;
    float m_height = 0.f;
    int m_jumps = 0;
    Point m_startPosition;
    Point m_previousPosition;
};

}  // namespace engine
