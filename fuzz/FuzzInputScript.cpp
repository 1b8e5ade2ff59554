// Input script parser: any text is a script of commands within their limits, or one error.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const desktop::InputScript script = desktop::InputScript::parse(text);
    if (!script.isValid()) {
        // A rejected script must hold no commands, and its message must start with "script:".
        if (!script.commands().empty() || script.error().compare(0, 7, "script:") != 0) {
            std::abort();
        }
        return 0;
    }
    for (const desktop::ScriptCommand& command : script.commands()) {
        // The range check on seconds is a negated "inside" test, so NaN fails it too. Both points
        // must be finite even for commands that may not need them, and line numbers start at 1.
        if (!std::isfinite(command.from.x) || !std::isfinite(command.from.y) ||
            !std::isfinite(command.to.x) || !std::isfinite(command.to.y) ||
            !(command.seconds >= 0.f && command.seconds <= desktop::InputScript::kMaxSeconds) ||
            command.line < 1) {
            std::abort();
        }
    }
    return 0;
}
