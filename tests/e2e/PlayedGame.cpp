/*
 * Plays a scripted game in a forked child and turns what the child saw into a GameRecord the test
 * can question. GamePlayer::play writes the script, forks and waits; the child runs the game under
 * a GameObserver, writes record.txt and exits, and the parent parses that file line by line. The
 * two processes share only the run's folder and the exit status, so whatever a test needs must
 * pass through one of these. The lookups on Checkpoint and GameRecord add a test failure when a
 * name is missing and return an empty value, so the test goes on.
 */
#include "PlayedGame.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/AppDelegate.h"
#include "DesktopPlatformServices.h"
#include "DesktopRunner.h"
#include "GameObserver.h"
#include "engine/app/ContentSource.h"
#include "engine/app/FileUtils.h"
#include "engine/base/Log.h"

namespace e2e {

namespace {

// A game that has not ended by then is stuck; the alarm ends its process.
constexpr unsigned kLongestGameSeconds = 600;

// The content folder, telling the observer of every picture read.
class NotingSource : public engine::FolderContentSource {
public:
    NotingSource(const std::string& root, GameObserver& observer)
        : FolderContentSource(root), m_observer(observer) {}
    // Notes the picture before the read is tried, so a picture that fails to load is noted as
    // well. The suffix match is case-sensitive, and a path that is nothing but ".png" does not
    // count.
    bool read(const std::string& path, std::vector<uint8_t>& out,
              std::string& reason) const override {
        const auto ends = [&path](const char* suffix) {
            const size_t n = std::strlen(suffix);
            return path.size() > n && path.compare(path.size() - n, n, suffix) == 0;
        };
        if (ends(".png") || ends(".jpg"))
            m_observer.onPictureRead(path);
        return FolderContentSource::read(path, out, reason);
    }

private:
    GameObserver& m_observer;
};

// Runs in the child and never returns: it leaves through std::exit or std::_Exit, so the child
// cannot go on into the test code it was forked from.
void playInThisProcess(const ScreenShape& shape, const std::string& runFolder,
                       const std::string& scriptPath, const std::string& contentDir) {
    // No handler is set here, so SIGALRM's default action kills the process and describeEnd
    // reports a signal instead of an exit.
    alarm(kLongestGameSeconds);
    GameObserver observer;
    engine::setLogSink([&observer](const char*, engine::LogPriority priority,
                                   const std::string& line) { observer.onLog(priority, line); });
    // No mail program is looked for: every mail goes into the outbox of the run's writable
    // folder, where the test reads it, and none opens a mail client on the machine.
    DesktopPlatformServices::install()->setSearchPath("");
    desktop::DesktopOptions options;
    options.width = shape.width;
    options.height = shape.height;
    options.headless = true;
    // Every shot is drawn again whole and must be the same: drawing only what changed shows
    // what drawing every pixel would.
    options.checkShots = true;
    options.scriptPath = scriptPath;
    options.contentDir = contentDir;
    // Declared outside the block below because FileUtils gets a bare pointer to it: it has to
    // outlive the runner and the delegate, as the observer does for the frame hook.
    NotingSource content(contentDir, observer);
    options.writableDir = runFolder + "/writable";
    options.storageDir = runFolder + "/storage";
    options.shotsDir = runFolder + "/shots";
    int status = 1;
    uint64_t frames = 0;
    {
        // The block destroys the delegate first and then the runner, while the observer's log sink
        // is still in place, so lines logged during their teardown are recorded too.
        desktop::DesktopRunner runner(options);
        runner.setFrameHook([&observer](uint64_t frame) { observer.onFrame(frame); });
        engine::FileUtils::getInstance()->setContentSource(&content);
        AppDelegate app;
        status = runner.run(app);
        frames = runner.getFramesDrawn();
    }
    // Scenes the observer still holds log as they go; nobody reads those lines.
    engine::setLogSink([](const char*, engine::LogPriority, const std::string&) {});
    // The record is written before exit, since a crash in the exit handlers would otherwise lose
    // it. If it cannot be written, the process ends with 125 and runs no exit handlers.
    if (!observer.write(runFolder + "/record.txt", status, frames))
        std::_Exit(125);
    // Runs static destructors, so a crash there shows as a signal in processEnd while the record
    // still holds the runner's status. Only the low 8 bits of the status reach the parent.
    std::exit(status);
}

std::string describeEnd(int waitStatus) {
    if (WIFEXITED(waitStatus))
        return "exit " + std::to_string(WEXITSTATUS(waitStatus));
    if (WIFSIGNALED(waitStatus))
        return "signal " + std::to_string(WTERMSIG(waitStatus));
    return "status " + std::to_string(waitStatus);
}

// Takes what is left of the line after the fields read with >>, which leave the separating space
// behind. Just that one space goes: after "check 12" in "check 12 two words" the rest is "two
// words".
std::string rest(std::istringstream& in) {
    std::string text;
    std::getline(in, text);
    if (!text.empty() && text[0] == ' ')
        text.erase(0, 1);
    return text;
}

// Each line starts with its kind, and a line of another kind is skipped. If the file cannot be
// opened the record keeps its defaults, status -1 among them.
void readRecord(const std::string& path, GameRecord& record) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "state") {
            FrameState state;
            int wait = 0;
            // "state 40 0 1 Home#1 Home#1" means frame 40, no wait, one dialog, then scene and
            // stack. Neither name may contain a space, as >> stops there.
            words >> state.frame >> wait >> state.dialogs >> state.scene >> state.stack;
            state.wait = wait != 0;
            record.states.push_back(state);
        } else if (kind == "check") {
            Checkpoint checkpoint;
            words >> checkpoint.frame;
            checkpoint.name = rest(words);
            record.checkpoints.push_back(checkpoint);
        } else if (kind == "prop" && !record.checkpoints.empty()) {
            // A property belongs to the latest "check" line above it, so the order of lines in the
            // file matters. A repeated key keeps its last value.
            std::string key;
            words >> key;
            record.checkpoints.back().properties[key] = rest(words);
        } else if (kind == "released") {
            uint64_t frame = 0;
            std::string id;
            words >> frame >> id;
            // The file has the frame first, the pair has the id first.
            record.released.emplace_back(id, frame);
        } else if (kind == "log") {
            int priority = 0;
            words >> priority;
            const std::string text = rest(words);
            record.log.push_back(text);
            // Relies on LogPriority's values growing with severity. A problem stands in both
            // lists.
            if (priority >= static_cast<int>(engine::LogPriority::Warn))
                record.problems.push_back(text);
        } else if (kind == "end") {
            words >> record.status >> record.framesDrawn;
        }
    }
}

}  // namespace

