// What the headless and desktop argument parsers share: strict number reading (plain decimal
// only: no hex, no "inf", no blanks, no trailing text) with the bounds both programs state, and
// the hand-over of a flag the engine does not know to the layer that registered it.
#pragma once

#include <string>
#include <vector>

namespace engine::arguments {

// The longest stretch of virtual time a run, a wait or a drag may ask for: a little over
// eleven days, far beyond any test, and small enough that its frame count stays exact.
constexpr double kMaxSeconds = 1'000'000;
// Script coordinates stay within this many design units of the origin.
constexpr double kMaxCoordinate = 100'000;

// A plain decimal number ("12", "-0.5", "1e3"), finite; false for anything else.
bool parseDecimal(const std::string& text, double& out);
// A whole decimal number from `min` to `max`; false for anything else (signs, fractions, hex).
bool parseWholeNumber(const std::string& text, long long min, long long max, long long& out);

// Takes the value of the flag at args[i] into `out` and moves `i` onto it. Every value is a word
// of its own, and an empty word (--data-dir "") is refused rather than taken for "the default".
bool takeValue(const std::vector<std::string>& args, size_t& i, std::string& out, std::string& error);

// Takes the registered flag at args[i] with its values and runs its handler; `i` ends on the
// flag's last value. False with an error for an unknown flag, missing values or a refused value.
bool takeRegisteredFlag(const std::vector<std::string>& args, size_t& i, std::string& error);

}  // namespace engine::arguments
