// Whole games played through every stage: a cake pop, an ice cream, or both in one game, from
// the loading screen through the cooking steps, decoration, eating and sharing, back home and
// through the favourites gallery. Coordinates are the 960 x 640 layout's, moved into the
// centred area of each shape; the buttons held to the window's sides keep their margins.
#pragma once

#include <string>

#include "GameScript.h"

namespace e2e {

// Flavour indices as the choosers list them; -1 leaves that treat out of the game.
struct GameFlavours {
    int cakePop = -1;
    int iceCream = -1;
};

// Checkpoints, each with a prefix "cake-" or "ice-": "<p>flavours", "<p>cooked" (the last
// step's next shown), "<p>decorated", "<p>reset", "<p>eating", "<p>bitten", "<p>favourite",
// "<p>album" (after two favourites), "<p>mailed", "<p>home". Then "gallery", "gallery-scrolled",
// "gallery-album", "gallery-delete-asked", "gallery-deleted", "home-after-gallery". Shots:
// "<p>decorated.png", "<p>bitten.png",
// "<p>cooked.png", "gallery.png".
Script wholeGame(const ScreenShape& shape, const GameFlavours& flavours);

}  // namespace e2e
