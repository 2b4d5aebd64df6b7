// The shop's countdowns as they are shown: hours, minutes and seconds, "%02d:%02d:%02d", and
// the moment they count to.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

// The stock is drawn by the device's local day, so it changes at the next local midnight after
// `now` (seconds since the epoch): every countdown of the shop counts to that moment.
inline int64_t nextLocalMidnight(int64_t now) {
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_mday += 1;
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

inline std::string countdownHms(int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}
