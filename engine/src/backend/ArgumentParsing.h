// What the headless and desktop argument parsers share: the bounds both programs state, the
// taking of a flag's value, and the hand-over of a flag the engine does not know to the layer
// that registered it. The strict number reading is public (DriverFlags.h).
#pragma once

#include <string>
#include <vector>

#include "engine/backend/DriverFlags.h"

namespace engine::arguments {

// The longest stretch of virtual time a run, a wait or a drag may ask for: a little over
// eleven days, far beyond any test, and small enough that its frame count stays exact.
constexpr double kMaxSeconds = 1'000'000;
// Script coordinates stay within this many design units of the origin.
constexpr double kMaxCoordinate = 100'000;

// Takes the value of the flag at args[i] into `out` and moves `i` onto it. Every value is a word
// of its own, and an empty word (--data-dir "") is refused rather than taken for "the default".
bool takeValue(const std::vector<std::string>& args, size_t& i, std::string& out, std::string& error);

// Takes the registered flag at args[i] with its values and runs its handler; `i` ends on the
// flag's last value. False with an error for an unknown flag, missing values or a refused value.
bool takeRegisteredFlag(const std::vector<std::string>& args, size_t& i, std::string& error);

}  // namespace engine::arguments
