// Feeds a grid from a list of pictures: item i is a menu item showing picture i, and every
// cell is as large as the first picture.
#pragma once

#include <vector>

#include "Classes/Depends/utils/KDAdapter.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

class KSSimpleAdapter : public KDAdapter {
public:
    // The list is copied and its pictures retained; null entries give null items.
    static KSSimpleAdapter* create(const std::vector<engine::Sprite*>& sprites);
    bool initWithSprites(const std::vector<engine::Sprite*>& sprites);

    // Replaces the list; the grid shows it after its next refresh.
    void setData(const std::vector<engine::Sprite*>& sprites);
    // Drops picture `index` from the list (KDGridView::removeItem shows it).
    void removeAt(int index);

    int getCount() override;
    bool isEmpty() override;
    float getItemWidth() override;
    float getItemHeight() override;
    // The picture moves into the new item; an index outside the list gives nullptr.
    engine::MenuItem* getView(int index, engine::MenuItem* convertView,
                              engine::Node* parent) override;

protected:
    KSSimpleAdapter() = default;
    // Picture `index`, or nullptr (with a log line when the index is outside the list).
    engine::Sprite* spriteAt(int index) const;

    std::vector<engine::RefPtr<engine::Sprite>> m_Sprites;
};
