/*
 * Shows one of three child nodes according to the item's enabled and selected state. The picture
 * and state setters make their change first and then call updateImagesVisibility(), which works
 * the choice out afresh. The picture members are plain pointers; the child list keeps the nodes
 * alive.
 */
#include "engine/ui/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       Callback callback) {
    auto* item = new MenuItemSprite();
    return autoreleaseIf(
        item, item->initWithImages(normalImage, selectedImage, disabledImage, std::move(callback)));
}

bool MenuItemSprite::initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                    Callback callback) {
    if (!initWithCallback(std::move(callback)))
        return false;
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Setting the same picture again must stop here, or the removal below would clean it up and
    // perhaps destroy it.
    if (image == slot)
        return;
    if (slot)
        removeChild(slot, true);
    slot = image;
    if (!image)
        return;
    // A node has one parent at a time, so the picture leaves its old one first, without the
    // cleanup given to replaced pictures.
    if (image->getParent())
        image->removeFromParentAndCleanup(false);
    // Sprites are anchored at their centre; the corner anchor lines the picture up with the item's
    // content area.
    image->setAnchorPoint(Point(0.f, 0.f));
    image->setPosition(Point(0.f, 0.f));
    addChild(image);
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(m_normalImage, image);
    // Only the normal picture sets the item's size, which Menu uses as the touch area.
    setContentSize(image ? image->getContentSize() : Size());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(m_selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(m_disabledImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The picture for the state when there is one, otherwise the normal picture.
    Node* shown = m_normalImage;
    // A disabled item without a disabled picture shows the normal one, even while selected.
    if (!isEnabled() && m_disabledImage) {
        shown = m_disabledImage;
    } else if (isEnabled() && isSelected() && m_selectedImage) {
        shown = m_selectedImage;
    }
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage}) {
        if (image)
            image->setVisible(image == shown);
    }
}

}  // namespace engine
