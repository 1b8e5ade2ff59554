// Whole trips through the cooking flow from the home screen: play, the recipe choice, the first
// step, the hand-over to decoration, and the start-over question on the way.
#include "Classes/DecorationLayer.h"
#include "Classes/HomeLayer.h"
#include "Classes/HomeScene.h"
#include "Classes/SceneManager.h"
#include "Classes/recipes/CakePopStep01.h"
#include "Classes/recipes/IceCreamStep01.h"
#include "GameLayerFixture.h"

namespace {

// Comes in through the loading scene instead of starting a game directly, so that the scene
// changes and ad waits are part of what is tested.
class CookingFlowTest : public GameLayerFixture {
protected:
    void SetUp() override {
        GameLayerFixture::SetUp();
        SceneManager::getInstance()->enterLoadingScene();
        m_harness.advance(1.5f);
        m_harness.step();
        ASSERT_NE(home(), nullptr);
    }

    // Looks at the running scene on each call, so the result follows scene changes and is null
    // anywhere but on the home screen.
    HomeLayer* home() const {
        for (engine::Node* child : running()->getChildren()) {
            if (auto* layer = dynamic_cast<HomeLayer*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }

    // No cross-promotion ad to show: the wait ends at once.
    void endAdWait() {
        m_ads.fail(ADS_TYPE_CROSSPROMO, "no fill");
        m_harness.step(2);
    }

    // Needs the home screen in front. The scene change starts only when the ad wait is over, so
    // the fade is waited for after endAdWait().
    void play() {
        ASSERT_NE(home(), nullptr);
        tapNode(home()->getPlayBtn());
        endAdWait();
        m_harness.advance(SceneManager::kFadeSeconds + 0.1f);
        ASSERT_NE(game(), nullptr);
    }

    void backKeyAsks(const char* message) {
        m_harness.pressBack();
        m_harness.step();
        EXPECT_EQ(backDialogText(), message);
    }

    // Expects the start-over question to be open. Home waits for an ad again on return, and that
    // wait must end before play() can be used once more.
    void startOver() {
        answerBackDialog(Dialog::kPositiveButtonTag);
        ASSERT_NE(home(), nullptr);
        endAdWait();
    }
};

TEST_F(CookingFlowTest, PlayLeadsThroughTheChoiceIntoTheFirstStepAndBackHome) {
    m_ads.clearCalls();
    play();
    EXPECT_EQ(adCalls("BannerAds.show"), 1);
    ASSERT_NE(choice(), nullptr);
    EXPECT_FALSE(game()->getNextBtn()->isVisible());

    choose(kCakePopCard);
    // Fetched before next, since the choice is not the current step afterwards.
    ChooseLayer* chooser = choice();
    pressNext();
    EXPECT_NE(dynamic_cast<CakePopStep01*>(game()->getCurrentStep()), nullptr);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(game()->getNextBtn()->isVisible());

    backKeyAsks("Do you want to start over with a new Yumbelle?");
    m_ads.clearCalls();
    startOver();
    EXPECT_EQ(adCalls("BannerAds.remove"), 1);
    // A count of one shows that going home leaves no game scene behind on the stack.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
}

// The question's wording follows g_iProjectType, which changes when a treat is finished and not
// when a recipe is chosen. So it still names the cake pop during the whole first step of the ice
// cream.
TEST_F(CookingFlowTest, AfterACakePopTheIceCreamKeepsTheCakePopWordingUntilItIsFinished) {
    play();
    choose(kCakePopCard);
    pressNext();
    // What the last cake-pop step does when the cake pops are done.
    g_iProjectType = kProjectCakePop;
    game()->OperateEndToDecoration(DecorationLayer::create(game(), recipes::current(), 2));
    pressNext();
    EXPECT_NE(game()->getDecoration()->getParent(), nullptr);
    backKeyAsks("Do you want to start over with a new Cake Pop?");
    startOver();

    play();
    choose(kIceCreamCard);
    pressNext();
    EXPECT_NE(dynamic_cast<IceCreamStep01*>(game()->getCurrentStep()), nullptr);
    backKeyAsks("Do you want to start over with a new Cake Pop?");
    // Answering no keeps the game running, so the same trip can go on to the decoration.
    answerBackDialog(Dialog::kNegativeButtonTag);

    // What the last ice-cream step does.
    g_iProjectType = kProjectIceCream;
    game()->OperateEndToDecoration(DecorationLayer::create(game(), recipes::current(), 4));
    // The new wording already applies before next is pressed, as it depends on the global alone.
    backKeyAsks("Do you want to start over with a new Ice Cream?");
}

}  // namespace
