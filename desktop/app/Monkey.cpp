#include "Monkey.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <typeinfo>

#include "Classes/DecorationLayer.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/EatLayer.h"
#include "Classes/FavLayer.h"
#include "Classes/StepLayer.h"
#include "Classes/platform/FileUtility.h"
#include "Classes/recipes/Recipes.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuItem.h"

namespace desktop {

namespace {

constexpr int kMaxTouches = 5;

// Names the object's real class rather than Node. The demangled buffer comes from malloc, hence
// the free, which also accepts null; if demangling fails the raw type name is used.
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

// The lowest id from 0 to 4 that no gesture holds, or -1 when all five are taken.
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
                const engine::Rect& kept = tool ? tool->getMoveRect() : engine::Rect::zero();
                const bool keptInArea = kept.size.width > 0.f && kept.size.height > 0.f;
                // What is tested against a drop place or kept in an area is the tool's response
                // point, not the finger: the finger moves by what takes that point there.
                const engine::Point judge = tool ? tool->getJudgePosition() : centre;
                if (tool && tool->isDrag() && !tool->getRects().empty()) {
                    // A drag moves the response point onto the middle of a drop place.
                    for (const engine::Rect& rect : tool->getRects()) {
                        const engine::Point drop(centre.x + rect.getMidX() - judge.x,
                                                 centre.y + rect.getMidY() - judge.y);
                        m_toolDrags.push_back({centre, drop, keptInArea});
                    }
                } else if (tool && tool->isDrag() && keptInArea &&
                           dynamic_cast<StepLayer*>(tool->getDelegate())) {
                    // A cooking step's tool with nowhere to drop it and an area to keep it in:
                    // it is stirred with, round the area's middle, as far out as the area's
                    // narrower side allows. (A topping kept on the treat is only tapped.)
                    const engine::Point middle(centre.x + kept.getMidX() - judge.x,
                                               centre.y + kept.getMidY() - judge.y);
                    const float radius =
                        std::max(12.f, std::min(kept.size.width, kept.size.height) / 2.f);
                    m_stirs.push_back({centre, middle, radius});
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

void Monkey::start(const engine::Point& from, const engine::Point& to, int frames, float radius,
                   float turn, int approach) {
    const int id = freeId();
    if (id < 0) {
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Began,
                                                                         id, from);
    if (approach < 0) {
        approach = radius > 0.f ? std::max(1, frames * 3 / 10) : frames;
    }
    m_gestures.push_back({id, from, to, 0, frames, radius, turn, approach});
}

void Monkey::startToolDrag() {
    // A quick drop, a stir round the place, or a long hold on it (a mixer runs while it is
    // held); a tool kept in an area is held there more often.
    const ToolDrag& drag = m_toolDrags[m_random() % m_toolDrags.size()];
    const unsigned way = m_random() % 10;
    int frames = 15 + static_cast<int>(m_random() % 30);
    float radius = 0.f;
    if (way >= (drag.kept ? 5u : 9u)) {
        frames = 300 + static_cast<int>(m_random() % 400);
        radius = 2.f;
    } else if (way >= (drag.kept ? 3u : 7u)) {
        frames = 60 + static_cast<int>(m_random() % 180);
        radius = 15.f + static_cast<float>(m_random() % 30);
    }
    m_toolDragId = freeId();
    start(drag.tool, drag.drop, frames, radius);
}

void Monkey::startStir() {
    // Round and round, now wide, now small, now fast, now slow (a slow stir may move the tool
    // too little a frame to count), one way or the other, for one to four seconds.
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    const Stir& stir = m_stirs[m_random() % m_stirs.size()];
    const float radius = stir.radius * (0.35f + 0.65f * unit(m_random));
    const float speed = 4.f + 20.f * unit(m_random);  // points a frame
    const float turn = std::min(1.2f, speed / radius) * (m_random() % 2 == 0 ? 1.f : -1.f);
    const int frames = 60 + static_cast<int>(m_random() % 180);
    m_toolDragId = freeId();
    start(stir.tool, stir.centre, frames, radius, turn, 4 + static_cast<int>(m_random() % 9));
}

void Monkey::beforeFrame() {
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    // The touches under way move on, and end when their time is up.
    for (size_t i = 0; i < m_gestures.size();) {
        Gesture& g = m_gestures[i];
        ++g.frame;
        // Straight to the start of the circle (or to the end), then round it.
        const float t =
            g.approach > 0 ? std::min(1.f, static_cast<float>(g.frame) / g.approach) : 1.f;
        const engine::Point aim(g.to.x + g.radius, g.to.y);
        engine::Point at(g.from.x + (aim.x - g.from.x) * t, g.from.y + (aim.y - g.from.y) * t);
        if (g.radius > 0.f && g.frame > g.approach) {
            const float angle = static_cast<float>(g.frame - g.approach) * g.turn;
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
    m_stirs.clear();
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
    const bool tools = !m_toolDrags.empty() || !m_stirs.empty();
    int count = 0;
    if (tools) {
        count = static_cast<int>(m_random() % 3);
    } else if (m_random() % (m_targets.empty() ? 6 : 3) == 0) {
        count = 1 + static_cast<int>(m_random() % 2);
    }
    for (int n = 0; n < count && m_played < m_events; ++n) {
        if (++m_played % 5000 == 0) {
            engine::logDebug("monkey: %ld events played", m_played);
        }
        const unsigned kind = m_random() % 100;
        const engine::Point from = target();
        if (kind < 80 && tools) {
            // Mostly a tool to where it goes, or round where it stirs, alone.
            if (m_stirs.empty() || (!m_toolDrags.empty() && m_random() % 2 == 0)) {
                startToolDrag();
            } else {
                startStir();
            }
            m_toolDragUnderWay = m_toolDragId >= 0;
            break;
        } else if (kind < 80) {
            start(from, from, static_cast<int>(m_random() % 3));  // tap
        } else if (kind < 85) {
            start(from, target(), 5 + static_cast<int>(m_random() % 40));  // drag
        } else if (kind < 90) {
            start(from, from, 40 + static_cast<int>(m_random() % 60));  // long press
        } else if (kind < 99 || m_random() % 10 != 0) {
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

void Monkey::noteScreen(const engine::Node* node) {
    std::string name = className(node);
    // The stages every treat shares count once for each treat too.
    const Recipe* treat = recipes::current();
    if (treat &&
        (dynamic_cast<const DecorationLayer*>(node) || dynamic_cast<const EatLayer*>(node)))
        noteScreen(name + ":" + treat->key);
    noteScreen(std::move(name));
}

void Monkey::noteScreen(std::string name) {
    if (m_screens.count(name) == 0) {
        engine::logDebug("monkey: %s first on screen after %ld events", name.c_str(), m_played);
        m_screens.insert(std::move(name));
    }
}

void Monkey::noteLayers(const engine::Node* node, int depth) {
    for (const engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) {
            continue;
        }
        if (dynamic_cast<const engine::Layer*>(child)) {
            noteScreen(child);
        }
        if (depth > 1) {
            noteLayers(child, depth - 1);
        }
    }
}

void Monkey::noteScreens() {
    if (++m_notes % 60 == 0)
        noteStorage();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        return;
    }
    noteScreen(scene);
    // The layers on show three deep: the screen's own layer, its sub-layers and the steps and
    // dialogs inside them.
    noteLayers(scene, 3);
}

}  // namespace desktop
