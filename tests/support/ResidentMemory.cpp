/*
 * Turns the second statm field from pages into KiB.
 */
#include "support/ResidentMemory.h"

#include <unistd.h>

#include <fstream>

namespace testsupport {

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    // With 4096-byte pages, 2500 pages give 10000.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace testsupport
