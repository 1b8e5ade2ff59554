// Picture decoder: any bytes, PNG or JPEG or neither, give a whole picture or none. Decoded
// under a budget of 2048 x 2048 pixels, more than a thumbnail may have: what is fuzzed is the
// work and memory a picture of allowed size costs, which must stay within a second and 256 MB
// (scripts/fuzz.sh sets those limits), not the pixels a header may legitimately claim.
#include <cstdint>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const char*, engine::LogPriority, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint64_t kPixelBudget = uint64_t{2048} * 2048;
    engine::Image* image = engine::Image::createWithData(data, size, "fuzz", kPixelBudget);
    if (image) {
        const size_t expected = static_cast<size_t>(image->getWidth()) * image->getHeight() * 4;
        if (image->getWidth() <= 0 || image->getHeight() <= 0 ||
            image->getWidth() > engine::Image::kMaxDimension ||
            image->getHeight() > engine::Image::kMaxDimension || image->getDataLen() != expected ||
            static_cast<uint64_t>(image->getWidth()) * image->getHeight() > kPixelBudget) {
            std::abort();
        }
        // Touch every byte, so a short buffer shows under the address sanitizer.
        unsigned sum = 0;
        for (size_t i = 0; i < image->getDataLen(); ++i) {
            sum += image->getData()[i];
        }
        if (sum == 0xffffffffu) {
            std::abort();
        }
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
