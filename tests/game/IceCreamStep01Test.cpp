// The ice-cream mixing step played as a child plays it: the entrance, the four ingredients onto
// the dish, the flavour chooser, the topping and the stirring up to the hand-over of the freezing
// step, with the mixing pictures of all nine flavours.
#include <string>
#include <vector>

#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Depends/utils/UnitScrollView.h"
#include "Classes/Dialog.h"
#include "Classes/HomeLayer.h"
#include "Classes/ImageColorSpace.h"
#include "Classes/recipes/IceCreamFlavours.h"
#include "Classes/recipes/IceCreamStep01.h"
#include "Classes/recipes/IcreCreamStep02.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "support/StepFixture.h"

namespace {

using Step = IceCreamStep01;

// Plates 0.8 + 0.8, tray 1.4, the fall 1.5 and the sugar's 0.2.
constexpr float kEntranceSeconds = 4.7f;
// After the fourth ingredient: tray 0.2 + 0.5 + 0.3, the button's rise 0.5.
constexpr float kButtonSeconds = 1.5f;
// After the pick: topping 1, button 1.2, plates 1.0, spoon 1.2.
constexpr float kSpoonSeconds = 4.4f;

// Plays the mixing step by touch and checks positions, pictures, sounds, texture ownership and the
// hand-over to the next step. The helpers build on each other: enter() shows a new step,
// upToTheButton() drops the four ingredients, upToTheSpoon() also picks a flavour, and stir()
// supplies the counted moves. They share m_step, which enter() sets, so it has to come first, and
// a second call makes pointers into the previous step stale. The waits follow the lengths of the
// step's animations with a small margin, so changing one of those lengths shifts what the later
// checks see.
class IceCreamStep01Test : public StepFixture {
protected:
    using StepFixture::StepFixture;

    // Starts a new game on each call, which lets one test play several rounds.
    Step* enter() {
        m_step = showStep(Step::create(startGame()));
        return m_step;
    }

    // The drop point is read from the top plate at that moment. The tool is null once the tray has
    // left; the assertion then ends this helper but not the calling test.
    void addIngredient(int tag) {
        ToolSprite* tool = m_step->getIngredient(tag);
        ASSERT_NE(tool, nullptr) << tag;
        dragNode(tool, centreOf(m_step->getTopPlate()));
    }

    // From the start to the flavour button.
    void upToTheButton() {
        // A failed assertion in these helpers returns only from the helper, so the test goes on to
        // its own checks.
        ASSERT_NE(enter(), nullptr);
        wait(kEntranceSeconds + 0.05f);
        // The second egg lies on the first: it is the one a finger takes first.
        for (int tag : {0, 2, 1, 3}) {
            addIngredient(tag);
        }
        // The button is disabled while it rises, and a tap before it has arrived would be lost.
        wait(kButtonSeconds + 0.05f);
    }

    // The index is also the flavour number. The range is checked first because operator[] does not
    // check it.
    void tapItem(int index) {
        ASSERT_LT(static_cast<size_t>(index), m_step->getChooser()->m_MenuItems.size());
        tapNode(m_step->getChooser()->m_MenuItems[index]);
    }

    // From the start to the spoon, ready to stir.
    void upToTheSpoon(int flavour) {
        upToTheButton();
        tapNode(m_step->getFlavourButton());
        tapItem(flavour);
        // Stops here if the tap missed, instead of waiting for a spoon that cannot come.
        ASSERT_EQ(m_step->getFlavour(), flavour);
        wait(kSpoonSeconds + 0.05f);
        ASSERT_NE(m_step->getSpoon(), nullptr);
    }

