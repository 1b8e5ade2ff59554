/*
 * Works out end scales from the factors at the start and leaves the rest to ScaleTo::update.
 */
#include "engine/action/ScaleBy.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    // The factors fill the end scales just until the start replaces them.
    action->initWithDuration(duration, factorX, factorY);
    action->m_factorX = factorX;
    action->m_factorY = factorY;
    action->autorelease();
    return action;
}

ScaleBy* ScaleBy::clone() const {
    return create(m_duration, m_factorX, m_factorY);
}

ScaleBy* ScaleBy::reverse() const {
    if (m_factorX == 0.f || m_factorY == 0.f) {
        logError("ScaleBy: a scale by zero cannot be reversed");
        return nullptr;
    }
    return create(m_duration, 1.f / m_factorX, 1.f / m_factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    // Must come first, as it reads the start scales used below. Each start multiplies anew: a
    // factor of 2 repeated three times makes the node 8 times as large.
    ScaleTo::startWithTarget(target);
    m_endScaleX = m_startScaleX * m_factorX;
    m_endScaleY = m_startScaleY * m_factorY;
}

}  // namespace engine
