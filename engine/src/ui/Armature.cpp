// Armature data, the bone tree and keyframed animations.
#include "engine/ui/Armature.h"

#include <set>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/Keyframes.h"

namespace engine {
namespace kf = keyframes;

// The defaults are the neutral pose: no offset, unit scale, no turn, fully opaque. Opacity stays a
// float on the 0 to 255 scale like the other channels and is narrowed to a byte only when it is
// set on a node.
struct BonePose {
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, opacity = 255;
};

// What one armature entry of a file holds, shared by every Armature built from it. Nothing here
// changes during playback; the nodes and the running player belong to Armature and
// ArmatureAnimation.
struct ArmatureData {
    struct Bone {
        std::string name;
        // A parent's index is smaller than its child's, because readArmature finds only bones it
        // has already stored. Armature::initWithName relies on this to build the tree in one pass.
        int parent = -1;  // index into bones, -1: the armature
        std::string frame;
        BonePose rest;
        int z = 0;
    };
    struct Track {
        // Index into bones. It is valid for each stored track, since the reader drops tracks that
        // name an unknown bone.
        size_t bone;
        // x, y, scaleX, scaleY, rotation, opacity: each its own key list, so a key may name any subset.
        std::vector<kf::Key<float>> channels[6];
        // Names can't be blended, so these keys carry the Step ease whatever ease the file gives.
        std::vector<kf::Key<std::string>> frame;
    };
    struct Animation {
        std::string name;
        double duration = 0;
        bool loop = false;
        std::vector<Track> tracks;
    };
    std::string name;
    std::vector<Bone> bones;
    std::vector<Animation> animations;
};

namespace {
// The order is shared with Track::channels and with the array v in applyAnimation; changing it in
// one place means changing all three.
constexpr const char* kChannelNames[6] = {"x", "y", "scaleX", "scaleY", "rotation", "opacity"};

// Returns null only when the armature has no name. Other unusable parts (a bone, a track, a key)
// are skipped one by one, so the rest of the armature still loads.
std::shared_ptr<ArmatureData> readArmature(const rapidjson::Value& spec, const std::string& file) {
    auto data = std::make_shared<ArmatureData>();
    data->name = kf::text(spec, "name", "");
    if (data->name.empty()) return nullptr;
    std::map<std::string, size_t> boneIndex;
    auto bones = spec.FindMember("bones");
    if (bones != spec.MemberEnd() && bones->value.IsArray()) {
        for (const auto& b : bones->value.GetArray()) {
            if (!b.IsObject()) continue;
            ArmatureData::Bone bone;
            bone.name = kf::text(b, "name", "");
            // Tracks and child bones refer to a bone by name, so a name must mean one bone. With
            // two bones "arm", the second is dropped and all tracks for "arm" move the first.
            if (bone.name.empty() || boneIndex.count(bone.name)) {
                log("%s: armature '%s' has an unnamed or repeated bone", file.c_str(), data->name.c_str());
                continue;
            }
            std::string parent = kf::text(b, "parent", "");
            if (!parent.empty()) {
                // Only earlier bones can be found, which also rules out cycles. A bone whose
                // parent isn't found is kept with parent -1 and hangs directly on the armature.
                auto it = boneIndex.find(parent);
                if (it == boneIndex.end()) {
                    log("%s: bone '%s' names parent '%s' before it exists", file.c_str(), bone.name.c_str(),
                        parent.c_str());
                } else {
                    bone.parent = static_cast<int>(it->second);
                }
            }
            bone.frame = kf::text(b, "frame", "");
            bone.rest = {
                static_cast<float>(kf::number(b, "x", 0)),        static_cast<float>(kf::number(b, "y", 0)),
                static_cast<float>(kf::number(b, "scaleX", 1)),   static_cast<float>(kf::number(b, "scaleY", 1)),
                static_cast<float>(kf::number(b, "rotation", 0)), static_cast<float>(kf::number(b, "opacity", 255))};
            bone.z = kf::integer(b, "z", 0);
            // Must come before the push and the move: the size is then the index the bone is about
            // to get (0 for the first), and bone.name is still intact. Skipped bones use up no
            // index.
            boneIndex[bone.name] = data->bones.size();
            data->bones.push_back(std::move(bone));
        }
    }
    auto animations = spec.FindMember("animations");
    if (animations != spec.MemberEnd() && animations->value.IsArray()) {
        for (const auto& a : animations->value.GetArray()) {
            if (!a.IsObject()) continue;
            ArmatureData::Animation animation;
            animation.name = kf::text(a, "name", "");
            // A negative duration counts as 0.
            animation.duration = std::max(0.0, kf::number(a, "duration", 0));
            animation.loop = kf::boolean(a, "loop", false);
            // Applies to each key of this animation that names no ease of its own.
            kf::Ease defaultEase = kf::parseEase(kf::text(a, "ease", "linear"));
            auto tracks = a.FindMember("tracks");
            if (tracks != a.MemberEnd() && tracks->value.IsArray()) {
                for (const auto& t : tracks->value.GetArray()) {
                    if (!t.IsObject()) continue;
                    auto bone = boneIndex.find(kf::text(t, "bone", ""));
                    auto keys = t.FindMember("keys");
                    if (bone == boneIndex.end() || keys == t.MemberEnd() || !keys->value.IsArray()) continue;
                    ArmatureData::Track track;
                    track.bone = bone->second;
                    for (const auto& k : keys->value.GetArray()) {
                        if (!k.IsObject()) continue;
                        double time = kf::number(k, "time", 0);
                        kf::Ease ease = kf::parseEase(kf::text(k, "ease", ""), defaultEase);
                        // A key adds an entry only to the channels it names. {"time": 0.5, "x":
                        // 10} gives channels[0] one entry and leaves the other five alone, so
                        // those aren't pinned at that time.
                        for (int c = 0; c < 6; ++c) {
                            auto v = k.FindMember(kChannelNames[c]);
                            float value = 0;
                            if (v != k.MemberEnd() && kf::toFloat(v->value, value))
                                track.channels[c].push_back({time, value, ease});
                        }
                        auto frame = k.FindMember("frame");
                        if (frame != k.MemberEnd() && frame->value.IsString())
                            track.frame.push_back({time, frame->value.GetString(), kf::Ease::Step});
                    }
                    auto byTime = [](const auto& x, const auto& y) { return x.time < y.time; };
                    // The file may list keys in any order: times 1, 0, 0.5 become 0, 0.5, 1. The
                    // sort is stable, so keys with the same time keep their order from the file.
                    for (auto& channel : track.channels) std::stable_sort(channel.begin(), channel.end(), byTime);
                    std::stable_sort(track.frame.begin(), track.frame.end(), byTime);
                    animation.tracks.push_back(std::move(track));
                }
            }
            // Stored even when it has no usable track, so that playWithIndex counts every
            // animation object of the file.
            data->animations.push_back(std::move(animation));
        }
    }
    return data;
}
}  // namespace

// --- Data manager ------------------------------------------------------------------------------

ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager manager;
    return &manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file, const std::string& sheetPicture,
                                              const std::string& sheetPlist) {
    // Runs on every call, also when the file is already registered, so this sheet's frames are
    // asked for again too. The result tells only whether the armature file could be used.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheetPlist, sheetPicture);
    return addArmatureFileInfo(file);
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    auto* frames = SpriteFrameCache::getInstance();
    // A file is parsed once; later calls only ask for its sheets again and leave the armature data
    // untouched.
    if (armaturesOfFile_.count(file)) {
        // The bones' frames may have been released with their sheets since (a screen change).
        for (const std::string& sheet : sheetsOfFile_[file]) frames->addSpriteFramesWithFile(sheet);
        return true;
    }
    rapidjson::Document doc;
    if (!kf::parseFile(file, doc, "zolvara-armature")) return false;
    std::vector<std::string> sheetNames;
    auto sheets = doc.FindMember("sheets");
    if (sheets != doc.MemberEnd() && sheets->value.IsArray())
        for (const auto& sheet : sheets->value.GetArray())
            if (sheet.IsString()) {
                sheetNames.emplace_back(sheet.GetString());
                frames->addSpriteFramesWithFile(sheetNames.back());
            }
    std::vector<std::string> names;
    auto armatures = doc.FindMember("armatures");
    if (armatures != doc.MemberEnd() && armatures->value.IsArray()) {
        for (const auto& spec : armatures->value.GetArray()) {
            if (!spec.IsObject()) continue;
            auto data = readArmature(spec, file);
            if (!data) continue;
            names.push_back(data->name);
            // An armature of the same name from an earlier file is replaced. Armatures already
            // built from it go on with the data they hold.
            armatures_[data->name] = std::move(data);
        }
    }
    // The file isn't recorded in this case, so the next call parses it again.
    if (names.empty()) {
        log("%s: holds no armature", file.c_str());
        return false;
    }
    armaturesOfFile_[file] = std::move(names);
    sheetsOfFile_[file] = std::move(sheetNames);
    return true;
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

// Forgets the file, so adding it again parses it anew. An unknown file is ignored. The frames of
// its sheets are not removed from SpriteFrameCache here.
void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
    auto it = armaturesOfFile_.find(file);
    if (it == armaturesOfFile_.end()) return;
    for (const std::string& name : it->second) armatures_.erase(name);  // built armatures keep their copy
    armaturesOfFile_.erase(it);
    sheetsOfFile_.erase(file);
}

