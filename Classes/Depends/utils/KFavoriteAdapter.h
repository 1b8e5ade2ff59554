// Feeds the favourites gallery: every item is the picture frame with a finished treat fitted
// inside it, leaving a border of frame on the tighter side.
#pragma once

#include <vector>

#include "Classes/Depends/utils/KSSimpleAdapter.h"

class KFavoriteAdapter : public KSSimpleAdapter {
public:
    static constexpr float kItemWidth = 459.f;
    static constexpr float kItemHeight = 312.f;
    // Frame left visible around the picture on the tighter side.
    static constexpr float kFrameBorder = 10.f;

    static KFavoriteAdapter* create(const std::vector<engine::Sprite*>& sprites);

    float getItemWidth() override { return kItemWidth; }
    float getItemHeight() override { return kItemHeight; }
    // nullptr only when the frame cannot be made (a broken picture stands in); a missing treat
    // picture leaves the frame empty, so the favourite can still be chosen and deleted.
    engine::MenuItem* getView(int index, engine::MenuItem* convertView,
                              engine::Node* parent) override;

protected:
    KFavoriteAdapter() = default;
};
