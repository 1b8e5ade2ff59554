// An off-screen picture of W x H pixels (RGBA 8888) that nodes are drawn into, read back as an
// image or saved as PNG or JPEG, and shown on screen through its display sprite: a child
// showing the picture upright, centred on this node's position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Image;
class Renderer;
class Sprite;

class RenderTexture : public Node {
public:
    // nullptr with a log line for a size outside 1..16384. The GL side is made on first use.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    // Drawing goes into the picture from begin() to end(), with the picture's pixels as the
    // design points of its projection. Uses the director's renderer; without one (or without
    // a GL context) the calls log once and draw nothing.
    void begin();
    void beginWithClear(const Color4F& color);
    void end();
    bool isDrawing() const { return m_drawing; }
    // Fills the whole picture with the colour (between begin and end or on its own).
    void clear(const Color4F& color);
    // Draws the node and its children as they are now, placed by the node's own transform in
    // the picture's coordinates (as if it had no parent); works inside or outside begin/end.
    void drawNode(Node* node);

    // The picture now, rows top first, premultiplied alpha; nullptr with a log line when it
    // cannot be read.
    Image* newImage();
    // PNG or JPEG by the name's extension; `toRGB` drops alpha (always for JPEG). Written under
    // a temporary name and renamed, so a failure leaves no partial file.
    bool saveToFile(const std::string& path, bool toRGB = true);

    Sprite* getSprite() const { return m_sprite; }
    Texture* getTexture() const { return m_texture.get(); }
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }

    // Keeping the pictures across a loss of the GL context (a pause on Android may lose it).
    // On pause, with the context still current: every live target drawn into in it reads its
    // picture back into memory; returns how many did.
    static size_t keepAllContents();
    // In a new context: every live target whose texture or framebuffer belongs to a context
    // that is gone takes its kept pixels (or a transparent picture when none were kept) for
    // its next upload, and makes its framebuffer again on first use; returns how many had
    // their picture kept. The copies taken are freed.
    static size_t restoreAllLostContents();
    // On resume: the copies still held are freed (the context was not lost, or they were
    // taken). Returns the bytes freed.
    static size_t dropAllKeptContents();
    // Bytes of pictures held in memory now by keepAllContents().
    static size_t getKeptBytes();
    // Gives a texture or framebuffer from a lost context the kept pixels (or transparent ones)
    // to upload, and makes the framebuffer again on first use; true when kept pixels were used.
    bool restoreContent();

protected:
    RenderTexture();
    bool initWithSize(int width, int height);

private:
    Renderer* renderer();
    bool ensureFramebuffer();
    // The picture is kept by its texture (Texture::keepPixels).
    bool keepContent();

    int m_width = 0;
    int m_height = 0;
    RefPtr<Texture> m_texture;
    Sprite* m_sprite = nullptr;
    uint32_t m_framebuffer = 0;
    uint32_t m_contextId = 0;
    bool m_drawing = false;
    bool m_warned = false;
};

}  // namespace engine
