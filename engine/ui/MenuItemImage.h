// A sprite menu item whose pictures are loaded from files.
#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    // Empty names stand for no picture; nullptr when the normal picture cannot be loaded.
    static MenuItemImage* create(const std::string& normalImage,
                                 const std::string& selectedImage = "",
                                 const std::string& disabledImage = "",
                                 Callback callback = nullptr);
    bool initWithFiles(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disabledImage, Callback callback);

private:
    MenuItemImage() = default;
};

}  // namespace engine
