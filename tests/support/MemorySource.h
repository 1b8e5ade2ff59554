// Content held in memory, as a back end over a packed archive would hold it: `files` maps an
// asset path to its bytes, and a path it lacks reads as "no such asset".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/app/ContentSource.h"

class MemorySource : public engine::ContentSource {
public:
    bool read(const std::string& path, std::vector<uint8_t>& out,
              std::string& reason) const override {
        const auto found = files.find(path);
        if (found == files.end()) {
            reason = "no such asset";
            return false;
        }
        out = found->second;
        return true;
    }
    bool exists(const std::string& path) const override { return files.count(path) != 0; }

    std::map<std::string, std::vector<uint8_t>> files;
};
