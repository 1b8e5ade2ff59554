#include "WholeGames.h"

#include <utility>

namespace e2e {
namespace {

class Layout {
public:
    explicit Layout(const ScreenShape& shape) : m_shape(shape) {}
    engine::Point at(float x, float y) const { return m_shape.inArea(x, y); }
    // The next, share and reset buttons: 55 points in from the right edge.
    engine::Point right(float y) const { return {m_shape.design().width - 55.f, y}; }
    // The back buttons: 55 points in from the left edge.
    engine::Point left(float y) const { return {55.f, y}; }
    // The gallery's buttons: across the centred area, `y` points up from the bottom edge.
    engine::Point bottom(float x, float y) const { return {m_shape.inArea(x, 0.f).x, y}; }
    engine::Point next() const { return right(135.f); }
    // The reset and start-over buttons: 55 points in from the top-right corner.
    engine::Point topRight() const {
        return {m_shape.design().width - 55.f, m_shape.design().height - 55.f};
    }

private:
    ScreenShape m_shape;
};

// Writes the stages of a game into one script; `shots` leaves the screenshots out when false.
class Play {
public:
    Play(const ScreenShape& shape, bool shots, bool pauses = false)
        : l(shape), m_shots(shots), m_pauses(pauses) {}

    void cakePopCooking(int flavour, const std::string& p);
    void iceCreamCooking(int flavour, const std::string& p);
    void decorate(const std::string& p);
    // The eating stage, its bites and a first favourite.
    void eat(const std::string& p);
    // A second favourite, the album and the mail, each answered.
    void share(const std::string& p);
    // Start over from the eating stage: a new home, which waits for an ad that ends at once.
    void startOver(const std::string& p);
    // One treat from home: play, its cooking steps, decoration, eating (and the sharing when
    // `share`), and start over to a new home.
    void treat(const GameFlavours& flavours, const std::string& p, bool share);
    void gallery();

    Script s;

private:
    void checkAndShoot(const std::string& name) {
        s.check(name);
        if (m_shots)
            s.shot(name + ".png");
    }
    void pausePoint() {
        if (m_pauses)
            s.pause();
    }

