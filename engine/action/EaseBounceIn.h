// Eases a timed action with the bounce that starts with small rebounds off the start, then runs to
// the end.
#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

class EaseBounceIn : public ActionEase {
public:
    // nullptr with a log line without an action.
    static EaseBounceIn* create(ActionInterval* action);

    EaseBounceIn* clone() const override;
    // The reverse of the inner action with the opposite bounce.
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;

private:
    EaseBounceIn() = default;
};

}  // namespace engine
