#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Expectations.h"
#include "PlayedGame.h"
#include "Screenshot.h"
#include "Trips.h"
#include "engine/base/Ref.h"

namespace e2e {
namespace {

// 1.2 s of 1/60 s frames; the fade's own float sums may end it a frame either way.
constexpr uint64_t kFadeFrames = 72;
constexpr uint64_t kFadeSlack = 1;
// The desktop has no ads: the show is refused, the load fails on the next frame and the wait
// sees that on the frame after.
constexpr uint64_t kLongestAdWaitFrames = 3;

// The whole trip on a shape, played once per test process and shared by its tests.
const GameRecord& tripOn(const ScreenShape& shape) {
    static GamePlayer player;
    static std::map<std::string, GameRecord> games;
    auto found = games.find(shape.name());
    if (found == games.end())
        found =
            games.emplace(shape.name(), player.play(shape, wholeTrip(shape), shape.name())).first;
    return found->second;
}

// Pixel probes. The clear colour is opaque black, so a black pixel means nothing was drawn
// there; the pictures are light, so a mean above 40 is drawn art whatever the content pack.
bool drawn(const engine::Color4B& c) {
    return brightness(c) > 40.f;
}

bool greenish(const engine::Color4B& c) {
    return c.g > c.r + 30 && c.g > c.b + 30;
}

class WholeTripTest : public ::testing::TestWithParam<ScreenShape> {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }

    const ScreenShape& shape() const { return GetParam(); }
    engine::Size window() const { return shape().design(); }
    const GameRecord& game() const { return tripOn(shape()); }
    const Checkpoint& at(const std::string& name) const { return game().at(name); }
    std::string sceneAt(const std::string& name) const { return at(name).text("scene"); }

    // The screenshot has the frame's size and picture at all four corners.
    void expectFilled(const std::string& name) const {
        SCOPED_TRACE(name);
        const Screenshot shot(game().path(name), shape());
        ASSERT_TRUE(shot.isLoaded());
        const int w = shape().width;
        const int h = shape().height;
        EXPECT_EQ(shot.width(), w);
        EXPECT_EQ(shot.height(), h);
        for (const auto& corner : {std::make_pair(0, 0), std::make_pair(w - 1, 0),
                                   std::make_pair(0, h - 1), std::make_pair(w - 1, h - 1)}) {
            const engine::Color4B c = shot.pixel(corner.first, corner.second);
            EXPECT_TRUE(drawn(c)) << corner.first << ", " << corner.second << ": " << describe(c);
        }
    }

