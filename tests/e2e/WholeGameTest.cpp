#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/FavLayer.h"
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

// A mail of the outbox as the desktop writes it: a MIME message whose subject is one RFC 2047
// word and whose parts are base64.
struct Mail {
    std::string subject;
    std::string body;
    std::string attachmentName;
    std::string attachment;
};

std::string fromBase64(const std::string& text) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const size_t value = alphabet.find(c);
        if (value == std::string::npos)
            continue;  // line breaks and the padding
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// The text of `message` after `from` up to `to`, with `next` moved past it; "" when absent.
std::string between(const std::string& message, size_t& next, const std::string& from,
                    const std::string& to) {
    const size_t start = message.find(from, next);
    if (start == std::string::npos)
        return "";
    const size_t end = message.find(to, start + from.size());
    next = end == std::string::npos ? message.size() : end;
    return message.substr(start + from.size(), next - start - from.size());
}

Mail readMail(const std::string& path) {
    const std::string message = readFile(path);
    Mail mail;
    size_t next = 0;
    mail.subject = fromBase64(between(message, next, "Subject: =?UTF-8?B?", "?="));
    mail.body =
        fromBase64(between(message, next, "Content-Transfer-Encoding: base64\r\n\r\n", "--"));
    mail.attachmentName = between(message, next, "filename*=UTF-8''", "\r\n");
    mail.attachment = fromBase64(between(message, next, "\r\n\r\n", "--"));
    return mail;
}

// The colour of each flavour's batter, cake balls and mixtures in the content pack, in the order
// the choosers list them.
const engine::Color4B kCakePopColours[] = {
    {0xf2, 0xd4, 0x9b, 255}, {0xc0, 0x8a, 0x62, 255}, {0x9f, 0xdc, 0xc0, 255},
    {0xf5, 0x9a, 0xb2, 255}, {0xfb, 0xec, 0xb8, 255}, {0x7e, 0x4e, 0x30, 255},
};
const engine::Color4B kIceCreamColours[] = {
    {0xee, 0x90, 0xa8, 255}, {0xef, 0xc9, 0x98, 255}, {0x7b, 0x4b, 0x2a, 255},
    {0xd6, 0xb4, 0x8f, 255}, {0xf3, 0xcf, 0xa4, 255}, {0xee, 0xd3, 0x90, 255},
    {0x99, 0xd9, 0xe5, 255}, {0xba, 0xe5, 0x99, 255}, {0xc4, 0x90, 0xee, 255},
};

