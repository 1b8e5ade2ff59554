/*
 * Fills a grid with the numbered icons of one category. A load builds one sprite per index from
 * the icon root and category name, holds them in m_UnitSprites and passes the same pointers to a
 * new adapter that the grid then shows. The root and the cell picture are stored at creation and
 * feed each later load, which replaces the whole previous set.
 */
#include "Classes/Depends/utils/UnitScrollView.h"

#include <cstdio>

#include "Classes/AdapterScreen.h"
#include "Classes/Depends/utils/KSSimpleAdapter.h"
#include "Classes/GameData.h"
#include "Classes/Utils.h"
#include "engine/base/Log.h"

UnitScrollView* UnitScrollView::create(const engine::Size& size, const std::string& iconRoot,
                                       const std::string& cellImage) {
    auto* pager = new UnitScrollView();
    pager->m_IconRoot = iconRoot;
    pager->m_CellImage = cellImage;
    return engine::autoreleaseIf(pager, pager->init(size));
}

bool UnitScrollView::init(const engine::Size& size) {
    return initWithSize(size) && initUI();
}

bool UnitScrollView::initUI() {
    setVisible(false);
    return true;
}

// With root "a", category "b" and index 3 the path is a/icon_b/icon_b3.png. The node returned is
// the cell with the icon as its child, or the bare icon when no cell picture is set.
engine::Sprite* UnitScrollView::makeUnitSprite(int index) const {
    char path[512];
    const int length =
        std::snprintf(path, sizeof(path), "%s/icon_%s/icon_%s%d.png", m_IconRoot.c_str(),
                      m_DecType.c_str(), m_DecType.c_str(), index);
    // snprintf returns the length it wanted to write, so 512 or more means the path was cut and
    // would name a different file.
    if (length < 0 || static_cast<size_t>(length) >= sizeof(path)) {
        engine::logError("UnitScrollView: icon path of item %d in '%s' is too long", index,
                         m_DecType.c_str());
        return nullptr;
    }
    engine::Sprite* icon = Utils::getUISprite(path);
    if (!icon) {
        engine::logError("UnitScrollView: icon %s could not be made", path);
        return nullptr;
    }
    if (m_CellImage.empty())
        return icon;
    engine::Sprite* cell = Utils::getUISprite(m_CellImage.c_str());
    if (!cell) {
        engine::logError("UnitScrollView: cell %s could not be made", m_CellImage.c_str());
        return nullptr;
    }
    icon->setPosition(AdapterScreen::getInstance()->getCenterFromNode(cell, 0, 0));
    cell->addChild(icon);
    return cell;
}

void UnitScrollView::loadingUnitScrollViewWithType(int type) {
    if (type < 0 || type >= kToolItemTypeCount) {
        engine::logError("UnitScrollView: no item category %d", type);
        return;
    }
    // The type indexes both tables, hence the range check first.
    loadItems(TOOL_ITEM_PATH[type], TOOL_ITEM_NUMS[type]);
}

void UnitScrollView::loadItems(const std::string& category, int count) {
    m_DecType = category;
    m_UnitSprites.clear();
    for (int i = 0; i < count; ++i) {
        // A missing picture keeps its place, so item i still stands for index i.
        m_UnitSprites.push_back(makeUnitSprite(i));
    }

    std::vector<engine::Sprite*> sprites;
    sprites.reserve(m_UnitSprites.size());
    for (const auto& sprite : m_UnitSprites)
        sprites.push_back(sprite.get());
    m_SimpleAdapter = KSSimpleAdapter::create(sprites);
    setAdapter(m_SimpleAdapter);
    setVisible(true);
}
