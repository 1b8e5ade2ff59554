// The ice-cream freezing step: the kitchen, the ice and flavour poured in their forced order, the
// pouring frames of each kind of flavour, the cover, the fridge and the clock, and the hand-over
// of the decoration stage with the flavour unchanged.
#include <string>
#include <vector>

#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/ImageColorSpace.h"
#include "Classes/recipes/IceCreamFlavours.h"
#include "Classes/recipes/IcreCreamStep02.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "support/StepFixture.h"

namespace {

using Step = IcreCreamStep02;

// Flavour bowl in (2.8 s), large bowl in (1.2 s), the hint (1.6 s).
constexpr float kIceFreeSeconds = 5.6f;
// Ice frames (2.0 s), then the hint (1.5 s).
constexpr float kFlavourFreeSeconds = 3.5f;
// Cover (1.0 s), wobble (1.6 s), hint (1.7 s).
constexpr float kBowlFreeSeconds = 4.3f;

// The helpers share one step on show: enter puts it there and keeps it in m_step, and the others
// act on it. The timing constants do not share a start: the first counts from entry, the second
// from the drop of the ice and the third from the end of the pour. The inherited constructors let
// a subclass choose another screen size.
class IcreCreamStep02Test : public StepFixture {
protected:
    using StepFixture::StepFixture;

    // Starts a new game on each call, so a loop can enter the step again; m_step then points to
    // the newest step.
    Step* enter(int flavour) {
        m_step = showStep(Step::create(startGame(), flavour));
        return m_step;
    }

    // Needs the large bowl to be there: getLargeBowl is still null right after entry. A null tool
    // ends only this helper, since a fatal assertion returns from the function it stands in.
    void dropOnLargeBowl(ToolSprite* tool) {
        ASSERT_NE(tool, nullptr);
        dragNode(tool, centreOf(m_step->getLargeBowl()));
    }

    // Ice in and its animation and hint over: the flavour bowl can be dragged.
    void upToTheFlavour(int flavour) {
        ASSERT_NE(enter(flavour), nullptr);
        // The extra 0.05 s carries the clock past the moment the lock lifts, so the drop does not
        // hang on the exact frame.
        wait(kIceFreeSeconds + 0.05f);
        dropOnLargeBowl(m_step->getIce());
        wait(kFlavourFreeSeconds + 0.05f);
        ASSERT_FALSE(m_step->getFlavourBowl()->isEventCancelled());
    }

    // The last picture added to the large bowl.
    engine::Sprite* lastInBowl() const {
        // The cast gives null when the newest child is no sprite, so callers check the result for
        // null or compare its picture.
        const auto& children = m_step->getLargeBowl()->getChildren();
        return children.empty() ? nullptr : dynamic_cast<engine::Sprite*>(children.back());
    }

