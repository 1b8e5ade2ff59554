#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PlayedGame.h"
#include "WholeGames.h"

namespace e2e {
namespace {

// Five whole games in one process, as a child plays one after another: the treats alternate,
// the third brings a flavour not played before, the last two play flavours played before.
const std::vector<GameFlavours>& games() {
    static const std::vector<GameFlavours> played = {
        {0, -1}, {-1, 4}, {5, -1}, {-1, 4}, {0, -1},
    };
    return played;
}

// The checkpoints of game n (from 0): "1-cake-...", "2-ice-...".
std::string prefixOf(size_t n) {
    return std::to_string(n + 1) + (games()[n].cakePop >= 0 ? "-cake-" : "-ice-");
}

std::string homeOf(size_t n) {
    return prefixOf(n) + "home";
}

// The scenes on the stack in the frames after `from` up to and including `to`.
std::set<std::string> scenesBetween(const GameRecord& g, uint64_t from, uint64_t to) {
    std::set<std::string> seen;
    for (const FrameState& state : g.states) {
        if (state.frame <= from || state.frame > to)
            continue;
        std::istringstream stack(state.stack);
        std::string id;
        while (std::getline(stack, id, ','))
            seen.insert(id.compare(0, 5, "Fade>") == 0 ? id.substr(5) : id);
    }
    return seen;
}

TEST(GamesInARowTest, FiveWholeGamesLetEveryScreenGoAndLeaveTheGameTheSameSize) {
    // A small 3:2 phone: the 960 x 640 layout at half scale, a quarter of the pixels to draw
    // a frame, so that the sanitizer build plays these games in CI's time too.
    const ScreenShape shape{480, 320};
    GamePlayer player;
    const GameRecord g = player.play(shape, gamesInARow(shape, games()), "row");
    ASSERT_EQ(g.processEnd, "exit 0") << g.timeline();
    EXPECT_EQ(g.status, 0);
    // The eating stage's brush warns of each dot it stamps, as it is meant to; nothing else.
    for (const std::string& problem : g.problems)
        EXPECT_NE(problem.find("Dot use this function frequently"), std::string::npos) << problem;
    ASSERT_TRUE(g.reached(homeOf(games().size() - 1))) << g.timeline();

    std::string previousHome = g.at("home").text("scene");
    uint64_t previousFrame = g.at("home").frame;
    for (size_t n = 0; n < games().size(); ++n) {
        SCOPED_TRACE(homeOf(n));
        const Checkpoint& home = g.at(homeOf(n));
        const std::string scene = home.text("scene");
        EXPECT_EQ(kindOf(scene), "Home");
        EXPECT_EQ(home.text("stack"), scene);
        // Nothing of this game or the ones before is held: the new home is all that lives.
        EXPECT_EQ(home.text("live"), scene) << g.timeline();
        EXPECT_EQ(home.number("dialogs"), 0);
        const std::set<std::string> played = scenesBetween(g, previousFrame, home.frame);
        EXPECT_TRUE(played.count(previousHome)) << previousHome;
        int kinds[3] = {0, 0, 0};
        for (const std::string& id : played) {
            kinds[0] += kindOf(id) == "Game";
            kinds[1] += kindOf(id) == "Eat";
            kinds[2] += kindOf(id) == "Home";
            if (id != scene) {
                EXPECT_TRUE(g.wasReleased(id)) << id << " was never let go";
            }
        }
        EXPECT_EQ(kinds[0], 1) << "cooking scenes in the game";
        EXPECT_EQ(kinds[1], 1) << "eating scenes in the game";
        EXPECT_EQ(kinds[2], 2) << "the home it started from and the new one";
        EXPECT_EQ(g.at(prefixOf(n) + "cooked").text("game.next.visible"), "1");
        EXPECT_EQ(g.at(prefixOf(n) + "favourite").number("dialogs"), 1);
        previousHome = scene;
        previousFrame = home.frame;
    }

    // The first game of each treat loads its pictures; from the second game on, every game
    // leaves the scene tree (and every node made), the listeners, the schedules, the running
    // actions, the textures outside the cache and the open files as it found them.
    const Checkpoint& second = g.at(homeOf(1));
    const auto outsideCache = [](const Checkpoint& c) {
        return c.number("liveTextures") - c.number("textures");
    };
    for (size_t n = 2; n < games().size(); ++n) {
        const Checkpoint& later = g.at(homeOf(n));
        for (const char* measure :
             {"nodes", "liveNodes", "listeners", "schedules", "actionTargets", "openFiles"})
            EXPECT_EQ(later.number(measure), second.number(measure))
                << measure << " after " << homeOf(n);
        EXPECT_EQ(outsideCache(later), outsideCache(second)) << "after " << homeOf(n);
    }
    // The cache lets go at each scene change of what nothing holds any more, so what is left
    // in it at home depends on the treat just played; from the second game of a treat on, a
    // game of that treat leaves it the size the one before did.
    for (size_t n = 3; n < games().size(); ++n)
        EXPECT_EQ(g.at(homeOf(n)).number("textures"), g.at(homeOf(n - 2)).number("textures"))
            << "textures after " << homeOf(n);
    const Checkpoint& first = g.at(homeOf(0));
    for (const char* measure : {"nodes", "listeners", "schedules", "actionTargets", "openFiles"})
        EXPECT_EQ(first.number(measure), second.number(measure)) << measure;
}

}  // namespace
}  // namespace e2e
