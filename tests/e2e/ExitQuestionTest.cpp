#include <gtest/gtest.h>

#include "Expectations.h"
#include "PlayedGame.h"
#include "Screenshot.h"
#include "Trips.h"
#include "engine/base/Ref.h"

namespace e2e {
namespace {

// The dialog leaves in 0.1 s before it answers; a few frames more for the answer to end the
// loop.
constexpr uint64_t kMostFramesAfterYes = 15;

class ExitQuestionTest : public ::testing::TestWithParam<ScreenShape> {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
    GamePlayer m_player;
};

TEST_P(ExitQuestionTest, BackKeyAsksOnceNoKeepsPlayingYesEndsTheProgramWithStatusZero) {
    const ScreenShape& shape = GetParam();
    const GameRecord g = m_player.play(shape, exitQuestion(shape), "exit");
    const Taps taps(shape);

    const Checkpoint& asked = g.at("asked");
    ASSERT_EQ(asked.number("dialogs"), 1) << g.timeline();
    EXPECT_EQ(asked.text("dialog.message"), "Are you sure you want to exit the game?");
    EXPECT_TRUE(asked.flag("home.exitDialog"));
    EXPECT_TRUE(centredAt(asked.rect("dialog.frame"), shape.inArea(480.f, 320.f)));
    EXPECT_TRUE(coversWindow(asked.rect("dialog.dim"), shape.design()));
    EXPECT_TRUE(holds(asked.rect("dialog.no"), taps.dialogNo));
    EXPECT_TRUE(holds(asked.rect("dialog.yes"), taps.dialogYes));

    EXPECT_EQ(g.at("asked-again").number("dialogs"), 1) << "a second back key opened another";
    const Checkpoint& no = g.at("answered-no");
    EXPECT_EQ(no.number("dialogs"), 0);
    EXPECT_FALSE(no.flag("home.exitDialog"));
    EXPECT_EQ(no.text("scene"), asked.text("scene"));
    EXPECT_EQ(g.at("asked-once-more").number("dialogs"), 1) << "no did not re-arm the back key";

    // Yes ends the program at once: the checkpoint after it is never reached.
    EXPECT_EQ(g.processEnd, "exit 0") << g.timeline();
    EXPECT_EQ(g.status, 0);
    EXPECT_FALSE(g.reached("after-yes")) << g.timeline();
    const uint64_t yes = g.at("asked-once-more").frame;
    EXPECT_LE(g.framesDrawn - yes, kMostFramesAfterYes) << g.timeline();
    EXPECT_TRUE(g.problems.empty()) << g.timeline();

    const Screenshot shot(g.path("asked.png"), shape);
    ASSERT_TRUE(shot.isLoaded());
    // The panel's face, left of the message, is light; the dimmed home around it is dark.
    const engine::Color4B face = shot.at(shape.inArea(305.f, 320.f));
    const engine::Color4B dimmed = shot.at(shape.inArea(100.f, 500.f));
    EXPECT_GT(brightness(face), 200.f) << describe(face);
    EXPECT_LT(brightness(dimmed), 120.f) << describe(dimmed);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExitQuestionTest, ::testing::ValuesIn(screenShapes()),
                         [](const auto& info) { return shapeTestName(info.param); });

}  // namespace
}  // namespace e2e
