/*
 * Builds one gallery cell per call: a new frame sprite, the stored picture scaled and centred as
 * its child, and a menu item made from the frame. The pictures come from the inherited list and
 * outlast a layout, so asking again for an index moves the same picture into the newer frame. The
 * frame is made first because the picture's scale and position are worked out from its size.
 */
#include "Classes/Depends/utils/KFavoriteAdapter.h"

#include <algorithm>
#include <string>

#include "Classes/Utils.h"
#include "engine/base/Log.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

constexpr const char* kFramePicture = "images/ui/favorite/frame.png";

}  // namespace

KFavoriteAdapter* KFavoriteAdapter::create(const std::vector<engine::Sprite*>& sprites) {
    auto* adapter = new KFavoriteAdapter();
    return engine::autoreleaseIf(adapter, adapter->initWithSprites(sprites));
}

engine::MenuItem* KFavoriteAdapter::getView(int index, engine::MenuItem* convertView,
                                            engine::Node* parent) {
    (void)convertView;
    (void)parent;
    engine::Sprite* frame = Utils::getUISprite(kFramePicture);
    if (!frame) {
        engine::logError("KFavoriteAdapter: frame %s could not be made", kFramePicture);
        return nullptr;
    }
    engine::Sprite* picture = spriteAt(index);
    if (!picture) {
        engine::logWarn("KFavoriteAdapter: favourite %d has no picture; its frame stays empty",
                        index);
    } else {
        const engine::Size& frameSize = frame->getContentSize();
        const engine::Size& pictureSize = picture->getContentSize();
        // A picture with a zero side keeps its scale, as the division needs both sides above zero.
        // The smaller ratio wins: in a 459 by 312 frame, an 878 by 292 picture gets min(0.5, 1) =
        // 0.5.
        if (pictureSize.width > 0.f && pictureSize.height > 0.f) {
            picture->setScale(
                std::min((frameSize.width - 2.f * kFrameBorder) / pictureSize.width,
                         (frameSize.height - 2.f * kFrameBorder) / pictureSize.height));
        }
        picture->setAnchorPoint(engine::Point(0.5f, 0.5f));
        picture->setPosition(engine::Point(frameSize.width / 2.f, frameSize.height / 2.f));
        // An earlier layout's frame may still hold the picture.
        if (picture->getParent())
            picture->removeFromParentAndCleanup(false);
        frame->addChild(picture);
    }
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(frame);
    if (item)
        item->setUserObject(std::to_string(index));
    return item;
}
