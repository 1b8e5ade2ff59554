/*
 * Wraps engine calls for pictures, menu items, text and time so that callers may pass null names.
 * The content variants forward to the UI ones, so both load in the same way. Both menu item
 * builders make their two sprites first and then meet in makeMenuItem(), which checks, logs and
 * attaches. No state is kept here.
 */
#include "Classes/Utils.h"

#include <cstdint>
#include <cstdio>

#include "engine/app/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

// Both pictures are needed: if either is null, the names are logged, nothing is attached and null
// is returned. With a null parent the item is still returned, and attaching it is left to the
// caller.
engine::MenuItemSprite* makeMenuItem(engine::Sprite* normal, engine::Sprite* selected,
                                     engine::Node* parent, engine::MenuItem::Callback callback,
                                     const char* normalName, const char* selectedName) {
    if (!normal || !selected) {
        engine::logError("Utils: menu item pictures %s, %s could not be made", normalName,
                         selectedName);
        return nullptr;
    }
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(normal, selected, nullptr, std::move(callback));
    if (item && parent)
        parent->addChild(item);
    return item;
}

// Keeps null out of calls that build a string or print with %s.
const char* orEmpty(const char* s) {
    return s ? s : "";
}

}  // namespace

bool Utils::isExistFile(const char* path) {
    return path && engine::FileUtils::getInstance()->isFileExist(path);
}

engine::Sprite* Utils::getUISprite(const char* path) {
    return engine::Sprite::create(orEmpty(path));
}

engine::Sprite* Utils::getContentSprite(const char* path) {
    return getUISprite(path);
}

engine::Texture* Utils::getUITexture(const char* path) {
    return engine::TextureCache::getInstance()->addImage(orEmpty(path));
}

engine::Texture* Utils::getContentTexture(const char* path) {
    return getUITexture(path);
}

engine::MenuItemSprite* Utils::getMenuItemSprite(const char* normal, const char* selected,
                                                 engine::Node* parent,
                                                 engine::MenuItem::Callback callback) {
    return makeMenuItem(getUISprite(normal), getUISprite(selected), parent, std::move(callback),
                        orEmpty(normal), orEmpty(selected));
}

engine::MenuItemSprite* Utils::getMenuItemSpriteWithFrameName(const char* normal,
                                                              const char* selected,
                                                              engine::Node* parent,
                                                              engine::MenuItem::Callback callback) {
    return makeMenuItem(engine::Sprite::createWithSpriteFrameName(orEmpty(normal)),
                        engine::Sprite::createWithSpriteFrameName(orEmpty(selected)), parent,
                        std::move(callback), orEmpty(normal), orEmpty(selected));
}

// Edits text in place. With "aXbX", "X" and "XX", the first match at 1 gives "aXXbX", the search
// goes on at 3, finds 4 and ends with "aXXbXX". A null `to` deletes the matches.
std::string Utils::replaceStr(std::string& text, const char* from, const char* to) {
    if (!from || !*from) {
        // An empty search string matches at every position, so the loop below would not end
        // properly.
        engine::logWarn("Utils::replaceStr: nothing to search for, text left as it is");
        return text;
    }
    // Copied first, so the replacing cannot disturb `from` or `to` even if they point into text.
    const std::string search(from);
    const std::string replacement(orEmpty(to));
    for (size_t pos = text.find(search); pos != std::string::npos;
         pos = text.find(search, pos + replacement.size())) {
        text.replace(pos, search.size(), replacement);
    }
    return text;
}

// The result can be negative, and a later call can return less than an earlier one: 3,000,000 s is
// 3,000,000,000 ms, which comes out as -1,294,967,296.
int Utils::getCurrentTime() {
    const engine::TimeOfDay now = engine::Clock::now();
    const int64_t millis = now.seconds * 1000 + now.microseconds / 1000;
    // Wraps like the 32-bit sum it stands for, without signed overflow.
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(millis)));
}
