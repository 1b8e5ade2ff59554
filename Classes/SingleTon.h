// Base of every process-wide service of the game: getInstance() gives the one T, made on first
// use; resetInstance() destroys it, so that the next getInstance() makes a new one exactly as a
// fresh process would (resetGameProcessState() in ProcessState.h does this for every service).
// T declares SingleTon<T> a friend so that its constructor and destructor can stay private.
//
// The instance lives on the heap and is not destroyed at exit: services may be used by other
// objects' destructors until the very end, whatever the order of static destruction. Used on
// the main thread only.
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
