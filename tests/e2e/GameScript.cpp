/*
 * Works out where points of the 960 x 640 area fall on a given screen, and builds input scripts as
 * text. A shape's scale gives its design size, that gives the offset, and the offset moves a point
 * into the window. Script methods each append one line and return the script, so calls chain and
 * the lines keep the order of the calls.
 */
#include "GameScript.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace e2e {

namespace {
constexpr float kDesignWidth = 960.f;
constexpr float kDesignHeight = 640.f;

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}
}  // namespace

std::string ScreenShape::name() const {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The smaller ratio wins so that both sides fit: 2340 x 1080 gives min(2.4375, 1.6875) = 1.6875.
float ScreenShape::scale() const {
    return std::min(static_cast<float>(width) / kDesignWidth,
                    static_cast<float>(height) / kDesignHeight);
}

// For 2340 x 1080 this is 1386.667 x 640; for 1024 x 768 it is 960 x 720.
engine::Size ScreenShape::design() const {
    return engine::Size(static_cast<float>(width) / scale(), static_cast<float>(height) / scale());
}

// Half of what the window has beyond the area: (213.333, 0) for 2340 x 1080, (0, 40) for 1024 x
// 768.
engine::Point ScreenShape::offset() const {
    const engine::Size size = design();
    return engine::Point((size.width - kDesignWidth) / 2.f, (size.height - kDesignHeight) / 2.f);
}

engine::Point ScreenShape::inArea(float x, float y) const {
    return engine::Point(x + offset().x, y + offset().y);
}

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ScreenShape.
void PrintTo(const ScreenShape& shape, std::ostream* out) {
    *out << shape.name();
}

const std::vector<ScreenShape>& screenShapes() {
    static const std::vector<ScreenShape> shapes = {
        {960, 640},
        {1920, 1080},
        {1024, 768},
        {2340, 1080},
    };
    return shapes;
}

std::string shapeTestName(const ScreenShape& shape) {
    return "S" + shape.name();
}

Script& Script::wait(float seconds) {
    m_text << "wait " << number(seconds) << "\n";
    return *this;
}

Script& Script::tap(const engine::Point& at) {
    m_text << "tap " << number(at.x) << " " << number(at.y) << "\n";
    return *this;
}

Script& Script::drag(const engine::Point& from, const engine::Point& to, float seconds) {
    m_text << "drag " << number(from.x) << " " << number(from.y) << " " << number(to.x) << " "
           << number(to.y) << " " << number(seconds) << "\n";
    return *this;
}

Script& Script::press(const engine::Point& at) {
    m_text << "press " << number(at.x) << " " << number(at.y) << "\n";
    return *this;
}

Script& Script::move(const engine::Point& to) {
    m_text << "move " << number(to.x) << " " << number(to.y) << "\n";
    return *this;
}

Script& Script::release(const engine::Point& at) {
    m_text << "release " << number(at.x) << " " << number(at.y) << "\n";
    return *this;
}

Script& Script::keyBack() {
    m_text << "key back\n";
    return *this;
}

Script& Script::shot(const std::string& file) {
    m_text << "shot " << file << "\n";
    return *this;
}

// A plain log line with the prefix that GameObserver looks for; changing the prefix changes both
// ends.
Script& Script::check(const std::string& name) {
    m_text << "log " << kCheckPrefix << name << "\n";
    return *this;
}

Script Script::upTo(const std::string& name) const {
    const std::string all = text();
    const std::string line = std::string("log ") + kCheckPrefix + name + "\n";
    // The newline at the end of the searched text rules out longer names. A match in the middle of
    // a line is refused, and the search resumes one character on.
    size_t at = 0;
    // A whole line: "check a" must not stop at "check ab".
    while ((at = all.find(line, at)) != std::string::npos && at != 0 && all[at - 1] != '\n')
        ++at;
    Script cut;
    cut.m_text << (at == std::string::npos ? all : all.substr(0, at + line.size()));
    return cut;
}

Script& Script::pause() {
    m_text << "pause\n";
    return *this;
}

Script& Script::log(const std::string& text) {
    m_text << "log " << text << "\n";
    return *this;
}

Script& Script::append(const Script& other) {
    m_text << other.text();
    return *this;
}

}  // namespace e2e
