/*
 * Works out the design resolution and the offset that centres the design area, then turns design
 * coordinates into node positions. setUpScreenAdapter has to run first: it stores m_oOffset, which
 * centred placement adds to a design point. Edge placement instead reads the visible rectangle
 * from the director on each call. The helpers that start from a node use neither and work from
 * positions, anchors and content sizes.
 */
#include "Classes/AdapterScreen.h"

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

void AdapterScreen::setUpScreenAdapter(float width, float height) {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getOpenGLView();
    // Written as negated comparisons so that a NaN size is turned away along with zero and
    // negative ones; the offset then keeps its earlier value.
    if (!view || !(width > 0.f) || !(height > 0.f)) {
        engine::logError("AdapterScreen: no view or an empty design size, screen not adapted");
        return;
    }
    const engine::Size frame = view->getFrameSize();
    const float sx = frame.width / width;
    const float sy = frame.height / height;
    // The smaller ratio keeps the whole design area inside the frame. A 1136 x 640 frame with a
    // 960 x 640 design gives ratios 1.18 and 1, so the design resolution becomes 1136 x 640; with
    // the window at that size the offset is (88, 0).
    const float scale = sx > sy ? sy : sx;
    view->setDesignResolutionSize(frame.width / scale, frame.height / scale,
                                  engine::ResolutionPolicy::ShowAll);

    const engine::Size win = director->getWinSize();
    m_oOffset = engine::Point((win.width - width) / 2.f, (win.height - height) / 2.f);
    const engine::Size visible = director->getVisibleSize();
    const engine::Point origin = director->getVisibleOrigin();

    engine::logDebug("=====================================");
    engine::logDebug("frameSize:width=%f,height=%f", static_cast<double>(frame.width),
                     static_cast<double>(frame.height));
    engine::logDebug("winSize:width=%f,height=%f", static_cast<double>(win.width),
                     static_cast<double>(win.height));
    engine::logDebug("g_oOffset:x=%f,y=%f", static_cast<double>(m_oOffset.x),
                     static_cast<double>(m_oOffset.y));
    engine::logDebug("visibleSize:width=%f,height=%f", static_cast<double>(visible.width),
                     static_cast<double>(visible.height));
    engine::logDebug("orginPoint:x=%f,y=%f", static_cast<double>(origin.x),
                     static_cast<double>(origin.y));
    engine::logDebug("=====================================");
}

void AdapterScreen::setExactPosition(engine::Node* node, float x, float y,
                                     const engine::Point& anchor, BorderType horizontal,
                                     BorderType vertical) {
    if (!node) {
        engine::logError("AdapterScreen::setExactPosition: no node");
        return;
    }
    node->setAnchorPoint(anchor);
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Point origin = director->getVisibleOrigin();

    // A type without a bit for this axis, such as kBorderTop here, leaves the coordinate as it was
    // passed.
    float px = x;
    if (horizontal & kBorderNone) {
        px = x + m_oOffset.x;
    } else if (horizontal & kBorderLeft) {
        px = x + origin.x;
    } else if (horizontal & kBorderRight) {
        px = origin.x + visible.width - x;
    }
    float py = y;
    if (vertical & kBorderNone) {
        py = y + m_oOffset.y;
    } else if (vertical & kBorderBottom) {
        py = y + origin.y;
    } else if (vertical & kBorderTop) {
        // The distance counts downwards from the top edge: with origin 0, a visible height of 640
        // and y = 10 the anchor lands at 630.
        py = origin.y + visible.height - y;
    }
    node->setPosition(px, py);
}

engine::Point AdapterScreen::getExactPostion(const engine::Point& point) const {
    return point + m_oOffset;
}

engine::Point AdapterScreen::getCenterFromNode(engine::Node* node, int dx, int dy) const {
    if (!node) {
        engine::logError("AdapterScreen::getCenterFromNode: no node");
        return engine::Point::zero();
    }
    const engine::Size& size = node->getContentSize();
    return engine::Point(size.width / 2.f + static_cast<float>(dx),
                         size.height / 2.f + static_cast<float>(dy));
}

engine::Point AdapterScreen::setPositionByNode(engine::Node* node, engine::Node* reference,
                                               float gap, kRelativeLocationType side) {
    if (!node || !reference) {
        engine::logError("AdapterScreen::setPositionByNode: no node or no reference");
        return engine::Point::zero();
    }
    // Both nodes need the same parent, since the position worked out from the reference is set on
    // the node without conversion.
    const engine::Point& r = reference->getPosition();
    const engine::Point& ar = reference->getAnchorPoint();
    const engine::Size& sr = reference->getContentSize();
    const engine::Point& an = node->getAnchorPoint();
    const engine::Size& sn = node->getContentSize();

    engine::Point position;
    if (side & kRelativeLeft) {
        // The reference's left edge, less the part of the node right of its anchor, less the gap.
        // A reference at x 100, 40 wide, and a node 20 wide, both anchored at 0.5, with gap 5 give
        // 80 - 10 - 5 = 65, so the node's right edge is at 75.
        position = engine::Point((r.x - ar.x * sr.width) - sn.width * (1.f - an.x) - gap, r.y);
    } else if (side & kRelativeTop) {
        position = engine::Point(r.x, (r.y + (1.f - ar.y) * sr.height) + sn.height * an.y + gap);
    } else if (side & kRelativeRight) {
        position = engine::Point((r.x + (1.f - ar.x) * sr.width) + sn.width * an.x + gap, r.y);
    } else if (side & kRelativeBottom) {
        position = engine::Point(r.x, (r.y - ar.y * sr.height) - sn.height * (1.f - an.y) - gap);
    }
    node->setPosition(position);
    return position;
}
