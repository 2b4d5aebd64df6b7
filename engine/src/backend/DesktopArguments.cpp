// What the desktop run settles before any window exists: the program's command line (the
// window's own flags, the rest for higher layers) and the size the window opens at.
#include <algorithm>
#include <cmath>

#include "backend/ArgumentParsing.h"
#include "engine/backend/DesktopWindow.h"

namespace engine {

// Walks the words once. takeValue and takeRegisteredFlag leave `i` on the last word they used, so
// the loop's ++i lands on the next flag. Options are filled in as flags are met: after a false
// return the earlier ones are already set, and a repeated flag keeps its last value.
bool parseDesktopArguments(const std::vector<std::string>& args, DesktopOptions& options, std::string& error) {
    constexpr long long kMaxFrames = 1'000'000'000;
    auto value = [&](size_t& i, std::string& out) { return arguments::takeValue(args, i, out, error); };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        std::string text;
        if (flag == "--frames") {
            long long frames = 0;
            if (!value(i, text)) return false;
            if (!arguments::parseWholeNumber(text, 1, kMaxFrames, frames))
                return error = "--frames needs a whole number of frames from 1 to 1000000000", false;
            // The upper bound of 1,000,000,000 fits even a 32-bit long, so the cast loses nothing.
            options.frames = static_cast<long>(frames);
        } else if (flag == "--data-dir") {
            if (!value(i, options.dataDir)) return false;
        } else if (flag == "--resources") {
            if (!value(i, options.resourcesDir)) return false;
        } else if (flag == "--report-frames") {
            if (!value(i, options.reportFrames)) return false;
        } else if (!arguments::takeRegisteredFlag(args, i, error)) {
            return false;
        }
    }
    return true;
}

Size fitWindowToScreen(const Size& wanted, const Size& usable) {
    if (wanted.width <= 0 || wanted.height <= 0 || usable.width <= 0 || usable.height <= 0) return wanted;
    constexpr float kRoomForTheFrame = 0.9f;
    float scale = std::min(
        {1.0f, usable.width * kRoomForTheFrame / wanted.width, usable.height * kRoomForTheFrame / wanted.height});
    return Size(std::max(1.0f, std::floor(wanted.width * scale)), std::max(1.0f, std::floor(wanted.height * scale)));
}

}  // namespace engine
