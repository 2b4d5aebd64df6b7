// System and virtual time behind one interface.
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {
// Answers wall time, monotonic time and local calendar conversions. The two time readings come
// from the system clocks until setVirtual replaces them with the numbers held here, which advance
// then moves by equal amounts until useSystem switches back. The calendar conversions use the
// process's time zone in either mode.
bool virtualMode = false;
double virtualWall = 0;
double virtualMonotonic = 0;
}  // namespace

// Floored rather than cast, so times before the epoch round down too: -0.5 gives -1, not 0.
int64_t Clock::now() { return static_cast<int64_t>(std::floor(nowPrecise())); }

double Clock::nowPrecise() {
    if (virtualMode) return virtualWall;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double Clock::monotonic() {
    if (virtualMode) return virtualMonotonic;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::tm Clock::localTime(int64_t epochSeconds) {
    tzset();
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm calendar{};
    localtime_r(&t, &calendar);
    return calendar;
}

int64_t Clock::fromLocalTime(std::tm calendar) {
    tzset();
    // -1 makes mktime work out daylight saving itself, whatever flag the caller left in the
    // calendar.
    calendar.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&calendar));
}

long Clock::utcOffsetSeconds(int64_t epochSeconds) { return localTime(epochSeconds).tm_gmtoff; }

void Clock::setVirtual(double epochSeconds) {
    virtualMode = true;
    virtualWall = epochSeconds;
    virtualMonotonic = 0;
}

void Clock::advance(double seconds) {
    if (!virtualMode || seconds <= 0) return;
    virtualWall += seconds;
    virtualMonotonic += seconds;
}

void Clock::useSystem() { virtualMode = false; }

bool Clock::isVirtual() { return virtualMode; }

}  // namespace engine
