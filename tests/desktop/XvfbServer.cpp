/*
 * Starts an Xvfb process for a test and points the environment at it. start() forks, and the child
 * becomes Xvfb and reports its chosen display number through a pipe. The parent waits for that
 * number and returns an object that owns the process and ends it in its destructor.
 * DisplayEnvironment separately swaps the display variables and puts the old values back, so it
 * should be destroyed before the server it names.
 */
#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace desktoptest {

std::unique_ptr<XvfbServer> XvfbServer::start(int width, int height, std::string& why) {
    int fds[2];
    // Both ends close on exec, so the read end does not leak into Xvfb. The child lifts this for
    // the write end alone.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        why = std::string("pipe: ") + std::strerror(errno);
        return nullptr;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    const pid_t pid = ::fork();
    if (pid < 0) {
        why = std::string("fork: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return nullptr;
    }
    if (pid == 0) {
        // The write end must survive exec: Xvfb writes the display number it chose into it.
        ::fcntl(fds[1], F_SETFD, 0);
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        std::vector<const char*> argv = {"Xvfb",     "-displayfd",   fd.c_str(),  "-screen",
                                         "0",        screen.c_str(), "-nolisten", "tcp",
                                         "-noreset", nullptr};
        ::execvp("Xvfb", const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The server owns the child from here on, so each return below ends and reaps it. With the
    // parent's copy of the write end closed, a child that dies shows up as end of file and not as
    // a long wait.
    std::unique_ptr<XvfbServer> server(new XvfbServer());
    server->m_pid = pid;
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // The number may arrive in pieces, so reading goes on until the newline. "99" and a newline
    // become ":99". Each wait for more is limited to 15 seconds.
    while (number.find('\n') == std::string::npos) {
        if (::poll(&wait, 1, 15000) <= 0)
            break;
        char buffer[16];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r'))
        number.pop_back();
    // Also reached when Xvfb is not installed: the failed exec exits the child, which closes the
    // pipe with nothing written.
    if (number.empty()) {
        why = "Xvfb did not start (is the xvfb package installed?)";
        return nullptr;
    }
    server->m_display = ":" + number;
    return server;
}

XvfbServer::~XvfbServer() {
    // The test matters because kill() with -1, the default of m_pid, would signal every process it
    // may reach.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
}

DisplayEnvironment::DisplayEnvironment(const std::string& display) {
    // The value is copied because setenv() below may invalidate the pointer. The flag keeps an
    // unset variable apart from one set to an empty string.
    if (const char* old = std::getenv("DISPLAY")) {
        m_hadDisplay = true;
        m_display = old;
    }
    if (const char* old = std::getenv("WAYLAND_DISPLAY")) {
        m_hadWayland = true;
        m_wayland = old;
    }
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
}

DisplayEnvironment::~DisplayEnvironment() {
    if (m_hadDisplay)
        ::setenv("DISPLAY", m_display.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
    // No else branch is needed, since the constructor has already unset the variable.
    if (m_hadWayland)
        ::setenv("WAYLAND_DISPLAY", m_wayland.c_str(), 1);
}

}  // namespace desktoptest
