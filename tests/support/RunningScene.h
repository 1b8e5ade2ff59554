// The stage most engine tests start from.
#pragma once

namespace engine {
class Scene;
}

namespace testsupport {

// Resets the director, then runs a new empty scene for one frame of no time, so that it is on
// the stage and running. The director holds it.
engine::Scene* runEmptyScene();

}  // namespace testsupport
