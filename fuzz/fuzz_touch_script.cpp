// Touch scripts (--script FILE): any text either parses into lines that keep
// the documented order rules or fails with "<source>:<line>: <reason>".
#include <cstdlib>

#include "FuzzSetup.h"
#include "platform/TouchScript.h"

using orvo::TouchScript;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSetup::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TouchScript script;
    const bool parsed = script.Parse(FuzzSetup::Text(data, size), "fuzz");
    if (!parsed) {
        // A failed parse keeps nothing and says where it stopped.
        if (!script.failed() || script.error().rfind("fuzz:", 0) != 0 || !script.lines().empty()) std::abort();
        return 0;
    }
    if (script.failed()) std::abort();
    const std::vector<TouchScript::Line>& lines = script.lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const TouchScript::Line& line = lines[i];
        if (line.frame < 0) std::abort();
        if (line.verb == TouchScript::Verb::Tap && line.path.empty()) std::abort();
        if (i > 0 && line.frame <= lines[i - 1].frame) std::abort();
    }
    return 0;
}