    // One touch of the spoon: `moves` moves to and fro by `length` points, then (unless told
    // otherwise) the finger lifts.
    void stir(int moves, float length = 10.f, bool lift = true) {
        // The spoon's centre is read anew for each touch, as earlier stirring may have moved it.
        const engine::Point start = centreOf(m_step->getSpoon());
        press(start);
        for (int i = 0; i < moves; ++i) {
            // Even moves go out and odd ones come back: three moves of 10 put the finger at +10, 0
            // and +10. Each move therefore covers the full length, and a long stir does not drift
            // away from the start.
            moveTo(start + engine::Point(i % 2 == 0 ? length : 0.f, 0.f));
        }
        if (lift) {
            release(centreOf(m_step->getSpoon()));
        }
    }

    Step* m_step = nullptr;
};

TEST_F(IceCreamStep01Test, EntranceLaysTheTableOutAndIngredientsWaitUntilTheSugarHasLanded) {
    ASSERT_NE(enter(), nullptr);
    EXPECT_TRUE(shows(game()->getBackground(), Step::kBackgroundPicture));
    ASSERT_NE(m_step->getChooser(), nullptr);
    EXPECT_FALSE(m_step->getChooser()->isVisible());

    // Mid-fall: the ingredients are there but deaf (press and release take a frame each).
    wait(3.8f);
    ToolSprite* milk = m_step->getIngredient(Step::kMilkTag);
    ASSERT_NE(milk, nullptr);
    const engine::Point falling = milk->getPosition();
    press(centreOf(milk));
    moveTo(centreOf(milk) + engine::Point(-100.f, 0.f));
    release(centreOf(milk) + engine::Point(-100.f, 0.f));
    // The milk is still falling and moves by itself, so its exact place is not checked, only that
    // it did not follow the finger 100 points to the left.
    EXPECT_NE(milk->getPosition(), falling + engine::Point(-100.f, 0.f));
    EXPECT_EQ(milk->getLocalZOrder(), 1);

    // Landed (at 4.5 s), but the 0.2 s after the sugar have not passed.
    wait(4.6f - 3.8f - 3.f / 60.f);
    // About 4.6 s since the entrance began; the three touch calls used a frame each, which is why
    // 3/60 s came off the wait.
    EXPECT_EQ(milk->getPosition(), layout(718.5f, 508.f));
    // All four wait for the sugar, the last to land, even those that have been lying there for a
    // while.
    for (int tag = 0; tag < 4; ++tag) {
        EXPECT_TRUE(m_step->getIngredient(tag)->isEventCancelled()) << tag;
    }
    // Brings the time to about 4.72 s, just past the 4.7 s at which the ingredients begin to
    // respond.
    wait(0.12f);
    EXPECT_EQ(m_step->getBottomPlate()->getPosition(), layout(281.5f, 346.5f));
    EXPECT_EQ(m_step->getTopPlate()->getPosition(), layout(281.5f, 346.5f));
    EXPECT_EQ(m_step->getTray()->getPosition(), layout(718.f, 366.f));
    // Indexed by tag. Entries 1 and 2 are equal because the two eggs lie on the same spot.
    const engine::Point spots[4] = {layout(718.5f, 508.f), layout(713.f, 365.f),
                                    layout(713.f, 365.f), layout(718.5f, 217.5f)};
    for (int tag = 0; tag < 4; ++tag) {
        ToolSprite* tool = m_step->getIngredient(tag);
        EXPECT_FALSE(tool->isEventCancelled()) << tag;
        EXPECT_EQ(tool->getPosition(), spots[tag]) << tag;
        // The point a missed drop returns to must be the landing place, not somewhere along the
        // fall.
        EXPECT_EQ(tool->getOriginalPoint(), spots[tag]) << tag;
        EXPECT_EQ(tool->getLocalZOrder(), 1) << tag;
    }

    // Released off the dish: back where it landed in 0.2 s, and it can be tried again.
    drag(centreOf(milk), layout(480.f, 600.f));
    wait(0.25f);
    EXPECT_EQ(milk->getPosition(), spots[0]);
    EXPECT_EQ(milk->getLocalZOrder(), 1);
    addIngredient(Step::kMilkTag);
    // The count is 1 and not 2, so the drop beside the dish was not counted.
    EXPECT_EQ(m_step->getAddedCount(), 1);
    EXPECT_FALSE(milk->isVisible());
    EXPECT_TRUE(playedEffect("sounds/add.mp3"));
}

TEST_F(IceCreamStep01Test, TheTrayLeavesAfterTheFourthIngredientWhateverTheOrder) {
    // The last ingredient is a different one in each order (tags 3, 0 and 1), so the tray cannot
    // be waiting for a particular one. Egg 2 comes before egg 1 each time because it lies on top.
    const std::vector<std::vector<int>> orders = {{0, 2, 1, 3}, {3, 2, 1, 0}, {2, 3, 0, 1}};
    const struct {
        const char* sound;
        const char* picture;
        engine::Point at;
        int z;
    } inDish[4] = {
        {"sounds/add.mp3", "images/iceCream/1.add/niunai.png", {269.f, 355.f}, 1},
        {"sounds/egg.mp3", "images/iceCream/1.add/jidan4.png", {275.f, 361.5f}, 3},
        {"sounds/egg.mp3", "images/iceCream/1.add/jidan5.png", {275.f, 361.5f}, 3},
        {"sounds/addpowder.mp3", "images/iceCream/1.add/sugar.png", {267.f, 354.5f}, 2},
    };
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        ASSERT_NE(enter(), nullptr);
        wait(kEntranceSeconds + 0.05f);
        const engine::Point trayAt = m_step->getTray()->getPosition();
        for (size_t i = 0; i < order.size(); ++i) {
            const int tag = order[i];
            // Cleared for each drop; otherwise the first egg's sound would also satisfy the check
            // for the second.
            m_harness.audio().clear();
            addIngredient(tag);
            EXPECT_EQ(m_step->getAddedCount(), static_cast<int>(i) + 1);
            EXPECT_TRUE(m_step->getIngredient(tag)->isEventCancelled());
            EXPECT_TRUE(playedEffect(inDish[tag].sound)) << tag;
            // The picture it leaves, on the content layer.
            engine::Sprite* left = nullptr;
            // Without a break the last match wins, which is the newest if a picture were there
            // more than once.
            for (engine::Node* child : m_step->getContentLayer()->getChildren()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(child);
                if (shows(sprite, inDish[tag].picture)) {
                    left = sprite;
                }
            }
            ASSERT_NE(left, nullptr) << tag;
            EXPECT_EQ(left->getPosition(), layout(inDish[tag].at.x, inDish[tag].at.y));
            EXPECT_EQ(left->getLocalZOrder(), inDish[tag].z);
            // A full second is longer than the 0.2 s pause after the fourth ingredient, so a tray
            // leaving too early would be caught.
            if (i < 3) {
                wait(1.f);
                EXPECT_EQ(m_step->getTray()->getPosition(), trayAt);
                EXPECT_EQ(m_step->getFlavourButton(), nullptr);
            }
        }
        // A dropped ingredient is taken once.
        drag(centreOf(m_step->getIngredient(order[0])), centreOf(m_step->getTopPlate()));
        EXPECT_EQ(m_step->getAddedCount(), 4);

        // Covers the tray's 0.2 s pause and 0.5 s slide. The button follows 0.3 s later, so it
        // must not exist yet.
        wait(0.75f);
        // The tray moves right by 480, half the width of the 960-point screen.
        EXPECT_EQ(m_step->getTray()->getPosition(), trayAt + engine::Point(480.f, 0.f));
        EXPECT_EQ(m_step->getIngredient(Step::kSugarTag), nullptr);
        EXPECT_EQ(m_step->getFlavourButton(), nullptr);
        m_harness.audio().clear();
        // About 1.05 s after the last drop: the button has just been made and is still rising,
        // hence disabled.
        wait(0.3f);
        engine::Button* button = m_step->getFlavourButton();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(playedEffect("sounds/play_bounce.mp3"));
        EXPECT_FALSE(button->isEnabled());
        // Passes the end of the rise at 1.5 s, when the button takes its place and begins to
        // accept taps.
        wait(0.5f);
        EXPECT_EQ(button->getPosition(), layout(797.5f, 328.5f));
        EXPECT_TRUE(button->isEnabled());
        // Enabled and touch-enabled are separate switches, and a pick has to turn both off again.
        EXPECT_TRUE(button->isTouchEnabled());
    }
}

