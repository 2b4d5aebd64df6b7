// Keeps one texture per glyph atlas page and uploads pages that changed.
#include "render/text/AtlasTextures.h"

namespace engine::text {

AtlasTextures& AtlasTextures::shared() {
    static AtlasTextures textures;
    return textures;
}

}  // namespace engine::text
