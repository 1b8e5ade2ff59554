/*
 * Turns a running game into lines of text. The frame callback adds a "state" line when the scenes,
 * dialogs or ad wait differ from the last one noted, and a "released" line when a seen scene is
 * held by nobody else. The log callback copies each line and, on a checkpoint marker, runs a
 * snapshot that adds one "check" line followed by its "prop" lines. All of them append to one list
 * in order of happening, so a property belongs to the checkpoint before it. Writing the file comes
 * last: it adds the "end" line and lets the held scenes go.
 */
#include "GameObserver.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Classes/AdLoadingLayer.h"
#include "Classes/AdapterScreen.h"
#include "Classes/ChooseLayer.h"
#include "Classes/DecorationLayer.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Dialog.h"
#include "Classes/EatLayer.h"
#include "Classes/EatScene.h"
#include "Classes/FavLayer.h"
#include "Classes/FavScene.h"
#include "Classes/GameLayer.h"
#include "Classes/GameScene.h"
#include "Classes/HomeLayer.h"
#include "Classes/HomeScene.h"
#include "Classes/LoadingScene.h"
#include "Classes/recipes/CakePopStep01.h"
#include "Classes/recipes/CakePopStep02.h"
#include "Classes/recipes/CakePopStep03.h"
#include "Classes/recipes/CakePopStep04.h"
#include "Classes/recipes/IceCreamStep01.h"
#include "Classes/recipes/IcreCreamStep02.h"
#include "GameScript.h"
#include "engine/action/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Menu.h"

namespace e2e {

namespace {

// Bottom-left corner, then width and height, in the world coordinates of the box passed in. Three
// fixed decimals keep equal boxes equal as text.
std::string format(const engine::Rect& r) {
    char text[128];
    std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f", static_cast<double>(r.getMinX()),
                  static_cast<double>(r.getMinY()), static_cast<double>(r.size.width),
                  static_cast<double>(r.size.height));
    return text;
}

std::string format(float x, float y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %.3f", static_cast<double>(x), static_cast<double>(y));
    return text;
}

// Names the scene by its class; a scene of another class, or null, gives "Scene". The name becomes
// the part of the id before '#'.
const char* kindOfScene(engine::Scene* scene) {
    if (dynamic_cast<LoadingScene*>(scene))
        return "Loading";
    if (dynamic_cast<HomeScene*>(scene))
        return "Home";
    if (dynamic_cast<GameScene*>(scene))
        return "Game";
    if (dynamic_cast<FavScene*>(scene))
        return "Fav";
    if (dynamic_cast<EatScene*>(scene))
        return "Eat";
    return "Scene";
}

// Null gives "none", while a step of an unlisted class gives "Step", so the two cases stay apart
// in the record.
const char* kindOfStep(engine::Node* step) {
    if (!step)
        return "none";
    if (dynamic_cast<ChooseLayer*>(step))
        return "Choose";
    if (dynamic_cast<CakePopStep01*>(step))
        return "CakePopStep01";
    if (dynamic_cast<CakePopStep02*>(step))
        return "CakePopStep02";
    if (dynamic_cast<CakePopStep03*>(step))
        return "CakePopStep03";
    if (dynamic_cast<CakePopStep04*>(step))
        return "CakePopStep04";
    if (dynamic_cast<IceCreamStep01*>(step))
        return "IceCreamStep01";
    // The class name is spelled IcreCream, but the record says "IceCreamStep02"; whoever compares
    // game.step must use the record's spelling.
    if (dynamic_cast<IcreCreamStep02*>(step))
        return "IceCreamStep02";
    return "Step";
}

// Walks depth first, a node before its children and the children in list order, so the first match
// is the one nearest the start of that walk. The node itself can match, and it must not be null.
template <class T>
void collect(engine::Node* node, std::vector<T*>& found) {
    if (T* match = dynamic_cast<T*>(node))
        found.push_back(match);
    for (engine::Node* child : node->getChildren())
        collect(child, found);
}

// Gathers all matches and returns the first in collect's order. A null root gives null, so callers
// may pass an optional node.
template <class T>
T* firstOf(engine::Node* root) {
    std::vector<T*> found;
    if (root)
        collect(root, found);
    return found.empty() ? nullptr : found.front();
}

// Counts the node itself too: a scene with two childless children gives 3.
size_t countNodes(const engine::Node* node) {
    size_t count = 1;
    for (const engine::Node* child : node->getChildren())
        count += countNodes(child);
    return count;
}

int countDialogs(engine::Scene* scene) {
    std::vector<Dialog*> dialogs;
    if (scene)
        collect(scene, dialogs);
    return static_cast<int>(dialogs.size());
}

// The process's open file descriptors, the one that lists them included.
size_t countOpenFiles() {
    // The error_code forms do not throw: if the folder cannot be opened the count is 0, and an
    // error midway ends the loop with the count so far.
    size_t count = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return count;
}

// An instance that exists but is not running on screen does not count as a wait.
bool waitIsUp() {
    AdLoadingLayerBase* wait = AdLoadingLayerBase::s_currentInstance;
    return wait && wait->isRunning();
}

// The first sprite of the sub-layer: a screen's background picture.
engine::Node* backgroundOf(BaseLayer* layer) {
    engine::Layer* background = layer->getBackGroundLayer();
    if (!background || background->getChildren().empty())
        return nullptr;
    return background->getChildren().front();
}

}  // namespace

