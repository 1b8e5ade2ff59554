/*
 * Builds the scripts by chaining taps, waits and checkpoints, with the tap points worked out once
 * from the screen shape by Taps. The steps are timed, not tied to what the game shows: each wait
 * has to outlast the loading or animation before the next tap. Tests look results up by the
 * checkpoint and picture names used here, so a name has to change in both places.
 */
#include "Trips.h"

namespace e2e {

Taps::Taps(const ScreenShape& shape)
    : play(shape.inArea(494.5f, 284.f)),
      favourites(shape.inArea(644.5f, 60.5f)),
      // The gallery's back button: 90 x 90, its left edge 10 points in, its middle 90 up.
      galleryBack(55.f, 90.f),
      cakePop(shape.inArea(245.f, 320.f)),
      // The next button: 90 x 90, its bottom-right corner 10 points in and 90 up.
      next(shape.design().width - 55.f, 135.f),
      dialogNo(shape.inArea(390.f, 218.f)),
      dialogYes(shape.inArea(570.f, 216.f)) {}

// The picture of the ad wait is taken right after the play tap, with no wait between. The second
// back key comes while the start-over question is open, and the yes tap relies on the question
// still being there.
Script wholeTrip(const ScreenShape& shape) {
    const Taps taps(shape);
    Script script;
    script.check("launch")
        .wait(1.4f)
        .check("loading")
        .shot("loading.png")
        .wait(0.6f)
        .check("home")
        .shot("home.png")
        .tap(taps.favourites)
        .wait(1.5f)
        .check("gallery")
        .tap(taps.galleryBack)
        .wait(0.5f)
        .check("home-again")
        .tap(taps.play)
        .shot("wait.png")
        .wait(2.f)
        .check("choice")
        .shot("choice.png")
        .tap(taps.cakePop)
        .wait(1.2f)
        .check("chosen")
        .tap(taps.next)
        // The first step's board and list have dropped in and stand still by then.
        .wait(3.f)
        .check("first-step")
        .shot("first-step.png")
        .keyBack()
        .wait(0.5f)
        .check("start-over")
        .shot("start-over.png")
        .keyBack()
        .wait(0.3f)
        .check("start-over-again")
        .tap(taps.dialogYes)
        .wait(0.5f)
        .check("new-home")
        .shot("new-home.png");
    return script;
}

// Starts and ends on a home screen, so trips can be appended one after another.
Script startOverTrip(const ScreenShape& shape, const std::string& name) {
    const Taps taps(shape);
    Script script;
    script.tap(taps.play)
        .wait(2.f)
        .tap(taps.cakePop)
        .wait(1.2f)
        .tap(taps.next)
        .wait(0.5f)
        .check(name + "-step")
        .keyBack()
        .wait(0.5f)
        .tap(taps.dialogYes)
        .wait(0.5f)
        .check(name);
    return script;
}

// The last wait gives the program time to end after yes; what follows it reaches the log only if
// the game is still running.
Script exitQuestion(const ScreenShape& shape) {
    const Taps taps(shape);
    Script script;
    script.wait(2.f)
        .check("home")
        .keyBack()
        .wait(0.5f)
        .check("asked")
        .shot("asked.png")
        .keyBack()
        .wait(0.3f)
        .check("asked-again")
        .tap(taps.dialogNo)
        .wait(0.5f)
        .check("answered-no")
        .keyBack()
        .wait(0.5f)
        .check("asked-once-more")
        .tap(taps.dialogYes)
        .wait(1.f)
        .check("after-yes")
        .log("still running after yes");
    return script;
}

}  // namespace e2e
