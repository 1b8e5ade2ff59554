/*
 * Walks the loaded objects and reopens the named ones with RTLD_NODELETE.
 */
#include "support/LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

namespace testsupport {

void keepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name.
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace testsupport
