#include "StartAt.h"

#include <cstdlib>

#include "Classes/DecorationLayer.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/GameData.h"
#include "Classes/GameLayer.h"
#include "Classes/GameScene.h"
#include "Classes/recipes/Recipes.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"

namespace desktop {

namespace {

bool parseFlavour(const std::string& text, int count, int& flavour) {
    if (text.empty() || text.size() > 2) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    const int value = std::atoi(text.c_str());
    if (value >= count) {
        return false;
    }
    flavour = value;
    return true;
}

}  // namespace

bool parseStartPoint(const std::string& text, StartPoint& point) {
    for (const Recipe* recipe : recipes::all()) {
        const std::string prefix = std::string("decoration:") + recipe->key + ":";
        int flavour = 0;
        if (text.compare(0, prefix.size(), prefix) == 0 &&
            parseFlavour(text.substr(prefix.size()), recipe->flavourCount, flavour)) {
            point.projectType = recipe->projectType;
            point.flavour = flavour;
            return true;
        }
    }
    return false;
}

std::string startPointForms() {
    std::string forms;
    for (const Recipe* recipe : recipes::all()) {
        if (!forms.empty()) {
            forms += " or ";
        }
        forms += std::string("decoration:") + recipe->key + ":0.." +
                 std::to_string(recipe->flavourCount - 1);
    }
    return forms;
}

bool startAt(const StartPoint& point) {
    GameScene* scene = GameScene::create();
    GameLayer* game = nullptr;
    if (scene) {
        for (engine::Node* child : scene->getChildren()) {
            if ((game = dynamic_cast<GameLayer*>(child))) {
                break;
            }
        }
    }
    if (!game) {
        engine::logError("start-at: the cooking scene could not be built");
        return false;
    }
    // What the last cooking step does, then the player's press of next.
    g_iProjectType = point.projectType;
    DecorationLayer* deco =
        DecorationLayer::create(game, recipes::find(point.projectType), point.flavour);
    if (!deco) {
        engine::logError("start-at: the decoration stage could not be built");
        return false;
    }
    game->OperateEndToDecoration(deco);
    game->onTouchUp(game->getNextBtn(), nullptr);
    engine::Director::getInstance()->replaceScene(scene);
    engine::logDebug("start-at: decoration of project type %d, flavour %d", point.projectType,
                     point.flavour);
    return true;
}

}  // namespace desktop
