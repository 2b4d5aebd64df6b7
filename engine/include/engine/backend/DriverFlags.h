// Extra command-line flags of the headless and desktop programs, registered by the layers above
// the engine (a game adds its own: a seed, its servers, a saved state to start from). The drivers' argument
// parsers know only their own flags; any other flag is looked up here, its values are taken from
// the command line and handed to its handler at once, in command-line order. A handler checks
// the values and keeps them for its own layer to act on; false with an error text stops the
// program before it starts (exit code 2).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct DriverFlag {
    size_t valueCount = 1;  // words taken after the flag
    std::function<bool(const std::vector<std::string>& values, std::string& error)> handle;
};

// Registering a name twice replaces the earlier flag.
void registerDriverFlag(const std::string& name, DriverFlag flag);
// The flag registered under `name`, or none.
const DriverFlag* findDriverFlag(const std::string& name);

// Strict number reading for every flag and script value: plain decimal only (no hex, no "inf",
// no blanks, no trailing text).
namespace arguments {
// A decimal number ("12", "-0.5", "1e3"), finite; false for anything else.
bool parseDecimal(const std::string& text, double& out);
// A whole decimal number, an optional "-" and digits, from `min` to `max`; false for anything else.
bool parseWholeNumber(const std::string& text, long long min, long long max, long long& out);
}  // namespace arguments

}  // namespace engine