    Step* m_step = nullptr;
};

TEST_F(IcreCreamStep02Test, KitchenComesInAndEachToolWaitsForTheHandThatShowsItsWay) {
    ASSERT_NE(enter(icecream::kGrape), nullptr);
    EXPECT_TRUE(shows(m_step->getFridge(), "images/iceCream/pouring/fridge.png"));
    EXPECT_EQ(m_step->getFridge()->getParent(), m_step->getBackGroundLayer());
    EXPECT_EQ(m_step->getFridge()->getPosition(), layout(256.f, 380.f));
    EXPECT_FALSE(m_step->getHandHint()->isVisible());
    EXPECT_EQ(m_step->getHandHint()->getLocalZOrder(), 300);
    EXPECT_EQ(m_step->getLargeBowl(), nullptr);
    ToolSprite* ice = m_step->getIce();
    ToolSprite* flavour = m_step->getFlavourBowl();
    // Both tools start beyond the left edge: even their right sides lie at zero, with half a point
    // allowed for rounding.
    EXPECT_LT(ice->getWorldBoundingBox().getMaxX(), 0.5f);
    EXPECT_LT(flavour->getWorldBoundingBox().getMaxX(), 0.5f);
    // The flavour picture lies in the small bowl and covers it.
    auto* layer = dynamic_cast<engine::Sprite*>(flavour->getChildByTag(Step::kFlavourLayerTag));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(shows(layer, "images/iceCream/pouring/grape_1.png"));
    EXPECT_EQ(m_step->getFlavourLayerRect(), engine::Rect(0.f, 0.f, 200.f, 160.f));

    // The two entrances take 2.8 s + 1.2 s = 4.0 s, so at 4.05 s the bowls rest in place and the
    // hint has just begun.
    wait(4.05f);
    ASSERT_NE(m_step->getLargeBowl(), nullptr);
    ToolSprite* bowl = m_step->getLargeBowl();
    EXPECT_EQ(ice->getPosition(), layout(125.f, 310.f));
    EXPECT_EQ(flavour->getPosition(), layout(455.f, 240.5f));
    EXPECT_EQ(bowl->getPosition(), layout(730.f, 290.f));
    EXPECT_TRUE(m_step->getHandHint()->isVisible());

    // While the hand moves, the ice cannot be dropped: it does not even follow the finger.
    const engine::Point iceAt = ice->getPosition();
    dropOnLargeBowl(ice);
    EXPECT_EQ(ice->getPosition(), iceAt);
    EXPECT_TRUE(ice->isVisible());
    // The large bowl takes a touch but neither moves nor rises.
    const engine::Point bowlAt = bowl->getPosition();
    drag(centreOf(bowl), layout(200.f, 515.5f));
    EXPECT_EQ(bowl->getPosition(), bowlAt);
    EXPECT_EQ(bowl->getLocalZOrder(), 0);

    // Comes to 1.25 s: 4.05 s have been waited already, 0.4 s is allowed for the two drags since,
    // and 0.1 s is the margin past the lock.
    wait(kIceFreeSeconds - 4.05f - 0.4f + 0.1f);
    EXPECT_FALSE(m_step->getHandHint()->isVisible());
    EXPECT_FALSE(ice->isEventCancelled());
    EXPECT_TRUE(flavour->isEventCancelled());
    // The flavour bowl is still locked.
    dropOnLargeBowl(flavour);
    EXPECT_TRUE(flavour->isVisible());
    EXPECT_EQ(flavour->getPosition(), layout(455.f, 240.5f));

    // Off target: back in 0.2 s, still draggable.
    drag(centreOf(ice), layout(480.f, 560.f));
    wait(0.25f);
    EXPECT_EQ(ice->getPosition(), iceAt);
    EXPECT_EQ(ice->getLocalZOrder(), 1);
    EXPECT_FALSE(ice->isEventCancelled());

    // In: hidden at once, the sound 0.65 s later, five ice frames.
    m_harness.audio().clear();
    dropOnLargeBowl(ice);
    EXPECT_FALSE(ice->isVisible());
    EXPECT_TRUE(ice->isEventCancelled());
    // The tool is hidden and a new sprite inside the large bowl plays the frames, so its position
    // is in the bowl's own coordinates.
    engine::Sprite* falling = lastInBowl();
    ASSERT_NE(falling, nullptr);
    EXPECT_EQ(falling->getPosition(), engine::Point(51.f, 135.f));
    // The waits of 0.5 s and 0.2 s bracket the sound: silent at 0.5 s, played by 0.7 s.
    wait(0.5f);
    EXPECT_FALSE(playedEffect("sounds/ice.mp3"));
    wait(0.2f);
    EXPECT_TRUE(playedEffect("sounds/ice.mp3"));
    // Brings the time since the drop to 2.05 s, just past the last ice frame. The ice counts as
    // poured only then, not at the drop.
    wait(2.f - 0.7f + 0.05f);
    EXPECT_EQ(m_step->getPouredCount(), 1);
    EXPECT_EQ(m_step->getIce(), nullptr);
    EXPECT_TRUE(shows(falling, "images/iceCream/pouring/ice_5.png"));
    EXPECT_TRUE(m_step->getHandHint()->isVisible());
    // Waits 1.3 s, which makes 3.35 s since the drop and leaves the flavour locked; the next 0.25
    // s goes past the 3.5 s at which it is freed.
    wait(kFlavourFreeSeconds - 2.f - 0.2f);
    EXPECT_TRUE(flavour->isEventCancelled());
    wait(0.25f);
    EXPECT_FALSE(flavour->isEventCancelled());
}

TEST_F(IcreCreamStep02Test, ChocolatesPourSevenOwnFramesTheOthersSixOverASlidingEmptyBowl) {
    // Flavours with an empty bowl add two sprites on the drop and count as poured only once that
    // bowl has slid away. The chocolates add one and count as soon as their frames end.
    const struct {
        int flavour;
        const char* bowlPicture;  // the flavour bowl's own picture
        int frames;
        bool emptyBowl;
    } cases[] = {
        {icecream::kChocolate, "images/iceCream/pouring/chocolate_1.png", 7, false},
        {icecream::kChocolateChip, "images/iceCream/pouring/chocolate chip_1.png", 7, false},
        {icecream::kGrape, "images/iceCream/pouring/bowl.png", 6, true},
        {icecream::kStrawberry, "images/iceCream/pouring/bowl.png", 6, true},
        {icecream::kPistachioNuts, "images/iceCream/pouring/bowl.png", 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(imagePath[c.flavour]);
        upToTheFlavour(c.flavour);
        ToolSprite* small = m_step->getFlavourBowl();
        EXPECT_TRUE(shows(small, c.bowlPicture));
        const icecream::ColourShift shift = icecream::kColourShifts[c.flavour];
        // Holds its own reference, so the picture outlives the flavour bowl and its count can
        // still be read at the end of the case. It is null for the chocolates.
        engine::RefPtr<engine::Texture> flavourTexture(m_step->getFlavourTexture());
        EXPECT_EQ(flavourTexture != nullptr, c.emptyBowl);

        m_harness.audio().clear();
        const size_t before = m_step->getLargeBowl()->getChildrenCount();
        dropOnLargeBowl(small);
        EXPECT_FALSE(small->isVisible());
        ASSERT_EQ(m_step->getLargeBowl()->getChildrenCount(), before + (c.emptyBowl ? 2 : 1));
        engine::Sprite* pour = lastInBowl();
        EXPECT_EQ(pour->getPosition(), engine::Point(51.f, c.emptyBowl ? 138.f : 139.f));
        engine::Sprite* empty = nullptr;
        if (c.emptyBowl) {
            // The pour is the newest child, so the empty bowl added just before it stands second
            // from the end.
            empty = dynamic_cast<engine::Sprite*>(
                m_step->getLargeBowl()
                    ->getChildren()[m_step->getLargeBowl()->getChildrenCount() - 2]);
            EXPECT_TRUE(shows(empty, "images/iceCream/pouring/bowl_2.png"));
            EXPECT_EQ(empty->getPosition(), engine::Point(51.f, 139.f));
        }

        // Frame by frame, in the middle of each frame's time.
        const std::string pattern = c.flavour == icecream::kChocolate
                                        ? "images/iceCream/pouring/chocolate_%d.png"
                                    : c.flavour == icecream::kChocolateChip
                                        ? "images/iceCream/pouring/chocolate chip_%d.png"
                                        : "images/iceCream/pouring/grape_%d.png";
        // Frame numbers start at 2 and the last is included: seven frames run from 2 to 8, six
        // from 2 to 7. Picture 1 is the one shown before pouring.
        const std::vector<std::string> paths = StepLayer::framePaths(pattern, 2, 1 + c.frames);
        // Two frames of the clock are taken as already spent by the drop, so the first wait is
        // shortened by them.
        float elapsed = 2.f / 60.f;
        for (int frame = 0; frame < c.frames; ++frame) {
            // Waits for the difference between two frame middles. Sampling there leaves half a
            // frame on either side, so a small drift in the clock cannot pick a neighbouring
            // picture.
            wait((frame + 0.5f) * Step::kPourFrameSeconds - elapsed);
            elapsed = (frame + 0.5f) * Step::kPourFrameSeconds;
            SCOPED_TRACE(paths[frame]);
            if (!shift.shifted) {
                EXPECT_TRUE(shows(pour, paths[frame]));
                continue;
            }
            // A recoloured frame has no file of its own to compare with, so the test recolours the
            // same grape file with the flavour's offsets and compares the pixels.
            ImageColorSpace colours;
            engine::Image* expected =
                colours.imageWithHSB(engine::Image::createWithFile(paths[frame]), shift.hue,
                                     shift.saturation, shift.brightness);
            ASSERT_NE(expected, nullptr);
            engine::RefPtr<engine::Texture> want(engine::Texture::createWithImage(expected));
            ASSERT_NE(pour->getTexture(), nullptr);
            EXPECT_TRUE(pour->getTexture()->getPendingPixels() == want->getPendingPixels());
            EXPECT_EQ(pour->getTextureRect(), m_step->getFlavourLayerRect());
        }
        // The clock stands in the middle of the last frame, so only the ice counts so far.
        EXPECT_EQ(m_step->getPouredCount(), 1);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"sounds/add batter.mp3"});

        // Half a frame is left, plus the margin; the pouring sound must have been stopped exactly
        // once by then.
        wait(c.frames * Step::kPourFrameSeconds - elapsed + 0.05f);
        EXPECT_EQ(
            m_harness.audio().recordsOf(engine::RecordingAudioPlayer::Call::StopEffect).size(), 1u);
        if (!c.emptyBowl) {
            EXPECT_EQ(m_step->getPouredCount(), 2);
            continue;
        }
        EXPECT_EQ(m_step->getPouredCount(), 1);
        EXPECT_EQ(m_step->getFlavourBowl(), nullptr);
        // About 0.4 s into the slide the bowl has gone more than 150 points but not yet the full
        // 960, which shows that it moves gradually rather than jumping away.
        wait(0.35f);
        // Sliding out to the left by the screen's width.
        EXPECT_LT(empty->getPosition().x, 51.f - 150.f);
        EXPECT_GT(empty->getPosition().x, 51.f - 960.f);
        wait(0.4f);
        EXPECT_EQ(m_step->getPouredCount(), 2);
        // The count equals that after the drop although the children differ: the empty bowl has
        // gone and the cover has taken its place.
        EXPECT_EQ(m_step->getLargeBowl()->getChildrenCount(),
                  before + 2);  // the pour and the cover
        // Only this test holds the flavour picture now.
        frames();
        // Grape expects 2 because one more owner besides this test still holds its picture; the
        // other two flavours expect 1.
        EXPECT_EQ(flavourTexture->getReferenceCount(), c.flavour == icecream::kGrape ? 2u : 1u);
    }
}

