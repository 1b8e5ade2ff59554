/*
 * Gives cooking steps their shared tools: layout points, frame animations, timed work, sounds and
 * the hand-over to the host. Delayed work is a tagged action run on the step itself, so one tag is
 * enough to find and stop it. A loop started through playLoopEffect() is remembered by its id, and
 * leaving the stage stops the timers first, then that loop, then runs the base exit. The
 * hand-overs need the host given at construction; without one they log and do nothing.
 */
#include "Classes/StepLayer.h"

#include "Classes/AudioHelp.h"
#include "Classes/DecorationLayer.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/GameData.h"
#include "Classes/StepHost.h"
#include "Classes/recipes/Recipe.h"
#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBounceOut.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"

engine::Point StepLayer::layoutPoint(float x, float y) {
    return AdapterScreen::getInstance()->getExactPostion(engine::Point(x, y));
}

void StepLayer::place(engine::Node* node, float x, float y, BorderType horizontal,
                      BorderType vertical, const engine::Point& anchor) {
    AdapterScreen::getInstance()->setExactPosition(node, x, y, anchor, horizontal, vertical);
}

// The target is worked out when the action is made, not when it starts to run.
engine::ActionInterval* StepLayer::bounceTo(float seconds, float x, float y) {
    return engine::EaseBounceOut::create(engine::MoveTo::create(seconds, layoutPoint(x, y)));
}

void StepLayer::blockTools(std::initializer_list<ToolSprite*> tools) {
    setToolsBlocked(std::vector<ToolSprite*>(tools), true);
}

void StepLayer::unblockTools(std::initializer_list<ToolSprite*> tools) {
    setToolsBlocked(std::vector<ToolSprite*>(tools), false);
}

void StepLayer::setToolsBlocked(const std::vector<ToolSprite*>& tools, bool blocked) {
    for (ToolSprite* tool : tools) {
        if (tool) {
            tool->cancelEvent(blocked);
        }
    }
}

// Builds each path by scanning the pattern once per number. With the pattern "a%d_%s.png", 3, 1
// and the stem "x", step is -1 and the result is a3_x.png, a2_x.png, a1_x.png.
std::vector<std::string> StepLayer::framePaths(const std::string& pattern, int first, int last,
                                               const std::string& stem) {
    std::vector<std::string> paths;
    const int step = last >= first ? 1 : -1;
    for (int number = first;; number += step) {
        std::string path;
        for (size_t i = 0; i < pattern.size(); ++i) {
            // Only the pairs %d, %s and %% are special. Any other pair, and a lone % at the end,
            // is copied as it stands: "%02d" stays "%02d".
            if (pattern[i] == '%' && i + 1 < pattern.size()) {
                const char kind = pattern[i + 1];
                if (kind == 'd') {
                    path += std::to_string(number);
                    ++i;
                    continue;
                }
                if (kind == 's') {
                    path += stem;
                    ++i;
                    continue;
                }
                if (kind == '%') {
                    path += '%';
                    ++i;
                    continue;
                }
            }
            path += pattern[i];
        }
        paths.push_back(path);
        // Tested after the push, so first == last gives one path and the number never steps beyond
        // last.
        if (number == last) {
            break;
        }
    }
    return paths;
}

engine::ActionInterval* StepLayer::frameAnimation(const std::string& pattern, int first, int last,
                                                  float delayPerFrame, const std::string& stem) {
    return frameAnimation(framePaths(pattern, first, last, stem), delayPerFrame);
}

engine::ActionInterval* StepLayer::frameAnimation(const std::vector<std::string>& paths,
                                                  float delayPerFrame) {
    std::vector<engine::SpriteFrame*> frames;
    engine::SpriteFrame* shown = nullptr;
    size_t missing = 0;
    for (const std::string& path : paths) {
        if (engine::SpriteFrame* frame = engine::SpriteFrame::create(path)) {
            shown = frame;
        } else {
            engine::logError("StepLayer: animation frame %s could not be loaded", path.c_str());
        }
        if (shown) {
            frames.push_back(shown);
        } else {
            // Before the first picture that loads: made up below by holding that picture longer.
            ++missing;
        }
    }
    // Counts the paths, not the loaded frames: five pictures at 0.2 s that all fail still give a
    // wait of 1 s.
    const float duration = delayPerFrame * static_cast<float>(paths.size());
    if (frames.empty()) {
        return engine::DelayTime::create(duration);
    }
    frames.insert(frames.begin(), missing, frames.front());
    engine::Animation* animation = engine::Animation::create(frames, delayPerFrame);
    animation->setRestoreOriginalFrame(false);
    return engine::Animate::create(animation);
}

// The tag sits on the whole sequence, so stopping it drops the call together with its delay.
void StepLayer::runAfter(float seconds, std::function<void()> fn) {
    engine::Action* timer = runAction(engine::Sequence::create(
        engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(fn))));
    if (timer) {
        timer->setTag(kStepTimerTag);
    }
}

void StepLayer::playEffectAfter(float seconds, const char* sound) {
    // Copied because the call runs later, when the caller's pointer may be gone; null becomes an
    // empty name, as a std::string must not be built from null.
    const std::string name = sound ? sound : "";
    runAfter(seconds, [name]() { AudioHelp::getInstance()->playEffect(name.c_str()); });
}

void StepLayer::playLoopEffectAfter(float seconds, const char* sound) {
    const std::string name = sound ? sound : "";
    // Goes through playLoopEffect() so that the id is recorded when the loop starts and onExit()
    // can stop it.
    runAfter(seconds, [this, name]() { playLoopEffect(name.c_str()); });
}

void StepLayer::playLoopEffect(const char* sound) {
    AudioHelp* audio = AudioHelp::getInstance();
    audio->playLoofEffect(sound);
    // Read back right after the start, while the helper's current loop is the one just asked for.
    m_uLoopEffectId = audio->getLoopEffectId();
}

void StepLayer::stopTimers() {
    // Several timers can wait under the same tag, so this repeats until none is found.
    while (getActionByTag(kStepTimerTag)) {
        stopActionByTag(kStepTimerTag);
    }
}

void StepLayer::handOverNext(StepLayer* next) {
    if (!m_pHost) {
        engine::logError("StepLayer: no host to hand the next step to");
        return;
    }
    m_pHost->doNextStep(next);
}

void StepLayer::handOverDecoration(const Recipe& recipe, int flavour) {
    if (!m_pHost) {
        engine::logError("StepLayer: no host to hand the decoration stage to");
        return;
    }
    // Set before the stage is created, so code that runs while it is being built already sees this
    // recipe's type.
    g_iProjectType = recipe.projectType;
    m_pHost->OperateEndToDecoration(DecorationLayer::create(m_pHost, &recipe, flavour));
}

void StepLayer::onExit() {
    // Timers go first, so that no delayed loop can start after the loop has been dealt with.
    stopTimers();
    AudioHelp* audio = AudioHelp::getInstance();
    // Stops the loop only while it is still this step's own. If this step started loop 7 and
    // another has since started loop 9, the ids differ and 9 plays on.
    if (m_uLoopEffectId != 0 && audio->getLoopEffectId() == m_uLoopEffectId) {
        audio->stopLoofEffect();
    }
    m_uLoopEffectId = 0;
    BaseLayer::onExit();
}
