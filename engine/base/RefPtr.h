// Owning handle for reference-counted objects: retains on copy, releases on reset.
#pragma once

#include <utility>

namespace engine {

// Keeps one reference to its object for as long as it points to it, through the object's retain
// and release. Assignments build a temporary and swap with it, so the old object is released when
// the temporary dies.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : m_object(object) {  // NOLINT: implicit from a raw pointer retains it
        if (m_object)
            m_object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    // The reference changes hands, so the count stays the same and the source is left null.
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        // The new object is retained before the old one is released, which makes self-assignment
        // harmless.
        RefPtr(other).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* object) {
        RefPtr(object).swap(*this);
        return *this;
    }

    void reset() {
        // The pointer is cleared before the release, so a destructor that reaches this handle
        // again finds it empty.
        if (m_object)
            std::exchange(m_object, nullptr)->release();
    }
    void swap(RefPtr& other) noexcept { std::swap(m_object, other.m_object); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const T* other) const { return m_object == other; }
    bool operator!=(const T* other) const { return m_object != other; }

private:
    T* m_object = nullptr;
};

}  // namespace engine