// Within `tolerance` of `want` in every channel.
bool nearColour(const engine::Color4B& c, const engine::Color4B& want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

// `amount` of the way from the colour to white.
engine::Color4B lightened(const engine::Color4B& c, float amount) {
    const auto channel = [amount](uint8_t v) {
        return static_cast<uint8_t>(static_cast<float>(v) + (255.f - v) * amount + 0.5f);
    };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

bool greenish(const engine::Color4B& c) {
    return c.g > c.r + 30 && c.g > c.b + 30;
}

// The stage's shot shows the treat in its flavour's colour at these points of the 960 x 640
// area: the batter in the tray's four hollows, the four baked balls on the oven's tray, the four
// balls moved onto the cups of the plate, the stirred mixture in the dish.
struct FlavourProbe {
    std::string shot;
    std::vector<engine::Point> points;
    // How many of the points must show it: the mixture's swirl lines may cross one.
    size_t needed;
    // The first step's bowl and batter keep to the bottom edge, not the centred area.
    bool fromBottom = false;
};

const std::vector<FlavourProbe>& flavourProbes(bool cake) {
    static const std::vector<FlavourProbe> cakePop = {
        {"cake-batter.png", {{400.f, 290.f}}, 1, true},
        {"cake-tray.png", {{285.f, 300.f}, {225.f, 268.f}, {355.f, 275.f}, {295.f, 245.f}}, 4},
        {"cake-baked.png", {{410.f, 242.f}, {457.f, 242.f}, {503.f, 242.f}, {550.f, 242.f}}, 4},
        {"cake-cooked.png", {{305.f, 260.f}, {405.f, 280.f}, {295.f, 175.f}, {410.f, 190.f}}, 4},
    };
    static const std::vector<FlavourProbe> iceCream = {
        {"ice-stirred.png", {{400.f, 340.f}, {480.f, 340.f}, {560.f, 300.f}}, 2},
    };
    return cake ? cakePop : iceCream;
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

        // Pixel probes. Every cooking step shows the treat in its flavour's colour.
        const GameFlavours& f = GetParam().flavours;
        // The cake pop's batter and balls are drawn a fifth of the way to white from the
        // flavour's colour (their light top), give or take 30 for the shading. The ice cream's
        // mixture shows through the dish's tinted glass and its stirring streaks, which move a
        // channel by up to about 55: give or take 60. Both keep out the dishes' blues and greys
        // and the flavours of other colours (plain and vanilla, or the light ones, are alike).
        const engine::Color4B flavour =
            cake ? lightened(kCakePopColours[f.cakePop], 0.2f) : kIceCreamColours[f.iceCream];
        const int tolerance = cake ? 30 : 60;
        for (const FlavourProbe& probe : flavourProbes(cake)) {
            const Screenshot picture(g.path(probe.shot), shape());
            ASSERT_TRUE(picture.isLoaded()) << probe.shot;
            size_t shown = 0;
            std::string seen;
            for (const engine::Point& point : probe.points) {
                const engine::Point at = shape().inArea(point.x, point.y);
                const engine::Color4B c = picture.at({at.x, probe.fromBottom ? point.y : at.y});
                shown += nearColour(c, flavour, tolerance);
                seen += " " + describe(c);
            }
            EXPECT_GE(shown, probe.needed)
                << probe.shot << " wants " << describe(flavour) << ", shows" << seen;
        }
        // And what only shows once each step's work is done, of colours no flavour changes.
        if (cake) {
            // The mixer, which comes in after the fifth pour (held to the bottom edge like the
            // bowl): its pink, red more than 50 above green and 30 above blue.
            const engine::Color4B mixer = Screenshot(g.path("cake-batter.png"), shape())
                                              .at({shape().inArea(540.f, 0.f).x, 500.f});
            EXPECT_GT(mixer.r, mixer.g + 50) << describe(mixer);
            EXPECT_GT(mixer.r, mixer.b + 30) << describe(mixer);
            // The open oven's dark brown inside, shown once the tray is in: dark (a mean below
            // 110) and red more than 40 above blue.
            const engine::Color4B oven =
                Screenshot(g.path("cake-baked.png"), shape()).at(shape().inArea(480.f, 360.f));
            EXPECT_LT(brightness(oven), 110.f) << describe(oven);
            EXPECT_GT(oven.r, oven.b + 40) << describe(oven);
            // The purple paper cups left on the right plate: red and blue each more than 25
            // above green.
            const engine::Color4B cups =
                Screenshot(g.path("cake-cooked.png"), shape()).at(shape().inArea(770.f, 250.f));
            EXPECT_GT(cups.r, cups.g + 25) << describe(cups);
            EXPECT_GT(cups.b, cups.g + 25) << describe(cups);
        } else {
            // The bowl of ice cream in the freezer: white, every channel above 230, where the
            // empty compartment is cyan with red below 200.
            const engine::Color4B bowl =
                Screenshot(g.path("ice-cooked.png"), shape()).at(shape().inArea(200.f, 560.f));
            EXPECT_GT(std::min({bowl.r, bowl.g, bowl.b}), 230) << describe(bowl);
        }
        // The last cooking step and the decoration stage show the green next button at the
        // right edge: green more than 30 above red and blue (of 255).
        for (const std::string& stage : {p + "cooked.png", p + "decorated.png"}) {
            const Screenshot picture(g.path(stage), shape());
            ASSERT_TRUE(picture.isLoaded()) << stage;
            const engine::Color4B c = picture.at(engine::Point(window.width - 40.f, 120.f));
            EXPECT_TRUE(greenish(c)) << stage << " " << describe(c);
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
    // Every mail went to the outbox (no mail program is looked for in these games): one from
    // each eating stage with its picture, then two from the gallery, each with the thumbnail
    // selected when its button was pressed.
    std::vector<Mail> mails;
    const std::string saved = "mail saved to ";
    for (const std::string& line : g.log) {
        const size_t at = line.find(saved);
        if (at != std::string::npos)
            mails.push_back(readMail(line.substr(at + saved.size())));
    }
    ASSERT_EQ(mails.size(), treats().size() + 2) << g.timeline();
    for (size_t i = 0; i < treats().size(); ++i) {
        const std::string treat = treats()[i] == "cake-" ? "Cake Pop" : "Ice Cream";
        EXPECT_EQ(mails[i].subject, "Check out the " + treat);
        EXPECT_EQ(mails[i].attachmentName, "Yumbelle.png");
        EXPECT_EQ(mails[i].attachment.substr(0, 4), "\x89PNG");
    }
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

    // Home: the play button's green ring, 70 points left of its middle, and the title's pink
    // (red more than 80 above green) high in the middle.
    const Screenshot home(g.path("home.png"), shape());
    ASSERT_TRUE(home.isLoaded());
    const engine::Color4B ring = home.at(shape().inArea(424.5f, 284.f));
    EXPECT_TRUE(greenish(ring)) << describe(ring);
    const engine::Color4B title = home.at(shape().inArea(480.f, 590.f));
    EXPECT_GT(title.r, title.g + 80) << describe(title);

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
    // The scrolled strip selects its last favourite: that one is mailed, then deleted; the
    // mail after the delete carries the first, the one left, byte for byte.
    const Mail& scrolled = mails[treats().size()];
    const Mail& afterDelete = mails[treats().size() + 1];
    for (const Mail* mail : {&scrolled, &afterDelete}) {
        EXPECT_EQ(mail->subject, "Check out the Yumbelle");
        EXPECT_EQ(mail->body,
                  "I just made app from the link below and see if you can make a better one!");
        EXPECT_TRUE(isMillisecondName(mail->attachmentName, ".png")) << mail->attachmentName;
    }
    ASSERT_FALSE(pictures.empty());
    EXPECT_GT(scrolled.attachmentName, pictures.back());
    EXPECT_FALSE(fs::exists(root + "/fav/thumbnail/" + scrolled.attachmentName));
    EXPECT_EQ(afterDelete.attachmentName, pictures.front());
    EXPECT_EQ(afterDelete.attachment, readFile(root + "/fav/thumbnail/" + pictures.front()));
    const Checkpoint& last = g.at("home-after-gallery");
    EXPECT_EQ(kindOf(last.text("scene")), "Home");
    EXPECT_EQ(last.text("stack"), last.text("scene"));

    // Drawing only what changed shows the same pictures as drawing every pixel of every frame:
    // the player drew every shot again whole and found it the same (or the game's status above
    // would be 1, with the shot named among its problems).
    size_t shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(g.shotsFolder)) {
        EXPECT_EQ(entry.path().extension(), ".png");
        ++shots;
    }
    EXPECT_GE(shots, 5u);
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