TEST_F(IceCreamStep01Test, TheChooserTogglesAndAFlavourIsPickedOnce) {
    upToTheButton();
    UnitScrollView* chooser = m_step->getChooser();
    engine::Button* button = m_step->getFlavourButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(chooser->isVisible());
    tapNode(button);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_TRUE(m_step->isChooserOpen());
    // One item for each flavour.
    ASSERT_EQ(chooser->m_MenuItems.size(), 9u);
    tapNode(button);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(m_step->isChooserOpen());
    tapNode(button);
    EXPECT_TRUE(chooser->isVisible());

    m_harness.audio().clear();
    tapItem(6);
    EXPECT_EQ(m_step->getFlavour(), 6);
    EXPECT_FALSE(chooser->isVisible());
    // The menu is disabled as well as hidden, so no further item can be tapped.
    EXPECT_FALSE(chooser->m_Menu->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isTouchEnabled());
    EXPECT_TRUE(playedEffect("sounds/add.mp3"));

    // Nothing reopens the chooser or changes the pick.
    tapNode(button);
    EXPECT_FALSE(chooser->isVisible());
    // Calls the handler directly, past the disabled menu, to show that the step itself refuses a
    // second pick.
    m_step->onTypeItemClick(0, nullptr, 2);
    EXPECT_EQ(m_step->getFlavour(), 6);

    // The topping falls in, then becomes the mixture in the dish.
    wait(1.05f);
    ASSERT_NE(m_step->getMixture(), nullptr);
    // As a child of the top plate the mixture travels with it to the middle of the screen, and its
    // position is in the plate's own coordinates: x is 340 / 2 - 14 = 156, y is 170.
    EXPECT_EQ(m_step->getMixture()->getParent(), m_step->getTopPlate());
    EXPECT_TRUE(shows(m_step->getMixture(), "images/iceCream/2.mixing/mint_2.png"));
    EXPECT_EQ(m_step->getMixture()->getPosition(), engine::Point(340.f / 2 - 14.f, 340.f / 2));
    // The loose sugar and the falling topping must both be gone, or they would show on top of the
    // mixture.
    for (engine::Node* child : m_step->getContentLayer()->getChildren()) {
        EXPECT_FALSE(
            shows(dynamic_cast<engine::Sprite*>(child), "images/iceCream/1.add/sugar.png"));
        EXPECT_FALSE(
            shows(dynamic_cast<engine::Sprite*>(child), "images/iceCream/2.mixing/mint_1.png"));
    }

    // Plates to the middle of the screen, then the spoon, deaf until it has landed.
    wait(1.2f + 1.f + 0.05f);
    // About 3.3 s after the pick: topping 1, button 1.2 and plates 1.0 make 3.2, and the spoon
    // needs another 1.2 to land.
    EXPECT_EQ(m_step->getTopPlate()->getPosition(), engine::Point(480.f, 346.5f));
    EXPECT_EQ(m_step->getBottomPlate()->getPosition(), engine::Point(480.f, 346.5f));
    ToolSprite* spoon = m_step->getSpoon();
    ASSERT_NE(spoon, nullptr);
    EXPECT_TRUE(spoon->isEventCancelled());
    EXPECT_EQ(spoon->getTag(), Step::kSpoonTag);
    wait(1.2f);
    EXPECT_FALSE(spoon->isEventCancelled());
    EXPECT_EQ(spoon->getPosition(), engine::Point(480.f, 346.5f));
    EXPECT_EQ(spoon->getLocalZOrder(), 10);
}

