#include "engine/render/GpuObjects.h"

#include <algorithm>
#include <list>
#include <unordered_map>

#include "engine/app/Director.h"
#include "engine/render/Program.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Objects in the order they were made, each found in constant time when it goes: there is one
// texture for every picture a screen holds (a long gallery makes one for each favourite), and a
// search of them all would make each one that goes cost what they all do.
template <typename T>
class OrderedObjects {
public:
    void add(T* object) {
        if (m_places.count(object) == 0)
            m_places.emplace(object, m_objects.insert(m_objects.end(), object));
    }
    void remove(T* object) {
        const auto found = m_places.find(object);
        if (found == m_places.end())
            return;
        m_objects.erase(found->second);
        m_places.erase(found);
    }
    typename std::list<T*>::const_iterator begin() const { return m_objects.begin(); }
    typename std::list<T*>::const_iterator end() const { return m_objects.end(); }

private:
    std::list<T*> m_objects;
    std::unordered_map<T*, typename std::list<T*>::iterator> m_places;
};

struct Registry {
    std::vector<RenderDriver*> drivers;
    OrderedObjects<Texture> textures;
    std::vector<Program*> programs;
    std::vector<RenderTexture*> targets;
};

Registry& registry() {
    // Never destroyed: objects held by statics may still go after it would have been.
    static Registry* live = new Registry();
    return *live;
}

template <typename T>
void erase(std::vector<T*>& list, T* object) {
    // Objects go in any order; the newest are the likeliest to go first.
    const auto found = std::find(list.rbegin(), list.rend(), object);
    if (found != list.rend()) {
        list.erase(std::next(found).base());
    }
}

}  // namespace

RenderDriver* GpuObjects::driver() {
    const std::vector<RenderDriver*>& drivers = registry().drivers;
    return drivers.empty() ? nullptr : drivers.back();
}

void GpuObjects::addDriver(RenderDriver* driver) {
    registry().drivers.push_back(driver);
}

void GpuObjects::removeDriver(RenderDriver* driver) {
    erase(registry().drivers, driver);
}

uint32_t GpuObjects::contextId() {
    const RenderDriver* current = driver();
    return current ? current->getContextId() : 0;
}

GpuObjects::Kept GpuObjects::keepAll() {
    Kept kept;
    if (contextId() == 0) {
        return kept;
    }
    // What is queued for a target is in its picture before it is read.
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        renderer->flush();
    }
    for (Texture* texture : registry().textures) {
        if (const size_t bytes = texture->keepPixels()) {
            ++kept.pictures;
            kept.bytes += bytes;
        }
    }
    return kept;
}

GpuObjects::Restored GpuObjects::restoreAll() {
    Restored restored;
    if (contextId() == 0) {
        return restored;
    }
    // Targets first: a target lost without a copy starts again transparent, said once.
    for (RenderTexture* target : registry().targets) {
        restored.copies += target->restoreContent() ? 1 : 0;
    }
    for (Texture* texture : registry().textures) {
        switch (texture->restoreAfterLoss()) {
            case Texture::Restore::FromFile:
                ++restored.files;
                break;
            case Texture::Restore::FromCopy:
                ++restored.copies;
                break;
            case Texture::Restore::Nothing:
                break;
        }
    }
    for (Program* program : registry().programs) {
        program->remakeIfLost();
    }
    return restored;
}

size_t GpuObjects::dropAllKept() {
    size_t bytes = 0;
    for (Texture* texture : registry().textures) {
        bytes += texture->dropKeptPixels();
    }
    return bytes;
}

size_t GpuObjects::getKeptBytes() {
    size_t bytes = 0;
    for (const Texture* texture : registry().textures) {
        bytes += texture->getKeptBytes();
    }
    return bytes;
}

void GpuObjects::add(Texture* texture) {
    registry().textures.add(texture);
}

void GpuObjects::remove(Texture* texture) {
    registry().textures.remove(texture);
}

void GpuObjects::add(Program* program) {
    registry().programs.push_back(program);
}

void GpuObjects::remove(Program* program) {
    erase(registry().programs, program);
}

void GpuObjects::add(RenderTexture* target) {
    registry().targets.push_back(target);
}

void GpuObjects::remove(RenderTexture* target) {
    erase(registry().targets, target);
}

const std::vector<RenderTexture*>& GpuObjects::renderTargets() {
    return registry().targets;
}

}  // namespace engine
