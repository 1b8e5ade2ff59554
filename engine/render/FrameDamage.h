// What changed on the screen between two frames, from the quads the renderer drew in each.
//
// A frame is its clear colour and the list of quads sent to the screen, in drawing order, each
// with the exact state it was drawn with (clip-space vertices, the texture's content stamp, the
// program and its uniform values, the blend, the scissor) and the pixels it can touch (its
// bounds rounded outwards, clipped to the viewport and the scissor). A pixel's colour is the
// clear colour blended with the quads covering it, in order, and nothing else. So when the two
// frames' lists are matched in order (a common subsequence of equal quads), a pixel covered by
// no unmatched quad of either frame is covered by the same quads in the same order in both, and
// keeps its colour. The damage is the union of the bounds of the unmatched quads of both lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/RenderDriver.h"

namespace engine {

// Framebuffer pixels from the bottom-left; empty when width or height is not positive.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    int64_t area() const { return isEmpty() ? 0 : int64_t{width} * height; }
    int right() const { return x + width; }
    int top() const { return y + height; }
    bool intersects(const PixelBox& o) const;
    PixelBox intersection(const PixelBox& o) const;
    // The smallest box holding both (an empty one adds nothing).
    PixelBox united(const PixelBox& o) const;
    bool operator==(const PixelBox& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// A uniform's value as drawn: textures by content stamp, so the record holds no texture alive.
struct DrawnUniform {
    std::string name;
    int kind = 0;
    float values[2] = {0.f, 0.f};
    int intValue = 0;
    uint64_t textureStamp = 0;
    bool operator==(const DrawnUniform& o) const;
};

// The state a run of quads was drawn with.
struct DrawnState {
    uint64_t textureStamp = 0;
    // 0: the default program.
    uint64_t programSerial = 0;
    std::vector<DrawnUniform> uniforms;
    BlendFunc blend;
    bool scissorActive = false;
    PixelBox scissor;
    uint64_t hash = 0;

    // Sets `hash` from the rest.
    void computeHash();
    bool operator==(const DrawnState& o) const;
};

class FrameRecord {
public:
    struct DrawnQuad {
        PixelBox bounds;
        uint64_t hash = 0;
        // Into getStates() and (four vertices from) getVertices().
        uint32_t state = 0;
        uint32_t firstVertex = 0;
    };

    void reset(const Color4F& clearColor);
    // Starts the state the quads added next are drawn with; returns its index.
    uint32_t addState(DrawnState state);
    void addQuad(const ClipVertex* corners, const PixelBox& bounds);
    const Color4F& getClearColor() const { return m_clearColor; }
    const std::vector<DrawnQuad>& getQuads() const { return m_quads; }
    const std::vector<DrawnState>& getStates() const { return m_states; }
    const std::vector<ClipVertex>& getVertices() const { return m_vertices; }
    bool quadEquals(size_t index, const FrameRecord& other, size_t otherIndex) const;
    void swap(FrameRecord& other);

private:
    Color4F m_clearColor;
    std::vector<DrawnQuad> m_quads;
    std::vector<DrawnState> m_states;
    std::vector<ClipVertex> m_vertices;
};

// Marks the quads of `before` and `after` left out of an in-order matching of equal quads (the
// common prefix and suffix, and a shortest edit script between them up to `maxEdits` edits;
// past that, everything between them). The two vectors are resized to the lists' lengths.
void markUnmatchedQuads(const FrameRecord& before, const FrameRecord& after,
                        std::vector<bool>& beforeUnmatched, std::vector<bool>& afterUnmatched,
                        size_t maxEdits = 256);

// A few boxes covering every given box: boxes are merged where one pass over the union costs
// no more than two (each pass costs `passCost` pixels beside its area), and at most `maxBoxes`
// are kept, merging the pair that grows least.
std::vector<PixelBox> mergeDamage(const std::vector<PixelBox>& boxes, int64_t passCost,
                                  size_t maxBoxes);

// Boxes that together cover exactly the pixels of `box` outside every hole, none overlapping
// another: bands between the holes' edges, side by side, each grown upwards where the band above
// holds a box of the same columns.
std::vector<PixelBox> boxMinusHoles(const PixelBox& box, const std::vector<PixelBox>& holes);

}  // namespace engine
