// The base of every cooking step: a BaseLayer that knows the host it hands over to, with the
// small pieces every step repeats, timed work that belongs to the step among them.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Classes/AdapterScreen.h"
#include "Classes/BaseLayer.h"

namespace engine {
class ActionInterval;
class Node;
}  // namespace engine

class StepHost;
class ToolSprite;
struct Recipe;

class StepLayer : public BaseLayer {
public:
    // The tag of the step's own timed actions (runAfter and the delayed sounds).
    static constexpr int kStepTimerTag = 0x57E9;

    StepHost* getHost() const { return m_pHost; }

    // Blocked tools ignore touches (ToolSprite::cancelEvent(true)); null entries are skipped.
    static void blockTools(std::initializer_list<ToolSprite*> tools);
    static void unblockTools(std::initializer_list<ToolSprite*> tools);
    static void setToolsBlocked(const std::vector<ToolSprite*>& tools, bool blocked);

    // The picture paths of a numbered frame sequence: `pattern` with "%d" replaced by each number
    // from `first` to `last` (both included; counting down when last < first), "%s" by `stem`
    // and "%%" by "%". framePaths("images/egg%d.png", 1, 3) is egg1, egg2, egg3.
    static std::vector<std::string> framePaths(const std::string& pattern, int first, int last,
                                               const std::string& stem = std::string());
    // A frame animation of those pictures, `delayPerFrame` seconds each, that leaves the sprite
    // on the last frame. A picture that cannot be loaded is logged and the frame before it is
    // shown for its time instead, so the animation always lasts frames x delay; with no picture
    // at all it is a plain wait of that length. Never null.
    static engine::ActionInterval* frameAnimation(const std::string& pattern, int first, int last,
                                                  float delayPerFrame,
                                                  const std::string& stem = std::string());
    static engine::ActionInterval* frameAnimation(const std::vector<std::string>& paths,
                                                  float delayPerFrame);

    // A point of the design layout where the screen shows it.
    static engine::Point layoutPoint(float x, float y);
    // Puts `node` at the layout point (x, y), its anchor `anchor`, held to the screen's borders
    // as `horizontal` and `vertical` say (see AdapterScreen::setExactPosition).
    static void place(engine::Node* node, float x, float y, BorderType horizontal = kBorderNone,
                      BorderType vertical = kBorderNone,
                      const engine::Point& anchor = engine::Point(0.5f, 0.5f));
    // An entrance: a move to the layout point (x, y) in `seconds` that bounces at its end.
    static engine::ActionInterval* bounceTo(float seconds, float x, float y);
    // `fn` once, `seconds` after now as the step counts time: it waits while the step is off the
    // stage and is dropped when the step leaves it or is retired.
    void runAfter(float seconds, std::function<void()> fn);
    // AudioHelp::playEffect / playLoofEffect, `seconds` after now, as the step counts time.
    void playEffectAfter(float seconds, const char* sound);
    void playLoopEffectAfter(float seconds, const char* sound);
    // AudioHelp::playLoofEffect now, remembered as this step's loop.
    void playLoopEffect(const char* sound);
    // Stops this step's timed actions; the game layer calls it when it retires the step.
    void stopTimers();

    // The hand-over to the host: the next step waits behind the next button.
    void handOverNext(StepLayer* next);
    // The end of a recipe: g_iProjectType becomes the recipe's, then its decoration stage for
    // `flavour` is made and handed to the host.
    void handOverDecoration(const Recipe& recipe, int flavour);

    void onExit() override;

protected:
    explicit StepLayer(StepHost* host) : m_pHost(host) {}

    // Hosts the step; not owned.
    StepHost* m_pHost = nullptr;

private:
    // The looping effect this step started last; 0 when none.
    unsigned int m_uLoopEffectId = 0;
};
