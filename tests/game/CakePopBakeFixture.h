// The ground of the tests of the tray, oven and plating steps: the step fixture on a chosen
// screen, with each step's moments as named times and each step played through as the player
// would (used by the tests of the step itself and by the ones that chain them).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/recipes/CakePopStep02.h"
#include "Classes/recipes/CakePopStep03.h"
#include "Classes/recipes/CakePopStep04.h"
#include "engine/scene/Sprite.h"
#include "support/StepFixture.h"

class CakePopBakeFixture : public StepFixture {
protected:
    explicit CakePopBakeFixture(const engine::Size& frame = engine::Size(960.f, 640.f))
        : StepFixture(frame) {}

    // The tray step: the bowl has arrived at 1.2 s and the spoon 1.2 s later.
    static constexpr float kSpoonReady = 2.4f;
    // A tool's glide home after a release.
    static constexpr float kGlideHome = 0.2f;
    // The oven step: the button takes presses from 3.5 s; after the press, 3 s of baking, the
    // timer's 2.8 s farewell, 0.3 s to the middle and the 1.5 s door hint.
    static constexpr float kButtonReady = 3.5f;
    static constexpr float kBakeToDoorReady = 3.f + 2.8f + 0.3f + 1.5f;
    // The door's opening (0.75 s) and rest (0.3 s) before the plating step is handed over.
    static constexpr float kDoorToHandOver = 1.05f;
    // The plating step: the carried piece takes touches from 2.8 s.
    static constexpr float kPieceReady = 2.8f;

    // A little past a moment, so that a frame boundary never decides a test.
    static constexpr float kSlack = 0.05f;

    int count(const std::string& effect) {
        const auto played = effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), effect));
    }

    // The spoon released with its middle (its judge point) at `to`, and home again.
    void spoonTo(CakePopStep02* step, const engine::Point& to) {
        ASSERT_NE(step->getSpoon(), nullptr);
        dragNode(step->getSpoon(), to);
        wait(kGlideHome + kSlack);
    }
    static engine::Point bowlPoint(CakePopStep02* step) { return centreOf(step->getBowlBatter()); }
    static engine::Point trayPoint(CakePopStep02* step) { return centreOf(step->getTray()); }

    // Four spoonfuls from the bowl to the tray; the spoon then leaves and the oven step is
    // handed over.
    void fillTray(CakePopStep02* step) {
        for (int i = 0; i < CakePopStep02::kPortionCount; ++i) {
            spoonTo(step, bowlPoint(step));
            spoonTo(step, trayPoint(step));
        }
        wait(0.2f + 0.5f + kSlack);
    }

    // Button, baking, door: the plating step is handed over.
    void bake(CakePopStep03* step) {
        tapNode(step->getButton());
        wait(kBakeToDoorReady + kSlack);
        tapNode(step->getDoor());
        wait(kDoorToHandOver + kSlack);
    }

    // The carried piece released with its lower-left corner at `corner`, and home again.
    void pieceCornerTo(CakePopStep04* step, const engine::Point& corner) {
        ToolSprite* piece = step->getCarriedPiece();
        const engine::Point from = centreOf(piece);
        const engine::Point grip = from - piece->getWorldBoundingBox().origin;
        drag(from, corner + grip);
        wait(kGlideHome + kSlack);
    }
    // Four drops in the middle of the left plate: the decoration stage is handed over.
    void plate(CakePopStep04* step) {
        for (int i = 0; i < CakePopStep04::kPieceCount; ++i) {
            pieceCornerTo(step, centreOf(step->getLeftPlate()));
        }
    }

    template <class T>
    T* prepared() const {
        return dynamic_cast<T*>(game()->getPreparedStep());
    }
};
