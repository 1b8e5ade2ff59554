// The games the suite plays, as scripts in design points of one screen shape, and where on that
// shape the player's fingers land.
#pragma once

#include "GameScript.h"
#include "engine/base/Math.h"

namespace e2e {

// Where the script taps. The home buttons and the recipe pictures lie in the centred design
// area; the gallery's back and the next button hug the screen's corners; the dialog's
// buttons lie under its centred frame.
struct Taps {
    explicit Taps(const ScreenShape& shape);

    engine::Point play;
    engine::Point favourites;
    engine::Point galleryBack;
    engine::Point cakePop;
    engine::Point next;
    engine::Point dialogNo;
    engine::Point dialogYes;
};

// Launch, loading, home, the gallery and back, play through the ad wait into the recipe
// choice, the cake pop, next into the first step, the back key twice, yes, a new home.
Script wholeTrip(const ScreenShape& shape);

// From a home screen: play, the cake pop, next (checkpoint `name`-step), the back key and yes,
// ending on a new home screen at checkpoint `name`.
Script startOverTrip(const ScreenShape& shape, const std::string& name);

// The exit question on the first home screen: the back key, again, no, the back key, yes.
// The lines after yes must never run.
Script exitQuestion(const ScreenShape& shape);

}  // namespace e2e
