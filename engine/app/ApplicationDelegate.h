// What the program tells the game about its life: launched, sent to the background, brought
// back. The program and the game meet only through the current delegate.
#pragma once

namespace engine {

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() {
        if (s_current == this)
            s_current = nullptr;
    }
    ApplicationDelegate(const ApplicationDelegate&) = delete;
    ApplicationDelegate& operator=(const ApplicationDelegate&) = delete;

    // The delegate made last, or nullptr when none is alive.
    static ApplicationDelegate* getCurrent() { return s_current; }

    // False makes the program end without running a frame.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

protected:
    ApplicationDelegate() { s_current = this; }

private:
    static inline ApplicationDelegate* s_current = nullptr;
};

}  // namespace engine