// --- Armature ----------------------------------------------------------------------------------

Armature* Armature::create(const std::string& name) {
    auto* armature = new Armature();
    return createWithInit(armature, armature->initWithName(name));
}

Armature::~Armature() = default;

bool Armature::initWithName(const std::string& name) {
    // Shared with the manager, so unregistering the file can't pull the data from under us.
    data_ = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data_) {
        log("armature '%s' is not registered", name.c_str());
        return false;
    }
    name_ = name;
    animation_.reset(new ArmatureAnimation(this));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    // Goes in data order, so the parent's node is already in bones_ when a child asks for it.
    for (const auto& bone : data_->bones) {
        Node* node = nullptr;
        if (!bone.frame.empty()) node = Sprite::createWithSpriteFrameName(bone.frame);
        // A bone without a frame, or whose sprite couldn't be made, still gets a plain node. Its
        // children need a parent, and bones_ must keep the same indices as data_->bones.
        if (!node) node = Node::create();
        node->setName(bone.name);
        node->setCascadeOpacityEnabled(true);
        Node* parent = bone.parent >= 0 ? bones_[static_cast<size_t>(bone.parent)] : this;
        parent->addChild(node, bone.z);
        bones_.push_back(node);
    }
    restPose();
    return true;
}

void Armature::restPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BonePose& p = data_->bones[i].rest;
        Node* n = bones_[i];
        n->setPosition(p.x, p.y);
        n->setScale(p.scaleX, p.scaleY);
        n->setRotation(p.rotation);
        // Clamped first because converting a float outside the byte's range is undefined. 300
        // becomes 255, and 127.9 is cut to 127.
        n->setOpacity(static_cast<uint8_t>(std::clamp(p.opacity, 0.0f, 255.0f)));
    }
}

