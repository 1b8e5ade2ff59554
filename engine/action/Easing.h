// Easing curves: progress in 0..1 to eased progress, exact at both ends.
#pragma once

namespace engine {

// The bounce that lands at the end: quick at first, then three shrinking rebounds onto 1.
float bounceEaseOut(float t);
// The same bounce played backwards: rebounds off 0 first, then a quick run to 1.
float bounceEaseIn(float t);

}  // namespace engine
