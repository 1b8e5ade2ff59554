/*
 * Loads the pictures of a menu item from files and passes the sprites to MenuItemSprite, which
 * does the showing and switching.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// An empty path means no picture and is not logged.
Sprite* loadPicture(const std::string& path) {
    if (path.empty())
        return nullptr;
    Sprite* sprite = Sprite::create(path);
    if (!sprite)
        logWarn("MenuItemImage: cannot load the picture \"%s\"", path.c_str());
    return sprite;
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const std::string& disabledImage, Callback callback) {
    auto* item = new MenuItemImage();
    return autoreleaseIf(
        item, item->initWithFiles(normalImage, selectedImage, disabledImage, std::move(callback)));
}

bool MenuItemImage::initWithFiles(const std::string& normalImage, const std::string& selectedImage,
                                  const std::string& disabledImage, Callback callback) {
    Sprite* normal = loadPicture(normalImage);
    // Checked before the other pictures are loaded: without a normal sprite create() returns
    // nullptr.
    if (!normal)
        return false;
    // A null selected or disabled picture is accepted; the normal one is then shown in that state.
    return initWithImages(normal, loadPicture(selectedImage), loadPicture(disabledImage),
                          std::move(callback));
}

}  // namespace engine
