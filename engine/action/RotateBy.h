// Turns a node by an angle (degrees, clockwise) over a duration.
#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy() = default;

    float m_angle = 0.f;
    float m_startAngle = 0.f;
};

}  // namespace engine
