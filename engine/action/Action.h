// Something a node does over time or at once: a move, a fade, a call-back, or a composition of
// them. The action manager steps running actions with the frame's dt.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    ~Action() override;

    // A fresh copy that can run on another node (autoreleased).
    virtual Action* clone() const = 0;
    // The opposite action (autoreleased), or nullptr with a log line when there is none.
    virtual Action* reverse() const;

    // Called when the action starts on a node; it takes the node's current state as its start.
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped; the action no longer has a target.
    virtual void stop();
    // Advances by dt seconds of the target's time.
    virtual void step(float dt) = 0;
    // Applies progress t, from 0 (start) to 1 (end).
    virtual void update(float t);
    virtual bool isDone() const;

    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;
    int m_tag = kInvalidTag;
};

}  // namespace engine
