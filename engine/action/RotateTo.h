// Turns a node to an angle (degrees, clockwise) the short way round, over a duration.
#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo() = default;

    float m_endAngle = 0.f;
    float m_startAngle = 0.f;
    float m_turn = 0.f;
};

}  // namespace engine
