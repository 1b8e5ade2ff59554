// A test's own folder: made empty under the system's temporary folder when the object is made,
// removed with all it holds when the object goes. A test that cannot have one stops the program
// at once, since it would otherwise write into folders that are not its own.
#pragma once

#include <string>

class TempFolder {
public:
    // The folder is <temporary folder>/<prefix>-XXXXXX.
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Without a trailing "/".
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// A whole file as bytes; "" when it cannot be read.
std::string readFile(const std::string& path);
// Replaces the file with the bytes.
void writeFile(const std::string& path, const std::string& content);
