// The registry of flags added by higher layers, and the number reading both programs share.
#include "engine/backend/DriverFlags.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include "backend/ArgumentParsing.h"

namespace engine {
namespace {
// Built at the first call, so a flag can be registered from another file's static initialiser
// whatever order those run in.
std::map<std::string, DriverFlag>& registeredFlags() {
    static std::map<std::string, DriverFlag> flags;
    return flags;
}

// The cast matters: isdigit is undefined for a negative char, which a non-ASCII byte can be.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Skips a run of digits at `i`; true when there was at least one.
bool skipDigits(const std::string& text, size_t& i) {
    size_t start = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    return i > start;
}
}  // namespace

// Registering a name again replaces its earlier flag.
void registerDriverFlag(const std::string& name, DriverFlag flag) { registeredFlags()[name] = std::move(flag); }

// The pointer leads into the map itself and stays good while other flags are added, since map
// nodes don't move.
const DriverFlag* findDriverFlag(const std::string& name) {
    auto it = registeredFlags().find(name);
    return it == registeredFlags().end() ? nullptr : &it->second;
}

namespace arguments {

// The grammar is checked by hand because strtod alone would also take leading spaces, hex, "inf"
// and "nan". "5." and ".5" pass; "." and "1e" don't.
bool parseDecimal(const std::string& text, double& out) {
    // [-+]? (digits [. digits?] | . digits) ([eE] [-+]? digits)?
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool whole = skipDigits(text, i);
    bool fraction = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = skipDigits(text, i);
    }
    if (!whole && !fraction) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (!skipDigits(text, i)) return false;
    }
    if (i != text.size()) return false;
    out = std::strtod(text.c_str(), nullptr);
    // "1e999" fits the grammar but overflows to infinity, so it is refused here, after out has
    // been written.
    return std::isfinite(out);
}

// Takes an optional minus but no plus; out is left alone on failure.
bool parseWholeNumber(const std::string& text, long long min, long long max, long long& out) {
    size_t i = 0;
    if (!text.empty() && text[0] == '-') ++i;
    if (!skipDigits(text, i) || i != text.size()) return false;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < min || value > max) return false;
    out = value;
    return true;
}

bool takeValue(const std::vector<std::string>& args, size_t& i, std::string& out, std::string& error) {
    // The word after the flag is taken as it stands, even when it looks like a flag itself.
    if (i + 1 >= args.size()) return error = args[i] + " needs a value", false;
    if (args[i + 1].empty()) return error = args[i] + " needs a value, not an empty word", false;
    out = args[++i];
    return true;
}

bool takeRegisteredFlag(const std::vector<std::string>& args, size_t& i, std::string& error) {
    const DriverFlag* flag = findDriverFlag(args[i]);
    if (!flag || !flag->handle) {
        error = "unknown option " + args[i];
        return false;
    }
    // i is a valid index, so the unsigned subtraction can't wrap. With 5 words and i at 2, two are
    // left for values.
    if (args.size() - i - 1 < flag->valueCount) {
        error = args[i] +
                (flag->valueCount == 1 ? " needs a value" : " needs " + std::to_string(flag->valueCount) + " values");
        return false;
    }
    std::vector<std::string> values(args.begin() + static_cast<long>(i) + 1,
                                    args.begin() + static_cast<long>(i + 1 + flag->valueCount));
    // Moved before the handler runs, so i is on the last value even if the handler refuses; a flag
    // without values leaves it in place.
    i += flag->valueCount;
    return flag->handle(values, error);
}

}  // namespace arguments
}  // namespace engine
