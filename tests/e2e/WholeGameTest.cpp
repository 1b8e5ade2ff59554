#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "FavLayer.h"
#include "PlayedGame.h"
#include "Screenshot.h"
#include "WholeGames.h"
#include "engine/base/Ref.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct WholeGame {
    ScreenShape shape;
    GameFlavours flavours;
};

void PrintTo(const WholeGame& game, std::ostream* out) {
    *out << game.shape.name() << " cake pop " << game.flavours.cakePop << " ice cream "
         << game.flavours.iceCream;
}

// Every flavour of both treats over the runs, each screen shape more than once.
const std::vector<WholeGame>& wholeGames() {
    // One treat a game, so no single game runs long; the wide shapes cost the most a frame.
    static const std::vector<WholeGame> games = {
        {{960, 640}, {3, -1}},   {{1920, 1080}, {0, -1}}, {{1024, 768}, {1, -1}},
        {{2340, 1080}, {2, -1}}, {{960, 640}, {4, -1}},   {{960, 640}, {5, -1}},
        {{960, 640}, {-1, 6}},   {{1920, 1080}, {-1, 0}}, {{1024, 768}, {-1, 1}},
        {{2340, 1080}, {-1, 2}}, {{960, 640}, {-1, 3}},   {{960, 640}, {-1, 4}},
        {{960, 640}, {-1, 5}},   {{960, 640}, {-1, 7}},   {{960, 640}, {-1, 8}},
    };
    return games;
}

struct PictureSize {
    int width = 0;
    int height = 0;
    int colourType = -1;
};

