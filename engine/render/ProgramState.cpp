#include "engine/render/ProgramState.h"

namespace engine {

ProgramState::~ProgramState() = default;

}  // namespace engine