    Layout l;
    bool m_shots;
    bool m_pauses;
};

void Play::cakePopCooking(int flavour, const std::string& p) {
    s.tap(l.at(245.f, 320.f)).wait(1.2f).tap(l.next()).wait(4.6f).check(p + "flavours");
    s.tap(l.at(137.f + 136.f * static_cast<float>(flavour), 570.f)).wait(2.f);
    const engine::Point bowl = l.at(477.5f, 263.f);
    s.drag(l.at(210.5f, 286.f), bowl, 0.5f).wait(2.6f);
    s.drag(l.at(782.5f, 299.f), bowl, 0.5f).wait(2.6f);
    s.drag(l.at(226.5f, 147.f), bowl, 0.5f).wait(1.4f);
    s.drag(l.at(226.5f, 147.f), bowl, 0.5f).wait(1.4f);
    s.drag(l.at(762.f, 171.f), bowl, 0.5f).wait(5.2f);
    s.press(l.at(513.5f, 419.5f)).move(l.at(513.5f, 414.5f)).wait(9.f);
    s.release(l.at(513.5f, 414.5f)).wait(0.5f);
    pausePoint();
    checkAndShoot(p + "batter");
    s.tap(l.next()).wait(2.6f);
    const engine::Point spoon = l.at(780.f, 440.f);
    const engine::Point batter = l.at(700.f, 275.f);
    for (const engine::Point& cup :
         {l.at(290.f, 323.5f), l.at(230.f, 290.f), l.at(350.f, 330.f), l.at(300.f, 250.f)}) {
        s.drag(spoon, batter, 0.4f).wait(0.35f).drag(spoon, cup, 0.5f).wait(0.35f);
    }
    s.wait(0.9f);
    checkAndShoot(p + "tray");
    s.tap(l.next()).wait(3.7f);
    s.tap(l.at(356.5f, 263.f)).wait(8.f).tap(l.at(480.f, 335.f)).wait(1.15f);
    checkAndShoot(p + "baked");
    s.tap(l.next()).wait(3.f);
    for (int piece = 0; piece < 4; ++piece)
        s.drag(l.at(770.f, 257.f), l.at(369.5f, 223.5f), 0.5f).wait(0.35f);
    checkAndShoot(p + "cooked");
    s.tap(l.next()).wait(1.5f);
}

void Play::iceCreamCooking(int flavour, const std::string& p) {
    s.tap(l.at(715.f, 320.f)).wait(1.3f).tap(l.next()).wait(4.9f);
    const engine::Point dish = l.at(281.5f, 346.5f);
    s.drag(l.at(718.5f, 508.f), dish, 0.5f).wait(0.2f);
    s.drag(l.at(713.f, 365.f), dish, 0.5f).wait(0.2f);
    s.drag(l.at(713.f, 365.f), dish, 0.5f).wait(0.2f);
    s.drag(l.at(718.5f, 217.5f), dish, 0.5f).wait(1.7f);
    s.tap(l.at(797.5f, 328.5f)).wait(0.3f).check(p + "flavours");
    const float column = static_cast<float>(flavour % 3);
    const float row = static_cast<float>(flavour / 3);
    s.tap(l.at(228.5f + 128.f * column, 480.f - 130.f * row)).wait(4.8f);
    const engine::Point a = l.at(420.f, 346.5f);
    const engine::Point b = l.at(540.f, 346.5f);
    for (int stroke = 0; stroke < 15; ++stroke)
        s.drag(a, b, 0.25f).drag(b, a, 0.25f);
    s.wait(0.5f);
    pausePoint();
    checkAndShoot(p + "stirred");
    s.tap(l.next()).wait(5.8f);
    const engine::Point bowl = l.at(730.f, 290.f);
    s.drag(l.at(125.f, 310.f), bowl, 0.5f).wait(3.7f);
    s.drag(l.at(455.f, 240.5f), bowl, 0.5f).wait(7.7f);
    s.drag(bowl, l.at(256.f, 380.f), 0.5f).wait(8.2f);
    checkAndShoot(p + "cooked");
    s.tap(l.next()).wait(1.5f);
}

// Items of every category (the four category buttons along the top), each new one dragged off
// the start point, then a reset answered yes with a category open, and the treat decorated again.
void Play::decorate(const std::string& p) {
    const engine::Point start = l.at(500.f, 320.5f);
    const float categories[] = {250.f, 400.f, 550.f, 700.f};
    const engine::Point items[] = {l.at(647.5f, 378.f), l.at(419.5f, 262.f), l.at(305.5f, 378.f),
                                   l.at(533.5f, 378.f)};
    const engine::Point places[] = {l.at(440.f, 290.f), l.at(485.f, 400.f), l.at(430.f, 440.f),
                                    l.at(620.f, 330.f)};
    s.wait(1.f);
    for (int c = 0; c < 4; ++c) {
        s.tap(l.at(categories[c], 575.f)).wait(0.3f).tap(items[c]).wait(0.3f);
        s.drag(start, places[c], 0.5f);
    }
    s.wait(0.3f).check(p + "trimmed");
    s.tap(l.at(250.f, 575.f)).wait(0.3f).tap(l.topRight()).wait(0.5f).check(p + "reset-asked");
    s.tap(l.at(570.f, 216.f)).wait(0.5f).check(p + "reset");
    for (int c = 0; c < 4; ++c) {
        s.tap(l.at(categories[c], 575.f)).wait(0.3f).tap(items[c]).wait(0.3f);
        s.drag(start, places[c], 0.5f);
    }
    s.wait(0.3f);
    checkAndShoot(p + "decorated");
}

void Play::eat(const std::string& p) {
    s.tap(l.next()).wait(1.5f);
    checkAndShoot(p + "eating");
    for (const engine::Point& bite : {l.at(380.f, 290.f), l.at(600.f, 290.f), l.at(450.f, 490.f),
                                      l.at(545.f, 485.f), l.at(490.f, 375.f)})
        s.tap(bite);
    s.wait(0.2f);
    pausePoint();
    checkAndShoot(p + "bitten");
    s.tap(l.next()).wait(0.3f).tap(l.at(471.5f, 343.f)).wait(0.5f).check(p + "favourite");
    s.tap(l.at(480.f, 218.f)).wait(0.5f);
}

void Play::share(const std::string& p) {
    const engine::Point ok = l.at(480.f, 218.f);
    // A second favourite, so the gallery has a strip to scroll and one left after a delete.
    s.tap(l.next()).wait(0.3f).tap(l.at(471.5f, 343.f)).wait(0.5f).tap(ok).wait(0.5f);
    s.tap(l.next()).wait(0.3f).tap(l.at(471.5f, 196.f)).wait(0.5f).check(p + "album");
    s.tap(ok).wait(0.5f);
    s.tap(l.next()).wait(0.3f).tap(l.at(471.5f, 486.f)).wait(0.6f).check(p + "mailed");
}

void Play::startOver(const std::string& p) {
    s.tap(l.topRight()).wait(0.5f).tap(l.at(570.f, 216.f)).wait(2.5f).check(p + "home");
}

// The strip scrolled to its second favourite, which is mailed, saved to the album and deleted;
// then the one left is mailed.
void Play::treat(const GameFlavours& flavours, const std::string& p, bool shareIt) {
    s.tap(l.at(494.5f, 284.f)).wait(2.5f);
    if (flavours.cakePop >= 0)
        cakePopCooking(flavours.cakePop, p);
    else
        iceCreamCooking(flavours.iceCream, p);
    decorate(p);
    eat(p);
    if (shareIt)
        share(p);
    startOver(p);
}

void Play::gallery() {
    s.tap(l.at(644.5f, 60.5f)).wait(1.5f).check("gallery");
    pausePoint();
    if (m_shots)
        s.shot("gallery.png");
    s.drag(l.at(600.f, 320.f), l.at(300.f, 320.f), 0.4f).wait(1.5f).check("gallery-scrolled");
    s.tap(l.bottom(480.f, 90.f)).wait(0.5f).check("gallery-mailed");
    s.tap(l.at(710.f, 90.f)).wait(0.5f).check("gallery-album").tap(l.at(480.f, 218.f)).wait(0.5f);
    s.tap(l.at(250.f, 90.f)).wait(0.5f).check("gallery-delete-asked");
    s.tap(l.at(570.f, 216.f)).wait(0.8f).check("gallery-deleted");
    s.tap(l.bottom(480.f, 90.f)).wait(0.5f).check("gallery-mailed-after-delete");
    s.tap(l.left(90.f)).wait(0.5f).check("home-after-gallery");
}

}  // namespace

Script wholeGame(const ScreenShape& shape, const GameFlavours& flavours, bool pauses) {
    Play play(shape, true, pauses);
    play.s.wait(1.4f).check("loading").wait(0.6f).check("home").shot("home.png");
    if (flavours.cakePop >= 0)
        play.treat({flavours.cakePop, -1}, "cake-", true);
    if (flavours.iceCream >= 0)
        play.treat({-1, flavours.iceCream}, "ice-", true);
    play.gallery();
    return std::move(play.s);
}

Script gamesInARow(const ScreenShape& shape, const std::vector<GameFlavours>& games) {
    Play play(shape, false);
    play.s.wait(2.f).check("home");
    for (size_t n = 0; n < games.size(); ++n) {
        const bool cake = games[n].cakePop >= 0;
        play.treat(cake ? GameFlavours{games[n].cakePop, -1} : GameFlavours{-1, games[n].iceCream},
                   std::to_string(n + 1) + (cake ? "-cake-" : "-ice-"), false);
    }
    return std::move(play.s);
}

}  // namespace e2e
