// A whole game paused three times with its GL context lost and made again (while mixing a
// recoloured flavour, while eating after bites, in the gallery) draws every screenshot as the
// same game played without pauses does, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/recipes/IceCreamFlavours.h"
#include "PlayedGame.h"
#include "Screenshot.h"
#include "WholeGames.h"

namespace e2e {
namespace {

size_t countOf(const std::vector<std::string>& lines, const std::string& text) {
    size_t count = 0;
    for (const std::string& line : lines)
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

TEST(ContextLossGameTest, EveryStageDrawsTheSameFramesAfterPausesThatLostTheContext) {
    const ScreenShape shape{960, 640};
    // Mint: its mixing pictures are grape's recoloured in memory.
    const GameFlavours flavours{-1, icecream::kMint};
    ASSERT_TRUE(icecream::isShifted(flavours.iceCream));
    GamePlayer player;
    const GameRecord plain = player.play(shape, wholeGame(shape, flavours), "plain");
    const GameRecord paused = player.play(shape, wholeGame(shape, flavours, true), "paused");
    for (const GameRecord* g : {&plain, &paused}) {
        ASSERT_EQ(g->processEnd, "exit 0") << g->timeline();
        ASSERT_TRUE(g->reached("home-after-gallery")) << g->timeline();
    }
    EXPECT_EQ(countOf(paused.log, "GL context lost and made again"), 3u);
    EXPECT_EQ(countOf(plain.log, "GL context lost and made again"), 0u);
    // The pictures made in memory came back from their copies: nothing is said to be lost.
    std::vector<std::string> problems = paused.problems;
    for (std::string& problem : problems)
        for (size_t at; (at = problem.find("/paused/")) != std::string::npos;)
            problem.replace(at, 8, "/plain/");
    EXPECT_EQ(problems, plain.problems);
    for (const char* shot : {"ice-stirred.png", "ice-cooked.png", "ice-decorated.png",
                             "ice-eating.png", "ice-bitten.png", "gallery.png"}) {
        const std::string expected = readFile(plain.path(shot));
        ASSERT_FALSE(expected.empty()) << shot;
        EXPECT_EQ(hashOf(readFile(paused.path(shot))), hashOf(expected)) << shot;
    }
}

}  // namespace
}  // namespace e2e
