// The ice-cream flavours' pictures: chocolate, chocolate chip and grape have pictures of their
// own for the later mixing and pouring stages; the six others are the grape pictures recoloured
// by a fixed hue, saturation and brightness shift (StepHost::getHSBTexture).
#pragma once

#include "Classes/GameData.h"

namespace icecream {

enum Flavour {
    kStrawberry = 0,
    kBanana = 1,
    kChocolate = 2,
    kChocolateChip = 3,
    kVanilla = 4,
    kWalnut = 5,
    kMint = 6,
    kPistachioNuts = 7,
    kGrape = 8,
};

struct ColourShift {
    // False for the flavours drawn in pictures of their own.
    bool shifted;
    int hue;
    int saturation;
    int brightness;
};

// By flavour index (imagePath order).
constexpr ColourShift kColourShifts[kIceCreamFlavorCount] = {
    {true, 71, 0, 0},     // strawberry
    {true, 121, 0, 8},    // banana
    {false, 0, 0, 0},     // chocolate
    {false, 0, 0, 0},     // chocolate chip
    {true, 120, 8, 21},   // vanilla
    {true, 130, 0, 0},    // walnut
    {true, -83, -21, 0},  // mint
    {true, 180, -21, 0},  // pistachio nuts
    {false, 0, 0, 0},     // grape
};

// True when the flavour's later pictures are grape pictures recoloured.
inline bool isShifted(int flavour) {
    return flavour >= 0 && flavour < kIceCreamFlavorCount && kColourShifts[flavour].shifted;
}

}  // namespace icecream