// Looks the scene up by address. That works as identity because the list holds a reference: the
// memory of a scene still listed cannot be reused for a new one. One counter serves all kinds, so
// a loading scene seen first and a home seen next are Loading#1 and Home#2.
std::string GameObserver::idOf(engine::Scene* scene) {
    for (const SeenScene& seen : m_scenes) {
        if (seen.scene.get() == scene)
            return seen.id;
    }
    SeenScene seen;
    seen.scene = scene;
    seen.id = std::string(kindOfScene(scene)) + "#" + std::to_string(++m_sceneCount);
    m_scenes.push_back(seen);
    return m_scenes.back().id;
}

// A fade is written as its incoming scene, "Fade>Home#2", and gets no id itself, so the observer
// never holds a transition. The incoming scene is registered here, before the fade is over.
std::string GameObserver::describeScene(engine::Scene* scene) {
    if (!scene)
        return "-";
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene))
        return "Fade>" + describeScene(fade->getInScene());
    return idOf(scene);
}

// Scenes are joined by commas in the stack's order; "-" stands for an empty stack, so the field is
// never blank.
std::string GameObserver::describeStack() {
    std::string stack;
    for (const auto& scene : engine::Director::getInstance()->getSceneStack()) {
        if (!stack.empty())
            stack += ",";
        stack += describeScene(scene.get());
    }
    return stack.empty() ? "-" : stack;
}

void GameObserver::onFrame(uint64_t framesDrawn) {
    m_frame = framesDrawn;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Four fields parted by spaces: wait, dialog count, running scene, stack, such as "0 1 Home#2
    // Home#2". The frame number is left out so that an unchanged screen compares equal and adds no
    // line.
    const std::string state = std::to_string(waitIsUp() ? 1 : 0) + " " +
                              std::to_string(countDialogs(running)) + " " + describeScene(running) +
                              " " + describeStack();
    if (state != m_lastState) {
        m_lastState = state;
        m_lines.push_back("state " + std::to_string(framesDrawn) + " " + state);
    }
    // A scene only this observer still holds has been let go by the game.
    for (auto it = m_scenes.begin(); it != m_scenes.end();) {
        if (it->scene->getReferenceCount() == 1) {
            m_lines.push_back("released " + std::to_string(framesDrawn) + " " + it->id);
            it = m_scenes.erase(it);
        } else {
            ++it;
        }
    }
}

