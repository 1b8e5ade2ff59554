/*
 * A FadeTo with the end fixed at 255.
 */
#include "engine/action/FadeIn.h"

#include "engine/action/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration, 255);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const {
    return create(m_duration);
}

// Fades to 0, not back to the opacity this fade began from.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(m_duration);
}

}  // namespace engine
