/*
 * Holds the game's recipe book: the data of the cake pop and the ice cream, the messages built
 * from a recipe's name, and the functions that list, find, add and remove recipes. Stages work
 * from the Recipe that recipes::current() finds through g_iProjectType, so a treat is described by
 * data rather than by branches. The book keeps pointers to recipes and allows one recipe per
 * project type, which is what makes a search by type unambiguous.
 */
#include "Classes/recipes/Recipes.h"

#include <algorithm>
#include <cctype>

#include "Classes/GameData.h"
#include "Classes/recipes/CakePopStep01.h"
#include "Classes/recipes/IceCreamStep01.h"
#include "engine/base/Log.h"

namespace {

// The position is the flavour index, from strawberry at 0 to grape at 8, and has to match the
// order of the flavour pictures in IceCreamType.
const std::string kIceCreamFlavourNames[kIceCreamFlavorCount] = {
    "strawberry", "banana", "chocolate",      "chocolate chip", "vanilla",
    "walnut",     "mint",   "pistachio nuts", "grape",
};

// Recipe::firstStep takes a function that returns exactly StepLayer*. The wrapper converts the
// pointer that create() gives, which a function pointer would not do by itself.
StepLayer* firstCakePopStep(StepHost* host) {
    return CakePopStep01::create(host);
}

StepLayer* firstIceCreamStep(StepHost* host) {
    return IceCreamStep01::create(host);
}

// Built on the first call, so the list exists however early it is asked for. It stores addresses
// only, never copies.
std::vector<const Recipe*>& book() {
    static std::vector<const Recipe*> recipes = {&kCakePopRecipe, &kIceCreamRecipe};
    return recipes;
}

}  // namespace

// The toppings are bounded by the stick; their areas follow the layout's vertical offset.
const Recipe kCakePopRecipe = {
    kProjectCakePop,
    "cakepop",
    "Cake Pop",
    "images/ui/cake pop.png",
    firstCakePopStep,
    kCakePopFlavorCount,
    flavorType,
    {
        {nullptr, sugerType, false, 490.f, 250.5f, kBorderNone, 0, false},
        {"images/cakePop/Ingredients/sticks0.png", nullptr, true, 490.5f, 200.5f, kBorderNone, 1,
         false},
    },
    1,
    1,
    {
        {"candys", 30, &listItemType[0], &listItemType_h[0], ToppingKind::kTopping,
         ToppingLayer::kEdible, 3, false, -370.f, 90.f, -1.f, 740.f, 25.f, 2.f},
        {"extras", 30, &listItemType[1], &listItemType_h[1], ToppingKind::kTopping,
         ToppingLayer::kExtras, 3, true, -370.f, 110.f, -1.f, 740.f, -10.f, 2.f},
        {"face", 30, &listItemType[2], &listItemType_h[2], ToppingKind::kFace,
         ToppingLayer::kEdible, 2, false, -370.f, 85.f, -1.f, 740.f, 30.f, 2.f},
        {"sticks", 20, &listItemType[3], &listItemType_h[3], ToppingKind::kStand,
         ToppingLayer::kEdible, 0, false, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f},
    },
    "images/Category/sticks/sticks%d.png",
    490.5f,
    200.5f,
};

// The toppings are bounded by the cone.
const Recipe kIceCreamRecipe = {
    kProjectIceCream,
    "icecream",
    "Ice Cream",
    "images/ui/ice cream.png",
    firstIceCreamStep,
    kIceCreamFlavorCount,
    kIceCreamFlavourNames,
    {
        {"images/iceCream/decoration/eggRroll.png", nullptr, false, 494.5f, 259.5f, kBorderBottom,
         0, true},
        {nullptr, IceCreamType, false, 485.f, 417.5f, kBorderBottom, 0, true},
    },
    0,
    -1,
    {
        {"candys", 30, &Ice_listItemType[0], &Ice_listItemType_h[0], ToppingKind::kTopping,
         ToppingLayer::kEdible, 0, false, -250.f, 55.f, 0.f, 500.f, -35.f, 2.f},
        {"frosting", 30, &Ice_listItemType[1], &Ice_listItemType_h[1], ToppingKind::kTopping,
         ToppingLayer::kEdible, 0, false, -250.f, 25.f, 0.f, 500.f, -30.f, 2.f},
        {"fruits", 29, &Ice_listItemType[2], &Ice_listItemType_h[2], ToppingKind::kTopping,
         ToppingLayer::kEdible, 0, false, -250.f, 40.f, 0.f, 500.f, 8.f, 2.f},
        {"extras", 30, &Ice_listItemType[3], &Ice_listItemType_h[3], ToppingKind::kTopping,
         ToppingLayer::kExtras, 0, true, -250.f, 65.f, 0.f, 500.f, -55.f, 2.f},
    },
    nullptr,
    0.f,
    0.f,
};

bool Recipe::checkFlavour(const char* who, int flavour) const {
    // A valid flavour returns before any text is built; only the failing case pays for the log
    // message.
    if (isFlavour(flavour)) {
        return true;
    }
    // "Cake Pop" reads "cake-pop" in the log.
    std::string noun = name;
    for (char& c : noun) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which a plain char can hold.
        c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    engine::logError("%s: no %s flavour %d", who, noun.c_str(), flavour);
    return false;
}

std::string Recipe::startOverQuestion(bool fromBackKey) const {
    // Only the final mark depends on where the question comes from: "Cake Pop!" after the back
    // key, "Cake Pop?" otherwise.
    return std::string("Do you want to start over with a new ") + name + (fromBackKey ? "!" : "?");
}

std::string Recipe::resetQuestion() const {
    return std::string("Are you sure you want to reset your ") + name + "?";
}

std::string Recipe::favoriteMessage() const {
    return std::string("Your ") + name + " has been added to your favorites!";
}

std::string Recipe::albumMessage() const {
    return std::string("Your ") + name + " has been added to the album!";
}

std::string Recipe::mailSubject() const {
    return std::string("Check out the ") + name;
}

namespace recipes {

// This is the live list, not a copy. add() and remove() change it, so do not call them while
// looping over it.
const std::vector<const Recipe*>& all() {
    return book();
}

const Recipe* find(int projectType) {
    for (const Recipe* recipe : book()) {
        if (recipe->projectType == projectType) {
            return recipe;
        }
    }
    // Null means no recipe has this type, and current() passes that on, so callers of either have
    // to be ready for it.
    return nullptr;
}

const Recipe* current() {
    return find(g_iProjectType);
}

bool add(const Recipe* recipe) {
    // The null test comes first because find() needs the recipe's type. A refused recipe leaves
    // the book unchanged.
    if (!recipe || find(recipe->projectType)) {
        engine::logError("recipes: a recipe of project type %d is already in the book",
                         recipe ? recipe->projectType : kProjectNone);
        return false;
    }
    // Only the pointer is kept, so the recipe has to stay alive until remove() takes it out.
    book().push_back(recipe);
    return true;
}

void remove(const Recipe* recipe) {
    std::vector<const Recipe*>& recipes = book();
    // Compares addresses, not project types, so a different recipe of the same type removes
    // nothing. A recipe that is not in the book is ignored, and the others keep their order.
    recipes.erase(std::remove(recipes.begin(), recipes.end(), recipe), recipes.end());
}

}  // namespace recipes
