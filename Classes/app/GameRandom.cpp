// Seeding of the game's one random sequence.
#include "app/GameRandom.h"

#include <cstdlib>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace {
// Seeds the lrand48 sequence from a fixed value or the clock. `setLaunchSeed` only stores its
// value, so it must be called before `seedForLaunch` to have any effect.
std::optional<long> fixedLaunchSeed;
}

namespace GameRandom {

void seed(long value) { srand48(value); }

void setLaunchSeed(std::optional<long> value) { fixedLaunchSeed = value; }

std::optional<long> launchSeed() { return fixedLaunchSeed; }

void seedForLaunch() {
    // Tests whether a seed is present, not its value, so 0 works as a fixed seed.
    if (fixedLaunchSeed) {
        engine::log("random sequence seeded with %ld", *fixedLaunchSeed);
        seed(*fixedLaunchSeed);
        return;
    }
    seed(static_cast<long>(engine::Clock::now()));
}

}  // namespace GameRandom
