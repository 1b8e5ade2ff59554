// Intrusive reference counting with an autorelease pool drained once a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    uint32_t m_referenceCount = 1;
};

// Holds objects handed over by autorelease() and releases them when drained.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void add(Ref* object);
    // Releases everything added so far; objects added while draining wait for the next drain.
    void drain();
    size_t size() const { return m_objects.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> m_objects;
};

// The end of a create(): hands a newly made object to the autorelease pool when its
// initialisation succeeded, and answers it; otherwise deletes it and answers nullptr.
template <typename T>
T* autoreleaseIf(T* object, bool initialized) {
    if (!initialized) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Allocates T, runs its init(args...) and returns it autoreleased, or nullptr if init fails.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    return autoreleaseIf(object, object->init(static_cast<Args&&>(args)...));
}

}  // namespace engine
