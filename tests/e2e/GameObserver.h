// Watches a game from inside the process that plays it: after every frame it notes the running
// scene, the director's stack, an ad wait and the dialogs on screen; at every checkpoint line of
// the script it takes a snapshot of the screen's key nodes in design points; it holds a
// reference to every scene it has seen, to learn when the game lets go of each. Everything it
// notes is written to a record file for the parent process to check.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace e2e {

class GameObserver {
public:
    // Called before every frame with the number of frames drawn so far.
    void onFrame(uint64_t framesDrawn);
    void onLog(engine::LogPriority priority, const std::string& line);
    // A picture file the game read from its content; each checkpoint lists, as "pictures", the
    // ones read since the checkpoint before (separated by '|').
    void onPictureRead(const std::string& path);
    // Writes what was seen, and how the run ended; false if the file cannot be written.
    bool write(const std::string& path, int status, uint64_t framesDrawn);

private:
    struct SeenScene {
        engine::RefPtr<engine::Scene> scene;
        std::string id;
    };

    // The id of a scene, holding it from the first time it is seen.
    std::string idOf(engine::Scene* scene);
    std::string describeScene(engine::Scene* scene);
    std::string describeStack();
    void snapshot(const std::string& name);
    void put(const std::string& key, const std::string& value);

    std::vector<SeenScene> m_scenes;
    int m_sceneCount = 0;
    uint64_t m_frame = 0;
    std::string m_lastState;
    bool m_inSnapshot = false;
    std::vector<std::string> m_lines;
    std::set<std::string> m_picturesRead;
};

}  // namespace e2e
