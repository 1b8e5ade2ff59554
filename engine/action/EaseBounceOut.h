// Eases a timed action with the bounce that runs to the end and lands with shrinking rebounds.
#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

class EaseBounceOut : public ActionEase {
public:
    // nullptr with a log line without an action.
    static EaseBounceOut* create(ActionInterval* action);

    EaseBounceOut* clone() const override;
    // The reverse of the inner action with the opposite bounce.
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;

private:
    EaseBounceOut() = default;
};

}  // namespace engine
