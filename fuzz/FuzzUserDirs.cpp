// user-dirs.dirs parser: any text gives an absolute folder without a trailing slash, or "".
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DesktopPlatformServices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string folder = DesktopPlatformServices::picturesDirFromText(text, "/home/kid");
    if (!folder.empty() && (folder[0] != '/' || (folder.size() > 1 && folder.back() == '/'))) {
        std::abort();
    }
    return 0;
}
