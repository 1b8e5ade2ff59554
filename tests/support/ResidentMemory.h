// The process's resident memory, as the kernel counts it, for the tests that watch it.
#pragma once

namespace testsupport {

// Resident KiB of this process (/proc/self/statm); 0 when it cannot be read.
long residentKiB();

}  // namespace testsupport