TEST_F(IcreCreamStep02Test, CoveredBowlGoesInTheFridgeAndTheFrozenFlavourIsHandedOn) {
    upToTheFlavour(icecream::kMint);
    ToolSprite* bowl = m_step->getLargeBowl();
    dropOnLargeBowl(m_step->getFlavourBowl());
    // Six pouring frames, then the 0.7 s slide of the empty bowl. The cover starts when this is
    // over, which is also where kBowlFreeSeconds begins.
    wait(6 * Step::kPourFrameSeconds + 0.7f + 0.05f);
    ASSERT_EQ(m_step->getPouredCount(), 2);

    engine::Sprite* cover = lastInBowl();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(shows(cover, "images/iceCream/pouring/cover.png"));
    EXPECT_EQ(cover->getLocalZOrder(), 5);
    wait(0.85f);
    EXPECT_EQ(cover->getPosition(), engine::Point(121.f, 71.f));
    // Mid-wobble, and not yet draggable: it neither moves nor rises.
    wait(0.5f);
    EXPECT_NE(bowl->getRotation(), 0.f);
    const engine::Point bowlAt = bowl->getPosition();
    drag(centreOf(bowl), layout(200.f, 515.5f));
    EXPECT_EQ(bowl->getPosition(), bowlAt);
    EXPECT_FALSE(bowl->isDrag());
    // Takes off both waits since the cover started and 8 frames for the drag in between, so the
    // clock ends just past the 4.3 s.
    wait(kBowlFreeSeconds - 0.85f - 0.5f - 8.f / 60.f);
    EXPECT_EQ(bowl->getRotation(), 0.f);
    EXPECT_TRUE(bowl->isDrag());
    EXPECT_TRUE(bowl->isDragBack());
    EXPECT_FALSE(m_step->getHandHint()->isVisible());

    // Into the fridge.
    m_harness.audio().clear();
    dragNode(bowl, centreOf(m_step->getFridge()));
    EXPECT_FALSE(bowl->isVisible());
    // The dragged bowl is only hidden; a separate sprite stands in the fridge, vanishes when the
    // door shuts and is seen again when it opens.
    engine::Sprite* frozen = m_step->getFridgeBowl();
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(shows(frozen, "images/iceCream/pouring/bowl_8.png"));
    EXPECT_EQ(frozen->getPosition(), layout(200.f, 535.5f));
    EXPECT_TRUE(frozen->isVisible());
    wait(0.55f);
    EXPECT_FALSE(frozen->isVisible());
    EXPECT_TRUE(shows(m_step->getFridge(), "images/iceCream/pouring/fridgeClose.png"));
    engine::Sprite* clock = m_step->getClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->getChildrenCount(), 3u);
    wait(1.8f);
    EXPECT_EQ(clock->getPosition(), layout(685.5f, 460.f));
    EXPECT_TRUE(playedEffect("sounds/timer.mp3"));
    // By now 7.75 s have been waited since the drop: the door is open again, yet the game has not
    // been told. The next 0.25 s must bring the hand-over, so both sides of that moment are
    // checked.
    wait(2.9f + 1.5f + 1.f);
    EXPECT_TRUE(shows(m_step->getFridge(), "images/iceCream/pouring/fridge.png"));
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(game()->getDecoration(), nullptr);
    EXPECT_EQ(g_iProjectType, kProjectNone);

    wait(0.25f);
    EXPECT_EQ(g_iProjectType, kProjectIceCream);
    ASSERT_NE(game()->getDecoration(), nullptr);
    // Mint was passed in on entry, so this shows the flavour travelling through the whole step
    // unchanged.
    EXPECT_EQ(game()->getDecoration()->getFlavorType(), icecream::kMint);
    EXPECT_EQ(game()->getFlowState(), GameLayer::FlowState::kDecorationPrepared);
    EXPECT_TRUE(game()->getNextBtn()->isVisible());
}

