// The label tests ask for fonts by the game's names, as the game does, so the game's font
// stand-ins are installed once before any test of this executable runs.
#include <gtest/gtest.h>

#include "app/GameFonts.h"

namespace {
class GameFontsEnvironment : public ::testing::Environment {
    void SetUp() override { GameFonts::install(); }
};
[[maybe_unused]] ::testing::Environment* const kGameFonts =
    ::testing::AddGlobalTestEnvironment(new GameFontsEnvironment);
}  // namespace
