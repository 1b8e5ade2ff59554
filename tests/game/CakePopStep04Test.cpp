// The plating step: the plates and the carried piece arriving, the travelling hint, drops judged
// by the piece's lower-left corner, the added pieces in the fixed order, the piece hidden on its
// way home after a drop, and the decoration stage handed over with the treat set only after the
// fourth drop.
#include <string>

#include "CakePopBakeFixture.h"
#include "Classes/GameData.h"
#include "engine/base/RefPtr.h"

namespace {

// Goes into create() and is expected back from the decoration stage through getFlavorType().
constexpr int kFlavour = 2;  // mint

class CakePopStep04Test : public CakePopBakeFixture {
protected:
    // Compares positions in the parent's own coordinates: nodes on the content layer are checked
    // against layout() points, pieces on a plate against plain plate points. The 0.01 absorbs
    // float rounding.
    void expectAt(engine::Node* node, const engine::Point& at) {
        EXPECT_NEAR(node->getPosition().x, at.x, 0.01f);
        EXPECT_NEAR(node->getPosition().y, at.y, 0.01f);
    }
    // Adds each visibility flag as 0 or 1. It gives the total alone, so a test that cares about
    // the order must look at the pieces one by one.
    int piecesShown(CakePopStep04* step) {
        int shown = 0;
        for (int i = 0; i < CakePopStep04::kPieceCount; ++i) {
            shown += step->getAddedPiece(i)->isVisible();
        }
        return shown;
    }
};

TEST_F(CakePopStep04Test, PlatesAndPieceArriveAndTheHandShowsTheWayBeforeThePieceIsFree) {
    // Held by a reference of its own because the step is inspected before showStep puts it on the
    // stage. All positions up to that call are the starting points of the entrances.
    const engine::RefPtr<CakePopStep04> made(CakePopStep04::create(startGame(), kFlavour));
    CakePopStep04* step = made.get();
    ASSERT_NE(step, nullptr);
    engine::Sprite* left = step->getLeftPlate();
    ToolSprite* piece = step->getCarriedPiece();
    // Keeps the hand alive after the step has dropped it, so that its missing parent can still be
    // read at the end of the test.
    const engine::RefPtr<engine::Sprite> hint(step->getHandHint());
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    EXPECT_LE(left->getWorldBoundingBox().getMaxX(), 0.01f);
    EXPECT_GE(piece->getWorldBoundingBox().getMinX(), width - 0.01f);
    EXPECT_GE(step->getRightPlate()->getWorldBoundingBox().getMinX(), width - 0.01f);
    EXPECT_EQ(piece->getLocalZOrder(), CakePopStep04::kCarriedPieceZOrder);
    EXPECT_EQ(hint->getLocalZOrder(), CakePopStep04::kHandHintZOrder);
    EXPECT_FALSE(hint->isVisible());
    expectAt(hint.get(), layout(770.f, 240.f));

    // Four balls in front, four hidden added pieces behind them, tagged in their order.
    int balls = 0;
    // Children are sorted by picture: whatever is not a ball of this flavour has to be a hidden
    // piece, so a stray child fails the test.
    for (engine::Node* child : left->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        ASSERT_NE(sprite, nullptr);
        if (shows(sprite, flavorImagePath[kFlavour])) {
            ++balls;
            EXPECT_TRUE(sprite->isVisible());
            EXPECT_EQ(sprite->getLocalZOrder(), CakePopStep04::kBallZOrder);
        } else {
            EXPECT_TRUE(shows(sprite, CakePopStep04::kAddedPiecePicture));
            EXPECT_EQ(sprite->getLocalZOrder(), CakePopStep04::kAddedPieceZOrder);
        }
    }
    EXPECT_EQ(balls, 4);
    EXPECT_EQ(piecesShown(step), 0);
    expectAt(step->getAddedPiece(2), engine::Point(235.f, 75.f));
    expectAt(step->getAddedPiece(3), engine::Point(120.f, 60.f));

    showStep(step);
    // The checkpoints, counted from the showing and leaving out the slack: 1.2 s everything has
    // arrived, 1.6 s the drop target is set, 2.6 s the hand is over the left plate, 2.8 s the hand
    // is gone and the piece is free.
    wait(1.2f + kSlack);
    expectAt(left, layout(369.5f, 223.5f));
    expectAt(step->getRightPlate(), layout(770.f, 257.f));
    expectAt(piece, layout(770.f, 257.f));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(piece->getRects().empty());
    wait(0.4f);
    ASSERT_EQ(piece->getRects().size(), 1u);
    // The target is the plate's box at its resting place; a box taken during the entrance would
    // lie too far left.
    EXPECT_EQ(piece->getRects()[0], left->getWorldBoundingBox());
    EXPECT_TRUE(piece->isEventCancelled());
    wait(1.f);
    // The hand has travelled from x 770 to the left plate's x, 369.5, ending 8 points below the
    // plate's centre (223.5 - 8 = 215.5).
    expectAt(hint.get(), layout(369.5f, 215.5f));
    EXPECT_TRUE(piece->isEventCancelled());
    EXPECT_EQ(hint->getParent(), step->getContentLayer());
    wait(0.2f);
    EXPECT_EQ(hint->getParent(), nullptr);
    EXPECT_EQ(step->getHandHint(), nullptr);
    EXPECT_FALSE(piece->isEventCancelled());
    // The glide after a release ends at the original point, so it must be the resting place and
    // not the off-screen start.
    EXPECT_EQ(piece->getOriginalPoint(), piece->getPosition());
}

TEST_F(CakePopStep04Test, ADropIsJudgedByThePiecesLowerLeftCornerNotByTheFinger) {
    CakePopStep04* step = showStep(CakePopStep04::create(startGame(), kFlavour));
    ASSERT_NE(step, nullptr);
    wait(kPieceReady + kSlack);
    ToolSprite* piece = step->getCarriedPiece();
    const engine::Rect plate = step->getLeftPlate()->getWorldBoundingBox();
    // The finger holds the piece in its middle, (60, 50) from the corner.
    const engine::Point grip(piece->getContentSize().width / 2.f,
                             piece->getContentSize().height / 2.f);
    // With the finger 60 right of and 50 above the corner, a corner 10 left of the plate puts the
    // finger 50 inside its left edge, yet nothing is added. In the third row the finger is 30 past
    // the right edge and 45 above the top, yet the drop counts. The last row shows that the edge
    // itself belongs to the plate.
    const struct {
        const char* what;
        engine::Point corner;
        bool fingerOnPlate;
        bool adds;
    } drops[] = {
        {"finger on the plate, corner left of it",
         {plate.getMinX() - 10.f, plate.getMidY()},
         true,
         false},
        {"finger on the plate, corner below it",
         {plate.getMidX(), plate.getMinY() - 10.f},
         true,
         false},
        {"finger off the plate, corner inside it",
         {plate.getMaxX() - 30.f, plate.getMaxY() - 5.f},
         false,
         true},
        {"corner on the plate's edge", {plate.getMinX(), plate.getMinY()}, true, true},
    };
    int added = 0;
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.what);
        // Checks the table itself: if a picture changes size and a row no longer separates finger
        // from corner, it fails here.
        EXPECT_EQ(plate.containsPoint(drop.corner + grip), drop.fingerOnPlate);
        pieceCornerTo(step, drop.corner);
        // The total ends at 2, short of the four that finish the step, so the piece can be picked
        // up for each row.
        added += drop.adds;
        EXPECT_EQ(step->getPiecesAdded(), added);
        EXPECT_EQ(piecesShown(step), added);
        EXPECT_EQ(count("sounds/add.mp3"), added);
        EXPECT_TRUE(piece->isVisible());
        EXPECT_EQ(piece->getPosition(), piece->getOriginalPoint());
    }
}

