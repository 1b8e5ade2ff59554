// The built-in demo: the text of desktop/demo.script, compiled into the program.
#pragma once

namespace desktop {

const char* demoScriptText();

}  // namespace desktop
