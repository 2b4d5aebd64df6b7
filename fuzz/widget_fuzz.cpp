// Fuzzing UI-widget files with arbitrary bytes: building the tree, playing every action it
// names for a few frames, and freeing it all. Nothing may crash, leak or read out of bounds.
#include <string>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    auto* director = engine::Director::getInstance();
    const std::string path = fuzz::writeFile("widget.json", data, size);
    if (engine::Widget* tree = engine::WidgetReader::widgetFromFile(path)) {
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        scene->addChild(tree);
        for (const char* name : {"Animation0", "Animation1", "FadeIn", "open", "close"}) {
            if (engine::WidgetAction* action = tree->getAction(name)) {
                action->play(0.25);
                for (int frame = 0; frame < 3; ++frame) director->mainLoop(1.0 / 30);
                action->stop();
            }
        }
        director->reset();
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
