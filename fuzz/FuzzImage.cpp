// Picture decoder: any bytes, PNG or JPEG or neither, give a whole picture or none.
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
    engine::Image* image = engine::Image::createWithData(data, size, "fuzz");
    if (image) {
        const size_t expected = static_cast<size_t>(image->getWidth()) * image->getHeight() * 4;
        if (image->getWidth() <= 0 || image->getHeight() <= 0 ||
            image->getWidth() > engine::Image::kMaxDimension ||
            image->getHeight() > engine::Image::kMaxDimension || image->getDataLen() != expected) {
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
