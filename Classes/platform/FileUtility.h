// The game's file-system helpers: the storage root, folders, paths, file status and removal,
// all through engine::FileIo.
#pragma once

#include <string>

class FileUtility {
public:
    // The storage root, as DeviceServices::getSDCardPath(): "" while the platform side is not
    // ready.
    static std::string getStoragePath();
    // Makes the folder with permission bits 0777 less the process's umask. True if it was made
    // or a folder of that name is already there.
    static bool createDirectory(const char* path);
    // dir, then "/" unless dir already ends with one, then name.
    static std::string get_file_path(const char* dir, const char* name);
    // The path's own status, not that of a symbolic link's target.
    static bool is_dir(const char* path);
    static bool is_file(const char* path);
    // Deletes a file; empties a folder (the folder itself stays), never following a symbolic
    // link out of it. False if something could not be removed; a folder that cannot be read to
    // its end has nothing in it removed.
    static bool removeDir(const std::string& path);
    // Whether anything, even a dangling symbolic link, has that name; a name whose status cannot
    // be read counts as taken.
    static bool exists(const char* path);
    // Whether a save must pass over the name: true when something has it. A name whose status
    // cannot be read sets checked to false and is not taken, so a loop over names ends there
    // (the caller then refuses to save).
    static bool nameTaken(const std::string& path, bool& checked);
    // A name the game's saves give their files: a millisecond count (negative from earlier
    // versions), then extension, as "1700000000000.png".
    static bool isMillisecondFileName(const std::string& name, const char* extension);
};
