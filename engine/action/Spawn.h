// Runs actions together; it lasts as long as the longest of them.
#pragma once

#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    // Null entries are left out with a log line.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... More>
    static Spawn* create(FiniteTimeAction* first, More*... more) {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }

    Spawn* clone() const override;
    // Each reverse, the shorter ones delayed so that all end together as all began together.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Spawn() = default;

    struct Part {
        RefPtr<FiniteTimeAction> action;
        bool started = false;
        bool finished = false;
    };
    std::vector<Part> m_parts;
};

}  // namespace engine
