// What the two leaderboard overlays share: the stage's leaderboard name and the title's entrance.
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace LeaderboardScreens {

// The game code of the publisher's leaderboards.
inline constexpr const char* kGameCode = "morvax";

// "morvax_<id>" or "morvax_hard<id>".
std::string leaderboardName(int stageId, bool hard);

// The title slides in from the right after `delay` seconds, squeezed, and settles at its place and
// at the scale it had (a title shrunk to fit stays so).
void slideTitleIn(engine::Node* title, float delay);

}  // namespace LeaderboardScreens
