// The item chooser of the cooking steps and of the decoration stage: a grid showing the
// numbered icons of one category of the shared item tables, switchable to another category
// at any time. Hidden until the first category is loaded.
#pragma once

#include <string>
#include <vector>

#include "Classes/Depends/utils/KDGridView.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

class KSSimpleAdapter;

class UnitScrollView : public KDGridView {
public:
    // `iconRoot` holds one icon folder per category; `cellImage` is drawn behind every icon,
    // or nothing when empty.
    static UnitScrollView* create(const engine::Size& size, const std::string& iconRoot,
                                  const std::string& cellImage);
    using engine::Layer::init;
    virtual bool init(const engine::Size& size);

    // Shows the `count` icons of `category` from the first row or column, and shows the pager;
    // a tap on icon i reports index i.
    void loadItems(const std::string& category, int count);
    // The same for category `type` of TOOL_ITEM_PATH / TOOL_ITEM_NUMS.
    void loadingUnitScrollViewWithType(int type);
    std::string getDecType() const { return m_DecType; }

protected:
    UnitScrollView() = default;
    bool initUI();

    // The icon (in its cell, if any) of item `index`; nullptr when its path is too long or
    // a sprite cannot be made (a broken picture stands in with an empty texture).
    engine::Sprite* makeUnitSprite(int index) const;

    std::vector<engine::RefPtr<engine::Sprite>> m_UnitSprites;
    // Held by the grid as its adapter.
    KSSimpleAdapter* m_SimpleAdapter = nullptr;
    std::string m_DecType;
    std::string m_IconRoot;
    std::string m_CellImage;
};
