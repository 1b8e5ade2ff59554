// Makes a node invisible at its place in a sequence.
#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    // Shows.
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    Hide() = default;
};

}  // namespace engine
