// Multiplies a node's x and y scales by factors over a duration.
#pragma once

#include "engine/action/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    // Divides by the factors; none for a factor of zero.
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    ScaleBy() = default;

    float m_factorX = 1.f;
    float m_factorY = 1.f;
};

}  // namespace engine
