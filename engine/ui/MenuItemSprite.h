// A menu item drawn with pictures: the normal one, and optionally one shown while selected and
// one shown while disabled. The item is as large as the normal picture.
#pragma once

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage = nullptr,
                                  Node* disabledImage = nullptr, Callback callback = nullptr);
    bool initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage,
                        Callback callback);

    // Each picture becomes a child filling the item; a picture taken from another parent is
    // moved here.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normalImage; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* m_normalImage = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabledImage = nullptr;
};

}  // namespace engine
