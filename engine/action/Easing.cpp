#include "engine/action/Easing.h"

namespace engine {

float bounceEaseOut(float t) {
    if (t <= 0.f) {
        return 0.f;
    }
    if (t >= 1.f) {
        return 1.f;
    }
    // Four parabolas of the same curvature, each touching 1 lower than the last.
    constexpr float k = 7.5625f;
    if (t < 1.f / 2.75f) {
        return k * t * t;
    }
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float bounceEaseIn(float t) {
    return 1.f - bounceEaseOut(1.f - t);
}

}  // namespace engine
