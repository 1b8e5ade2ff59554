// Base of every process-wide service: getInstance() makes the one T on first use (on the heap,
// never destroyed at exit); resetInstance() destroys it, as a fresh process (see docs/DESIGN.md).
#pragma once

template <typename T>
class SingleTon {
public:
    static T* getInstance() {
        if (!s_pInstance) {
            s_pInstance = new T();
        }
        return s_pInstance;
    }

    // Destroys the instance, if there is one; pointers to it must not be kept across this.
    static void resetInstance() {
        T* instance = s_pInstance;
        s_pInstance = nullptr;
        delete instance;
    }

    SingleTon(const SingleTon&) = delete;
    SingleTon& operator=(const SingleTon&) = delete;

protected:
    SingleTon() = default;
    ~SingleTon() = default;

private:
    static inline T* s_pInstance = nullptr;
};
