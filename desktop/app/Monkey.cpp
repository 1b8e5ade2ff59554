#include "Monkey.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <typeinfo>

#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/FavLayer.h"
#include "Classes/platform/FileUtility.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuItem.h"

namespace desktop {

namespace {

constexpr int kMaxTouches = 5;

std::string className(const engine::Node* node) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(*node).name();
    std::free(name);
    return text;
}

bool shown(const engine::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

}  // namespace

Monkey::Monkey(unsigned seed, long events) : m_random(seed), m_events(events) {}

int Monkey::freeId() const {
    for (int id = 0; id < kMaxTouches; ++id) {
        if (std::none_of(m_gestures.begin(), m_gestures.end(),
                         [id](const Gesture& g) { return g.id == id; })) {
            return id;
        }
    }
    return -1;
}

void Monkey::collectTargets(engine::Node* node) {
    for (engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) {
            continue;
        }
        auto* tool = dynamic_cast<ToolSprite*>(child);
        if (dynamic_cast<engine::MenuItem*>(child) || dynamic_cast<engine::Button*>(child) ||
            (tool && !tool->isEventCancelled())) {
            const engine::Rect box = child->getWorldBoundingBox();
            const engine::Point centre(box.getMidX(), box.getMidY());
            if (box.size.width > 0.f && box.size.height > 0.f && shown(child) &&
                m_visible.containsPoint(centre)) {
                if (tool && tool->isDrag() && !tool->getRects().empty()) {
                    // What is tested against a drop place is the tool's response point, not
                    // the finger: the drag moves that point onto the place's middle.
                    const engine::Point judge = tool->getJudgePosition();
                    for (const engine::Rect& rect : tool->getRects()) {
                        const engine::Point drop(centre.x + rect.getMidX() - judge.x,
                                                 centre.y + rect.getMidY() - judge.y);
                        m_toolDrags.push_back({centre, drop});
                    }
                } else {
                    m_targets.push_back(centre);
                }
            }
        }
        collectTargets(child);
    }
}

engine::Point Monkey::target() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    // Mostly what a child would hit; now and then anywhere, the edges included.
    if (!m_targets.empty() && unit(m_random) < 0.85f) {
        engine::Point point = m_targets[m_random() % m_targets.size()];
        point.x += (unit(m_random) - 0.5f) * 30.f;
        point.y += (unit(m_random) - 0.5f) * 30.f;
        return point;
    }
    return engine::Point(unit(m_random) * visible.width, unit(m_random) * visible.height);
}

void Monkey::start(const engine::Point& from, const engine::Point& to, int frames, float radius) {
    const int id = freeId();
    if (id < 0) {
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Began,
                                                                         id, from);
    m_gestures.push_back({id, from, to, 0, frames, radius});
}

