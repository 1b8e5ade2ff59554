// Lays the 960 x 640 design out on any screen: the design resolution takes the device's aspect
// so nothing is cut off, the design area is centred, and nodes are placed either inside that
// area or measured from an edge of the visible screen.
#pragma once

#include "Classes/SingleTon.h"
#include "engine/base/Math.h"

namespace engine {
class Node;
}

// Bit values; the first bit set of an axis (in the order of the values) decides the meaning of
// that axis' coordinate.
enum BorderType {
    // A design point of the centred area.
    kBorderNone = 1,
    // Distances from the left, right, top and bottom edges of the visible screen.
    kBorderLeft = 2,
    kBorderRight = 4,
    kBorderTop = 8,
    kBorderBottom = 16,
};

// The side of a reference node on which setPositionByNode places a node.
enum kRelativeLocationType {
    kRelativeLeft = 1,
    kRelativeTop = 2,
    kRelativeRight = 4,
    kRelativeBottom = 8,
};

class AdapterScreen : public SingleTon<AdapterScreen> {
public:
    // Sets the engine's design resolution for a design of width x height and centres it.
    void setUpScreenAdapter(float width, float height);

    // Sets the node's anchor, then its position from (x, y) read by the two border types.
    void setExactPosition(engine::Node* node, float x, float y,
                          const engine::Point& anchor = engine::Point(0.5f, 0.5f),
                          BorderType horizontal = kBorderNone, BorderType vertical = kBorderNone);
    // A design point of the centred area in window coordinates.
    engine::Point getExactPostion(const engine::Point& point) const;
    // The centre of the node's content in its own coordinates, moved by (dx, dy).
    engine::Point getCenterFromNode(engine::Node* node, int dx, int dy) const;
    // Places the node beside the reference, `gap` points between their facing edges, and
    // returns the position set.
    engine::Point setPositionByNode(engine::Node* node, engine::Node* reference, float gap,
                                    kRelativeLocationType side);

    // Where the design area's bottom-left corner lies in the window.
    const engine::Point& getOffset() const { return m_oOffset; }

private:
    friend class SingleTon<AdapterScreen>;
    AdapterScreen() = default;
    ~AdapterScreen() = default;

    engine::Point m_oOffset;
};
