// The one source of time for the whole program: wall-clock seconds, the local calendar and
// the frame clock. Normally it reads the system; tests and the headless driver switch it to
// virtual time, which moves only when told, so runs are deterministic.
#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

class Clock {
public:
    // Seconds since the epoch, whole (as `time()` gives them).
    static int64_t now();
    // Seconds since the epoch with the fraction.
    static double nowPrecise();
    // Seconds on a clock that never goes back; frame deltas are measured on it.
    static double monotonic();

    // The local calendar of `epochSeconds`, honouring TZ (as `localtime_r`).
    static std::tm localTime(int64_t epochSeconds);
    static std::tm localNow() { return localTime(now()); }
    // The epoch seconds of a local calendar date (as `mktime`); fields out of range are normalised.
    static int64_t fromLocalTime(std::tm calendar);
    // Offset of local time from UTC at `epochSeconds`, in seconds east of Greenwich (e.g. 25200 for UTC+7).
    static long utcOffsetSeconds(int64_t epochSeconds);

    // Switches to virtual time starting at `epochSeconds`; from then on time moves only through `advance`.
    static void setVirtual(double epochSeconds);
    // Moves virtual time forward (wall and monotonic alike). Ignored on the system clock.
    static void advance(double seconds);
    // Back to the system clock.
    static void useSystem();
    static bool isVirtual();
};

}  // namespace engine
