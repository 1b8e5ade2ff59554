// A broken content pack never stops a game: the pictures one screen or step reads are damaged
// on disk all at once, each way a file can be broken, and the game, played through the desktop
// runner, must get past that stage and on to the next one (a stand-in at the size the content
// manifest lists keeps every button and drop place where it belongs). A header claiming the
// largest picture allowed is also tried on each picture alone. The suite plays a sample;
// scripts/bad-content.sh sets YUMBELLE_BAD_CONTENT=all for every stage and every picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PlayedGame.h"
#include "WholeGames.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

enum class Damage { Garbage, Cut, Folder, Missing, HugeHeader, HeaderAtTheLimit };
const Damage kDamages[] = {Damage::Garbage, Damage::Cut,        Damage::Folder,
                           Damage::Missing, Damage::HugeHeader, Damage::HeaderAtTheLimit};

const char* nameOf(Damage damage) {
    switch (damage) {
        case Damage::Garbage:
            return "Garbage";
        case Damage::Cut:
            return "CutShort";
        case Damage::Folder:
            return "Folder";
        case Damage::Missing:
            return "Missing";
        case Damage::HugeHeader:
            return "HeaderClaiming2To31";
        case Damage::HeaderAtTheLimit:
            return "HeaderClaiming16384";
    }
    return "?";
}

// The 960 x 640 layout at half scale: a quarter of the pixels a frame.
const ScreenShape kShape{480, 320};

// Where a game stands at a checkpoint, as far as playing on depends on it: the scenes, the step
// and the cooking flow, the dialog and the ad wait, what the stage has made of the player's
// touches (decorations placed, the share panel, the favourites listed).
std::string standing(const Checkpoint& at) {
    static const char* const kKeys[] = {
        "wait",       "dialogs",        "dialog.message", "home.exitDialog",
        "game.step",  "game.prepared",  "game.flow",      "game.next.visible",
        "deco.items", "eat.sharePanel", "fav.count",      "fav.selected"};
    std::string text =
        "scene " +
        kindOf(at.properties.count("scene") ? at.properties.at("scene") : std::string("?")) +
        "\nstack " + kindsOf(at.properties.count("stack") ? at.properties.at("stack") : "");
    for (const char* key : kKeys) {
        if (at.has(key))
            text += std::string("\n") + key + " " + at.properties.at(key);
    }
    return text;
}

// One stage of a whole game: the pictures read since the checkpoint before `checkpoint`, which
// the game reaches once the stage is done, and the checkpoint the game reaches next (none after
// the last), with where the game stands at each when no picture is broken.
struct Stage {
    GameFlavours flavours;
    std::string checkpoint;
    std::string next;
    std::vector<std::string> pictures;
    std::string standingAtCheckpoint;
    std::string standingAtNext;
};

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < text.size()) {
        const size_t bar = std::min(text.find('|', start), text.size());
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return parts;
}

bool everything() {
    const char* mode = std::getenv("YUMBELLE_BAD_CONTENT");
    return mode && std::string(mode) == "all";
}

// The games whose stages are tried: the first flavour of each treat, or with
// YUMBELLE_BAD_CONTENT=all every flavour of both, for each flavour reads pictures of its own.
constexpr int kCakePopFlavours = 6;
constexpr int kIceCreamFlavours = 9;

std::vector<GameFlavours> learntGames() {
    if (!everything())
        return {{0, -1}, {-1, 0}};
    std::vector<GameFlavours> games;
    for (int flavour = 0; flavour < kCakePopFlavours; ++flavour)
        games.push_back({flavour, -1});
    for (int flavour = 0; flavour < kIceCreamFlavours; ++flavour)
        games.push_back({-1, flavour});
    return games;
}

std::string gameName(const GameFlavours& flavours) {
    return flavours.cakePop >= 0 ? "cake" + std::to_string(flavours.cakePop)
                                 : "ice" + std::to_string(flavours.iceCream);
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "|") + part;
    return text;
}

