/*
 * Holds one reference to each named animation until it is removed or its name is used again.
 * Lookups hand out the stored object itself, not a copy, so a change made through the pointer is
 * seen by everyone who uses that name; clone() gives a separate one.
 */
#include "engine/scene/AnimationCache.h"

#include "engine/base/Log.h"

namespace engine {

AnimationCache* AnimationCache::getInstance() {
    // Never deleted, so no animation is released by static destructors at exit.
    static AnimationCache* cache = new AnimationCache();
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        logError("AnimationCache: refused a null animation for '%s'", name.c_str());
        return;
    }
    m_animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = m_animations.find(name);
    return it == m_animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    m_animations.erase(name);
}

void AnimationCache::removeAllAnimations() {
    m_animations.clear();
}

}  // namespace engine
