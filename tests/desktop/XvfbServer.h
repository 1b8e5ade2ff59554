// A private X server for tests that need a display: Xvfb on a display number it picks itself.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace desktoptest {

class XvfbServer {
public:
    // nullptr with the reason in `why` when Xvfb is missing or does not come up.
    static std::unique_ptr<XvfbServer> start(int width, int height, std::string& why);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", for DISPLAY.
    const std::string& display() const { return m_display; }

private:
    XvfbServer() = default;

    pid_t m_pid = -1;
    std::string m_display;
};

// Sets DISPLAY (and clears WAYLAND_DISPLAY) for the life of the object.
class DisplayEnvironment {
public:
    explicit DisplayEnvironment(const std::string& display);
    ~DisplayEnvironment();

private:
    bool m_hadDisplay = false;
    bool m_hadWayland = false;
    std::string m_display;
    std::string m_wayland;
};

}  // namespace desktoptest
