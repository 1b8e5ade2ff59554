// The picture shown during the ad wait: its artwork, its three counting dots, and the banner
// hidden while it is up.
#include <vector>

#include "Classes/AdLoadingLayer.h"
#include "HomeFlowFixture.h"

namespace {

// Fixture for the wait layer. The tests bring it up through showWait and then read the layer
// itself, the log of ad calls, or both.
class AdLoadingLayerTest : public HomeFlowFixture {
protected:
    // Starts an empty scene, asks for the wait and runs one frame before looking the layer up. The
    // cast gives null when there is no wait layer or it is of another type, so callers assert on
    // the result before using it.
    AdLoadingLayer* showWait() {
        m_harness.director()->runWithScene(engine::Scene::create());
        AdLoadingLayerBase::showLoading<AdLoadingLayer>(true, nullptr, 0);
        m_harness.step();
        return dynamic_cast<AdLoadingLayer*>(waitLayer());
    }

    std::vector<bool> dotsShown(AdLoadingLayer* layer) const {
        std::vector<bool> shown;
        for (int i = 0; i < AdLoadingLayer::kDotCount; ++i) {
            shown.push_back(layer->getDot(i)->isVisible());
        }
        return shown;
    }
};

TEST_F(AdLoadingLayerTest, ThePictureCoversTheScreenWithThreeHiddenDots) {
    AdLoadingLayer* layer = showWait();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(layer->getChildren().front());
    EXPECT_TRUE(shows(picture, "loading/loading_wobz1136x768.png"));
    EXPECT_EQ(picture->getLocalZOrder(), 1000);
    EXPECT_EQ(picture->getAnchorPoint(), engine::Point(0.5f, 0.5f));
    const engine::Size visible = director()->getVisibleSize();
    EXPECT_EQ(picture->getPosition(), engine::Point(visible.width / 2, visible.height / 2));

    const engine::Point places[] = {{634.f, 274.f}, {646.f, 274.f}, {658.f, 274.f}};
    for (int i = 0; i < AdLoadingLayer::kDotCount; ++i) {
        engine::Sprite* dot = layer->getDot(i);
        EXPECT_EQ(dot->getParent(), picture);
        EXPECT_TRUE(shows(dot, "loading/POINT.png"));
        EXPECT_EQ(dot->getPosition(), places[i]);
        EXPECT_FALSE(dot->isVisible());
    }
    // The count is already 1 while no dot is visible, so it is not the number of dots on screen.
    EXPECT_EQ(layer->getDotCount(), 1);
}

TEST_F(AdLoadingLayerTest, TheDotsCountUpEveryHalfSecondAndStartAgainFromNone) {
    AdLoadingLayer* layer = showWait();
    ASSERT_NE(layer, nullptr);
    const std::vector<std::vector<bool>> ticks = {
        {true, false, false},  {true, true, false},  {true, true, true},
        {false, false, false}, {true, false, false}, {true, true, false},
    };
    // Just short of the first tick nothing shows.
    m_harness.advance(0.45f);
    EXPECT_EQ(dotsShown(layer), (std::vector<bool>{false, false, false}));
    // 0.45 + 0.05 completes the first half second, so the loop below starts right on the first
    // tick.
    m_harness.advance(0.05f);
    // Each pass compares first and then moves on half a second, so ticks[i] is the state at (i +
    // 1) * 0.5 s. At 2.0 s, ticks[3], all three dots are hidden again.
    for (size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dotsShown(layer), ticks[i]);
        m_harness.advance(0.5f);
    }
}

TEST_F(AdLoadingLayerTest, TheBannerIsHiddenWhileTheWaitIsUp) {
    AdLoadingLayer* layer = showWait();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(adCalls("BannerAds.setVisible(false)"), 1);
    EXPECT_EQ(adCalls("BannerAds.setVisible(true)"), 0);
    // A failed cross promotion ends the wait: two frames later the layer is gone and the banner
    // has been shown again.
    m_ads.fail(ADS_TYPE_CROSSPROMO, "no fill");
    m_harness.step(2);
    EXPECT_EQ(waitLayer(), nullptr);
    EXPECT_EQ(adCalls("BannerAds.setVisible(true)"), 1);
    // Hidden before the ad was asked for, shown again once the wait is over.
    const auto& all = m_ads.getCalls();
    EXPECT_EQ(all.front(), "BannerAds.setVisible(false)");
    EXPECT_EQ(all.back(), "BannerAds.setVisible(true)");
}

}  // namespace