// One game's stages, learnt by playing it once with the whole pack. Where
// YUMBELLE_BAD_CONTENT_STAGES names a folder, a game learnt once, by any process, is kept there
// as "<game>.json" and read back, so the processes sharing the cases do not each play it.
std::vector<Stage> learn(const GameFlavours& flavours) {
    const char* folder = std::getenv("YUMBELLE_BAD_CONTENT_STAGES");
    const fs::path kept =
        folder && *folder ? fs::path(folder) / (gameName(flavours) + ".json") : fs::path();
    std::vector<Stage> found;
    if (!kept.empty() && fs::exists(kept)) {
        std::ifstream in(kept);
        const nlohmann::json stages = nlohmann::json::parse(in, nullptr, false);
        if (stages.is_array()) {
            for (const nlohmann::json& stage : stages)
                found.push_back({flavours, stage.value("checkpoint", ""), stage.value("next", ""),
                                 stage.value("pictures", std::vector<std::string>()),
                                 stage.value("at", ""), stage.value("atNext", "")});
            return found;
        }
        ADD_FAILURE() << kept << " is no list of stages";
    }
    GamePlayer player;
    const GameRecord record =
        player.play(kShape, wholeGame(kShape, flavours), "learn-" + gameName(flavours));
    EXPECT_EQ(record.processEnd, "exit 0");
    if (record.processEnd != "exit 0")
        return found;
    for (size_t i = 0; i < record.checkpoints.size(); ++i) {
        const Checkpoint& at = record.checkpoints[i];
        if (!at.has("pictures") || at.properties.at("pictures").empty())
            continue;
        const bool last = i + 1 == record.checkpoints.size();
        found.push_back({flavours, at.name, last ? "" : record.checkpoints[i + 1].name,
                         split(at.properties.at("pictures")), standing(at),
                         last ? "" : standing(record.checkpoints[i + 1])});
    }
    if (!kept.empty()) {
        nlohmann::json stages = nlohmann::json::array();
        for (const Stage& stage : found)
            stages.push_back({{"checkpoint", stage.checkpoint},
                              {"next", stage.next},
                              {"pictures", stage.pictures},
                              {"at", stage.standingAtCheckpoint},
                              {"atNext", stage.standingAtNext}});
        const fs::path part = kept.string() + "." + std::to_string(getpid()) + ".part";
        std::ofstream(part) << stages.dump(1);
        fs::rename(part, kept);
    }
    return found;
}

// The stages of the games; a stage that reads the same pictures at the same checkpoint as one
// of an earlier game (home, the gallery, the dialogs) is tried once.
const std::vector<Stage>& stages() {
    static std::vector<Stage> all;
    static bool learnt = false;
    if (learnt)
        return all;
    learnt = true;
    std::set<std::string> seen;
    for (const GameFlavours& flavours : learntGames()) {
        for (Stage& stage : learn(flavours)) {
            const std::string key = std::string(flavours.cakePop >= 0 ? "cake " : "ice ") +
                                    stage.checkpoint + " " + joined(stage.pictures);
            if (seen.insert(key).second)
                all.push_back(std::move(stage));
        }
    }
    return all;
}

std::vector<uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Both sides of a PNG's IHDR or a JPEG's start of frame set to `side` (as far as each holds).
std::vector<uint8_t> claiming(std::vector<uint8_t> bytes, uint32_t side) {
    if (bytes.size() > 24 && bytes[0] == 0x89) {
        for (size_t at : {size_t{16}, size_t{20}}) {
            bytes[at] = static_cast<uint8_t>(side >> 24);
            bytes[at + 1] = static_cast<uint8_t>(side >> 16);
            bytes[at + 2] = static_cast<uint8_t>(side >> 8);
            bytes[at + 3] = static_cast<uint8_t>(side);
        }
        return bytes;
    }
    const uint16_t jpegSide = static_cast<uint16_t>(std::min<uint32_t>(side, 0xFFFF));
    for (size_t i = 2; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
            for (size_t at : {i + 5, i + 7}) {
                bytes[at] = static_cast<uint8_t>(jpegSide >> 8);
                bytes[at + 1] = static_cast<uint8_t>(jpegSide);
            }
            break;
        }
    }
    return bytes;
}

