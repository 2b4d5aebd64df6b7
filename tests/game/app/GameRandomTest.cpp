// The game's one random sequence: the same seed gives the same draws, through the call tests
// and the launch share; without a fixed seed the launch seeds from the clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/GameRandom.h"
#include "engine/base/Clock.h"
#include "online/Utils.h"

namespace {

std::vector<long> draws(int count) {
    std::vector<long> out;
    for (int i = 0; i < count; ++i) out.push_back(lrand48());
    return out;
}

TEST(GameRandom, SameSeedSameDrawsThroughTheGameHelpers) {
    GameRandom::seed(42);
    const std::vector<long> first = draws(20);
    const int ranged = Ovantis::Utils::randRangei(0, 1000);
    GameRandom::seed(42);
    EXPECT_EQ(draws(20), first);
    EXPECT_EQ(Ovantis::Utils::randRangei(0, 1000), ranged);
    GameRandom::seed(43);
    EXPECT_NE(draws(20), first);
}

TEST(GameRandom, LaunchUsesTheFixedSeedElseTheClock) {
    GameRandom::setLaunchSeed(7);
    GameRandom::seedForLaunch();
    const std::vector<long> fixed = draws(5);
    GameRandom::seed(7);
    EXPECT_EQ(draws(5), fixed);

    GameRandom::setLaunchSeed(std::nullopt);
    engine::Clock::setVirtual(1'800'000'000);
    GameRandom::seedForLaunch();
    const std::vector<long> fromClock = draws(5);
    GameRandom::seed(1'800'000'000);
    EXPECT_EQ(draws(5), fromClock);
}

}  // namespace
