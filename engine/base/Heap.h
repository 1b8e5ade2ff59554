// The process heap's settings for a program that decodes, uploads and lets go of pictures by the
// megabyte, while the software GL driver keeps its texture storage on the same heap. The program
// and the tests that measure its memory set the heap up through here alike.
#pragma once

namespace engine {

class Heap {
public:
    // At the start, before pictures are read: blocks of kMappedFrom bytes and up are mapped and
    // handed back to the system when freed. The allocator's own threshold rises to the largest
    // block freed so far, after which those blocks come from the heap and leave holes in it.
    static void configureForPictures();
    static constexpr int kMappedFrom = 128 * 1024;
    // Hands the pages of the free blocks the allocator keeps inside the heap back to the
    // system; true when any went. The free blocks stay usable, and a page is given again when
    // next written. Without this, what a scene let go of stays resident in the heap's free lists
    // until the same sizes are asked for again.
    static bool returnFreePages();
};

}  // namespace engine