TEST_F(CakePopStep04Test, FourDropsAddThePiecesInOrderAndOnlyTheFourthMakesItACakePop) {
    GameLayer* game = startGame();
    CakePopStep04* step = showStep(CakePopStep04::create(game, kFlavour));
    ASSERT_NE(step, nullptr);
    // The treat finished before this one stays the treat until the fourth drop.
    g_iProjectType = kProjectIceCream;
    wait(kPieceReady + kSlack);
    ToolSprite* piece = step->getCarriedPiece();
    const engine::Point home = piece->getPosition();
    const engine::Rect plate = step->getLeftPlate()->getWorldBoundingBox();
    for (int i = 0; i < CakePopStep04::kPieceCount; ++i) {
        SCOPED_TRACE(i);
        // A release outside the plate only sends the piece home, in sight.
        drag(centreOf(piece), engine::Point(plate.getMaxX() + 80.f, plate.getMidY()));
        // The finger was 80 points right of the plate, so the corner, 60 to its left, was still 20
        // outside. Checked before the wait, while the piece is on its way home.
        EXPECT_TRUE(piece->isVisible());
        wait(kGlideHome + kSlack);
        EXPECT_EQ(step->getPiecesAdded(), i);

        // Dropped on the plate: hidden all the way home, shown again there.
        const engine::Point from = centreOf(piece);
        const engine::Point to = centreOf(step->getLeftPlate());
        // Press, moves and release are separate calls so that the raised z-order can be read while
        // the piece is held.
        press(from);
        EXPECT_EQ(piece->getLocalZOrder(),
                  CakePopStep04::kCarriedPieceZOrder + kToolSpriteHeldZOrderRaise);
        moveTo((from + to) * 0.5f);
        moveTo(to);
        release(to);
        EXPECT_EQ(piece->getLocalZOrder(), CakePopStep04::kCarriedPieceZOrder);
        // Hiding, counting and showing the added piece belong to the release, not to the arrival
        // at home.
        EXPECT_FALSE(piece->isVisible());
        EXPECT_EQ(step->getPiecesAdded(), i + 1);
        for (int p = 0; p < CakePopStep04::kPieceCount; ++p) {
            EXPECT_EQ(step->getAddedPiece(p)->isVisible(), p <= i) << "piece " << p;
        }
        // For i = 0 to 2 the ice cream stays; at i = 3 the count reaches 4 and both the treat and
        // the next stage change.
        EXPECT_EQ(g_iProjectType,
                  i + 1 < CakePopStep04::kPieceCount ? kProjectIceCream : kProjectCakePop);
        EXPECT_EQ(game->isNextIsDecoration(), i + 1 == CakePopStep04::kPieceCount);
        frames(6);
        EXPECT_FALSE(piece->isVisible());
        wait(kGlideHome);
        EXPECT_TRUE(piece->isVisible());
        EXPECT_EQ(piece->getPosition(), home);
    }
    EXPECT_EQ(count("sounds/add.mp3"), 4);
    ASSERT_NE(game->getDecoration(), nullptr);
    EXPECT_EQ(game->getDecoration()->getFlavorType(), kFlavour);
    EXPECT_TRUE(game->getNextBtn()->isVisible());

    // Home on the right plate for good: it cannot be picked up again.
    EXPECT_TRUE(piece->isEventCancelled());
    // The corner is aimed at the plate's middle, where a drop would have counted before, so the
    // unchanged sound count shows that the press was not taken.
    pieceCornerTo(step, centreOf(step->getLeftPlate()));
    EXPECT_EQ(piece->getPosition(), home);
    EXPECT_EQ(count("sounds/add.mp3"), 4);

    pressNext();
    EXPECT_TRUE(game->getDecoration()->isRunning());
    EXPECT_FALSE(step->isVisible());
}

