// The base of everything in the scene tree: transform, z-order, tag, children, lifecycle,
// actions and scheduled call-backs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Renderer;
class ProgramState;
class Scheduler;
class ActionManager;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;
    // Nodes alive in the process (made and not yet destroyed), for leak and soak checks.
    static size_t getLiveCount();

    // Transform. Rotation is in degrees, clockwise. The anchor is in 0..1 of the content size.
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Point(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Point(m_position.x, y)); }
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return m_anchorPoint; }
    // The anchor in content points.
    Point getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The x scale; meaningful as "the" scale when x and y are equal.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    // Layers and scenes place their bottom-left corner at the position, whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    // A node is drawn with its own opacity times the opacity its parent passes on: the parent's
    // displayed opacity while the parent cascades (the default), otherwise the opacity the
    // parent itself was given from above.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacityEnabled = enabled; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacityEnabled; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    // Opaque data a caller attaches to the node; never owned.
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

    // Children. Equal z-orders keep the order in which children were added or reordered.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in drawing order (by z-order, ties in order of arrival).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return m_localZOrder; }
    // Arrival number among siblings, used to keep ties in order.
    uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

    // Lifecycle, called recursively on the subtree.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops all actions and scheduled call-backs of the subtree.
    virtual void cleanup();
    bool isRunning() const { return m_running; }
    // True from the end of the entrance (at once for a node added to a settled parent) until
    // the node leaves.
    bool isTransitionFinished() const { return m_transitionFinished; }

    // Transforms: node space is the content's local space with (0, 0) at its bottom-left.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // In the parent's space: the enclosing rectangle of the transformed content.
    Rect getBoundingBox() const;
    // In world space.
    Rect getWorldBoundingBox() const;

    // Actions. An action run on a node that is not running waits until the node enters.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Scheduled call-backs, paused while the node is not running and stopped by cleanup.
    void scheduleUpdate();
    void unscheduleUpdate();
    // Called every frame after scheduleUpdate().
    virtual void update(float dt);
    void schedule(std::function<void(float)> callback, const std::string& key,
                  float interval = 0.f);
    void schedule(std::function<void(float)> callback, const std::string& key, float interval,
                  unsigned repeat, float delay);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Pauses or resumes this node's actions and call-backs (not its children's).
    void pause();
    void resume();

    // Drawing. visit() draws the subtree in z-order: children below zero, the node, the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform,
                       uint8_t parentOpacity);
    // Draws this node alone with its world transform; the base node draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& worldTransform,
                      uint8_t displayedOpacity);
    // The program drawing this node (nullptr: the renderer's default for the node's kind).
    void setProgramState(ProgramState* state);
    ProgramState* getProgramState() const { return m_programState.get(); }
    // Sets the program state on this node and every descendant.
    void setProgramStateRecursively(ProgramState* state);

protected:
    Node();
    void sortChildrenIfNeeded() const;
    void insertChild(Node* child, int localZOrder);
    // The opacity this node's parent passes on to it.
    uint8_t getInheritedOpacity() const;
    // Window-sized and placed by its bottom-left corner, turning and scaling about its centre: how
    // layers, scenes and menus start out.
    void fillWindow();

    Point m_position;
    Point m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    bool m_cascadeOpacityEnabled = true;
    Color3B m_color;
    int m_tag = kInvalidTag;
    std::string m_name;
    void* m_userData = nullptr;
    int m_localZOrder = 0;
    uint64_t m_orderOfArrival = 0;
    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;
    mutable bool m_childrenDirty = false;
    bool m_running = false;
    bool m_transitionFinished = false;
    RefPtr<ProgramState> m_programState;
};

}  // namespace engine
