/*
 * Checks the two adapters that turn a list of sprites into menu items, first on their own and then
 * feeding a KDGridView. KSSimpleAdapter makes each picture the item's normal image, while
 * KFavoriteAdapter scales it into a frame sprite and makes that frame the image. A grid builds its
 * items from the adapter when the adapter is set and again on refresh, so after setData the grid
 * must be refreshed to show the new list. Pictures are shared between successive layouts, which
 * means that they have to move from an old item to a new one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Depends/utils/KDGridView.h"
#include "Classes/Depends/utils/KFavoriteAdapter.h"
#include "Classes/Depends/utils/KSSimpleAdapter.h"
#include "engine/app/Director.h"
#include "engine/base/Ref.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "support/GameHarness.h"

namespace {

using engine::Point;
using engine::Size;

// A sprite without artwork; the size is all that the layout and scaling checks need.
engine::Sprite* blank(Size size) {
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setContentSize(size);
    return sprite;
}

// Gives null for a null item as well as for one of another type, so tests assert on the result
// before using it.
engine::MenuItemSprite* asPictureItem(engine::MenuItem* item) {
    return dynamic_cast<engine::MenuItemSprite*>(item);
}

// Runs a scene with one layer and steps a frame before each test, so that a grid added to the
// layer joins a scene already running. The scene and layer pointers are plain references and are
// not released here.
class AdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = engine::Scene::create();
        m_layer = engine::Layer::create();
        m_scene->addChild(m_layer);
        m_harness.director()->runWithScene(m_scene);
        m_harness.step();
    }

    GameHarness m_harness;
    engine::Scene* m_scene = nullptr;
    engine::Layer* m_layer = nullptr;
};

TEST_F(AdapterTest, ASimpleAdapterShowsEachPictureInItsOwnItem) {
    std::vector<engine::Sprite*> sprites = {blank(Size(40.f, 30.f)), blank(Size(80.f, 90.f)),
                                            nullptr};
    // The RefPtr keeps the adapter alive across the drain below. Once the local list is cleared,
    // the adapter is what keeps the pictures alive.
    engine::RefPtr<KSSimpleAdapter> adapter(KSSimpleAdapter::create(sprites));
    sprites.clear();
    // The adapter holds its copy of the list beyond the frame that made the pictures.
    engine::AutoreleasePool::getInstance().drain();

    EXPECT_EQ(adapter->getCount(), 3);
    EXPECT_FALSE(adapter->isEmpty());
    // The reported item size is that of the first picture, 40 x 30, even though the second is 80 x
    // 90. The item built for the second still takes its own size.
    EXPECT_FLOAT_EQ(adapter->getItemWidth(), 40.f);
    EXPECT_FLOAT_EQ(adapter->getItemHeight(), 30.f);

    engine::MenuItemSprite* item = asPictureItem(adapter->getView(1, nullptr, nullptr));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->getNormalImage(), nullptr);
    EXPECT_EQ(item->getNormalImage()->getContentSize(), Size(80.f, 90.f));
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(80.f, 90.f));

    // Index 2 is in range but holds a null picture, which gives no item.
    EXPECT_EQ(adapter->getView(2, nullptr, nullptr), nullptr);
    // Cleared so that the count below covers just the two requests outside the list. Both return
    // null, and the one for index 3 is logged once.
    m_harness.log().clear();
    EXPECT_EQ(adapter->getView(3, nullptr, nullptr), nullptr);
    EXPECT_EQ(adapter->getView(-1, nullptr, nullptr), nullptr);
    EXPECT_EQ(m_harness.log().count("KSSimpleAdapter: no item 3 of 3"), 1u);
}

TEST_F(AdapterTest, AnEmptySimpleAdapterHasNoItemSize) {
    KSSimpleAdapter* adapter = KSSimpleAdapter::create({});
    EXPECT_EQ(adapter->getCount(), 0);
    EXPECT_TRUE(adapter->isEmpty());
    EXPECT_FLOAT_EQ(adapter->getItemWidth(), 0.f);
    EXPECT_FLOAT_EQ(adapter->getItemHeight(), 0.f);

    // setData replaces the whole list, and the item size follows its new first picture. An empty
    // list brings the adapter back to the empty state.
    adapter->setData({blank(Size(10.f, 20.f))});
    EXPECT_EQ(adapter->getCount(), 1);
    EXPECT_FLOAT_EQ(adapter->getItemHeight(), 20.f);
    adapter->setData({});
    EXPECT_TRUE(adapter->isEmpty());
}

// The frame of the content pack is 459 x 312, so a picture gets min(439 / w, 292 / h).
struct FitCase {
    Size picture;
    float scale;
};

TEST_F(AdapterTest, AFavouriteIsFittedInsideItsFrame) {
    // 878 x 292 is limited by width, 439 / 878 = 0.5, and 439 x 584 by height, 292 / 584 = 0.5.
    // The 146 x 146 case gets min(3.007, 2) = 2, so small pictures are enlarged too.
    const FitCase cases[] = {
        {Size(878.f, 292.f), 0.5f},
        {Size(439.f, 584.f), 0.5f},
        {Size(960.f, 640.f), 292.f / 640.f},
        {Size(146.f, 146.f), 2.f},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width << " x " << c.picture.height);
        engine::Sprite* picture = blank(c.picture);
        // The picture under test comes second, behind a 5 x 5 one. That shows that the item size
        // is taken from the frame and not from the first picture, and that the user object holds
        // the index asked for.
        KFavoriteAdapter* adapter = KFavoriteAdapter::create({blank(Size(5.f, 5.f)), picture});
        EXPECT_FLOAT_EQ(adapter->getItemWidth(), 459.f);
        EXPECT_FLOAT_EQ(adapter->getItemHeight(), 312.f);

        engine::MenuItemSprite* item = asPictureItem(adapter->getView(1, nullptr, nullptr));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getUserObject(), "1");
        auto* frame = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        ASSERT_NE(frame, nullptr);
        // The texture cache returns the same object for the same path, so comparing pointers shows
        // which image the frame uses.
        EXPECT_EQ(frame->getTexture(),
                  engine::TextureCache::getInstance()->addImage("images/ui/favorite/frame.png"));
        EXPECT_EQ(frame->getContentSize(), Size(459.f, 312.f));
        EXPECT_EQ(picture->getParent(), frame);
        EXPECT_FLOAT_EQ(picture->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(picture->getScaleY(), c.scale);
        // The middle of the frame: 459 / 2 = 229.5 and 312 / 2 = 156. The position is in the
        // frame's own coordinates because the picture is its child.
        EXPECT_EQ(picture->getPosition(), Point(229.5f, 156.f));
        EXPECT_EQ(picture->getAnchorPoint(), Point(0.5f, 0.5f));
    }
}

// Unlike the simple adapter, which gives no item for a null picture, this one still builds an
// item, so the grid keeps a place for it.
TEST_F(AdapterTest, AFavouriteWithoutAPictureIsAnEmptyFrame) {
    KFavoriteAdapter* adapter = KFavoriteAdapter::create({nullptr});
    engine::MenuItemSprite* item = asPictureItem(adapter->getView(0, nullptr, nullptr));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getNormalImage()->getChildrenCount(), 0u);
    EXPECT_EQ(m_harness.log().count(
                  "KFavoriteAdapter: favourite 0 has no picture; its frame stays empty"),
              1u);
}

TEST_F(AdapterTest, AGalleryStripCanBeLaidOutAgainAndGivenNewPictures) {
    KDGridView* grid = KDGridView::create(Size(960.f, 350.f));
    grid->setDirection(KDGridView::Direction::Horizontal);
    grid->m_Rows = 1;
    grid->m_ColumnSpacing = 20.f;
    // Each side margin is 480 - 229.5 = 250.5, which puts the first and last frames in the middle
    // of the 960 wide view when scrolled to either end.
    grid->m_LeftMargin = grid->m_RightMargin = 480.f - 459.f / 2.f;
    grid->m_TopMargin = 10.f;
    m_layer->addChild(grid);
    std::vector<engine::Sprite*> pictures = {blank(Size(400.f, 300.f)), blank(Size(400.f, 300.f)),
                                             blank(Size(400.f, 300.f))};
    KFavoriteAdapter* adapter = KFavoriteAdapter::create(pictures);
    grid->setAdapter(adapter);
    ASSERT_EQ(grid->m_MenuItems.size(), 3u);
    // One step is a frame plus the column spacing: 459 + 20 = 479.
    EXPECT_FLOAT_EQ(grid->getAdjustStep(), 479.f);

    // The same pictures move into the new frames.
    grid->refresh();
    m_harness.step();
    ASSERT_EQ(grid->m_MenuItems.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto* item = asPictureItem(grid->m_MenuItems[i]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(pictures[i]->getParent(), item->getNormalImage());
    }
    EXPECT_FALSE(m_harness.log().containsSubstring("already has a parent"));

    // One deleted: the gallery hands over the remaining pictures.
    adapter->setData({pictures[0], pictures[2]});
    grid->refresh();
    ASSERT_EQ(grid->m_MenuItems.size(), 2u);
    EXPECT_EQ(grid->m_Menu->getChildrenCount(), 2u);
    EXPECT_EQ(pictures[2]->getParent(), asPictureItem(grid->m_MenuItems[1])->getNormalImage());
    // Items are numbered by their place in the new list, so the picture that was at index 2 now
    // carries "1".
    EXPECT_EQ(grid->m_MenuItems[1]->getUserObject(), "1");
}

}  // namespace
