/*
 * Runs an inner action on progress bent by bounceEaseIn: half the time gives 0.234375 of the way.
 */
#include "engine/action/EaseBounceIn.h"

#include "engine/action/EaseBounceOut.h"
#include "engine/action/Easing.h"

namespace engine {

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    auto* ease = new EaseBounceIn();
    return autoreleaseIf(ease, ease->initWithAction(action));
}

EaseBounceIn* EaseBounceIn::clone() const {
    return create(m_inner->clone());
}

// Backwards, the rebounds off the start become rebounds at the end; nullptr if the inner action
// has no reverse.
ActionEase* EaseBounceIn::reverse() const {
    ActionInterval* reversed = m_inner->reverse();
    return reversed ? EaseBounceOut::create(reversed) : nullptr;
}

float EaseBounceIn::ease(float t) const {
    return bounceEaseIn(t);
}

}  // namespace engine
