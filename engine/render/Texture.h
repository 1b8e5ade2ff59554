// A picture for drawing. The pixels are kept until the renderer first uses the texture and
// uploads them to GL, so logic and layout run without a GL context. Textures hold
// premultiplied alpha.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderDriver.h"

namespace engine {

class Image;

// Texels of a texture: columns from the left, rows from the top row of the picture.
struct TexelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

class Texture : public Ref {
public:
    // From a decoded image; straight alpha is premultiplied here (textures hold premultiplied
    // alpha throughout the engine).
    static Texture* createWithImage(const Image* image);
    // The same, taking the image's pixels over in place of copying them (the image has none
    // afterwards): for a picture decoded only to become this texture.
    static Texture* createTakingImagePixels(Image* image);
    // From raw RGBA pixels (width * height * 4 bytes, top row first).
    static Texture* createWithRGBAData(int width, int height, const uint8_t* pixels,
                                       bool premultipliedAlpha);
    // A size-only stand-in with no pixels (draws as nothing).
    static Texture* createStandIn(int width, int height);
    ~Texture() override;
    // Textures alive in the process, for leak and soak checks.
    static size_t getLiveCount();

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    // The size in design points: the pixels over the density.
    Size getContentSize() const {
        return Size(static_cast<float>(m_width) / static_cast<float>(m_density),
                    static_cast<float>(m_height) / static_cast<float>(m_density));
    }
    // Pixels a design point (Image::getDensity); 1 unless the picture was drawn denser.
    int getDensity() const { return m_density; }
    void setDensity(int density) { m_density = density < 1 ? 1 : density; }
    bool hasPremultipliedAlpha() const { return true; }
    // A stand-in draws nothing: made as one, or a picture whose file could not be read back.
    bool isStandIn() const { return m_standIn; }
    // True when every pixel of the picture is fully opaque, so drawing it at full opacity
    // needs no blending.
    bool isOpaque() const { return m_opaque; }
    // A rectangle of the picture every texel of which is fully opaque (the whole picture for
    // an opaque one, else the largest found on a grid of blocks of texels); empty when there is
    // none. Whatever a quad of it draws over, fully opaque, inside that rectangle is hidden.
    const TexelRect& getOpaqueRect() const { return m_opaqueRect; }

    void setFilter(TextureFilter filter);
    TextureFilter getFilter() const { return m_filter; }

    // GL stores what is drawn into a framebuffer bottom row first; such a texture is marked so
    // the renderer turns its texture coordinates over and it shows upright like any other.
    void setRowsBottomUp(bool bottomUp) { m_rowsBottomUp = bottomUp; }
    bool hasRowsBottomUp() const { return m_rowsBottomUp; }

    // Makes the texture ready to draw with through the current driver (GpuObjects::driver()),
    // uploading pending pixels and applying the filter; returns its name, 0 if none (no driver
    // or context, a stand-in, nothing to upload).
    uint32_t bind();
    uint32_t getGLName() const { return m_glName; }
    // Pixels not yet uploaded (empty once uploaded or for a stand-in).
    const std::vector<uint8_t>& getPendingPixels() const { return m_pending; }
    // True when the texture was uploaded in a context other than the current one.
    bool isLost() const;
    // Takes the picture's pixels again for the next upload (the same size); false otherwise.
    bool restorePixels(const Image* image);
    // Takes pixels for the next upload in place of storage in a lost context: width * height * 4
    // bytes, premultiplied, rows in the order the texture holds them (bottom row first for one
    // drawn into by a framebuffer). The opacity stays as it was, since what is drawn into a
    // texture changes. False for another size or a stand-in.
    bool restoreDrawnPixels(std::vector<uint8_t> pixels);

    // The picture file the texture was read from (as the texture cache was given it), empty for
    // one made in memory. Only a texture with a file can let go of its GL storage.
    void setSourceFile(const std::string& path) { m_sourceFile = path; }
    const std::string& getSourceFile() const { return m_sourceFile; }
    // Called once a frame before anything of it is drawn; bind() marks the texture drawn in the
    // current frame.
    static void advanceFrame();
    bool wasBoundThisFrame() const;
    // Counts the texture as drawn in the current frame without binding it: shown on the screen
    // from a frame kept from before.
    void markShownThisFrame();
    // Differs between any two textures, and changes whenever the texture's pixels or filter do
    // (new pixels given, drawn into as a render target), so equal stamps sample equal pictures.
    uint64_t getContentStamp() const { return m_contentStamp; }
    void markContentChanged();
    // Deletes the GL storage of a texture uploaded from a picture file in the current context;
    // the texture keeps its size, opacity and filter, and its next bind() reads the file again
    // and uploads the same pixels. Returns the bytes of pixels let go, 0 when nothing was (a
    // texture made in memory, a stand-in, one not uploaded or uploaded in a lost context).
    size_t releaseGLStorage();
    // True between releaseGLStorage() and the bind() that reads the file back.
    bool isGLStorageReleased() const { return m_released; }

    // Across a lost context (GpuObjects). At a pause: a texture made in memory and uploaded in
    // the current context reads its pixels back and keeps them; returns the bytes kept.
    size_t keepPixels();
    size_t getKeptBytes() const { return m_kept.size(); }
    // Frees the copy; returns its bytes.
    size_t dropKeptPixels();
    // In a new context, for a texture uploaded in a lost one: a picture file is read again when
    // next drawn, a kept copy is taken for the next upload; without either it stays lost.
    enum class Restore { Nothing, FromFile, FromCopy };
    Restore restoreAfterLoss();
    // Takes the kept copy for the next upload; false when there is none.
    bool takeKeptPixels();

private:
    Texture();
    static Texture* createWithPixels(int width, int height, std::vector<uint8_t> pixels,
                                     bool premultipliedAlpha);
    // Uploads the pending pixels and frees them.
    void upload(RenderDriver& driver);
    // Pixels for the next upload, in place of storage gone or let go.
    void takeForUpload(std::vector<uint8_t> pixels);
    // Reads the source file again into the pending pixels; false with a log line when it
    // cannot, after which the texture is a stand-in.
    bool readBack();

    int m_width = 0;
    int m_height = 0;
    int m_density = 1;
    bool m_standIn = false;
    bool m_opaque = false;
    TexelRect m_opaqueRect;
    bool m_filterDirty = true;
    bool m_rowsBottomUp = false;
    bool m_released = false;
    TextureFilter m_filter = TextureFilter::Linear;
    uint32_t m_glName = 0;
    uint32_t m_contextId = 0;
    uint64_t m_boundFrame = 0;
    uint64_t m_contentStamp = 0;
    std::vector<uint8_t> m_pending;
    // The GPU's pixels read back at a pause; empty unless the game is paused.
    std::vector<uint8_t> m_kept;
    std::string m_sourceFile;
};

}  // namespace engine
