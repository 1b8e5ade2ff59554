// A shader program with the uniform values one node draws with.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class ProgramState : public Ref {
public:
    ~ProgramState() override;

protected:
    ProgramState() = default;
};

}  // namespace engine
