// What the game's writes cut short by the end of a process (a kill, a power cut) leave behind:
// temporaries beside the files and favourite pictures without their thumbnail. None of it is
// ever listed or read, so it is removed once at the start rather than kept for ever.
#pragma once

#include <string>
#include <vector>

class StorageTidy {
public:
    // Removes the leftovers of the favourites and the album folder under the storage root, of
    // the mail picture at the root, and of the settings and the eating picture in the writable
    // folder; only files named as the game names its own, never links or folders. One info line
    // lists what was removed, when anything was. Returns the paths removed.
    static std::vector<std::string> removeLeftovers();
};
