// An action with a known length: timed actions (length > 0) and instant ones (length 0).
#pragma once

#include "engine/action/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration);

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;

    float m_duration = 0.f;
};

}  // namespace engine