    // The play button's green ring, 70 points left of its middle, where the layout puts it.
    engine::Color4B playRing(const std::string& shot) const {
        return Screenshot(game().path(shot), shape()).at(shape().inArea(494.5f - 70.f, 284.f));
    }
};

TEST_P(WholeTripTest, LaunchShowsTheLoadingPictureThenHomeAndTheGalleryReturnsToIt) {
    const GameRecord& g = game();
    EXPECT_EQ(kindsOf(at("launch").text("stack")), "Loading") << g.timeline();
    const Checkpoint& loading = at("loading");
    EXPECT_EQ(kindOf(loading.text("scene")), "Loading");
    EXPECT_TRUE(near(loading.point("winSize"), engine::Point(window().width, window().height)));
    EXPECT_TRUE(near(loading.point("offset"), shape().offset()));
    EXPECT_TRUE(centredAt(loading.rect("loading.picture"), shape().inArea(480.f, 320.f)));
    EXPECT_TRUE(coversWindow(loading.rect("loading.picture"), window()));
    expectFilled("loading.png");

    // 90 frames of 1/60 s; the delay's float sum may reach 1.5 s a frame late.
    const uint64_t firstHome = g.firstFrameShowing("Home");
    EXPECT_GE(firstHome, 90u) << g.timeline();
    EXPECT_LE(firstHome, 91u) << g.timeline();
    EXPECT_EQ(g.states.front().scene, "Loading#1") << g.timeline();
    EXPECT_TRUE(g.wasReleased("Loading#1"));
    // The first home of the process shows the news rather than waiting for an ad.
    EXPECT_TRUE(g.waitsBetween("launch", "home").empty()) << g.timeline();
    EXPECT_EQ(std::count(g.log.begin(), g.log.end(), "DeviceServices::showNewsBlast"), 1);

    const Checkpoint& home = at("home");
    const std::string homeScene = home.text("scene");
    EXPECT_EQ(kindsOf(home.text("stack")), "Home");
    EXPECT_TRUE(centredAt(home.rect("home.play"), shape().inArea(494.5f, 284.f)));
    EXPECT_TRUE(centredAt(home.rect("home.fav"), shape().inArea(644.5f, 60.5f)));
    EXPECT_TRUE(centredAt(home.rect("home.more"), shape().inArea(344.5f, 60.5f)));
    EXPECT_TRUE(centredAt(home.rect("home.background"), shape().inArea(480.f, 320.f)));
    EXPECT_TRUE(coversWindow(home.rect("home.background"), window()));
    const Taps taps(shape());
    EXPECT_TRUE(holds(home.rect("home.play"), taps.play));
    EXPECT_TRUE(holds(home.rect("home.fav"), taps.favourites));
    expectFilled("home.png");
    EXPECT_TRUE(greenish(playRing("home.png"))) << describe(playRing("home.png"));

    const Checkpoint& gallery = at("gallery");
    const std::string galleryScene = gallery.text("scene");
    EXPECT_EQ(kindOf(galleryScene), "Fav");
    EXPECT_EQ(gallery.text("stack"), homeScene + "," + galleryScene);
    EXPECT_TRUE(coversWindow(gallery.rect("fav.background"), window()));
    const uint64_t fadeStart = g.firstFrameShowing("Fade>" + galleryScene, home.frame);
    const uint64_t fadeEnd = g.firstFrameShowing(galleryScene, fadeStart);
    EXPECT_NEAR(static_cast<double>(fadeEnd - fadeStart), kFadeFrames, kFadeSlack) << g.timeline();

    // The gallery's back pops it: the same home shows again, the gallery is let go.
    const Checkpoint& back = at("home-again");
    EXPECT_EQ(back.text("scene"), homeScene);
    EXPECT_EQ(back.text("stack"), homeScene);
    EXPECT_TRUE(g.wasReleased(galleryScene));
}

TEST_P(WholeTripTest, PlayWaitsForAnAdThenTheCakePopIsChosenAndItsFirstStepShown) {
    const GameRecord& g = game();
    const auto waits = g.waitsBetween("home-again", "choice");
    ASSERT_EQ(waits.size(), 1u) << g.timeline();
    EXPECT_LE(waits[0].second - waits[0].first + 1, kLongestAdWaitFrames) << g.timeline();
    expectFilled("wait.png");
    // The wait's picture covers the home screen.
    EXPECT_FALSE(greenish(playRing("wait.png"))) << describe(playRing("wait.png"));

    const Checkpoint& choice = at("choice");
    const std::string gameScene = choice.text("scene");
    EXPECT_EQ(kindOf(gameScene), "Game");
    EXPECT_EQ(choice.text("stack"), sceneAt("home") + "," + gameScene);
    // The game is entered only once the wait is over.
    const uint64_t fadeStart = g.firstFrameShowing("Fade>" + gameScene, waits[0].first);
    EXPECT_GT(fadeStart, waits[0].second) << g.timeline();
    const uint64_t fadeEnd = g.firstFrameShowing(gameScene, fadeStart);
    EXPECT_NEAR(static_cast<double>(fadeEnd - fadeStart), kFadeFrames, kFadeSlack) << g.timeline();

    // The choice in the centred design area, the buttons against the screen's corners.
    EXPECT_EQ(choice.text("game.step"), "Choose");
    EXPECT_EQ(choice.text("game.prepared"), "none");
    EXPECT_FALSE(choice.flag("game.next.visible"));
    EXPECT_TRUE(centredAt(choice.rect("choice.cake"), shape().inArea(245.f, 320.f)));
    EXPECT_TRUE(centredAt(choice.rect("choice.ice"), shape().inArea(715.f, 320.f)));
    EXPECT_TRUE(near(static_cast<float>(choice.number("choice.cake.scale")), 0.8f, 1e-4f));
    EXPECT_TRUE(centredAt(choice.rect("game.background"), shape().inArea(480.f, 320.f)));
    EXPECT_TRUE(coversWindow(choice.rect("game.background"), window()));
    const engine::Rect music = choice.rect("game.music");
    EXPECT_TRUE(near(music.getMinX(), 10.f));
    EXPECT_TRUE(near(music.getMaxY(), window().height - 10.f));
    const engine::Rect next = choice.rect("game.next");
    EXPECT_TRUE(near(next.getMaxX(), window().width - 10.f));
    EXPECT_TRUE(near(next.getMinY(), 90.f));
    const Taps taps(shape());
    EXPECT_TRUE(holds(choice.rect("choice.cake"), taps.cakePop));
    EXPECT_TRUE(holds(next, taps.next));
    expectFilled("choice.png");
    // The cake-pop card is pink and the ice-cream card blue, 120 points in from their middles.
    const Screenshot picture(g.path("choice.png"), shape());
    const engine::Color4B cake = picture.at(shape().inArea(245.f - 120.f, 320.f));
    const engine::Color4B ice = picture.at(shape().inArea(715.f - 120.f, 320.f));
    EXPECT_GT(cake.r, cake.b + 10) << describe(cake);
    EXPECT_GT(ice.b, ice.r + 10) << describe(ice);

    const Checkpoint& chosen = at("chosen");
    EXPECT_EQ(chosen.text("game.step"), "Choose");
    EXPECT_EQ(chosen.text("game.prepared"), "CakePopStep01");
    EXPECT_TRUE(chosen.flag("game.next.visible"));
    const engine::Rect centred = chosen.rect("choice.cake");
    EXPECT_TRUE(centredAt(centred, shape().inArea(480.f, 320.f)));
    // Grown from 0.8 to 1.
    EXPECT_TRUE(near(centred.size.width, choice.rect("choice.cake").size.width / 0.8f));
    EXPECT_TRUE(chosen.flag("choice.cakeMark.visible"));
    EXPECT_FALSE(chosen.flag("choice.iceMark.visible"));
    // The ice cream has slid out past the right edge, however wide the screen.
    EXPECT_GE(chosen.rect("choice.ice").getMinX(), window().width);

    const Checkpoint& step = at("first-step");
    EXPECT_EQ(step.text("scene"), gameScene);
    EXPECT_EQ(step.text("game.step"), "CakePopStep01");
    EXPECT_FALSE(step.flag("choice.visible"));
    EXPECT_FALSE(step.flag("game.next.visible"));
    EXPECT_EQ(step.number("dialogs"), 0);
    expectFilled("first-step.png");
}

TEST_P(WholeTripTest, BackKeyAsksOnceAndYesStartsANewHomeThatWaitsForAnAdAndLetsTheTripGo) {
    const GameRecord& g = game();
    const Checkpoint& asked = at("start-over");
    ASSERT_EQ(asked.number("dialogs"), 1) << g.timeline();
    EXPECT_EQ(asked.text("dialog.message"), "Do you want to start over with a new Yumbelle?");
    EXPECT_TRUE(asked.flag("game.dialogShowing"));
    EXPECT_TRUE(centredAt(asked.rect("dialog.frame"), shape().inArea(480.f, 320.f)));
    EXPECT_TRUE(coversWindow(asked.rect("dialog.dim"), window()));
    const Taps taps(shape());
    EXPECT_TRUE(holds(asked.rect("dialog.no"), taps.dialogNo));
    EXPECT_TRUE(holds(asked.rect("dialog.yes"), taps.dialogYes));
    // The dialog dims the step around it: 150 of 255 black over the picture leaves 41 % of its
    // light; 0.06 either way covers the rounding of 8-bit blending. The point is bare background
    // in the first step, below its board and left of its bowl, which move meanwhile.
    const engine::Point aside = shape().inArea(100.f, 300.f);
    const float before = brightness(Screenshot(g.path("first-step.png"), shape()).at(aside));
    const float after = brightness(Screenshot(g.path("start-over.png"), shape()).at(aside));
    ASSERT_GT(before, 0.f);
    EXPECT_NEAR(after / before, 105.f / 255.f, 0.06f) << before << " -> " << after;

    // The second back key changes nothing: still the one dialog.
    EXPECT_EQ(at("start-over-again").number("dialogs"), 1);
    for (const FrameState& state : g.states)
        EXPECT_LE(state.dialogs, 1) << "at frame " << state.frame << "\n" << g.timeline();

    const Checkpoint& home = at("new-home");
    const std::string newHome = home.text("scene");
    EXPECT_EQ(kindOf(newHome), "Home");
    EXPECT_NE(newHome, sceneAt("home"));
    EXPECT_EQ(home.text("stack"), newHome) << g.timeline();
    // Nothing of the trip is held any more: the first home and the game scene are gone.
    EXPECT_EQ(home.text("live"), newHome) << g.timeline();
    EXPECT_TRUE(g.wasReleased(sceneAt("home")));
    EXPECT_TRUE(g.wasReleased(sceneAt("choice")));
    EXPECT_EQ(home.number("dialogs"), 0);
    EXPECT_TRUE(centredAt(home.rect("home.play"), shape().inArea(494.5f, 284.f)));
    expectFilled("new-home.png");
    EXPECT_TRUE(greenish(playRing("new-home.png"))) << describe(playRing("new-home.png"));

    // This home is not the first of the process: it waits for an ad, which ends at once.
    const auto waits = g.waitsBetween("start-over-again", "new-home");
    ASSERT_EQ(waits.size(), 1u) << g.timeline();
    EXPECT_GE(waits[0].first, g.firstFrameShowing(newHome)) << g.timeline();
    EXPECT_LT(waits[0].second, home.frame) << "the wait never ended\n" << g.timeline();
    EXPECT_LE(waits[0].second - waits[0].first + 1, kLongestAdWaitFrames) << g.timeline();

    EXPECT_EQ(g.processEnd, "exit 0") << g.timeline();
    EXPECT_EQ(g.status, 0);
    EXPECT_TRUE(g.problems.empty()) << g.timeline();
}

INSTANTIATE_TEST_SUITE_P(Shapes, WholeTripTest, ::testing::ValuesIn(screenShapes()),
                         [](const auto& info) { return shapeTestName(info.param); });

// Back from the gallery the home screen finds "Fav" set by the gallery and skips its ad wait.
TEST(GalleryReturnTest, HomeWaitsForNoAdWhenTheGalleryIsLeft) {
    const GameRecord& g = tripOn(ScreenShape{960, 640});
    ASSERT_TRUE(g.reached("home-again")) << g.timeline();
    EXPECT_TRUE(g.waitsBetween("gallery", "home-again").empty()) << g.timeline();
}

}  // namespace
}  // namespace e2e
