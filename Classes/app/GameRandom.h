// The one random sequence of the game: every draw of the rules (enemy queues, icons, shop
// luck) is the next lrand48 value, so seeding it once makes a whole scripted run repeatable.
// The launch seeds it from the clock, unless the program was told a fixed seed (--seed N).
#pragma once

#include <optional>

namespace GameRandom {

// Restarts the sequence from `value` (tests and the launch use this one call).
void seed(long value);

// A seed the next launch uses instead of the clock; none goes back to the clock.
void setLaunchSeed(std::optional<long> value);
std::optional<long> launchSeed();

// Seeds the sequence for a new run: the launch seed when one was set, else the clock's seconds.
void seedForLaunch();

}  // namespace GameRandom