std::string Checkpoint::text(const std::string& key) const {
    const auto it = properties.find(key);
    if (it == properties.end()) {
        ADD_FAILURE() << "checkpoint '" << name << "' has no " << key;
        return "";
    }
    return it->second;
}

double Checkpoint::number(const std::string& key) const {
    // Text that is not a number gives 0 without a failure; only a missing key is reported.
    return std::atof(text(key).c_str());
}

// Expects "x y width height" separated by spaces. Numbers that are missing stay 0: "10 20 300"
// gives a height of 0.
engine::Rect Checkpoint::rect(const std::string& key) const {
    std::istringstream in(text(key));
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
    in >> x >> y >> w >> h;
    return engine::Rect(x, y, w, h);
}

engine::Point Checkpoint::point(const std::string& key) const {
    std::istringstream in(text(key));
    float x = 0.f, y = 0.f;
    in >> x >> y;
    return engine::Point(x, y);
}

bool GameRecord::reached(const std::string& checkpoint) const {
    for (const Checkpoint& c : checkpoints) {
        if (c.name == checkpoint)
            return true;
    }
    return false;
}

// With a repeated name the first checkpoint wins. The reference points into this record, so it is
// good only while the record lives and its checkpoints are unchanged.
const Checkpoint& GameRecord::at(const std::string& checkpoint) const {
    for (const Checkpoint& c : checkpoints) {
        if (c.name == checkpoint)
            return c;
    }
    ADD_FAILURE() << "the game never reached checkpoint '" << checkpoint << "'\n" << timeline();
    // Static, so the returned reference outlives the call. It has frame 0 and no properties, so
    // each later lookup on it adds a failure of its own.
    static const Checkpoint missing;
    return missing;
}

// States are kept only where something changed, so one wait can span several of them. Waiting
// states at frames 10 and 15 and a state without a wait at 40 give the single range [10, 39]. A
// wait still up at the end is closed with the last frame drawn.
std::vector<std::pair<uint64_t, uint64_t>> GameRecord::waits() const {
    std::vector<std::pair<uint64_t, uint64_t>> found;
    bool up = false;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].wait && !up)
            found.emplace_back(states[i].frame, states[i].frame);
        if (!states[i].wait && up)
            found.back().second = states[i].frame - 1;
        up = states[i].wait;
    }
    if (up)
        found.back().second = framesDrawn;
    return found;
}

std::vector<std::pair<uint64_t, uint64_t>> GameRecord::waitsBetween(const std::string& from,
                                                                    const std::string& to) const {
    // A checkpoint that was not reached has frame 0 besides its failure; if that is `to`, no wait
    // can begin before it and the result is empty.
    const uint64_t first = at(from).frame;
    const uint64_t last = at(to).frame;
    std::vector<std::pair<uint64_t, uint64_t>> found;
    for (const auto& wait : waits()) {
        if (wait.first >= first && wait.first < last)
            found.push_back(wait);
    }
    return found;
}

