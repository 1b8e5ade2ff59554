/*
 * Holds programs by key in one shared map and hands them out only while they are usable.
 */
#include "engine/render/ProgramCache.h"

#include "engine/base/Log.h"

namespace engine {

ProgramCache* ProgramCache::getInstance() {
    static ProgramCache cache;
    return &cache;
}

void ProgramCache::addProgram(Program* program, const std::string& key) {
    if (!program) {
        logError("ProgramCache: no program to keep under %s", key.c_str());
        return;
    }
    m_programs[key] = program;
}

Program* ProgramCache::getProgram(const std::string& key) const {
    auto found = m_programs.find(key);
    // A program whose context is gone reads as absent but stays in the map until it is replaced or
    // removed, so callers can build a new one under the same key.
    if (found == m_programs.end() || !found->second->isUsable()) {
        return nullptr;
    }
    return found->second.get();
}

void ProgramCache::removeProgram(const std::string& key) {
    m_programs.erase(key);
}

void ProgramCache::removeAllPrograms() {
    m_programs.clear();
}

}  // namespace engine
