// Checks of design-point geometry shared by the whole-game tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/base/Math.h"

namespace e2e {

// Positions are float sums of the adapter's offset and the layout's design points, printed to
// the record with three decimals.
constexpr float kPointTolerance = 0.01f;

// Gives the minimum corner and then the size, as in "(0, 0) 960 x 640".
inline std::string describe(const engine::Rect& r) {
    std::ostringstream out;
    out << "(" << r.getMinX() << ", " << r.getMinY() << ") " << r.size.width << " x "
        << r.size.height;
    return out.str();
}

inline ::testing::AssertionResult near(float actual, float expected,
                                       float tolerance = kPointTolerance) {
    // A difference equal to the tolerance passes. A NaN fails, because comparing with it is false.
    if (std::fabs(actual - expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

inline ::testing::AssertionResult near(const engine::Point& actual, const engine::Point& expected,
                                       float tolerance = kPointTolerance) {
    // Each axis is checked by itself, not the distance: a point off by 0.009 both ways passes,
    // though it is almost 0.013 away.
    if (std::fabs(actual.x - expected.x) <= tolerance &&
        std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not ("
                                         << expected.x << ", " << expected.y << ")";
}

inline ::testing::AssertionResult centredAt(const engine::Rect& box, const engine::Point& centre) {
    // The box is added to the result so that a failure shows where the wrong centre came from.
    return near(engine::Point(box.getMidX(), box.getMidY()), centre)
           << " (the centre of " << describe(box) << ")";
}

// The whole window, (0, 0) to its design size, lies under the box.
inline ::testing::AssertionResult coversWindow(const engine::Rect& box,
                                               const engine::Size& window) {
    // The box may reach past the window on any side. Each edge may also fall short by the
    // tolerance: for a width of 960, a box from 0.005 to 959.995 still covers it.
    if (box.getMinX() <= kPointTolerance && box.getMinY() <= kPointTolerance &&
        box.getMaxX() >= window.width - kPointTolerance &&
        box.getMaxY() >= window.height - kPointTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(box) << " leaves part of the " << window.width
                                         << " x " << window.height << " window uncovered";
}

inline ::testing::AssertionResult holds(const engine::Rect& box, const engine::Point& point) {
    // No tolerance is added here, unlike in the checks above, so a point on or near an edge is
    // decided by containsPoint() alone. Points well inside the box make the steadier checks.
    if (box.containsPoint(point))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << describe(box) << " does not hold (" << point.x << ", " << point.y << ")";
}

}  // namespace e2e
