// Scales a node to given x and y scales over a duration, landing exactly on them.
#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    bool initWithDuration(float duration, float scaleX, float scaleY);

    float m_endScaleX = 1.f;
    float m_endScaleY = 1.f;
    float m_startScaleX = 1.f;
    float m_startScaleY = 1.f;
};

}  // namespace engine