uint64_t GameRecord::firstFrameShowing(const std::string& scene, uint64_t from) const {
    for (const FrameState& state : states) {
        // A prefix match: "Home" fits "Home#1", but "Game" does not fit "Fade>Game#3", and
        // "Game#1" also fits "Game#12".
        if (state.frame >= from && state.scene.compare(0, scene.size(), scene) == 0)
            return state.frame;
    }
    // A state that began before `from` and lasts into it.
    for (size_t i = states.size(); i-- > 0;) {
        if (states[i].frame < from) {
            return states[i].scene.compare(0, scene.size(), scene) == 0 ? from : 0;
        }
    }
    return 0;
}

bool GameRecord::wasReleased(const std::string& sceneId) const {
    for (const auto& release : released) {
        if (release.first == sceneId)
            return true;
    }
    return false;
}

std::string GameRecord::timeline() const {
    std::ostringstream out;
    out << "game on " << shape.name() << ", process " << processEnd << ", runner status " << status
        << ", " << framesDrawn << " frames\n";
    if (processEnd != "exit " + std::to_string(status))
        out << "  the process did not end as the runner returned: see the report above\n";
    // Index of the next checkpoint to print, moved on by the lambda, so states and checkpoints
    // merge in one pass. Both lists must be in frame order. A checkpoint of the same frame as a
    // state comes after that state.
    size_t next = 0;
    const auto checkpointsBefore = [&](uint64_t frame) {
        for (; next < checkpoints.size() && checkpoints[next].frame < frame; ++next)
            out << "    [" << checkpoints[next].frame << "] check " << checkpoints[next].name
                << "\n";
    };
    for (const FrameState& state : states) {
        checkpointsBefore(state.frame);
        out << "  " << state.frame << ": " << state.scene << " stack " << state.stack
            << (state.wait ? " +wait" : "") << (state.dialogs ? " +dialog" : "") << "\n";
    }
    // Prints the checkpoints reached after the last change of state.
    checkpointsBefore(UINT64_MAX);
    for (const std::string& problem : problems)
        out << "  logged: " << problem << "\n";
    return out.str();
}

std::string kindOf(const std::string& sceneId) {
    // Without a '#', find gives npos and the whole id is returned. "Fade>Game#3" gives
    // "Fade>Game".
    return sceneId.substr(0, sceneId.find('#'));
}

std::string kindsOf(const std::string& sceneIds) {
    std::string kinds;
    std::istringstream in(sceneIds);
    std::string id;
    while (std::getline(in, id, ',')) {
        kinds += (kinds.empty() ? "" : ",") + kindOf(id);
    }
    return kinds;
}

GamePlayer::GamePlayer() {
    // mkdtemp replaces the X's in place, so the string must be writable and holds the real folder
    // name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "yumbelle-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        // Without a folder of its own a game would write into the user's folders.
        std::fprintf(stderr, "GamePlayer: no temporary folder could be made\n");
        std::abort();
    }
    m_folder = pattern;
    m_owner = getpid();
}

GamePlayer::~GamePlayer() {
    // A game's process ends through exit() and runs this too; the folder is the parent's.
    if (getpid() != m_owner)
        return;
    // The variable only has to be set; its value is not looked at.
    if (std::getenv("YUMBELLE_E2E_KEEP")) {
        std::fprintf(stderr, "e2e games kept in %s\n", m_folder.c_str());
        return;
    }
    // The overload with an error code does not throw for file system errors, which would end the
    // program if they left a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

// Blocks until the game has ended. Give each game of one player its own `run`: an existing folder
// is accepted as it is, with the files an earlier game left there.
GameRecord GamePlayer::play(const ScreenShape& shape, const Script& script, const std::string& run,
                            const std::string& contentDir) {
    GameRecord record;
    record.shape = shape;
    const std::string runFolder = m_folder + "/" + run;
    std::filesystem::create_directories(runFolder);
    record.shotsFolder = runFolder + "/shots";
    const std::string scriptPath = runFolder + "/game.script";
    // Every game's script says the size it is written for, as the program wants.
    std::ofstream(scriptPath) << "size " << shape.name() << "\n" << script.text();

    // Nothing buffered here may be written twice by the child.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        // processEnd is still empty here, so a test comparing it with "exit 0" stops.
        return record;
    }
    if (child == 0)
        playInThisProcess(shape, runFolder, scriptPath, contentDir);

    int waitStatus = 0;
    if (waitpid(child, &waitStatus, 0) != child) {
        ADD_FAILURE() << "waitpid failed";
        return record;
    }
    record.processEnd = describeEnd(waitStatus);
    // Read only after waitpid, when the child can no longer be writing. A game killed midway has
    // not reached its write, so in a new folder the record keeps status -1 and no states, and
    // processEnd tells what happened.
    readRecord(runFolder + "/record.txt", record);
    return record;
}

}  // namespace e2e
