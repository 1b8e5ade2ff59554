// Random play: taps, drags, long presses, quick multi-taps and back keys over the whole visible
// area, several a frame, weighted towards what a child hits: most events take a tool the screen
// offers to one of its drop places (the tool sprites' target rectangles), alone, or stir with a
// tool that has no drop place but an area it is kept in (a spoon in its bowl: round and round
// there), so steps get finished; most of the rest tap the buttons and menu items on show. The
// run is repeatable: one seed gives one run.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Node;
}

namespace desktop {

class Monkey {
public:
    Monkey(unsigned seed, long events);

    // Feeds this frame's input to the running scene.
    void beforeFrame();
    // Notes the screens on show (the running scene's layers, by class; the decoration and eating
    // stages also as "DecorationLayer:cakepop" and so on, by the treat), after every frame; the
    // storage folder is looked at every 60th.
    void noteScreens();
    bool isFinished() const { return m_played >= m_events && m_gestures.empty(); }
    long played() const { return m_played; }
    const std::set<std::string>& screens() const { return m_screens; }
    // What the play kept and let go of, from the storage folder as noteScreens found it: the
    // favourites (by thumbnail) and album pictures that appeared, and those that went again.
    struct Kept {
        size_t favouritesSaved = 0;
        size_t favouritesDeleted = 0;
        size_t albumSaved = 0;
        size_t albumDeleted = 0;
    };
    const Kept& kept() const { return m_kept; }

private:
    struct Gesture {
        int id;
        engine::Point from;
        engine::Point to;
        int frame;
        int frames;    // the touch ends after this many frames (0: in the frame it began)
        float radius;  // above 0: circles round `to` on the way (stirring)
        float turn;    // radians a frame while circling; negative: the other way round
        int approach;  // frames on the way to the circle, before circling starts
    };
    struct ToolDrag {
        engine::Point tool;
        engine::Point drop;
        // The tool is kept inside an area while it is moved (a mixer in its bowl): it is held
        // there a long while more often.
        bool kept;
    };
    // A tool kept inside an area while it is moved: where the finger takes it, and where the
    // finger's circles go round so that the tool goes round the area's middle.
    struct Stir {
        engine::Point tool;
        engine::Point centre;
        float radius;
    };
    engine::Point target();
    void collectTargets(engine::Node* node);
    void start(const engine::Point& from, const engine::Point& to, int frames, float radius = 0.f,
               float turn = 0.35f, int approach = -1);
    void startToolDrag();
    void startStir();
    int freeId() const;

    std::mt19937 m_random;
    long m_events;
    long m_played = 0;
    std::vector<Gesture> m_gestures;
    std::vector<engine::Point> m_targets;
    // The visible area: targets outside it (sliding in or out) are not pressed.
    engine::Rect m_visible;
    // Each tool on show with each place it can be dropped.
    std::vector<ToolDrag> m_toolDrags;
    // Each tool on show that is stirred with.
    std::vector<Stir> m_stirs;
    // The touch of a tool drag or stir under way, while it lasts.
    bool m_toolDragUnderWay = false;
    int m_toolDragId = -1;
    std::set<std::string> m_screens;
    void noteStorage();
    void noteScreen(const engine::Node* node);
    void noteScreen(std::string name);
    void noteLayers(const engine::Node* node, int depth);
    int m_notes = 0;
    std::set<std::string> m_favourites;
    std::set<std::string> m_album;
    Kept m_kept;
};

}  // namespace desktop
