/*
 * Turns a start text into a treat, a stage and a flavour, then builds a cooking scene that already
 * stands at that stage. parseStartPoint tries the text against the forms of each recipe; startAt
 * makes the chosen step or decoration stage, hands it to the scene's GameLayer and presses next in
 * the player's place. One table of later steps serves the parser, the list of accepted forms and
 * startAt, so a step added to it reaches all three. startAt swaps the Director's scene, so the
 * game must be running by then.
 */
#include "StartAt.h"

#include <cstdlib>

#include "Classes/DecorationLayer.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/GameData.h"
#include "Classes/GameLayer.h"
#include "Classes/GameScene.h"
#include "Classes/recipes/CakePopStep01.h"
#include "Classes/recipes/CakePopStep02.h"
#include "Classes/recipes/CakePopStep03.h"
#include "Classes/recipes/CakePopStep04.h"
#include "Classes/recipes/IceCreamStep01.h"
#include "Classes/recipes/IcreCreamStep02.h"
#include "Classes/recipes/Recipes.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"

namespace desktop {

namespace {

// The cooking steps after a treat's first: the first is the recipe's own (it has its player
// choose the flavour), the later ones are made with the flavour chosen there and show the
// background the first one put up.
struct LaterStep {
    int projectType;
    int number;
    // A lambda without captures converts to this plain pointer, which gives the steps' separate
    // create functions one signature and one return type.
    StepLayer* (*make)(StepHost* host, int flavour);
    const char* background;
};

// Keep a treat's numbers consecutive from 2: parseStartPoint would refuse a missing number, yet
// the "N<=" limit of startPointForms would still cover it.
const LaterStep kLaterSteps[] = {
    {kProjectCakePop, 2,
     [](StepHost* host, int flavour) -> StepLayer* { return CakePopStep02::create(host, flavour); },
     CakePopStep01::kBackgroundPicture},
    {kProjectCakePop, 3,
     [](StepHost* host, int flavour) -> StepLayer* { return CakePopStep03::create(host, flavour); },
     CakePopStep01::kBackgroundPicture},
    {kProjectCakePop, 4,
     [](StepHost* host, int flavour) -> StepLayer* { return CakePopStep04::create(host, flavour); },
     CakePopStep01::kBackgroundPicture},
    {kProjectIceCream, 2,
     [](StepHost* host, int flavour) -> StepLayer* {
         return IcreCreamStep02::create(host, flavour);
     },
     IceCreamStep01::kBackgroundPicture},
};

// The result points into the constant table, so it stays valid for the whole run. Null means the
// treat has no such row, which is also the answer for step 1.
const LaterStep* findLaterStep(int projectType, int number) {
    for (const LaterStep& step : kLaterSteps) {
        if (step.projectType == projectType && step.number == number) {
            return &step;
        }
    }
    return nullptr;
}

// The treat's last cooking step.
int lastStep(int projectType) {
    // The first step has no row, so a treat without later steps ends at 1.
    int last = 1;
    for (const LaterStep& step : kLaterSteps) {
        if (step.projectType == projectType && step.number > last) {
            last = step.number;
        }
    }
    return last;
}

// Accepts one or two decimal digits with a value below count, and writes flavour only on success.
// With a count of 6, "5" and "05" both give 5, while "6", "-1" and "" fail.
bool parseFlavour(const std::string& text, int count, int& flavour) {
    if (text.empty() || text.size() > 2) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    // At most two digits get this far, so the value cannot exceed 99 and atoi cannot overflow.
    const int value = std::atoi(text.c_str());
    if (value >= count) {
        return false;
    }
    flavour = value;
    return true;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// For example, "step3:cakepop:4" matches neither the decoration nor the step1 form; at number 3
// the prefix "step3:cakepop:" fits, and the remaining "4" becomes the flavour.
bool parseStartPoint(const std::string& text, StartPoint& point) {
    for (const Recipe* recipe : recipes::all()) {
        const std::string key = recipe->key;
        int flavour = 0;
        const std::string decoration = "decoration:" + key + ":";
        if (startsWith(text, decoration) &&
            parseFlavour(text.substr(decoration.size()), recipe->flavourCount, flavour)) {
            point = {recipe->projectType, 0, flavour};
            return true;
        }
        // Compared whole, not as a prefix: "step1:cakepop:2" is refused, because a first step
        // takes no flavour.
        if (text == "step1:" + key) {
            point = {recipe->projectType, 1, 0};
            return true;
        }
        for (int number = 2; number <= lastStep(recipe->projectType); ++number) {
            const std::string step = "step" + std::to_string(number) + ":" + key + ":";
            if (startsWith(text, step) && findLaterStep(recipe->projectType, number) &&
                parseFlavour(text.substr(step.size()), recipe->flavourCount, flavour)) {
                point = {recipe->projectType, number, flavour};
                return true;
            }
        }
    }
    return false;
}

// The limits come from the step table and the recipes. Flavours count from 0, so six of them give
// "cakepop N<=4 F<=5".
std::string startPointForms() {
    std::string forms = "step1:TREAT, stepN:TREAT:F, decoration:TREAT:F;";
    bool first = true;
    for (const Recipe* recipe : recipes::all()) {
        forms += first ? " " : ", ";
        first = false;
        forms += std::string(recipe->key) + " N<=" + std::to_string(lastStep(recipe->projectType)) +
                 " F<=" + std::to_string(recipe->flavourCount - 1);
    }
    return forms;
}

bool startAt(const StartPoint& point) {
    GameScene* scene = GameScene::create();
    GameLayer* game = nullptr;
    if (scene) {
        for (engine::Node* child : scene->getChildren()) {
            // If no child is a GameLayer, the last failed cast leaves game null, and the check
            // after the loop catches that.
            if ((game = dynamic_cast<GameLayer*>(child))) {
                break;
            }
        }
    }
    const Recipe* recipe = recipes::find(point.projectType);
    if (!game || !recipe) {
        engine::logError("start-at: the cooking scene could not be built");
        return false;
    }
    if (point.step == 0) {
        // What the last cooking step does, then the player's press of next.
        g_iProjectType = point.projectType;
        DecorationLayer* deco = DecorationLayer::create(game, recipe, point.flavour);
        if (!deco) {
            engine::logError("start-at: the decoration stage could not be built");
            return false;
        }
        game->OperateEndToDecoration(deco);
    } else {
        // What the step before does (the recipe choice for a first step), then next.
        const LaterStep* later = findLaterStep(point.projectType, point.step);
        // A first step ignores point.flavour. A number that is neither 1 nor in the table gives
        // null and is refused below.
        StepLayer* step = point.step == 1 ? recipe->firstStep(game)
                          : later         ? later->make(game, point.flavour)
                                          : nullptr;
        if (!step) {
            engine::logError("start-at: step %d of the %s could not be built", point.step,
                             recipe->key);
            return false;
        }
        if (later) {
            game->changeBackGround(later->background);
        }
        game->doNextStep(step);
    }
    // Every failure returns before this point, so a start that fails leaves the Director's running
    // scene in place.
    game->onTouchUp(game->getNextBtn(), nullptr);
    engine::Director::getInstance()->replaceScene(scene);
    engine::logDebug("start-at: %s %d of project type %d, flavour %d",
                     point.step == 0 ? "decoration" : "step", point.step, point.projectType,
                     point.flavour);
    return true;
}

}  // namespace desktop
