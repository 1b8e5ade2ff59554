// A broken or partial content pack never stops the game: each picture a screen reads is in turn
// replaced by garbage, a cut file, a header claiming a huge picture or the largest allowed, a
// folder, or nothing, and the screen must still be built (stand-ins where pictures fail) with a
// log line naming it. CI covers the home screen and the first step of each recipe;
// scripts/bad-content.sh sets YUMBELLE_BAD_CONTENT=all to try every picture of the pack on every
// screen and step, and every decoration item chosen broken. Whether each screen can then be
// played past is tests/e2e/BadContentGameTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/DecorationLayer.h"
#include "Classes/Depends/utils/KDGridView.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Depends/utils/UnitScrollView.h"
#include "Classes/EatScene.h"
#include "Classes/FavScene.h"
#include "Classes/GameData.h"
#include "Classes/HomeScene.h"
#include "Classes/recipes/CakePopStep01.h"
#include "Classes/recipes/CakePopStep02.h"
#include "Classes/recipes/CakePopStep03.h"
#include "Classes/recipes/CakePopStep04.h"
#include "Classes/recipes/IceCreamStep01.h"
#include "Classes/recipes/IcreCreamStep02.h"
#include "Classes/recipes/Recipe.h"
#include "engine/app/ContentSource.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "support/StepFixture.h"
#include "support/TempFolder.h"

namespace {

// The first four hand back bytes for a picture the pack has, so the trouble shows only in
// decoding. The last two are also reported as not existing. A new kind needs an entry in kDamages,
// in name() and in DamagingSource::read().
enum class Damage { Garbage, Cut, HugeHeader, HeaderAtTheLimit, Folder, Missing };
const Damage kDamages[] = {Damage::Garbage,          Damage::Cut,    Damage::HugeHeader,
                           Damage::HeaderAtTheLimit, Damage::Folder, Damage::Missing};
const char* name(Damage damage) {
    switch (damage) {
        case Damage::Garbage:
            return "garbage";
        case Damage::Cut:
            return "cut short";
        case Damage::HugeHeader:
            return "huge header";
        case Damage::HeaderAtTheLimit:
            return "header claiming 16384 x 16384";
        case Damage::Folder:
            return "a folder";
        case Damage::Missing:
            return "missing";
    }
    return "?";
}

// The match is case-sensitive, and the strict comparison means a bare ".png" with nothing before
// it does not count.
bool isPicture(const std::string& path) {
    const auto ends = [&path](const char* suffix) {
        const std::string s(suffix);
        return path.size() > s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
    };
    return ends(".png") || ends(".jpg");
}

// The real pack, but for one picture which is damaged; every path read is noted.
class DamagingSource : public engine::ContentSource {
public:
    DamagingSource(const std::string& root, const std::string& folders)
        : m_pack(root), m_folders(folders) {}

    // One picture is damaged at a time; a second call replaces the first. For Folder a real
    // directory is made under the temporary root with the picture's own name: "a/b.png" becomes
    // folder a holding folder b.png. It stays there after heal(), but is consulted only while
    // Folder is the damage in force.
    void damage(const std::string& path, Damage damage) {
        m_path = path;
        m_damage = damage;
        if (damage == Damage::Folder) {
            std::filesystem::create_directories(m_folders.pathFor(path));
        }
    }
    // With the path empty no named picture matches any more, so reads go to the pack again. The
    // kind of damage is left as it was, since it counts only together with a matching path.
    void heal() { m_path.clear(); }
    const std::set<std::string>& picturesRead() const { return m_read; }
    void forgetReads() { m_read.clear(); }

