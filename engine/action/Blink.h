// Hides and shows a node a number of times over a duration; the node ends with the visibility
// it had when the blinking began, also when the blinking is stopped early.
#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Blink() = default;

    int m_times = 0;
    bool m_originalVisible = true;
};

}  // namespace engine
