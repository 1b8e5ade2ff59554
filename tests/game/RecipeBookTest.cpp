// A recipe defined here alone, with two steps of its own, played from the choice through its
// steps, decoration and eating to a favourite; and a step handing over to a host double.
#include <string>
#include <vector>

#include "Classes/ChooseLayer.h"
#include "Classes/DecorationLayer.h"
#include "Classes/Depends/utils/KDGridView.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Depends/utils/UnitScrollView.h"
#include "Classes/Dialog.h"
#include "Classes/EatLayer.h"
#include "Classes/FavoriteManager.h"
#include "Classes/GameLayer.h"
#include "Classes/GameScene.h"
#include "Classes/ProcessState.h"
#include "Classes/SceneManager.h"
#include "Classes/StepHost.h"
#include "Classes/StepLayer.h"
#include "Classes/recipes/Recipes.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "support/GLContext.h"
#include "support/GameHarness.h"
#include "support/SceneQueries.h"

namespace {

// Has to differ from the project types already in the book, because the book takes one recipe for
// each type.
constexpr int kCupcakeProject = 7;
// A flavour and its picture share an index: 1 is berry here and the second picture below.
const std::string kCupcakeFlavours[2] = {"plain", "berry"};
const std::string kCupcakePictures[2] = {"images/cakePop/Ingredients/yuanwei21.png",
                                         "images/cakePop/Ingredients/caomei17.png"};
constexpr float kStepSeconds = 0.5f;

// Declared ahead because the recipe names this function while the step's onEnter names the recipe;
// for the same reason onEnter is defined after the recipe.
StepLayer* firstCupcakeStep(StepHost* host);

// Each step waits a moment, then hands on: the first to the second, the second to decoration.
class CupcakeStep : public StepLayer {
public:
    static CupcakeStep* create(StepHost* host, bool last) {
        return createLayer<CupcakeStep>(host, last);
    }
    bool isLast() const { return m_bLast; }
    void onEnter() override;

protected:
    // Lets the creation helper reach the protected constructor, so steps are made through
    // create().
    friend class BaseLayer;
    CupcakeStep(StepHost* host, bool last) : StepLayer(host), m_bLast(last) {}

private:
    bool m_bLast;
};

// The book is given the address of this object and the tests compare addresses, so it has to stay
// in place while it is registered. The name Cupcake appears in the dialog texts, and the two
// topping entries become the two category buttons checked below.
const Recipe kCupcakeRecipe = {
    kCupcakeProject,
    "cupcake",
    "Cupcake",
    "images/ui/cake pop.png",
    firstCupcakeStep,
    2,
    kCupcakeFlavours,
    {{nullptr, kCupcakePictures, false, 480.f, 260.f, kBorderNone, 0, false}},
    0,
    -1,
    {
        {"candys", 30, &listItemType[0], &listItemType_h[0], ToppingKind::kTopping,
         ToppingLayer::kEdible, 1, false, -300.f, 50.f, 0.f, 600.f, 100.f, 2.f},
        {"extras", 30, &listItemType[1], &listItemType_h[1], ToppingKind::kTopping,
         ToppingLayer::kExtras, 1, true, -300.f, 50.f, 0.f, 600.f, 100.f, 2.f},
    },
    nullptr,
    0.f,
    0.f,
};

void CupcakeStep::onEnter() {
    StepLayer::onEnter();
    // The wait starts when the step enters, not when it is created, so a prepared step stays idle
    // until the player moves on to it.
    runAfter(kStepSeconds, [this]() {
        if (m_bLast) {
            // Flavour index 1 makes decoration show the second cupcake picture.
            handOverDecoration(kCupcakeRecipe, 1);
        } else {
            // The next step gets the same host, so the chain keeps reporting to one place.
            handOverNext(CupcakeStep::create(m_pHost, true));
        }
    });
}

StepLayer* firstCupcakeStep(StepHost* host) {
    return CupcakeStep::create(host, false);
}

// The cupcake in the book for the test's length.
class RecipeBookTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(recipes::add(&kCupcakeRecipe)); }
    // The book outlives a single test, so the recipe is taken out again; otherwise the next add
    // would be refused.
    void TearDown() override { recipes::remove(&kCupcakeRecipe); }

    GameHarness m_harness;
};

// The same, drawn: the eating stage and the favourites draw into render targets.
class CupcakeGameTest : public testsupport::GLContextTest {
protected:
    CupcakeGameTest() : GLContextTest(960, 640) {}