void damage(const fs::path& pack, const std::string& picture, Damage how) {
    const fs::path file = pack / picture;
    const std::vector<uint8_t> good = bytesOf(fs::path(YUMBELLE_CONTENT_DIR) / picture);
    fs::remove(file);  // a hard link to the pack's own file
    switch (how) {
        case Damage::Garbage: {
            std::vector<uint8_t> noise(700);
            for (size_t i = 0; i < noise.size(); ++i)
                noise[i] = static_cast<uint8_t>(i * 7919u >> 3);
            writeBytes(file, noise);
            break;
        }
        case Damage::Cut:
            writeBytes(file, std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 3));
            break;
        case Damage::Folder:
            fs::create_directories(file);
            break;
        case Damage::Missing:
            break;
        case Damage::HugeHeader:
            writeBytes(file, claiming(good, 0x80000000u));
            break;
        case Damage::HeaderAtTheLimit:
            writeBytes(file, claiming(good, 16384));
            break;
    }
}

// Plays the stage's game to the checkpoint after it (to its end after the last stage), with
// `pictures` damaged `how`: at both checkpoints the game must stand where it does with the whole
// pack, for a script line played says nothing of whether its touch did anything. The case's
// name and result go to the standard output, one line, for scripts/bad-content.sh to count.
void playPast(const Stage& stage, const std::vector<std::string>& pictures, Damage how,
              const std::string& run) {
    const std::string name = std::string(stage.flavours.cakePop >= 0 ? "cake:" : "ice:") +
                             stage.checkpoint + "/" + nameOf(how) +
                             (pictures.size() == 1 ? "/" + pictures.front() : "");
    const bool failedBefore = ::testing::Test::HasFailure();
    GamePlayer player;
    const fs::path pack = fs::path(player.folder()) / "pack";
    fs::copy(YUMBELLE_CONTENT_DIR, pack,
             fs::copy_options::recursive | fs::copy_options::create_hard_links);
    for (const std::string& picture : pictures)
        damage(pack, picture, how);
    // Past the last stage: the whole game (no checkpoint is named "").
    const GameRecord record =
        player.play(kShape, wholeGame(kShape, stage.flavours).upTo(stage.next), run, pack.string());
    EXPECT_EQ(record.processEnd, "exit 0");
    const std::string what =
        std::to_string(pictures.size()) + " pictures " + nameOf(how) + " from " + stage.checkpoint;
    for (const auto& [checkpoint, expected] :
         {std::pair{stage.checkpoint, stage.standingAtCheckpoint},
          std::pair{stage.next, stage.standingAtNext}}) {
        if (checkpoint.empty())
            continue;
        if (!record.reached(checkpoint)) {
            ADD_FAILURE() << checkpoint << " not reached with " << what << "\n"
                          << record.timeline();
            continue;
        }
        EXPECT_EQ(standing(record.at(checkpoint)), expected)
            << "at " << checkpoint << " with " << what << "\n"
            << record.timeline();
    }
    fs::remove_all(pack);
    std::printf("bad-content case %s: %s\n", name.c_str(),
                !failedBefore && ::testing::Test::HasFailure() ? "FAILED" : "passed");
    std::fflush(stdout);
}

const Stage* stageNamed(const std::string& checkpoint) {
    for (const Stage& stage : stages()) {
        if (stage.checkpoint == checkpoint)
            return &stage;
    }
    ADD_FAILURE() << "no stage ends at " << checkpoint;
    return nullptr;
}

// The suite's sample: every damage to every picture of the cake pop's second step, and a header
// at the limit on the eating stage's share button alone (once the invisible button that
// covered the screen).
class BadContentGameTest : public ::testing::TestWithParam<Damage> {};

TEST_P(BadContentGameTest, TheCakePopsSecondStepIsPlayedPast) {
    if (const Stage* stage = stageNamed("cake-tray"))
        playPast(*stage, stage->pictures, GetParam(), "tray");
}

INSTANTIATE_TEST_SUITE_P(EveryDamage, BadContentGameTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return std::string(nameOf(info.param));
                         });

