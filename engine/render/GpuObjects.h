// The one place that knows every live GPU object (textures, programs, render targets) and the
// driver they are made through, and that carries them across a lost GPU context: at a pause
// (the context still current) the pictures that exist only on the GPU are copied into memory,
// in a new context each object is made again on first use (a picture file read again, a copy
// or a transparent picture uploaded, a program linked from its sources, a framebuffer made
// again), and at the resume the copies are freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Program;
class RenderDriver;
class RenderTexture;
class Texture;

class GpuObjects {
public:
    // The driver objects are made through: the newest live renderer's. Null without one, and
    // then no object is made.
    static RenderDriver* driver();
    // A renderer's driver comes and goes with it.
    static void addDriver(RenderDriver* driver);
    static void removeDriver(RenderDriver* driver);
    // The context objects are made in now (RenderDriver::getContextId), 0 without a driver.
    static uint32_t contextId();

    struct Kept {
        size_t pictures = 0;
        size_t bytes = 0;
    };
    // At a pause, with the context still current: every texture made in memory (render
    // targets' pictures among them) and uploaded in it is read back into memory.
    static Kept keepAll();
    struct Restored {
        // Picture files to be read again, and pictures made in memory given their copies.
        size_t files = 0;
        size_t copies = 0;
    };
    // In a new context: every object of a lost one is made again on first use.
    static Restored restoreAll();
    // On resume: the copies still held are freed (taken, or the context was not lost).
    // Returns the bytes freed.
    static size_t dropAllKept();
    static size_t getKeptBytes();

    // Objects put themselves in and take themselves out.
    static void add(Texture* texture);
    static void remove(Texture* texture);
    static void add(Program* program);
    static void remove(Program* program);
    static void add(RenderTexture* target);
    static void remove(RenderTexture* target);
    static const std::vector<RenderTexture*>& renderTargets();
};

}  // namespace engine
