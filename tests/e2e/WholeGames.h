// Whole games played through every stage: a cake pop, an ice cream, or both in one game, from
// the loading screen through the cooking steps, decoration, eating and sharing, back home and
// through the favourites gallery. Coordinates are the 960 x 640 layout's, moved into the
// centred area of each shape; the buttons held to the window's sides keep their margins.
#pragma once

#include <string>
#include <vector>

#include "GameScript.h"

namespace e2e {

// Flavour indices as the choosers list them; -1 leaves that treat out of the game.
struct GameFlavours {
    int cakePop = -1;
    int iceCream = -1;
};

// Checkpoints, each with a prefix "cake-" or "ice-": "<p>flavours", the cake pop's
// "<p>batter", "<p>tray" and "<p>baked" or the ice cream's "<p>stirred" (each step done, its
// next shown), "<p>cooked" (the last step's next shown), "<p>trimmed", "<p>reset-asked",
// "<p>reset", "<p>decorated", "<p>eating", "<p>bitten", "<p>favourite", "<p>album" (after two
// favourites), "<p>mailed", "<p>home". Before them "loading" and "home"; after them "gallery",
// "gallery-scrolled", "gallery-mailed", "gallery-album", "gallery-delete-asked",
// "gallery-deleted", "gallery-mailed-after-delete", "home-after-gallery". Shots: "home.png",
// one per cooking step ("<p>batter.png", "<p>tray.png", "<p>baked.png", "<p>stirred.png",
// "<p>cooked.png"), "<p>decorated.png", "<p>eating.png", "<p>bitten.png", "gallery.png".
// With `pauses`, the game is paused (its GL context lost and made again) before the shots
// "ice-stirred.png" (cake: "cake-batter.png"), "<p>bitten.png" and "gallery.png".
Script wholeGame(const ScreenShape& shape, const GameFlavours& flavours, bool pauses = false);

// Games one after another in one process, game n (from 1) with the prefix "<n>-cake-" or
// "<n>-ice-": from home, one treat a game (the cake pop where both are given), through its
// cooking steps, decoration with a reset, eating with bites, one favourite, and start over to a
// new home at "<n>-<treat>-home". "home" comes before the first. No screenshots.
Script gamesInARow(const ScreenShape& shape, const std::vector<GameFlavours>& games);

}  // namespace e2e
