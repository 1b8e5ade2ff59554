// The desktop program: reads the command line, then runs the game's application delegate.
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/ProcessState.h"
#include "DesktopOptions.h"
#include "DesktopRunner.h"
#include "engine/base/Heap.h"

int main(int argc, char** argv) {
    engine::Heap::configureForPictures();
    // Drops argv[0]; the program name in the messages below is a fixed text instead.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const desktop::CommandLine commandLine = desktop::parseCommandLine(arguments);
    // Help and version are answers the user asked for, so they go to stdout with status 0. A bad
    // command line goes to stderr with status 2. All three end before the runner or the game's
    // delegate exists.
    if (commandLine.outcome == desktop::CommandLineOutcome::Help) {
        std::fputs(desktop::usageText("yumbelle").c_str(), stdout);
        return 0;
    }
    if (commandLine.outcome == desktop::CommandLineOutcome::Version) {
        std::fputs(desktop::versionText("yumbelle").c_str(), stdout);
        return 0;
    }
    if (commandLine.outcome == desktop::CommandLineOutcome::Error) {
        std::fprintf(stderr, "yumbelle: %s\n\n%s", commandLine.error.c_str(),
                     desktop::usageText("yumbelle").c_str());
        return 2;
    }
    desktop::DesktopRunner runner(commandLine.options);
    runner.setKeepAudioUntilExit(true);
    AppDelegate app;
    // Must be set before run, which does not return until the program is ending.
    runner.setRestartHook([] { resetGameProcessState(); });
    desktop::exitProcess(runner.run(app));
}