    void SetUp() override {
        GLContextTest::SetUp();
        // The base class may skip the test, and then nothing is added. TearDown still runs after a
        // skip, so it has to cope with a recipe that never went in.
        if (!IsSkipped()) {
            ASSERT_TRUE(recipes::add(&kCupcakeRecipe));
        }
    }
    void TearDown() override {
        recipes::remove(&kCupcakeRecipe);
        // The game's state is reset before the base fixture is torn down, so what the game still
        // holds is let go first.
        if (!IsSkipped()) {
            resetGameProcessState();
        }
        GLContextTest::TearDown();
    }

    template <class T>
    T* layerOf() const {
        return testsupport::layerOf<T>(testsupport::shownScene());
    }

    void tapNode(engine::Node* node) { testsupport::tapNode(m_harness, node); }
    void pressNext(GameLayer* game) { tapNode(game->getNextBtn()); }
    // Compares texture objects, not paths: the sprite has to use the very texture the cache holds
    // for the path. A path that is not cached gives false, as the sprite's own texture is known
    // not to be null by then.
    static bool shows(engine::Sprite* sprite, const std::string& path) {
        return sprite && sprite->getTexture() &&
               sprite->getTexture() == engine::TextureCache::getInstance()->getTextureForKey(path);
    }
    // A missing dialog or label gives an empty text, so a comparison fails instead of crashing.
    static std::string message(Dialog* dialog) {
        return dialog && dialog->getContentLabel() ? dialog->getContentLabel()->getString() : "";
    }

    GameHarness m_harness;
};

TEST_F(CupcakeGameTest, ARecipeOfTheTestsAlonePlaysFromItsCardToAFavourite) {
    SceneManager::getInstance()->enterGameScene();
    // The extra tenth of a second carries the clock past the end of the fade.
    m_harness.advance(SceneManager::kFadeSeconds + 0.1f);
    GameLayer* game = layerOf<GameLayer>();
    ASSERT_NE(game, nullptr);
    auto* chooser = dynamic_cast<ChooseLayer*>(game->getCurrentStep());
    ASSERT_NE(chooser, nullptr);
    // The cake pop and ice cream recipes and the cupcake make three; the cupcake was added last,
    // so its index is 2.
    ASSERT_EQ(chooser->getChoiceCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(chooser->getChoice(i)->getPositionX(), ChooseLayer::choiceX(i, 3), 0.01f);
        // With three cards each is shown at two thirds of the usual choice scale.
        EXPECT_FLOAT_EQ(chooser->getChoice(i)->getScale(), ChooseLayer::kChoiceScale * 2.f / 3.f);
    }
    EXPECT_TRUE(shows(chooser->getChoice(2), kCupcakeRecipe.choicePicture));

    // The last card chosen: the others leave to the left.
    const float startX[2] = {chooser->getChoice(0)->getPositionX(),
                             chooser->getChoice(1)->getPositionX()};
    tapNode(chooser->getChoice(2));
    m_harness.advance(ChooseLayer::kSlideOutSeconds + ChooseLayer::kCentringSeconds + 0.05f);
    // The chosen recipe's first step is prepared but not yet current; pressing next makes it enter
    // and starts its wait.
    auto* first = dynamic_cast<CupcakeStep*>(game->getPreparedStep());
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isLast());
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(chooser->getChoice(i)->getPositionX(), startX[i] - 480.f, 0.01f);
    }

    pressNext(game);
    m_harness.advance(kStepSeconds + 0.1f);
    auto* second = dynamic_cast<CupcakeStep*>(game->getPreparedStep());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isLast());
    pressNext(game);
    // The last step hands over to decoration, so the flow state, not another prepared step, shows
    // that it is done.
    m_harness.advance(kStepSeconds + 0.1f);
    EXPECT_EQ(g_iProjectType, kCupcakeProject);
    ASSERT_EQ(game->getFlowState(), GameLayer::FlowState::kDecorationPrepared);

    // Decoration: the flavour's treat, the recipe's two categories, a topping on the treat.
    pressNext(game);
    DecorationLayer* deco = game->getDecoration();
    ASSERT_TRUE(deco && deco->isRunning());
    EXPECT_TRUE(shows(deco->getTreatPart(0), kCupcakePictures[1]));
    EXPECT_EQ(deco->getStand(), nullptr);
    EXPECT_EQ(deco->getCategoryBar()->m_MenuItems.size(), 2u);
    // A tap on the first category opens its item panel, and choosing an item closes the panel
    // again.
    tapNode(deco->getCategoryBar()->m_MenuItems.at(0));
    UnitScrollView* panel = deco->getItemPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getDecType(), "candys");
    tapNode(panel->m_MenuItems.at(2));
    EXPECT_FALSE(panel->isVisible());
    // The treat and the topping just placed.
    ASSERT_EQ(g_pEatLayer->getChildrenCount(), 2u);

    // The reset question and the back key speak of the cupcake.
    m_harness.pressBack();
    m_harness.step();
    EXPECT_EQ(message(game->getBackDialog()), "Do you want to start over with a new Cupcake?");
    // The negative button turns the question down, so the game goes on with the same cupcake.
    tapNode(game->getBackDialog()->getMenu()->getChildByTag(Dialog::kNegativeButtonTag));
    m_harness.advance(0.3f);

    // Eating, with no stand below the treat, then a favourite.
    pressNext(game);
    m_harness.advance(SceneManager::kFadeSeconds + 0.1f);
    EatLayer* eat = layerOf<EatLayer>();
    ASSERT_NE(eat, nullptr);
    // This recipe has no stand, so the eating scene has no stick either, while the layer that is
    // eaten away must still be there.
    EXPECT_EQ(eat->getStick(), nullptr);
    ASSERT_NE(eat->getScribble(), nullptr);
    tapNode(eat->getShareBtn());
    tapNode(eat->getFavBtn());
    m_harness.advance(0.5f);
    EXPECT_EQ(message(eat->getDialog()), "Your Cupcake has been added to your favorites!");
    // One save has to yield both a full picture and a thumbnail.
    std::vector<std::string> pictures, thumbnails;
    ASSERT_TRUE(FavoriteManager::getInstance()->obtainFavoritePaths(pictures, thumbnails,
                                                                    EatLayer::kShareFolder));
    EXPECT_EQ(pictures.size(), 1u);
    EXPECT_EQ(thumbnails.size(), 1u);
}

