// Moves a node to a position in a number of parabolic hops of a given height, over a duration.
#pragma once

#include "engine/action/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Point& position, float height, int jumps);

    JumpTo* clone() const override;
    // A jump to has no opposite.
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    JumpTo() = default;

    Point m_endPosition;
};

}  // namespace engine
