// The desktop program: reads the command line, then runs the game's application delegate.
#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/ProcessState.h"
#include "DesktopOptions.h"
#include "DesktopRunner.h"

int main(int argc, char** argv) {
    // Pictures are decoded, uploaded and let go by the megabyte. With the allocator's own
    // threshold, which rises to the largest block freed so far, those blocks would come from the
    // heap, leave holes in it and keep it large; from 128 KiB up they are mapped and handed back
    // to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const desktop::CommandLine commandLine = desktop::parseCommandLine(arguments);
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
    runner.setRestartHook([] { resetGameProcessState(); });
    desktop::exitProcess(runner.run(app));
}
