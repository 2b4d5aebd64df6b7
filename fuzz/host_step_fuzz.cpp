// Fuzzing the headless script's `host NAME [ARG]` step, which calls a host callback as the phone
// would: arbitrary words (one per line of the input; the first is the callback's name) reach the
// step exactly as the script parser hands them over. An unknown name or a bad argument is an
// error text, never a crash; what the callbacks do to the game (coins given, logins reported)
// stays within the game's rules.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/HostCallbacks.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/backend/ScriptSteps.h"

namespace {

void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzz::silenceLog();
    fuzz::useScratchFiles();
    HostCallbacks::registerScriptStep();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    const engine::ScriptStep* step = engine::findScriptStep("host");
    if (!step) std::abort();
    std::vector<std::string> args;
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size() && args.size() < 4) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string error;
    const bool ran = (*step)(args, error);
    if (!ran && error.empty()) std::abort();  // a refused step always says why
    engine::AutoreleasePool::current().drain();
    return 0;
}
