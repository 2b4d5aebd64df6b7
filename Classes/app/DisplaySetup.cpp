// Design resolution and resource set at launch.
#include "app/DisplaySetup.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/storage/FileUtils.h"

namespace DisplaySetup {

// Picks a resource set from the GPU's texture limit and the frame height, then applies it to the
// director and the file search. Either limit alone forces the small set: a 4096 texture limit with
// a 480-pixel frame still gives "512".
ResourceSet chooseResourceSet(double maxTextureSize, float frameHeight) {
    if (maxTextureSize < 2048.0 || frameHeight < 512.0f) return {{"512", "."}, 0.25f};
    return {{"1024", "."}, 0.5f};
}

void apply(double maxTextureSize) {
    auto* director = engine::Director::getInstance();
    director->setDesignResolutionFixedHeight(kDesignHeight);
    ResourceSet set = chooseResourceSet(maxTextureSize, director->getFrameSize().height);
    // Exact comparison works here because 0.5 has an exact float form.
    if (set.contentScaleFactor == 0.5f) engine::log("using 1024");
    engine::FileUtils::getInstance()->setSearchResolutionsOrder(set.searchOrder);
    director->setContentScaleFactor(set.contentScaleFactor);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
}

}  // namespace DisplaySetup
