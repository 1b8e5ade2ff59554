// Points, sizes, rectangles and 2D affine transforms in design points (origin bottom-left, y up).
#pragma once

#include <cmath>

namespace engine {

// Provides small value types for geometry: Rect is built from a Point and a Size, and
// AffineTransform maps points and rectangles. Default values are zero, or the identity for a
// transform. Comparisons are exact, with no tolerance for rounding, so results reached by
// different calculations may differ. Neither sizes nor divisors are checked.
struct Point {
    float x = 0.f;
    float y = 0.f;

    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}

    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    // A divisor of zero is not caught and gives infinities or NaN.
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    constexpr Point operator-() const { return {-x, -y}; }
    Point& operator+=(const Point& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(const Point& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Point& o) const { return !(*this == o); }

    // For (3, 4) this is the root of 9 + 16, which is 5.
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Point& o) const { return (*this - o).length(); }
    static constexpr Point zero() { return {0.f, 0.f}; }
};

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const {
        return width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    static constexpr Size zero() { return {0.f, 0.f}; }
};

// The origin is the corner with the smallest x and y, which holds only while width and height are
// not negative. A negative width puts getMaxX below getMinX, and containsPoint then accepts no
// point.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Point& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    constexpr bool containsPoint(const Point& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Tests for a gap on each axis and negates the result. The comparisons are strict, so
    // rectangles sharing just an edge or corner intersect, in agreement with intersection().
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The overlap of the two rectangles, or a zero rectangle when they do not overlap.
    Rect intersection(const Rect& r) const;
    // The smallest rectangle enclosing both.
    Rect unionWithRect(const Rect& r) const;

    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
    static constexpr Rect zero() { return {}; }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // (a, b) is where the unit x vector goes and (c, d) where the unit y vector goes; the defaults
    // keep both in place. Scaling by 2 sets a and d to 2.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y);

    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The enclosing axis-aligned rectangle of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this applied after other: (this * other)(p) == this(other(p)).
    AffineTransform concat(const AffineTransform& other) const;
    // Undoes this transform: scaling by 2 and then moving by 6 takes x = 1 to 8, and the inverse,
    // 0.5 * 8 - 3, brings it back to 1. When the determinant is exactly 0 the result is the
    // identity, so the caller gets no sign of failure.
    AffineTransform inverse() const;

    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

inline constexpr float kPi = 3.14159265358979323846f;
inline float degreesToRadians(float degrees) {
    return degrees * kPi / 180.f;
}
// Expects lo <= hi. A NaN fails both comparisons and is returned unchanged.
inline float clampf(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace engine
