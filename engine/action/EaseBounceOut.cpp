/*
 * Runs an inner action on progress bent by bounceEaseOut: half the time gives 0.765625 of the way.
 */
#include "engine/action/EaseBounceOut.h"

#include "engine/action/EaseBounceIn.h"
#include "engine/action/Easing.h"

namespace engine {

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    auto* ease = new EaseBounceOut();
    return autoreleaseIf(ease, ease->initWithAction(action));
}

EaseBounceOut* EaseBounceOut::clone() const {
    return create(m_inner->clone());
}

// Backwards, the rebounds at the end become rebounds off the start; nullptr if the inner action
// has no reverse.
ActionEase* EaseBounceOut::reverse() const {
    ActionInterval* reversed = m_inner->reverse();
    return reversed ? EaseBounceIn::create(reversed) : nullptr;
}

float EaseBounceOut::ease(float t) const {
    return bounceEaseOut(t);
}

}  // namespace engine
