// One treat the game can make: its card on the recipe choice, its first step, its flavours, how
// the decoration and eating stages show it, and the words its messages use.
#pragma once

#include <string>
#include <vector>

#include "Classes/AdapterScreen.h"

class StepHost;
class StepLayer;

// What a pick in a decoration category does.
enum class ToppingKind {
    // A new topping tool on the treat.
    kTopping,
    // The one face tool: made by the first pick, its picture replaced by later ones.
    kFace,
    // The treat's stand shows the pick, and g_iSticksIndex keeps it for the eating stage.
    kStand,
};

// The shared layer a topping goes to (see GameData.h).
enum class ToppingLayer {
    // g_pEatLayer: eaten, and drawn into the eating stage's picture.
    kEdible,
    // g_pDecorationLayer: shown above the bitten treat, never eaten.
    kExtras,
};

struct DecorationCategory {
    // The item pictures are "images/Category/<name>/<name><i>.png", the icons
    // "images/Category/icon_<name>/icon_<name><i>.png", for i from 0 to count - 1.
    std::string name;
    int count;
    // The category bar's button, normal and open.
    const std::string* button;
    const std::string* openButton;
    ToppingKind kind;
    ToppingLayer layer;
    int z;
    // Whether some items sway between two pictures (DecorationLayer::isAnimatedExtra).
    bool sways;
    // Where a topping may be dragged: the box of the treat's topping area grown by dx, dy, dw and
    // dh, dy and dh each grown again by the layout's vertical offset times the factor beside it.
    float dx, dy, dyPerOffset, dw, dh, dhPerOffset;
};

// A picture of the treat itself on the decoration stage.
struct TreatPart {
    // The picture, or null when it is the flavour's: flavourPictures[flavour].
    const char* picture;
    const std::string* flavourPictures;
    // In g_pBottomLayer (below the treat, never eaten) rather than in g_pEatLayer.
    bool below;
    float x, y;
    BorderType vertical;
    int z;
    // Made smaller on wide screens (DecorationLayer::iceCreamScale).
    bool scaledOnWideScreens;
};

struct Recipe {
    // The value of g_iProjectType once the treat is finished.
    int projectType;
    // In the desktop program's --start-at decoration:<key>:<flavour>.
    const char* key;
    // In the messages: "Do you want to start over with a new <name>?".
    const char* name;
    const char* choicePicture;
    StepLayer* (*firstStep)(StepHost* host);

    int flavourCount;
    // By flavour index.
    const std::string* flavourNames;

    std::vector<TreatPart> treat;
    // The part whose box bounds the toppings, and the part a kStand category repaints (-1: none).
    int toppingAreaPart;
    int standPart;
    // In the bar's order.
    std::vector<DecorationCategory> categories;

    // The stand on the eating stage, drawn below the bitten treat from g_iSticksIndex: a format
    // with one %d, or null for none.
    const char* eatingStandFormat;
    float eatingStandX, eatingStandY;

    bool isFlavour(int flavour) const { return flavour >= 0 && flavour < flavourCount; }
    // Logs "<who>: no cake-pop flavour N" (the name in lower case, hyphened) when it is not one.
    bool checkFlavour(const char* who, int flavour) const;

    std::string startOverQuestion(bool fromBackKey) const;
    std::string resetQuestion() const;
    std::string favoriteMessage() const;
    std::string albumMessage() const;
    std::string mailSubject() const;
};