TEST_F(IceCreamStep01Test, FourHundredMovesOfAnyLengthStirItThroughAndHandTheFreezingOn) {
    upToTheSpoon(icecream::kWalnut);
    engine::Sprite* mixture = m_step->getMixture();

    m_harness.audio().clear();
    // The touches in this test use lengths of 6.5, 80, 10 and 20, yet each move adds exactly one:
    // moves are counted, not distance.
    stir(60, 6.5f);
    EXPECT_EQ(m_step->getStirCount(), 60);
    EXPECT_FALSE(m_step->isStirring());
    // Lifting stops the turning where it is.
    const float angle = mixture->getRotation();
    EXPECT_NE(angle, 0.f);
    wait(0.5f);
    EXPECT_EQ(mixture->getRotation(), angle);
    // One entry for sixty moves: the sound starts with the touch, not with each move.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"sounds/stir the batter.mp3"});

    // 60 + 39 = 99, one short of the first change, so the second picture must still be showing.
    stir(39, 80.f);
    EXPECT_TRUE(shows(mixture, "images/iceCream/2.mixing/walnut_2.png"));
    // The hundredth move brings the third picture.
    stir(1);
    EXPECT_TRUE(shows(mixture, "images/iceCream/2.mixing/walnut_3.png"));
    // Fetched before the stirring that shows it, because getMixTexture() gives null once the
    // mixture has taken the picture over.
    engine::Texture* stage4 = m_step->getMixTexture(0);
    stir(100, 20.f);
    EXPECT_EQ(mixture->getTexture(), stage4);
    engine::Texture* stage5 = m_step->getMixTexture(1);
    stir(100);
    EXPECT_EQ(mixture->getTexture(), stage5);
    EXPECT_EQ(m_step->getStirCount(), 300);

    // The last hundred in one touch: the finger is still down at 400.
    engine::Texture* stage6 = m_step->getMixTexture(2);
    m_harness.audio().clear();
    // The finger stays down so that the step has to end the stirring by itself, without a release.
    stir(100, 10.f, false);
    EXPECT_EQ(m_step->getStirCount(), 400);
    EXPECT_EQ(mixture->getTexture(), stage6);
    const float stopped = mixture->getRotation();
    ToolSprite* spoon = m_step->getSpoon();
    ASSERT_NE(spoon, nullptr);
    EXPECT_TRUE(spoon->isEventCancelled());
    // Moves past 400 change nothing.
    moveTo(centreOf(spoon) + engine::Point(30.f, 0.f));
    EXPECT_EQ(m_step->getStirCount(), 400);
    // The turning stops at 400 even though the finger has not been lifted.
    frames(5);
    EXPECT_EQ(mixture->getRotation(), stopped);
    // The next step is not prepared on the last move but about half a second later, together with
    // the Next button.
    EXPECT_EQ(game()->getPreparedStep(), nullptr);
    EXPECT_FALSE(game()->getNextBtn()->isVisible());

    wait(0.55f);
    // The spoon has been removed by now, so the pointer taken above must not be used from here on.
    EXPECT_EQ(m_step->getSpoon(), nullptr);
    auto* next = dynamic_cast<IcreCreamStep02*>(game()->getPreparedStep());
    ASSERT_NE(next, nullptr);
    // The flavour has to travel with the hand-over, since the next step is a separate object.
    EXPECT_EQ(next->getFlavour(), icecream::kWalnut);
    EXPECT_TRUE(game()->getNextBtn()->isVisible());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"sounds/stir the batter.mp3"});
    EXPECT_EQ(mixture->getRotation(), stopped);
}

