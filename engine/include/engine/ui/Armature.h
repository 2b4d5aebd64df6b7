// Skeletal animations (docs/formats/armature.md): registered data files hold armatures, each a
// tree of bones showing sprite frames, with named keyframe animations. An `Armature` node is
// built from registered data by name; its `ArmatureAnimation` plays an animation by index
// (0 is the first) or by name, once or looping as the data says (or as the caller forces).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

namespace keyframes {
class Player;
}
class Armature;
struct ArmatureData;

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    // Loads a data file (and the sheets it names); registering a file again only loads its
    // sheets again when they were released meanwhile. False, with a log line, when it is missing
    // or malformed.
    bool addArmatureFileInfo(const std::string& file);
    // The same, loading this sheet (plist and its picture) for the bones' frames first.
    bool addArmatureFileInfo(const std::string& file, const std::string& sheetPicture, const std::string& sheetPlist);
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    void removeArmatureFileInfo(const std::string& file);

private:
    ArmatureDataManager() = default;
    std::map<std::string, std::shared_ptr<ArmatureData>> armatures_;
    std::map<std::string, std::vector<std::string>> armaturesOfFile_;
    std::map<std::string, std::vector<std::string>> sheetsOfFile_;
};

class ArmatureAnimation {
public:
    enum class MovementEvent { START, COMPLETE, LOOP_COMPLETE };
    using MovementCallback = std::function<void(Armature*, MovementEvent, const std::string& movementName)>;
    // `loop`: -1 as the data says, 0 once, 1 looping.
    void playWithIndex(int index, int loop = -1);
    void play(const std::string& name, int loop = -1);
    void stop();
    bool isPlaying() const { return player_ != nullptr; }
    const std::string& getCurrentMovementID() const { return current_; }
    int getMovementCount() const;
    void setMovementEventCallback(MovementCallback callback) { onMovement_ = std::move(callback); }

private:
    friend class Armature;
    explicit ArmatureAnimation(Armature* armature) : armature_(armature) {}
    void start(size_t index, int loop);
    Armature* armature_;
    keyframes::Player* player_ = nullptr;  // owned by the action manager while it runs
    std::string current_;
    MovementCallback onMovement_;
};

class Armature : public Node {
public:
    // None, with a log line, when no registered file has an armature of that name.
    static Armature* create(const std::string& name);
    const char* getClassName() const override { return "Armature"; }
    ~Armature() override;

    ArmatureAnimation* getAnimation() { return animation_.get(); }
    const std::string& getArmatureName() const { return name_; }
    // The bone's node (a sprite when the bone shows a frame), or none.
    Node* getBone(const std::string& name) const;
    void describe(NodeDump& dump) const override;

protected:
    Armature() = default;
    bool initWithName(const std::string& name);

private:
    friend class ArmatureAnimation;
    void applyAnimation(size_t index, double seconds);
    void restPose();

    std::string name_;
    std::shared_ptr<const ArmatureData> data_;
    std::vector<Node*> bones_;  // children (owned by the tree), in the data's bone order
    std::unique_ptr<ArmatureAnimation> animation_;
};

}  // namespace engine
