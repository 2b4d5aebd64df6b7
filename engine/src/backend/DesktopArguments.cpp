// The desktop program's command line: the window's own flags, the rest for higher layers.
#include "backend/ArgumentParsing.h"
#include "engine/backend/DesktopWindow.h"

namespace engine {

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
            options.frames = static_cast<long>(frames);
        } else if (flag == "--data-dir") {
            if (!value(i, options.dataDir)) return false;
        } else if (flag == "--resources") {
            if (!value(i, options.resourcesDir)) return false;
        } else if (!arguments::takeRegisteredFlag(args, i, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
