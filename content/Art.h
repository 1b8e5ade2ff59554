// The drawings of the pack, looked up by the "art" name of a manifest entry.
#pragma once

#include "Manifest.h"
#include "Painter.h"

#include <map>
#include <string>

namespace content {

using ArtFunction = void (*)(Painter&, const ManifestEntry&);

class ArtBook {
public:
    // Every drawing of the pack, registered once.
    static const ArtBook& all();

    void add(const std::string& name, ArtFunction draw) { m_arts[name] = draw; }
    ArtFunction find(const std::string& name) const;

private:
    std::map<std::string, ArtFunction> m_arts;
};

void addSceneryArt(ArtBook& book);
void addCakePopArt(ArtBook& book);
void addIceCreamArt(ArtBook& book);
void addToppingArt(ArtBook& book);
void addInterfaceArt(ArtBook& book);

// Shared by several drawings.
Colour entryColour(const ManifestEntry& e, const char* key = "colour",
                   Colour fallback = Colour::rgb(240, 200, 160));
// Eight cheerful colours that numbered items cycle through.
Colour paletteColour(int index);
// The "target" offset [dx, dy] of a pouring frame: where the stream lands, from the picture's
// centre, y down. (0, 0) when the entry has none.
void targetOffset(const ManifestEntry& e, double& dx, double& dy);
// A cake ball or scoop-like sphere with shading and gloss.
void drawBall(Painter& p, double cx, double cy, double r, const Colour& colour);
// A drop-shaped splat of batter or cream seen slightly from above.
void drawBlob(Painter& p, double cx, double cy, double rx, double ry, const Colour& colour,
              int bumps, double wobble);

}  // namespace content
