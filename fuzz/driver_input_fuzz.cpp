// Fuzzing what the program reads from whoever starts it, with arbitrary bytes: the headless
// script parser, and the headless and desktop argument parsers (with the game's own flags
// registered) given the bytes as arguments, one per line. Every number accepted must be within
// its stated bound. Nothing may crash, leak or read out of bounds.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/ProgramFlags.h"
#include "engine/backend/DesktopWindow.h"
#include "engine/backend/HeadlessDriver.h"
#include "engine/backend/ScriptSteps.h"

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    static const bool registered = (ProgramFlags::registerAll(), true);
    (void)registered;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 3) {
        case 0: {
            std::vector<engine::ScriptStepLine> steps;
            if (!engine::parseScript(text, steps, error) && error.empty()) std::abort();
            break;
        }
        case 1: {
            engine::HeadlessOptions options;
            if (engine::parseHeadlessArguments(lines(text), options, error)) {
                if (options.seconds && !(*options.seconds >= 0 && *options.seconds <= 1000000)) std::abort();
                if (!(options.frameSize.width >= 1 && options.frameSize.width <= 4096 &&
                      options.frameSize.height >= 1 && options.frameSize.height <= 4096))
                    std::abort();
                for (const auto& shot : options.screenshotsAt)
                    if (!std::isfinite(shot.first) || shot.first < 0) std::abort();
            } else if (error.empty()) {
                std::abort();
            }
            break;
        }
        case 2: {
            engine::DesktopOptions options;
            if (engine::parseDesktopArguments(lines(text), options, error)) {
                if (options.frames < 0 || options.frames > 1000000000) std::abort();
            } else if (error.empty()) {
                std::abort();
            }
            break;
        }
    }
    return 0;
}
