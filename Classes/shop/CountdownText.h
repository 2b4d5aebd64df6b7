// The shop's countdowns as they are shown: hours, minutes and seconds, "%02d:%02d:%02d".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

inline std::string countdownHms(int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}
