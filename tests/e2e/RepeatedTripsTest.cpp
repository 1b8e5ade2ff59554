#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayedGame.h"
#include "Trips.h"

namespace e2e {
namespace {

constexpr int kTrips = 5;

std::string tripName(int trip) {
    return "trip-" + std::to_string(trip);
}

// Trips from home into the cooking flow and back by the start-over question, again and again:
// each ends on a new home scene with nothing of the earlier trips kept.
TEST(RepeatedTripsTest, EveryTripEndsOnOneNewHomeAndTheGameStaysTheSameSize) {
    const ScreenShape shape{1920, 1080};
    Script script;
    script.wait(2.f).check(tripName(0));
    for (int trip = 1; trip <= kTrips; ++trip)
        script.append(startOverTrip(shape, tripName(trip)));
    GamePlayer player;
    const GameRecord g = player.play(shape, script, "trips");
    ASSERT_EQ(g.processEnd, "exit 0") << g.timeline();
    EXPECT_TRUE(g.problems.empty()) << g.timeline();

    std::vector<std::string> homes;
    for (int trip = 0; trip <= kTrips; ++trip) {
        SCOPED_TRACE(tripName(trip));
        const Checkpoint& home = g.at(tripName(trip));
        const std::string scene = home.text("scene");
        EXPECT_EQ(kindOf(scene), "Home");
        EXPECT_EQ(home.text("stack"), scene);
        EXPECT_EQ(home.text("live"), scene) << g.timeline();
        homes.push_back(scene);
        if (trip > 0) {
            EXPECT_EQ(g.at(tripName(trip) + "-step").text("game.step"), "CakePopStep01");
        }
    }
    for (int trip = 0; trip < kTrips; ++trip)
        EXPECT_TRUE(g.wasReleased(homes[trip])) << homes[trip];
    int gamesReleased = 0;
    for (const auto& release : g.released)
        gamesReleased += kindOf(release.first) == "Game";
    EXPECT_EQ(gamesReleased, kTrips);

    // The first trip loads the cooking flow's pictures; from then on a trip leaves the
    // scene tree, the listeners, the schedules, the running actions and the texture cache
    // as it found them.
    const Checkpoint& first = g.at(tripName(1));
    for (int trip = 2; trip <= kTrips; ++trip) {
        const Checkpoint& later = g.at(tripName(trip));
        for (const char* measure : {"nodes", "listeners", "schedules", "actionTargets", "textures"})
            EXPECT_EQ(later.number(measure), first.number(measure))
                << measure << " after " << tripName(trip);
    }
    for (const char* measure : {"nodes", "listeners", "schedules", "actionTargets"})
        EXPECT_EQ(first.number(measure), g.at(tripName(0)).number(measure)) << measure;
}

}  // namespace
}  // namespace e2e
