/*
 * Computes overlaps and enclosing boxes of rectangles, and combines and inverts affine transforms.
 * Each function returns a new value and leaves its operands unchanged.
 */
#include "engine/base/Math.h"

#include <algorithm>

namespace engine {

Rect Rect::intersection(const Rect& r) const {
    const float minX = std::max(getMinX(), r.getMinX());
    const float minY = std::max(getMinY(), r.getMinY());
    const float maxX = std::min(getMaxX(), r.getMaxX());
    const float maxY = std::min(getMaxY(), r.getMaxY());
    // Rectangles that only touch pass this test: x from 0 to 10 and from 10 to 20 give width 0 at
    // x = 10.
    if (maxX < minX || maxY < minY) {
        return Rect::zero();
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// An empty rectangle still counts: zero joined with (5, 5, 2, 2) gives (0, 0, 7, 7).
Rect Rect::unionWithRect(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::translation(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

Rect AffineTransform::apply(const Rect& r) const {
    // Rotation can make any corner the extreme one, so all four are transformed. A quarter turn
    // takes (0, 0, 2, 1) to (-1, 0, 1, 2).
    const Point corners[4] = {
        apply(Point(r.getMinX(), r.getMinY())), apply(Point(r.getMaxX(), r.getMinY())),
        apply(Point(r.getMinX(), r.getMaxY())), apply(Point(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    AffineTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // The offset of o passes through this transform: scaling by 2 after moving by 3 moves by 6.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    // A transform that flattens the plane has no inverse, and the identity stands in for it.
    if (det == 0.f) {
        return identity();
    }
    const float inv = 1.f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

}  // namespace engine