    bool read(const std::string& path, std::vector<uint8_t>& out,
              std::string& reason) const override {
        if (isPicture(path)) {
            // Noted before the damage is looked at, so failed reads are listed too. The set is
            // mutable because read() is const.
            m_read.insert(path);
        }
        if (path != m_path) {
            return m_pack.read(path, out, reason);
        }
        switch (m_damage) {
            case Damage::Garbage:
                // A fixed pattern, so a failure can be repeated. Byte 0 is 0 and byte 1 is 7919 >>
                // 3 = 989, cut to 8 bits = 221; neither a PNG (0x89) nor a JPEG (0xFF) starts with
                // 0.
                out.assign(700, 0);
                for (size_t i = 0; i < out.size(); ++i) {
                    out[i] = static_cast<uint8_t>(i * 7919u >> 3);
                }
                return true;
            case Damage::Cut:
                if (!m_pack.read(path, out, reason)) {
                    return false;
                }
                // Keeps the first third, so 3000 bytes become 1000. The header normally survives,
                // and the decoder runs out of data only after it has accepted the size.
                out.resize(out.size() / 3);
                return true;
            case Damage::HugeHeader:
                if (!m_pack.read(path, out, reason)) {
                    return false;
                }
                // 0x89 is the first byte of a PNG. Its width is stored in bytes 16 to 19 and its
                // height in 20 to 23, highest byte first, so setting the top two bytes of each
                // gives at least 0x7F7F0000 = 2139029504.
                if (out.size() > 24 && out[0] == 0x89) {
                    out[16] = out[17] = out[20] = out[21] = 0x7F;  // 2 billion a side
                } else {
                    // A JPEG: its start of frame says 65535 x 65535.
                    for (size_t i = 2; i + 9 < out.size(); ++i) {
                        // 0xC0 marks a baseline and 0xC2 a progressive frame. After the two marker
                        // bytes come two of length and one of precision, so height is at i + 5 and
                        // width at i + 7, two bytes each. The search starts past the two-byte
                        // start marker, and its bound keeps i + 8 inside the data.
                        if (out[i] == 0xFF && (out[i + 1] == 0xC0 || out[i + 1] == 0xC2)) {
                            std::fill(out.begin() + i + 5, out.begin() + i + 9, 0xFF);
                            break;
                        }
                    }
                }
                return true;
            case Damage::HeaderAtTheLimit:
                if (!m_pack.read(path, out, reason)) {
                    return false;
                }
                if (out.size() > 24 && out[0] == 0x89) {
                    // Both sides become 00 00 40 00, which is 0x4000 = 16384: the width at byte 16
                    // and the height at byte 20.
                    for (size_t at : {size_t{16}, size_t{20}}) {
                        out[at] = out[at + 1] = out[at + 3] = 0;
                        out[at + 2] = 0x40;
                    }
                } else {
                    for (size_t i = 2; i + 9 < out.size(); ++i) {
                        if (out[i] == 0xFF && (out[i + 1] == 0xC0 || out[i + 1] == 0xC2)) {
                            // The high bytes of height and width become 0x40 and the low bytes 0,
                            // giving 16384 for each side.
                            out[i + 5] = out[i + 7] = 0x40;
                            out[i + 6] = out[i + 8] = 0;
                            break;
                        }
                    }
                }
                return true;
            case Damage::Folder:
                // The path now names a directory under the temporary root, so the folder source
                // meets a real one and answers in its own way.
                return m_folders.read(path, out, reason);
            case Damage::Missing:
                reason = "no such file";
                return false;
        }
        return false;
    }
    bool exists(const std::string& path) const override {
        // Has to agree with read(): the pack does hold the file, so without this a caller that
        // asks first would be told it is there. The other kinds of damage leave the file existing.
        if (path == m_path && (m_damage == Damage::Folder || m_damage == Damage::Missing)) {
            return false;
        }
        return m_pack.exists(path);
    }

private:
    engine::FolderContentSource m_pack;
    engine::FolderContentSource m_folders;
    std::string m_path;
    Damage m_damage = Damage::Garbage;
    mutable std::set<std::string> m_read;
};

class BadContentTest : public StepFixture {
protected:
    void SetUp() override {
        StepFixture::SetUp();
        // The base fixture is set up first. The cache is emptied after the source is in place, so
        // a picture loaded earlier cannot be served without passing through m_source.
        engine::FileUtils::getInstance()->setContentSource(&m_source);
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        // Scenes go first, while the source they read from is still installed. The source is then
        // taken out because m_source dies with the fixture, and the cache is emptied so that no
        // damaged texture reaches another test.
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->setContentSource(nullptr);
        engine::TextureCache::getInstance()->removeAllTextures();
        StepFixture::TearDown();
    }

