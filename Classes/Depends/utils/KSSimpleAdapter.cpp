/*
 * Answers a grid's questions about count, cell size and items from one list of retained pictures.
 * Changing the list touches no item already made, so the grid has to be told separately. Items are
 * looked up through spriteAt, which checks the index.
 */
#include "Classes/Depends/utils/KSSimpleAdapter.h"

#include "engine/base/Log.h"
#include "engine/ui/MenuItemSprite.h"

KSSimpleAdapter* KSSimpleAdapter::create(const std::vector<engine::Sprite*>& sprites) {
    auto* adapter = new KSSimpleAdapter();
    return engine::autoreleaseIf(adapter, adapter->initWithSprites(sprites));
}

bool KSSimpleAdapter::initWithSprites(const std::vector<engine::Sprite*>& sprites) {
    setData(sprites);
    return true;
}

void KSSimpleAdapter::setData(const std::vector<engine::Sprite*>& sprites) {
    m_Sprites.assign(sprites.begin(), sprites.end());
}

void KSSimpleAdapter::removeAt(int index) {
    // An index outside the list is ignored without a log line. Later pictures move down one: after
    // removing 1 from five, the old 2 becomes 1.
    if (index >= 0 && index < static_cast<int>(m_Sprites.size()))
        m_Sprites.erase(m_Sprites.begin() + index);
}

int KSSimpleAdapter::getCount() {
    return static_cast<int>(m_Sprites.size());
}

bool KSSimpleAdapter::isEmpty() {
    return m_Sprites.empty();
}

float KSSimpleAdapter::getItemWidth() {
    // A null first entry gives 0 even when later entries hold pictures.
    if (m_Sprites.empty() || !m_Sprites.front())
        return 0.f;
    return m_Sprites.front()->getContentSize().width;
}

float KSSimpleAdapter::getItemHeight() {
    if (m_Sprites.empty() || !m_Sprites.front())
        return 0.f;
    return m_Sprites.front()->getContentSize().height;
}

engine::Sprite* KSSimpleAdapter::spriteAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_Sprites.size())) {
        engine::logError("KSSimpleAdapter: no item %d of %zu", index, m_Sprites.size());
        return nullptr;
    }
    return m_Sprites[static_cast<size_t>(index)].get();
}

engine::MenuItem* KSSimpleAdapter::getView(int index, engine::MenuItem* convertView,
                                           engine::Node* parent) {
    (void)convertView;
    (void)parent;
    engine::Sprite* sprite = spriteAt(index);
    // Covers an index outside the list as well as a null entry, which spriteAt returns without
    // logging.
    if (!sprite)
        return nullptr;
    return engine::MenuItemSprite::create(sprite);
}