Node* Armature::getBone(const std::string& name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (data_->bones[i].name == name) return bones_[i];
    return nullptr;
}

// Each tracked bone is computed from its rest pose and the time alone, never from the previous
// frame, so any time can be applied in any order. Bones without a track in this animation are not
// touched.
void Armature::applyAnimation(size_t index, double seconds) {
    const auto& animation = data_->animations[index];
    for (const auto& track : animation.tracks) {
        const BonePose& rest = data_->bones[track.bone].rest;
        Node* n = bones_[track.bone];
        float v[6] = {rest.x, rest.y, rest.scaleX, rest.scaleY, rest.rotation, rest.opacity};
        for (int c = 0; c < 6; ++c) {
            float sampled = 0;
            // A channel with no sample keeps the rest value already in v.
            if (kf::sample(track.channels[c], seconds, sampled)) v[c] = sampled;
        }
        n->setPosition(v[0], v[1]);
        n->setScale(v[2], v[3]);
        n->setRotation(v[4]);
        n->setOpacity(static_cast<uint8_t>(std::clamp(v[5], 0.0f, 255.0f)));
        std::string frame;
        // The picture changes only if the bone is a sprite, the name differs from the one shown
        // and the cache knows the frame. Otherwise the sprite keeps its current picture, which
        // also spares setting the same frame on every step.
        if (kf::sample(track.frame, seconds, frame))
            if (auto* sprite = dynamic_cast<Sprite*>(n); sprite && sprite->getSpriteFrameName() != frame &&
                                                         SpriteFrameCache::getInstance()->hasSpriteFrame(frame))
                sprite->setSpriteFrame(frame);
    }
}

void Armature::describe(NodeDump& dump) const {
    dump.field("armature", name_);
    dump.field("movement", animation_->getCurrentMovementID());
    dump.field("playing", animation_->isPlaying());
}

// --- Animation ---------------------------------------------------------------------------------

int ArmatureAnimation::getMovementCount() const { return static_cast<int>(armature_->data_->animations.size()); }

void ArmatureAnimation::playWithIndex(int index, int loop) {
    // Checked before start, so a wrong index leaves a running animation going.
    if (index < 0 || index >= getMovementCount()) {
        log("armature '%s' has no animation %d", armature_->name_.c_str(), index);
        return;
    }
    start(static_cast<size_t>(index), loop);
}

void ArmatureAnimation::play(const std::string& name, int loop) {
    const auto& animations = armature_->data_->animations;
    // The first animation with this name wins. An unknown name is only logged, and whatever is
    // playing carries on.
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == name) return start(i, loop);
    log("armature '%s' has no animation '%s'", armature_->name_.c_str(), name.c_str());
}

// Stops the previous player first, so that two never move the same bones. A negative loop takes
// the file's setting, 0 plays once and a positive value repeats.
void ArmatureAnimation::start(size_t index, int loop) {
    stop();
    const auto& animation = armature_->data_->animations[index];
    bool looping = loop < 0 ? animation.loop : loop > 0;
    current_ = animation.name;
    Armature* armature = armature_;
    player_ = kf::Player::create(
        animation.duration, looping, 0, [armature, index](double seconds) { armature->applyAnimation(index, seconds); },
        [this, armature](bool looped) {
            // Copied because the handler may start another animation, which overwrites current_.
            std::string name = current_;
            if (onMovement_)
                onMovement_(armature, looped ? MovementEvent::LOOP_COMPLETE : MovementEvent::COMPLETE, name);
        });
    // Drops the pointer once the player reports its end, so a later stop() doesn't hand a finished
    // player to stopAction.
    player_->setOnStopped([this] { player_ = nullptr; });
    armature_->runAction(player_);
    // Sent last, when player_ is set and running, so a handler may itself call stop or play.
    if (onMovement_) onMovement_(armature_, MovementEvent::START, current_);
}

// Does nothing when no player is set. The rest pose isn't restored: the bones stay as the last
// step left them.
void ArmatureAnimation::stop() {
    if (player_) armature_->stopAction(player_);
    player_ = nullptr;
}

}  // namespace engine
