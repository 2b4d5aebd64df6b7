// Fuzzing armature files with arbitrary bytes: registering the file, building every armature it
// names and playing each of its movements for a few frames, then forgetting the file. Nothing
// may crash, leak or read out of bounds.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/JsonParse.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Armature.h"

namespace {

// The names the file gives its armatures (the fuzzer's bytes say which armatures there are).
std::vector<std::string> armatureNames(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    rapidjson::Document document;
    std::string error;
    if (!engine::parseJson(reinterpret_cast<const char*>(data), size, document, error) || !document.IsObject())
        return names;
    const rapidjson::Value& root = document;
    auto armatures = root.FindMember("armatures");
    if (armatures == root.MemberEnd() || !armatures->value.IsArray()) return names;
    for (const auto& armature : armatures->value.GetArray())
        if (armature.IsObject() && armature.HasMember("name") && armature["name"].IsString())
            names.emplace_back(armature["name"].GetString());
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    auto* director = engine::Director::getInstance();
    auto* manager = engine::ArmatureDataManager::getInstance();
    const std::string path = fuzz::writeFile("armature.json", data, size);
    if (manager->addArmatureFileInfo(path)) {
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        for (const std::string& name : armatureNames(data, size)) {
            engine::Armature* armature = engine::Armature::create(name);
            if (!armature) continue;
            scene->addChild(armature);
            engine::ArmatureAnimation* animation = armature->getAnimation();
            for (int index = 0; index < animation->getMovementCount() && index < 4; ++index) {
                animation->playWithIndex(index, index % 3 - 1);
                for (int frame = 0; frame < 3; ++frame) director->mainLoop(1.0 / 20);
            }
            animation->stop();
        }
        director->reset();
    }
    manager->removeArmatureFileInfo(path);
    engine::AutoreleasePool::current().drain();
    return 0;
}
