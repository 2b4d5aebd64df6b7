// Sprites of the battle's pictures by frame name. A frame missing from the cache leaves an
// imageless sprite in its place (logged with the name), so a battle keeps every node it
// expects and plays on without the picture. Leans on engine::Sprite and the frame cache.
#pragma once

#include <string>

namespace engine {
class Sprite;
}

namespace BattleSprites {

// A sprite showing the cached frame `frameName`, or an imageless sprite when it is not loaded.
engine::Sprite* frame(const std::string& frameName);

// The same for a picture file ("bg_01.jpg"): the file when it loads, the cached frame of that
// name otherwise, else an imageless sprite.
engine::Sprite* picture(const std::string& fileName);

}  // namespace BattleSprites
