// What the two leaderboard overlays share: the stage's leaderboard name, their dimming and the
// title's entrance.
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace LeaderboardScreens {

// The game code of the publisher's leaderboards.
inline constexpr const char* kGameCode = "morvax";

// The opacity of the black the overlays lay over the stage result: the result's own white texts
// (score, level, experience) stand right under the rows and the name box, and at 200 they still
// read through them.
inline constexpr unsigned char kOverlayOpacity = 235;

// "morvax_<id>" or "morvax_hard<id>".
std::string leaderboardName(int stageId, bool hard);

// The title slides in from the right after `delay` seconds, squeezed, and settles at its place and
// at the scale it had (a title shrunk to fit stays so).
void slideTitleIn(engine::Node* title, float delay);

}  // namespace LeaderboardScreens