TEST_F(RecipeBookTest, TheBookRefusesASecondRecipeOfAProjectTypeAndFindsEachByIt) {
    // SetUp already added this recipe, so a second add is refused, as is null, and the count stays
    // at three.
    EXPECT_FALSE(recipes::add(&kCupcakeRecipe));
    EXPECT_FALSE(recipes::add(nullptr));
    EXPECT_EQ(recipes::all().size(), 3u);
    EXPECT_EQ(recipes::find(kProjectCakePop), &kCakePopRecipe);
    EXPECT_EQ(recipes::find(kProjectIceCream), &kIceCreamRecipe);
    EXPECT_EQ(recipes::find(kCupcakeProject), &kCupcakeRecipe);
    // A type without a recipe gives null, so a caller has to check the result.
    EXPECT_EQ(recipes::find(kProjectNone), nullptr);
}

// Records what a step asks of its host.
class HostDouble : public StepHost {
public:
    void doNextStep(StepLayer* step) override { steps.push_back(step); }
    void OperateEndToDecoration(DecorationLayer* deco) override { decorations.push_back(deco); }
    void changeBackGround(std::string path) override { backgrounds.push_back(path); }
    engine::Texture* getHSBTexture(const char*, int, int, int) override { return nullptr; }
    void showNextButton(bool) override {}
    ToolSprite* getNextBtn() const override { return nullptr; }
    ToolSprite* getMusicBtn() const override { return nullptr; }
    void setDecorationShowing(bool) override {}
    void addDialog(engine::Node*, int) override {}
    void setBackKeyEnabled(bool) override {}

    std::vector<StepLayer*> steps;
    std::vector<DecorationLayer*> decorations;
    std::vector<std::string> backgrounds;
};

TEST_F(RecipeBookTest, AStepHandsOverToItsHostAloneWithNoGameLayer) {
    HostDouble host;
    // The step is never put into a scene, so onEnter and its timer do not run and the test calls
    // both hand-overs itself.
    engine::RefPtr<CupcakeStep> step(CupcakeStep::create(&host, true));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getHost(), &host);
    CupcakeStep* next = CupcakeStep::create(&host, false);
    step->handOverNext(next);
    step->handOverDecoration(kCupcakeRecipe, 0);
    ASSERT_EQ(host.steps.size(), 1u);
    EXPECT_EQ(host.steps[0], next);
    ASSERT_EQ(host.decorations.size(), 1u);
    ASSERT_NE(host.decorations[0], nullptr);
    // The decoration layer made by the step inherits the step's host and refers to the recipe
    // object itself, not to a copy.
    EXPECT_EQ(host.decorations[0]->getHost(), &host);
    EXPECT_EQ(&host.decorations[0]->getRecipe(), &kCupcakeRecipe);
    EXPECT_EQ(g_iProjectType, kCupcakeProject);
}

}  // namespace