TEST_F(IceCreamStep01Test, MixingPicturesAreTheFlavoursOwnOrShiftedGrapeBitForBit) {
    const char* grape[3] = {Step::kGrapePicture4, Step::kGrapePicture5, Step::kGrapePicture6};
    for (int flavour = 0; flavour < kIceCreamFlavorCount; ++flavour) {
        SCOPED_TRACE(imagePath[flavour]);
        upToTheButton();
        tapNode(m_step->getFlavourButton());
        tapItem(flavour);
        ASSERT_EQ(m_step->getFlavour(), flavour);
        const icecream::ColourShift& shift = icecream::kColourShifts[flavour];
        // Flavours 2, 3 and 8 have pictures of their own; the other six are made from the grape
        // ones.
        EXPECT_EQ(shift.shifted, flavour != 2 && flavour != 3 && flavour != 8);
        for (int stage = 0; stage < 3; ++stage) {
            engine::Texture* texture = m_step->getMixTexture(stage);
            ASSERT_NE(texture, nullptr) << stage;
            if (!shift.shifted) {
                // Stages 0 to 2 are pictures 4 to 6, so stage 0 looks for the flavour's path
                // followed by "4.png". Being the same texture as the cached one shows that no copy
                // was made.
                EXPECT_EQ(texture, engine::TextureCache::getInstance()->getTextureForKey(
                                       imagePath[flavour] + std::to_string(stage + 4) + ".png"));
                continue;
            }
            ImageColorSpace colours;
            // Recomputed from the grape file with the shift from the table. This proves how the
            // step applies the shift; the numbers in the table are checked separately below.
            engine::Image* expected =
                colours.imageWithHSB(engine::Image::createWithFile(grape[stage]), shift.hue,
                                     shift.saturation, shift.brightness);
            ASSERT_NE(expected, nullptr);
            engine::RefPtr<engine::Texture> want(engine::Texture::createWithImage(expected));
            EXPECT_EQ(texture->getPixelsWide(), want->getPixelsWide());
            // Compared inside EXPECT_TRUE so that a mismatch does not print the pixel data.
            EXPECT_TRUE(texture->getPendingPixels() == want->getPendingPixels()) << stage;
        }
    }
    // The values themselves.
    const int shifts[9][3] = {{71, 0, 0},  {121, 0, 8},   {0, 0, 0},     {0, 0, 0}, {120, 8, 21},
                              {130, 0, 0}, {-83, -21, 0}, {180, -21, 0}, {0, 0, 0}};
    // The rows for flavours 2, 3 and 8 are all zero, matching their unshifted pictures.
    for (int flavour = 0; flavour < kIceCreamFlavorCount; ++flavour) {
        EXPECT_EQ(icecream::kColourShifts[flavour].hue, shifts[flavour][0]);
        EXPECT_EQ(icecream::kColourShifts[flavour].saturation, shifts[flavour][1]);
        EXPECT_EQ(icecream::kColourShifts[flavour].brightness, shifts[flavour][2]);
    }
}