// A negative index must be refused before the picture tables are read with it.
TEST_F(CakePopStep04Test, AFlavourTheTablesDoNotHaveMakesNoStep) {
    EXPECT_EQ(CakePopStep04::create(startGame(), -3), nullptr);
    EXPECT_TRUE(m_harness.log().contains("CakePopStep04: no cake-pop flavour -3"));
}

// A 19.5:9 phone, the three steps one after the other as the player gets them.
class CakePopBakeChainTest : public CakePopBakeFixture {
protected:
    CakePopBakeChainTest() : CakePopBakeFixture(engine::Size(2340.f, 1080.f)) {}
};

TEST_F(CakePopBakeChainTest, TrayOvenAndPlatingHandTheFlavourOnToTheDecorationStage) {
    GameLayer* game = startGame();
    // The one place where the flavour is given; the later steps and the decoration stage must get
    // 4 from the step before them.
    CakePopStep02* tray = showStep(CakePopStep02::create(game, 4));
    ASSERT_NE(tray, nullptr);
    wait(kSpoonReady + kSlack);
    fillTray(tray);
    ASSERT_NE(prepared<CakePopStep03>(), nullptr);
    pressNext();
    auto* oven = dynamic_cast<CakePopStep03*>(game->getCurrentStep());
    ASSERT_NE(oven, nullptr);
    EXPECT_EQ(oven->getFlavour(), 4);
    // Each step's ready time starts when that step is shown, so the wait comes after pressNext.
    wait(kButtonReady + kSlack);
    bake(oven);
    ASSERT_NE(prepared<CakePopStep04>(), nullptr);
    pressNext();
    auto* plating = dynamic_cast<CakePopStep04*>(game->getCurrentStep());
    ASSERT_NE(plating, nullptr);
    EXPECT_FALSE(oven->isVisible());
    wait(kPieceReady + kSlack);
    plate(plating);
    EXPECT_EQ(g_iProjectType, kProjectCakePop);
    ASSERT_NE(game->getDecoration(), nullptr);
    EXPECT_EQ(game->getDecoration()->getFlavorType(), 4);
    pressNext();
    EXPECT_TRUE(game->getDecoration()->isRunning());
    EXPECT_FALSE(plating->isVisible());
    // Four portions on the tray plus four pieces on the plate, counted over the whole chain.
    EXPECT_EQ(count("sounds/add.mp3"), 8);
    EXPECT_EQ(count("sounds/timer.mp3"), 1);
}

}  // namespace