void Monkey::beforeFrame() {
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    // The touches under way move on, and end when their time is up.
    for (size_t i = 0; i < m_gestures.size();) {
        Gesture& g = m_gestures[i];
        ++g.frame;
        const float t = g.frames > 0 ? std::min(1.f, static_cast<float>(g.frame) / g.frames) : 1.f;
        engine::Point at(g.from.x + (g.to.x - g.from.x) * t, g.from.y + (g.to.y - g.from.y) * t);
        if (g.radius > 0.f && t >= 0.3f) {
            const float angle = static_cast<float>(g.frame) * 0.35f;
            at = engine::Point(g.to.x + g.radius * std::cos(angle),
                               g.to.y + g.radius * std::sin(angle));
        }
        if (g.frame >= g.frames) {
            const engine::TouchPhase end =
                m_random() % 50 == 0 ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended;
            const int id = g.id;
            m_gestures.erase(m_gestures.begin() + static_cast<long>(i));
            dispatcher->dispatchTouch(end, id, at);
        } else {
            dispatcher->dispatchTouch(engine::TouchPhase::Moved, g.id, at);
            ++i;
        }
    }
    m_targets.clear();
    m_toolDrags.clear();
    m_visible = engine::Rect(director->getVisibleOrigin(), director->getVisibleSize());
    if (engine::Scene* scene = director->getRunningScene()) {
        collectTargets(scene);
    }
    // A tool on its way to its place has the child's whole attention: nothing else starts
    // until it is let go of.
    if (m_toolDragUnderWay &&
        std::any_of(m_gestures.begin(), m_gestures.end(),
                    [this](const Gesture& g) { return g.id == m_toolDragId; })) {
        return;
    }
    m_toolDragUnderWay = false;
    // New events: with a tool to take somewhere, that mostly; otherwise a child waits a little
    // for what comes on screen (an event every few frames), and gets busier once there are
    // things to press.
    int count = 0;
    if (!m_toolDrags.empty()) {
        count = static_cast<int>(m_random() % 3);
    } else if (m_random() % (m_targets.empty() ? 6 : 2) == 0) {
        count = 1 + static_cast<int>(m_random() % 2);
    }
    for (int n = 0; n < count && m_played < m_events; ++n) {
        ++m_played;
        const unsigned kind = m_random() % 100;
        const engine::Point from = target();
        if (kind < 80 && !m_toolDrags.empty()) {
            // Mostly a tool to where it goes, alone, now and then stirring there a while.
            // A quick drop, a stir round the place, or a long hold on it (a mixer runs while
            // it is held).
            const ToolDrag& drag = m_toolDrags[m_random() % m_toolDrags.size()];
            const unsigned way = m_random() % 10;
            int frames = 15 + static_cast<int>(m_random() % 30);
            float radius = 0.f;
            if (way >= 9) {
                frames = 300 + static_cast<int>(m_random() % 400);
                radius = 2.f;
            } else if (way >= 7) {
                frames = 60 + static_cast<int>(m_random() % 180);
                radius = 15.f + static_cast<float>(m_random() % 30);
            }
            m_toolDragId = freeId();
            start(drag.tool, drag.drop, frames, radius);
            m_toolDragUnderWay = m_toolDragId >= 0;
            break;
        } else if (kind < 80) {
            start(from, from, static_cast<int>(m_random() % 3));  // tap
        } else if (kind < 85) {
            start(from, target(), 5 + static_cast<int>(m_random() % 40));  // drag
        } else if (kind < 90) {
            start(from, from, 40 + static_cast<int>(m_random() % 60));  // long press
        } else if (kind < 99 || m_random() % 4 != 0) {
            for (int k = 0; k < 2 + static_cast<int>(m_random() % 3); ++k) {  // multi-tap
                const engine::Point near(from.x + static_cast<float>(m_random() % 40) - 20.f,
                                         from.y + static_cast<float>(m_random() % 40) - 20.f);
                start(near, near, static_cast<int>(m_random() % 2));
            }
        } else {
            dispatcher->dispatchKeyPressed(engine::kKeyCodeBack);
            dispatcher->dispatchKeyReleased(engine::kKeyCodeBack);
        }
    }
}

namespace {

// The names of the regular files in `folder` that end in `suffix`.
std::set<std::string> filesIn(const std::string& folder, const char* suffix) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && name.size() > std::strlen(suffix) &&
            name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
            names.insert(name);
    }
    return names;
}

// Adds to `added` and `removed` what changed from `before` to `now`, then keeps `now`.
void tally(std::set<std::string>& before, std::set<std::string> now, size_t& added,
           size_t& removed) {
    for (const std::string& name : now)
        added += before.count(name) == 0;
    for (const std::string& name : before)
        removed += now.count(name) == 0;
    before = std::move(now);
}

}  // namespace

void Monkey::noteStorage() {
    const std::string game = FileUtility::getStoragePath() + "/" + FavLayer::kFolder;
    tally(m_favourites, filesIn(game + "/fav/thumbnail", ".png"), m_kept.favouritesSaved,
          m_kept.favouritesDeleted);
    tally(m_album, filesIn(game, ".jpg"), m_kept.albumSaved, m_kept.albumDeleted);
}

void Monkey::noteScreens() {
    if (++m_notes % 4 == 0)
        noteStorage();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        return;
    }
    m_screens.insert(className(scene));
    // The layers two deep: the screen's own layer and the steps and dialogs inside it.
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<engine::Layer*>(child)) {
            m_screens.insert(className(child));
        }
        for (engine::Node* grandchild : child->getChildren()) {
            if (dynamic_cast<engine::Layer*>(grandchild)) {
                m_screens.insert(className(grandchild));
            }
            for (engine::Node* inner : grandchild->getChildren()) {
                if (dynamic_cast<engine::Layer*>(inner)) {
                    m_screens.insert(className(inner));
                }
            }
        }
    }
}

}  // namespace desktop