TEST_F(IcreCreamStep02Test, AFlavourOutOfRangeIsLoggedAndFreezesAsGrape) {
    // One value lies below the range and one above. The log line must name the value, so the line
    // of the first round cannot satisfy the second.
    for (int flavour : {-1, 9}) {
        Step* step = showStep(Step::create(startGame(), flavour));
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->getFlavour(), icecream::kGrape);
        EXPECT_TRUE(m_harness.log().containsSubstring("IcreCreamStep02: no flavour " +
                                                      std::to_string(flavour)));
    }
}

// Runs the same helpers on a 4:3 screen, where pieces tied to an edge and pieces tied to the
// layout end up in different places.
class WideIcreCreamStep02Test : public IcreCreamStep02Test {
protected:
    WideIcreCreamStep02Test() : IcreCreamStep02Test(engine::Size(1024.f, 768.f)) {}
};

TEST_F(WideIcreCreamStep02Test, EdgePlacedPiecesFollowTheScreensEdges) {
    ASSERT_NE(enter(icecream::kBanana), nullptr);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Without a screen taller than 640 the checks below would hold even for pieces that ignore the
    // edges.
    EXPECT_GT(visible.height, 640.f);
    engine::Node* cabinet = nullptr;
    engine::Node* table = nullptr;
    // Finds the two pieces by their pictures. A child that is no sprite is handed to shows as
    // null.
    for (engine::Node* child : m_step->getBackGroundLayer()->getChildren()) {
        if (shows(dynamic_cast<engine::Sprite*>(child), "images/iceCream/pouring/cabinet.png")) {
            cabinet = child;
        }
        if (shows(dynamic_cast<engine::Sprite*>(child), "images/iceCream/pouring/table.png")) {
            table = child;
        }
    }
    ASSERT_NE(cabinet, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_FLOAT_EQ(cabinet->getWorldBoundingBox().getMaxX(), visible.width - 20.f);
    EXPECT_EQ(cabinet->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(table->getWorldBoundingBox().getMinY(), 0.f);
    EXPECT_EQ(table->getLocalZOrder(), 3);
    EXPECT_LT(m_step->getIce()->getWorldBoundingBox().getMaxX(), 0.5f);
    wait(4.05f);
    // Proves that the layout really shifts on this screen; the equality below alone would also
    // hold if layout returned its input.
    EXPECT_GT(m_step->getLargeBowl()->getPosition().y, 290.f);
    EXPECT_EQ(m_step->getLargeBowl()->getPosition(), layout(730.f, 290.f));
}

}  // namespace
