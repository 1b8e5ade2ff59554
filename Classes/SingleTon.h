// Base of the game's process-wide services: getInstance() gives the one T, made on first use
// (thread-safely, as a function-local static) and destroyed when the process exits. T declares
// SingleTon<T> a friend so that its constructor can stay private.
#pragma once

template <typename T>
class SingleTon {
public:
    static T* getInstance() {
        static T s_instance;
        return &s_instance;
    }

    SingleTon(const SingleTon&) = delete;
    SingleTon& operator=(const SingleTon&) = delete;

protected:
    SingleTon() = default;
    ~SingleTon() = default;
};