    // The screens and steps: each builds from nothing and runs a second; false when it could
    // not be built.
    using Screen = std::function<bool()>;
    // The director's reset empties the autorelease pool: the scene is made after it.
    template <class T>
    static bool runScene() {
        engine::Director::getInstance()->reset();
        T* scene = T::create();
        if (!scene) {
            return false;
        }
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
    Screen home() {
        return [] { return runScene<HomeScene>(); };
    }
    template <class Step, class... Args>
    Screen step(Args... args) {
        // The arguments are captured by value because the returned function runs long after step()
        // has returned, and many times. Each run starts a new game, since the callers reset the
        // director after a build.
        return [this, args...] {
            GameLayer* game = startGame();
            return game && showStep(Step::create(game, args...)) != nullptr;
        };
    }
    Screen decoration(int projectType) {
        return [this, projectType] {
            GameLayer* game = startGame();
            if (!game) {
                return false;
            }
            // A global, so it is set on every build, before the recipe is looked up and the layer
            // is created.
            g_iProjectType = projectType;
            return showDecoration(DecorationLayer::create(game, recipes::current(), 2)) != nullptr;
        };
    }

    // The pictures `screen` reads from the whole pack.
    std::vector<std::string> picturesOf(const Screen& screen) {
        // A cached texture would not be read again and so would be missing from the list; emptying
        // the cache makes the screen ask the source for all it needs.
        engine::TextureCache::getInstance()->removeAllTextures();
        m_source.forgetReads();
        EXPECT_TRUE(screen());
        // Pictures that are loaded only after the screen is up, within these 60 steps, are listed
        // too.
        m_harness.step(60);
        engine::Director::getInstance()->reset();
        // Copied out of the set, which the next forgetReads() empties. The set also gives each
        // picture once, in sorted order.
        return {m_source.picturesRead().begin(), m_source.picturesRead().end()};
    }

    // Every picture of `pictures` damaged every way, with `screen` built each time.
    void tryDamaged(const char* screenName, const Screen& screen,
                    const std::vector<std::string>& pictures) {
        for (const std::string& picture : pictures) {
            for (Damage damage : kDamages) {
                SCOPED_TRACE(std::string(screenName) + ": " + picture + " " + name(damage));
                // Only the picture under test leaves the cache; the rest may stay, which saves
                // decoding them for each case. It must go before the build, or the whole texture
                // from earlier would hide the damage.
                engine::TextureCache::getInstance()->removeTextureForKey(picture);
                m_source.damage(picture, damage);
                // The check for a line naming the picture must not be met by a line from the case
                // before.
                m_harness.log().clear();
                EXPECT_TRUE(screen());
                m_harness.step(60);
                EXPECT_FALSE(m_harness.log().containsSubstring("could not be created"));
                EXPECT_TRUE(m_harness.log().containsSubstring(picture)) << "no line names it";
                // The screen is taken down before the source is healed. The picture is then
                // dropped from the cache, so that what was made from the damaged file is not used
                // by a later build.
                engine::Director::getInstance()->reset();
                m_source.heal();
                engine::TextureCache::getInstance()->removeTextureForKey(picture);
                ++m_tried;
            }
        }
    }

    // Declared before m_source, whose constructor takes its path.
    TempFolder m_temp{"bad-content"};
    DamagingSource m_source{YUMBELLE_CONTENT_DIR, m_temp.path()};
    size_t m_tried = 0;
};

TEST_F(BadContentTest, TheHomeScreenAndTheFirstStepOfEachRecipeBuildWithAnyPictureBroken) {
    // The table holds functions, not built screens: home() and step() only wrap the building,
    // which then happens anew for each picture and each kind of damage.
    const std::vector<std::pair<const char*, Screen>> screens = {
        {"home", home()},
        {"cake pop, first step", step<CakePopStep01>()},
        {"ice cream, first step", step<IceCreamStep01>()},
    };
    for (const auto& [screenName, screen] : screens) {
        const std::vector<std::string> pictures = picturesOf(screen);
        // An empty list would let the loop below pass without trying anything.
        ASSERT_FALSE(pictures.empty()) << screenName;
        tryDamaged(screenName, screen, pictures);
    }
    // Six cases for each picture a screen reads, so a screen with 10 pictures adds 60.
    std::printf("bad content: %zu cases tried\n", m_tried);
}

// Every picture of the pack on every screen and step: minutes, so only when asked for.
TEST_F(BadContentTest, EveryScreenAndStepBuildsWithAnyPictureOfThePackBroken) {
    const char* mode = std::getenv("YUMBELLE_BAD_CONTENT");
    // getenv gives null when the variable is unset, and a std::string must not be made from null,
    // so that test comes first.
    if (!mode || std::string(mode) != "all") {
        GTEST_SKIP() << "set YUMBELLE_BAD_CONTENT=all (scripts/bad-content.sh)";
    }
    const std::vector<std::pair<const char*, Screen>> screens = {
        {"home", home()},
        {"cake pop 1", step<CakePopStep01>()},
        {"cake pop 2", step<CakePopStep02>(3)},
        {"cake pop 3", step<CakePopStep03>(3)},
        {"cake pop 4", step<CakePopStep04>(3)},
        {"ice cream 1", step<IceCreamStep01>()},
        {"ice cream 2", step<IcreCreamStep02>(3)},
        {"cake pop decoration", decoration(kProjectCakePop)},
        {"ice cream decoration", decoration(kProjectIceCream)},
        {"eating", [] { return runScene<EatScene>(); }},
        {"favourites", [] { return runScene<FavScene>(); }},
    };
    size_t pictures = 0;
    for (const auto& [screenName, screen] : screens) {
        const std::vector<std::string> read = picturesOf(screen);
        // A picture read by two screens counts twice here, as it is also tried once for each of
        // them.
        pictures += read.size();
        tryDamaged(screenName, screen, read);
    }
    std::printf("bad content: %zu pictures read by %zu screens, %zu cases tried\n", pictures,
                screens.size(), m_tried);
}

// Every item of every decoration category, chosen with its picture broken each way (the games
// choose one of each category; the others' pictures are read only when chosen): the item is
// placed at the size the content manifest lists, as it is from a whole file, or the face and
// the stick keep the picture they show, and the way on to eating is open.
TEST_F(BadContentTest, EveryDecorationItemChosenWithItsPictureBrokenLeavesTheStagePlayable) {
    const char* mode = std::getenv("YUMBELLE_BAD_CONTENT");
    if (!mode || std::string(mode) != "all") {
        GTEST_SKIP() << "set YUMBELLE_BAD_CONTENT=all (scripts/bad-content.sh)";
    }
    // One game and one decoration layer serve all items of a project, unlike tryDamaged(), which
    // builds the screen for each case. Each pass therefore has to undo what it placed.
    for (const int project : {kProjectCakePop, kProjectIceCream}) {
        GameLayer* game = startGame();
        ASSERT_NE(game, nullptr);
        g_iProjectType = project;
        DecorationLayer* deco =
            showDecoration(DecorationLayer::create(game, recipes::current(), 2));
        ASSERT_NE(deco, nullptr);
        for (int category = 0; category < deco->getCategoryTotal(); ++category) {
            const DecorationCategory& kind = deco->getRecipe().categories[category];
            // A category puts its items on one of two layers, and the new child has to be looked
            // for on that one.
            engine::Layer* layer =
                kind.layer == ToppingLayer::kExtras ? deco->getExtrasLayer() : deco->getEatLayer();
            for (int item = 0; item < deco->getCategoryCount(category); ++item) {
                const std::string picture = DecorationLayer::itemPicture(kind.name, item);
                engine::Size whole;
                // The whole picture comes first, because its pass fills in the size that the
                // broken passes are compared with.
                for (const bool broken : {false, true}) {
                    for (Damage damage : kDamages) {
                        // Without damage the six kinds are all the same, so the whole picture is
                        // tried only for the first. That makes 1 + 6 = 7 passes for each item.
                        if (!broken && damage != kDamages[0]) {
                            continue;
                        }
                        SCOPED_TRACE(
                            std::string(project == kProjectCakePop ? "cake pop " : "ice cream ") +
                            "decoration: " + picture + " " + (broken ? name(damage) : "whole"));
                        // Makes this pass read the file again; otherwise the texture from the pass
                        // before would be shown.
                        engine::TextureCache::getInstance()->removeTextureForKey(picture);
                        if (broken) {
                            m_source.damage(picture, damage);
                        }
                        m_harness.log().clear();
                        // Calls the handlers of the category bar and the item panel directly, with
                        // the arguments of a tap. The category has to be chosen first, as that
                        // brings up the panel the item is picked from.
                        deco->onTypeItemClick(
                            0,
                            deco->getCategoryBar()->m_MenuItems.at(static_cast<size_t>(category)),
                            category);
                        // Taken after the category is open and before the item is chosen, so the
                        // only child not in this list is the one the choice adds.
                        const std::vector<engine::Node*> before(layer->getChildren().begin(),
                                                                layer->getChildren().end());
                        UnitScrollView* panel = deco->getItemPanel();
                        ASSERT_TRUE(panel->isVisible());
                        deco->onGridItemCallback(panel->getTag(),
                                                 panel->m_MenuItems.at(static_cast<size_t>(item)),
                                                 item);
                        frames(2);
                        EXPECT_TRUE(game->getNextBtn()->isVisible());
                        EXPECT_FALSE(panel->isVisible());
                        // Only a topping adds a node to the layer. For the other kinds the checks
                        // on the button, the panel and the log have to do.
                        if (kind.kind == ToppingKind::kTopping) {
                            engine::Node* placed = nullptr;
                            for (engine::Node* child : layer->getChildren()) {
                                if (std::find(before.begin(), before.end(), child) == before.end())
                                    placed = child;
                            }
                            ASSERT_NE(placed, nullptr) << "nothing placed";
                            if (!broken) {
                                whole = placed->getContentSize();
                            } else {
                                // A damaged file cannot supply its true size, so equality with the
                                // whole picture's pass shows that the size came from elsewhere.
                                EXPECT_FLOAT_EQ(placed->getContentSize().width, whole.width);
                                EXPECT_FLOAT_EQ(placed->getContentSize().height, whole.height);
                            }
                            // Puts the layer back as it was, so toppings do not pile up over the
                            // passes on the shared layer.
                            placed->removeFromParent();
                        }
                        if (broken) {
                            // Asked only of broken pictures, since loading a whole one need not
                            // log anything.
                            EXPECT_TRUE(m_harness.log().containsSubstring(picture))
                                << "no line names it";
                        }
                        m_source.heal();
                        // The whole pass is counted as well, so an item adds 7, not 6.
                        ++m_tried;
                    }
                }
            }
        }
        // Ends this project's game before the loop starts the next one.
        engine::Director::getInstance()->reset();
    }
    std::printf("bad content: %zu decoration items chosen, whole and broken each way\n", m_tried);
}

}  // namespace
