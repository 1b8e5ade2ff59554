// Small static helpers for sprites, textures, menu items, strings, time and files.
#pragma once

#include <string>

#include "engine/ui/MenuItem.h"

namespace engine {
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
class Texture;
}  // namespace engine

class Utils {
public:
    // True for an existing regular file: a relative name in the content, an absolute one on
    // the disk.
    static bool isExistFile(const char* path);

    static engine::Sprite* getUISprite(const char* path);
    static engine::Sprite* getContentSprite(const char* path);
    // The picture's texture from the texture cache, loaded on first use.
    static engine::Texture* getUITexture(const char* path);
    static engine::Texture* getContentTexture(const char* path);

    // A menu item of the two picture files, added to `parent` and returned; tapping it calls
    // `callback` with the item; a broken picture stands in with an empty texture.
    static engine::MenuItemSprite* getMenuItemSprite(const char* normal, const char* selected,
                                                     engine::Node* parent,
                                                     engine::MenuItem::Callback callback);
    // The same, calling `selector` on `target`.
    template <typename T>
    static engine::MenuItemSprite* getMenuItemSprite(const char* normal, const char* selected,
                                                     engine::Node* parent, T* target,
                                                     void (T::*selector)(engine::Ref*)) {
        return getMenuItemSprite(normal, selected, parent, bind(target, selector));
    }
    // The same with the two pictures taken from named frames of the sprite-frame cache.
    static engine::MenuItemSprite* getMenuItemSpriteWithFrameName(
        const char* normal, const char* selected, engine::Node* parent,
        engine::MenuItem::Callback callback);
    template <typename T>
    static engine::MenuItemSprite* getMenuItemSpriteWithFrameName(
        const char* normal, const char* selected, engine::Node* parent, T* target,
        void (T::*selector)(engine::Ref*)) {
        return getMenuItemSpriteWithFrameName(normal, selected, parent, bind(target, selector));
    }

    // Replaces every `from` in `text`, left to right, going on after each inserted `to` (so a
    // `to` that contains `from` is not replaced again); returns a copy of the result.
    static std::string replaceStr(std::string& text, const char* from, const char* to);

    // Milliseconds of the time of day (seconds x 1000 + microseconds / 1000), wrapped to 32 bits.
    static int getCurrentTime();

private:
    template <typename T>
    static engine::MenuItem::Callback bind(T* target, void (T::*selector)(engine::Ref*)) {
        return [target, selector](engine::Ref* sender) { (target->*selector)(sender); };
    }
};