TEST_F(IceCreamStep01Test, CachedMixingPicturesOutliveAPurgeOfTheCacheUntilShown) {
    // Chocolate chip's pictures come from the cache; a scene change purging it meanwhile must
    // leave the step's three alone.
    upToTheSpoon(icecream::kChocolateChip);
    // The order matters: draining first gives up references that only the autorelease pool held,
    // and the purge then drops textures that nobody but the cache still holds. What survives is
    // held by the step.
    engine::AutoreleasePool::getInstance().drain();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Texture* kept[3];
    for (int stage = 0; stage < 3; ++stage) {
        kept[stage] = m_step->getMixTexture(stage);
        ASSERT_NE(kept[stage], nullptr);
        // Looking the key up again proves that the cache still has this very texture and did not
        // have to load another.
        EXPECT_EQ(kept[stage],
                  engine::TextureCache::getInstance()->getTextureForKey(
                      imagePath[icecream::kChocolateChip] + std::to_string(stage + 4) + ".png"));
    }
    // Shown at 200, 300 and 400 moves.
    const int moves[3] = {250, 100, 50};
    // The running totals are 250, 350 and 400, each at or past the change being checked and short
    // of the next one. The last touch leaves the finger down.
    for (int stage = 0; stage < 3; ++stage) {
        stir(moves[stage], 10.f, stage < 2);
        EXPECT_EQ(m_step->getMixture()->getTexture(), kept[stage]) << stage;
        // Once a picture is shown, the step gives up its own reference and the mixture alone keeps
        // it.
        EXPECT_EQ(m_step->getMixTexture(stage), nullptr) << stage;
    }
    EXPECT_EQ(m_step->getStirCount(), 400);
}

