// Keeping shared libraries in memory for the rest of the test program.
#pragma once

namespace testsupport {

// Every library loaded so far stays loaded, even when whoever loaded it lets go of it. Libraries
// that are unloaded leave their own unfreed allocations without a name in a leak report, and
// the leak check at exit may read an unloaded library's thread-local storage and crash.
void keepLoadedLibraries();

}  // namespace testsupport
