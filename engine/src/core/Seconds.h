// Durations and intervals in double precision, read the way the caller wrote them.
// Used by the scheduler and the actions, so that timers and actions agree on frame boundaries.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::detail {

// A value that arrived as a float (0.1f is 0.100000001490116 s) would drift a frame late after a
// few hundred repetitions. When the value is exactly a float, the shortest decimal that reads back
// as that float (0.1) is what the caller meant, so that is the value kept; any other double is
// kept as it is. Negative, infinite and NaN values give 0.
inline double exactSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    float asFloat = static_cast<float>(seconds);
    if (static_cast<double>(asFloat) != seconds) return seconds;
    // Nine significant digits always read back as the same float; the first shorter text that does
    // is the shortest one.
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(asFloat));
        if (std::strtof(text, nullptr) == asFloat) break;
    }
    return std::strtod(text, nullptr);
}

}  // namespace engine::detail