TEST_F(IceCreamStep01Test, StartingOverMidStirFreesTheShiftedPictures) {
    upToTheSpoon(icecream::kStrawberry);
    stir(250);
    // Picture 4 is shown (the step has let it go to the mixture), 5 and 6 are still the step's.
    EXPECT_EQ(m_step->getMixTexture(0), nullptr);
    // Each entry adds a reference of its own, so the textures can be examined safely after the
    // step has gone.
    std::vector<engine::RefPtr<engine::Texture>> watched;
    for (int stage = 0; stage < 3; ++stage) {
        watched.emplace_back(stage == 0 ? m_step->getMixture()->getTexture()
                                        : m_step->getMixTexture(stage));
        ASSERT_TRUE(watched.back()) << stage;
    }
    // Leaves the finger down so that the game is left while the mixture is turning and the
    // stirring sound is running.
    stir(3, 10.f, false);
    ASSERT_TRUE(m_step->isStirring());

    m_harness.pressBack();
    frames();
    Dialog* dialog = game()->getBackDialog();
    ASSERT_NE(dialog, nullptr);
    tapNode(dialog->getMenu()->getChildByTag(Dialog::kPositiveButtonTag));
    wait(0.3f);
    ASSERT_NE(layerOf<HomeLayer>(), nullptr);
    // Gives the abandoned game time to be released before the references are counted.
    frames(2);
    for (int stage = 0; stage < 3; ++stage) {
        // The 1 is the reference held by the list above; a higher count would mean that something
        // of the old step still holds the picture.
        EXPECT_EQ(watched[stage]->getReferenceCount(), 1u) << stage;
    }
    // The touch was never lifted, so leaving the step has to end the looping sound itself.
    EXPECT_EQ(AudioHelp::getInstance()->getLoopEffectId(), 0u);
}

class WideIceCreamStep01Test : public IceCreamStep01Test {
protected:
    // A 16:9 frame is wider in shape than the 3:2 one of 960 by 640, which makes the visible area
    // wider than 960 points.
    WideIceCreamStep01Test() : IceCreamStep01Test(engine::Size(1920.f, 1080.f)) {}
};

TEST_F(WideIceCreamStep01Test, LayoutPointsCarryTheOffsetAndTheCentreIsTheScreens) {
    upToTheSpoon(icecream::kChocolate);
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    // Makes sure the screen really is wider; at 960 points the checks below would not tell a fixed
    // 480 from half the width.
    EXPECT_GT(width, 1100.f);
    // The tray leaves by half the visible width, which is the 480 seen on the narrower screen.
    EXPECT_EQ(m_step->getTray()->getPosition().x, layout(718.f, 366.f).x + width / 2.f);
    // The centre comes from the screen, without the layout offset; only the height 346.5 is the
    // same as before.
    EXPECT_EQ(m_step->getTopPlate()->getPosition(), engine::Point(width / 2.f, 346.5f));
    EXPECT_EQ(m_step->getSpoon()->getPosition(), engine::Point(width / 2.f, 346.5f));
    // A single touch crosses all four changes, at 100, 200, 300 and 400, and must end on the last
    // picture.
    stir(400);
    EXPECT_EQ(m_step->getStirCount(), 400);
    EXPECT_TRUE(shows(m_step->getMixture(), "images/iceCream/2.mixing/chocolate_6.png"));
}

}  // namespace
