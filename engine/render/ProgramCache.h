// Shader programs shared by key, so every node that paints the same way uses one program.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/render/Program.h"

namespace engine {

class ProgramCache {
public:
    static ProgramCache* getInstance();

    // Keeps the program under the key, replacing (and releasing) an earlier one.
    void addProgram(Program* program, const std::string& key);
    // nullptr when there is none, or when it belongs to a GL context that is gone.
    Program* getProgram(const std::string& key) const;
    void removeProgram(const std::string& key);
    void removeAllPrograms();

private:
    ProgramCache() = default;

    std::unordered_map<std::string, RefPtr<Program>> m_programs;
};

}  // namespace engine