void GameObserver::onLog(engine::LogPriority priority, const std::string& line) {
    // Lines logged while a snapshot is being taken are dropped, so they can neither split its
    // block of properties nor start another snapshot inside it.
    if (m_inSnapshot)
        return;
    m_lines.push_back("log " + std::to_string(static_cast<int>(priority)) + " " + line);
    // The script's log line arrives with "script: " in front, so "script: check home" matches at
    // its start and takes the snapshot "home". The plain log line is already recorded above and
    // stays in the record before the "check" line.
    const std::string marker = std::string("script: ") + Script::kCheckPrefix;
    if (line.compare(0, marker.size(), marker) == 0) {
        m_inSnapshot = true;
        snapshot(line.substr(marker.size()));
        m_inSnapshot = false;
    }
}

// A set: a picture read twice between two checkpoints is listed once, and the list comes out
// sorted by path, not by time of reading.
void GameObserver::onPictureRead(const std::string& path) {
    m_picturesRead.insert(path);
}

// A key must hold no space, since the first space after it starts the value; the value may hold
// spaces, as boxes and dialog messages do.
void GameObserver::put(const std::string& key, const std::string& value) {
    m_lines.push_back("prop " + key + " " + value);
}

void GameObserver::snapshot(const std::string& name) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    // Carries the frame number given to the latest onFrame call, so it can be compared with the
    // "state" and "released" lines.
    m_lines.push_back("check " + std::to_string(m_frame) + " " + name);

    std::string pictures;
    for (const std::string& picture : m_picturesRead)
        pictures += (pictures.empty() ? "" : "|") + picture;
    // Emptied here so that the next checkpoint lists what was read after this one.
    m_picturesRead.clear();
    put("pictures", pictures);
    put("scene", describeScene(running));
    put("stack", describeStack());
    put("stackSize", std::to_string(director->getSceneCount()));
    std::string live;
    // Describing the running scene and the stack above has registered any new scene, so it is
    // included. A scene that only this observer holds is left out even if onFrame has not yet
    // reported it released.
    for (const SeenScene& seen : m_scenes) {
        if (seen.scene->getReferenceCount() > 1)
            live += (live.empty() ? "" : ",") + seen.id;
    }
    put("live", live.empty() ? "-" : live);
    put("wait", waitIsUp() ? "1" : "0");
    put("nodes", running ? std::to_string(countNodes(running)) : "0");
    put("listeners", std::to_string(director->getEventDispatcher()->getListenerCount()));
    put("textures", std::to_string(engine::TextureCache::getInstance()->getTextureCount()));
    put("liveTextures", std::to_string(engine::Texture::getLiveCount()));
    put("liveNodes", std::to_string(engine::Node::getLiveCount()));
    put("schedules", std::to_string(director->getScheduler()->getEntryCount()));
    put("actionTargets", std::to_string(director->getActionManager()->getTargetCount()));
    put("openFiles", std::to_string(countOpenFiles()));
    const engine::Size win = director->getWinSize();
    put("winSize", format(win.width, win.height));
    const engine::Point offset = AdapterScreen::getInstance()->getOffset();
    put("offset", format(offset.x, offset.y));
    // The properties from here on describe one settled screen. In a fade, or with no running
    // scene, they are absent from the record rather than empty.
    if (!running || dynamic_cast<engine::TransitionFade*>(running))
        return;

    if (dynamic_cast<LoadingScene*>(running)) {
        if (engine::Sprite* picture = firstOf<engine::Sprite>(running))
            put("loading.picture", format(picture->getWorldBoundingBox()));
    }
    // Each block below writes its keys only if the running tree holds such a layer, so a key's
    // presence also tells which screen was up.
    if (HomeLayer* home = firstOf<HomeLayer>(running)) {
        put("home.play", format(home->getPlayBtn()->getWorldBoundingBox()));
        put("home.fav", format(home->getFavBtn()->getWorldBoundingBox()));
        put("home.more", format(home->getMoreBtn()->getWorldBoundingBox()));
        if (engine::Node* background = backgroundOf(home))
            put("home.background", format(background->getWorldBoundingBox()));
        put("home.exitDialog", home->isExitDialogShowing() ? "1" : "0");
    }
    if (FavLayer* fav = firstOf<FavLayer>(running)) {
        if (engine::Node* background = backgroundOf(fav))
            put("fav.background", format(background->getWorldBoundingBox()));
        put("fav.count", std::to_string(fav->getThumbnailPaths().size()));
        put("fav.selected", std::to_string(fav->getSelectedIndex()));
    }
    if (EatLayer* eat = firstOf<EatLayer>(running)) {
        // A panel not yet made and a panel made but hidden both give "0".
        put("eat.sharePanel",
            eat->getSharePanel() && eat->getSharePanel()->isVisible() ? "1" : "0");
    }
    if (GameLayer* game = firstOf<GameLayer>(running)) {
        put("game.background", format(game->getBackground()->getWorldBoundingBox()));
        put("game.music", format(game->getMusicBtn()->getWorldBoundingBox()));
        put("game.next", format(game->getNextBtn()->getWorldBoundingBox()));
        put("game.next.visible", game->getNextBtn()->isVisible() ? "1" : "0");
        put("game.step", kindOfStep(game->getCurrentStep()));
        put("game.prepared", kindOfStep(game->getPreparedStep()));
        put("game.dialogShowing", game->isDialogShowing() ? "1" : "0");
        put("game.flow", std::to_string(static_cast<int>(game->getFlowState())));
        // Without a decoration layer the key is missing, which differs from "0" for one with
        // nothing on it. The number adds the children of both layers.
        if (DecorationLayer* deco = game->getDecoration()) {
            put("deco.items", std::to_string(deco->getExtrasLayer()->getChildrenCount() +
                                             deco->getEatLayer()->getChildrenCount()));
        }
        // Searched for in the tree rather than taken from the current step, so a choice that is
        // hidden but still attached is reported with choice.visible "0".
        if (ChooseLayer* choice = firstOf<ChooseLayer>(game)) {
            put("choice.visible", choice->isVisible() ? "1" : "0");
            put("choice.cake", format(choice->getChoice(0)->getWorldBoundingBox()));
            put("choice.ice", format(choice->getChoice(1)->getWorldBoundingBox()));
            put("choice.cake.scale", std::to_string(choice->getChoice(0)->getScale()));
            put("choice.cakeMark.visible", choice->getMark(0)->isVisible() ? "1" : "0");
            put("choice.iceMark.visible", choice->getMark(1)->isVisible() ? "1" : "0");
        }
    }
    std::vector<Dialog*> dialogs;
    collect(running, dialogs);
    put("dialogs", std::to_string(dialogs.size()));
    // The count covers all dialogs, but the details come from the first in tree order.
    if (!dialogs.empty()) {
        Dialog* dialog = dialogs.front();
        put("dialog.message", dialog->getContentLabel()->getString());
        put("dialog.dim", format(dialog->getWorldBoundingBox()));
        put("dialog.frame", format(dialog->getFrame()->getWorldBoundingBox()));
        // The buttons are told apart by tag, not by their place in the menu; items with other tags
        // are passed over.
        for (engine::Node* item : dialog->getMenu()->getChildren()) {
            if (item->getTag() == Dialog::kNegativeButtonTag)
                put("dialog.no", format(item->getWorldBoundingBox()));
            if (item->getTag() == Dialog::kPositiveButtonTag)
                put("dialog.yes", format(item->getWorldBoundingBox()));
        }
    }
    // Reached through the static instance, so it is found wherever it hangs in the scene tree.
    // Another kind of wait layer fails the cast and writes no picture.
    if (auto* wait = dynamic_cast<AdLoadingLayer*>(AdLoadingLayerBase::s_currentInstance)) {
        if (engine::Sprite* picture = firstOf<engine::Sprite>(wait))
            put("wait.picture", format(picture->getWorldBoundingBox()));
    }
}

bool GameObserver::write(const std::string& path, int status, uint64_t framesDrawn) {
    std::ofstream out(path);
    for (const std::string& line : m_lines)
        out << line << "\n";
    // Carries the exit status and the final frame count, after everything else that was noted.
    out << "end " << status << " " << framesDrawn << "\n";
    // Gives up the references held on scenes, whether or not the file could be written.
    m_scenes.clear();
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers them all.
    return static_cast<bool>(out.flush());
}

}  // namespace e2e