TEST(BadContentGameSample, AShareButtonClaimingTheLargestPictureLeavesTheEatingStagePlayable) {
    for (const Stage& stage : stages()) {
        if (std::find(stage.pictures.begin(), stage.pictures.end(), "images/ui/btn_share.png") !=
            stage.pictures.end()) {
            playPast(stage, {"images/ui/btn_share.png"}, Damage::HeaderAtTheLimit, "share");
            return;
        }
    }
    ADD_FAILURE() << "no stage reads images/ui/btn_share.png";
}

// Every stage with each damage to all its pictures: the cases are numbered, the stages learnt
// when the first runs (so gtest's shards share the work). Without YUMBELLE_BAD_CONTENT=all there
// are no such cases at all, so the suite lists none.
constexpr int kMostStages = 384;

std::vector<int> upTo(int count) {
    std::vector<int> numbers;
    for (int i = 0; everything() && i < count; ++i)
        numbers.push_back(i);
    return numbers;
}

// Each game played once to learn its stages, for YUMBELLE_BAD_CONTENT_STAGES: the script's
// processes learn the games side by side before they share the cases.
class LearnGame : public ::testing::TestWithParam<int> {};

TEST_P(LearnGame, KeepsItsStages) {
    const std::vector<GameFlavours> games = learntGames();
    ASSERT_LT(GetParam(), static_cast<int>(games.size()));
    EXPECT_FALSE(learn(games[static_cast<size_t>(GetParam())]).empty());
}

INSTANTIATE_TEST_SUITE_P(All, LearnGame,
                         ::testing::ValuesIn(upTo(kCakePopFlavours + kIceCreamFlavours)));
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LearnGame);

class EveryStage : public ::testing::TestWithParam<std::tuple<int, Damage>> {};

TEST_P(EveryStage, IsPlayedPastWithAllItsPicturesBroken) {
    const auto [index, how] = GetParam();
    ASSERT_LE(stages().size(), static_cast<size_t>(kMostStages)) << "raise kMostStages";
    if (index >= static_cast<int>(stages().size()))
        GTEST_SKIP() << "the games have " << stages().size() << " stages";
    const Stage& stage = stages()[static_cast<size_t>(index)];
    SCOPED_TRACE(stage.checkpoint);
    playPast(stage, stage.pictures, how, "stage");
}

INSTANTIATE_TEST_SUITE_P(All, EveryStage,
                         ::testing::Combine(::testing::ValuesIn(upTo(kMostStages)),
                                            ::testing::ValuesIn(kDamages)));
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryStage);

// Every picture of the pack alone with a header at the limit, played past the first stage that
// reads it.
std::vector<std::string> packPictures() {
    std::ifstream in(fs::path(YUMBELLE_CONTENT_DIR) / "manifest.json");
    const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> pictures;
    if (manifest.is_object() && manifest.contains("files")) {
        for (const auto& entry : manifest["files"])
            pictures.push_back(entry.value("path", ""));
    }
    return pictures;
}

constexpr int kMostPictures = 1024;

class EveryPicture : public ::testing::TestWithParam<int> {};

TEST_P(EveryPicture, AloneWithAHeaderAtTheLimitIsPlayedPast) {
    static const std::vector<std::string> pictures = packPictures();
    ASSERT_FALSE(pictures.empty()) << "no manifest.json in " << YUMBELLE_CONTENT_DIR;
    ASSERT_LT(pictures.size(), static_cast<size_t>(kMostPictures));
    if (GetParam() >= static_cast<int>(pictures.size()))
        GTEST_SKIP() << "the pack has " << pictures.size() << " pictures";
    const std::string& picture = pictures[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(picture);
    for (const Stage& stage : stages()) {
        if (std::find(stage.pictures.begin(), stage.pictures.end(), picture) !=
            stage.pictures.end()) {
            playPast(stage, {picture}, Damage::HeaderAtTheLimit, "picture");
            return;
        }
    }
    std::printf("bad-content picture no game reads: %s\n", picture.c_str());
    GTEST_SKIP() << "no stage of the games reads " << picture;
}

INSTANTIATE_TEST_SUITE_P(All, EveryPicture, ::testing::ValuesIn(upTo(kMostPictures)));
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryPicture);

}  // namespace
}  // namespace e2e
