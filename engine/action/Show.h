// Makes a node visible at its place in a sequence.
#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    // Hides.
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    Show() = default;
};

}  // namespace engine
