/*
 * A FadeTo with the end fixed at 0.
 */
#include "engine/action/FadeOut.h"

#include "engine/action/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration, 0);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const {
    return create(m_duration);
}

// Fades to 255, not back to the opacity this fade began from.
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(m_duration);
}

}  // namespace engine