// The IHDR of a PNG file: width, height and colour type (2 is RGB without alpha).
PictureSize pngSize(const std::string& path) {
    const std::string bytes = readFile(path);
    PictureSize size;
    if (bytes.size() < 26 || bytes.compare(1, 3, "PNG") != 0)
        return size;
    auto word = [&bytes](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<int>(v);
    };
    size.width = word(16);
    size.height = word(20);
    size.colourType = static_cast<unsigned char>(bytes[25]);
    return size;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool isMillisecondName(const std::string& name, const std::string& extension) {
    if (name.size() <= extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    const std::string stem = name.substr(0, name.size() - extension.size());
    // The scripted clock starts at 2020-01-01 00:00:00 UTC: 1577836800000 ms.
    return stem.size() == 13 && std::all_of(stem.begin(), stem.end(), ::isdigit) &&
           std::stoll(stem) >= 1577836800000LL;
}

class WholeGameTest : public ::testing::TestWithParam<WholeGame> {
protected:
    // The screenshots' pictures are released with the pool, which no frame loop drains here.
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }

    const ScreenShape& shape() const { return GetParam().shape; }
    std::vector<std::string> treats() const {
        std::vector<std::string> prefixes;
        if (GetParam().flavours.cakePop >= 0)
            prefixes.push_back("cake-");
        if (GetParam().flavours.iceCream >= 0)
            prefixes.push_back("ice-");
        return prefixes;
    }
};

TEST_P(WholeGameTest, PlaysEveryStageAndKeepsWhatThePlayerShared) {
    GamePlayer player;
    const GameRecord g = player.play(shape(), wholeGame(shape(), GetParam().flavours), "game");
    ASSERT_EQ(g.processEnd, "exit 0") << g.timeline();
    EXPECT_EQ(g.status, 0);
    // The eating stage's brush warns of each dot it stamps, as it is meant to; nothing else.
    for (const std::string& problem : g.problems)
        EXPECT_NE(problem.find("Dot use this function frequently"), std::string::npos) << problem;
    ASSERT_TRUE(g.reached("home-after-gallery")) << g.timeline();

    const engine::Size window = shape().design();
    for (const std::string& p : treats()) {
        SCOPED_TRACE(p);
        const bool cake = p == "cake-";
        const std::string treat = cake ? "Cake Pop" : "Ice Cream";
        EXPECT_EQ(g.at(p + "flavours").text("game.step"),
                  cake ? "CakePopStep01" : "IceCreamStep01");
        const Checkpoint& cooked = g.at(p + "cooked");
        EXPECT_TRUE(cooked.flag("game.next.visible")) << g.timeline();
        const Checkpoint& asked = g.at(p + "reset-asked");
        EXPECT_EQ(asked.number("dialogs"), 1);
        EXPECT_EQ(asked.text("dialog.message"),
                  "Are you sure you want to reset your " + treat + "?");
        EXPECT_EQ(g.at(p + "reset").number("dialogs"), 0);
        EXPECT_EQ(g.at(p + "favourite").text("dialog.message"),
                  "Your " + treat + " has been added to your favorites!");
        EXPECT_EQ(g.at(p + "album").text("dialog.message"),
                  "Your " + treat + " has been added to the album!");
        EXPECT_EQ(g.at(p + "mailed").number("dialogs"), 0);
        // Start over lets every scene of the treat go: the new home is all the game holds.
        const Checkpoint& home = g.at(p + "home");
        EXPECT_EQ(kindOf(home.text("scene")), "Home");
        EXPECT_EQ(home.text("live"), home.text("scene")) << g.timeline();

        // Pixel probes. The last cooking step and the decoration stage show the green next
        // button at the right edge: green more than 30 above red and blue (of 255).
        for (const std::string& stage : {p + "cooked.png", p + "decorated.png"}) {
            const Screenshot picture(g.path(stage), shape());
            ASSERT_TRUE(picture.isLoaded()) << stage;
            const engine::Color4B c = picture.at(engine::Point(window.width - 40.f, 120.f));
            EXPECT_GT(c.g, c.r + 30) << stage << " " << describe(c);
            EXPECT_GT(c.g, c.b + 30) << stage << " " << describe(c);
        }
        // The eating stage's tablecloth, low on the left, is checked red and white:
        // its red squares are far redder than blue (more than 40 apart of 255).
        const Screenshot eating(g.path(p + "eating.png"), shape());
        ASSERT_TRUE(eating.isLoaded());
        bool red = false;
        for (float x = 150.f; x < 250.f; x += 10.f) {
            const engine::Color4B c = eating.at(shape().inArea(x, 150.f));
            red = red || c.r > c.b + 40;
        }
        EXPECT_TRUE(red) << "no red square on the tablecloth";
        // A bite shows the background through the treat: the bitten picture differs from the
        // whole one somewhere along the bites.
        EXPECT_NE(readFile(g.path(p + "eating.png")), readFile(g.path(p + "bitten.png")));
    }
    int mails = 0;
    for (const std::string& line : g.log)
        mails += line.find("mail saved to") != std::string::npos ||
                 line.find("mail handed to") != std::string::npos;
    EXPECT_EQ(mails, static_cast<int>(treats().size()));

    // What a parent finds in the storage folder: two favourites per treat (the screen at its
    // visible size in whole points, no alpha) with its thumbnail at 0.65, and an album JPEG per
    // treat and one more from the gallery; the gallery's delete removed one favourite whole.
    const std::string root = player.folder() + "/game/storage/Yumbelle";
    const std::vector<std::string> pictures = filesIn(root + "/fav");
    const std::vector<std::string> thumbnails = filesIn(root + "/fav/thumbnail");
    EXPECT_EQ(pictures, thumbnails);
    EXPECT_EQ(pictures.size(), 2 * treats().size() - 1);
    for (const std::string& name : pictures) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(isMillisecondName(name, ".png"));
        const PictureSize picture = pngSize(root + "/fav/" + name);
        EXPECT_EQ(picture.width, static_cast<int>(window.width));
        EXPECT_EQ(picture.height, static_cast<int>(window.height));
        EXPECT_EQ(picture.colourType, 2);
        const PictureSize thumbnail = pngSize(root + "/fav/thumbnail/" + name);
        EXPECT_EQ(thumbnail.width, static_cast<int>(picture.width * 0.65f));
        EXPECT_EQ(thumbnail.height, static_cast<int>(picture.height * 0.65f));
        EXPECT_EQ(thumbnail.colourType, 2);
    }
    const std::vector<std::string> album = filesIn(root);
    EXPECT_EQ(album.size(), treats().size() + 1);
    for (const std::string& name : album) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(isMillisecondName(name, ".jpg"));
        EXPECT_EQ(readFile(root + "/" + name).compare(0, 3, "\xFF\xD8\xFF"), 0);
    }

    // The gallery: its pale pink background left of the strip (red 5 or more above green, and
    // bright), the album's dialog, the delete question, and home again.
    const Checkpoint& gallery = g.at("gallery");
    EXPECT_EQ(kindOf(gallery.text("scene")), "Fav");
    const Screenshot strip(g.path("gallery.png"), shape());
    const engine::Color4B background = strip.at(shape().inArea(60.f, 400.f));
    EXPECT_GE(background.r, background.g + 5) << describe(background);
    EXPECT_GT(brightness(background), 200.f) << describe(background);
    EXPECT_EQ(g.at("gallery-album").text("dialog.message"), FavLayer::kAlbumDone);
    EXPECT_EQ(g.at("gallery-delete-asked").text("dialog.message"), FavLayer::kDeleteQuestion);
    EXPECT_EQ(g.at("gallery-deleted").number("dialogs"), 0);
    const Checkpoint& last = g.at("home-after-gallery");
    EXPECT_EQ(kindOf(last.text("scene")), "Home");
    EXPECT_EQ(last.text("stack"), last.text("scene"));
}

INSTANTIATE_TEST_SUITE_P(Flavours, WholeGameTest, ::testing::ValuesIn(wholeGames()),
                         [](const auto& info) {
                             const GameFlavours& f = info.param.flavours;
                             return "S" + info.param.shape.name() +
                                    (f.cakePop >= 0 ? "_CakePop" + std::to_string(f.cakePop) : "") +
                                    (f.iceCream >= 0 ? "_IceCream" + std::to_string(f.iceCream)
                                                     : "");
                         });

}  // namespace
}  // namespace e2e
