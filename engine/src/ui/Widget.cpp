// Building widget trees from UI-widget files and playing their keyframe actions.
#include "engine/ui/Widget.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/Keyframes.h"

namespace engine {
namespace kf = keyframes;

// --- Tracks ------------------------------------------------------------------------------------

struct WidgetAction::Tracks {
    // All tracks of one node in one entry. A property without keys has an empty list, for which
    // sample() returns false, so that property is left alone.
    struct OfNode {
        Node* node;
        // Every node but the tree's root is held: the root owns the action, so holding it would
        // keep both alive for ever. The root outlives its actions, so the pointer stays good.
        RefPtr<Node> held;
        std::vector<kf::Key<Vec2>> position, scale;
        std::vector<kf::Key<float>> rotation, opacity;
        std::vector<kf::Key<bool>> visible;
        std::vector<kf::Key<std::string>> frame;
    };
    std::vector<OfNode> nodes;
};

// Constructor and destructor are defined after Tracks because the unique_ptr needs the complete
// type to delete it.
WidgetAction::WidgetAction() : tracks_(std::make_unique<Tracks>()) {}
WidgetAction::~WidgetAction() = default;

// Sets the state for a moment directly from the keys, without regard to the previous frame, so
// playback can start or loop at any time. The shared locals are read only after sample() has
// filled them.
void WidgetAction::applyAt(double seconds) {
    for (auto& t : tracks_->nodes) {
        Vec2 v;
        float f = 0;
        bool b = false;
        std::string frame;
        if (kf::sample(t.position, seconds, v)) t.node->setPosition(v);
        if (kf::sample(t.scale, seconds, v)) t.node->setScale(v.x, v.y);
        if (kf::sample(t.rotation, seconds, f)) t.node->setRotation(f);
        // A key may lie outside a byte's range, and converting such a float straight to uint8_t is
        // undefined, so it is clamped first: 300 becomes 255.
        if (kf::sample(t.opacity, seconds, f)) t.node->setOpacity(static_cast<uint8_t>(std::clamp(f, 0.0f, 255.0f)));
        if (kf::sample(t.visible, seconds, b)) t.node->setVisible(b);
        // Only sprites have frames, so a frame track on a panel or label does nothing. The name is
        // compared first to avoid setting the same frame on each step, and an unknown frame keeps
        // the current picture.
        if (kf::sample(t.frame, seconds, frame))
            if (auto* sprite = dynamic_cast<Sprite*>(t.node); sprite && sprite->getSpriteFrameName() != frame &&
                                                              SpriteFrameCache::getInstance()->hasSpriteFrame(frame))
                sprite->setSpriteFrame(frame);
    }
}

void WidgetAction::play(double fromSeconds) {
    if (!root_) return;
    // At most one player runs per action: playing again stops the old one and starts over. The new
    // player's callbacks hold a bare pointer to this action, which is why ~Widget stops its
    // actions.
    stop();
    player_ =
        kf::Player::create(duration_, loop_, std::max(0.0, fromSeconds), [this](double seconds) { applyAt(seconds); });
    // Clears the pointer also when the run ends by itself, which is what lets isPlaying() test
    // just player_.
    player_->setOnStopped([this] { player_ = nullptr; });
    root_->runAction(player_);
}

void WidgetAction::stop() {
    if (player_ && root_) root_->stopAction(player_);
    player_ = nullptr;
}

bool WidgetAction::isPlaying() const { return player_ != nullptr; }

// --- Widget ------------------------------------------------------------------------------------

namespace {
// The newest tree of each file (not retained; a root leaving forgets itself). Never destroyed:
// trees still in the frame's pool at exit are freed after the program's statics are gone.
std::map<std::string, Widget*>& newestTrees() {
    static auto* trees = new std::map<std::string, Widget*>();
    return *trees;
}
}  // namespace

Widget::~Widget() {
    for (auto& [name, action] : actions_) {
        // Stopping comes first because stop() needs root_ to reach the player. An action still
        // held elsewhere then has no root_, and play() on it returns at once.
        action->stop();
        action->root_ = nullptr;
    }
    auto& trees = newestTrees();
    auto it = trees.find(sourceFile_);
    // A newer tree of the same file may have taken the entry. If A is loaded, then B, and A is
    // destroyed, the entry must go on pointing to B, so the name alone isn't enough to erase it.
    if (it != trees.end() && it->second == this) trees.erase(it);
}

WidgetAction* Widget::getAction(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

Node* findWidget(Node* root, const std::string& name) {
    if (!root) return nullptr;
    // The root itself is checked first, so a track can animate it by name. A track without a
    // "widget" member looks for "", which matches a root that has no name.
    if (root->getName() == name) return root;
    return root->findChildByName(name);
}

// --- Reading -----------------------------------------------------------------------------------

namespace {

Color3B readColor(const rapidjson::Value& object) {
    auto it = object.FindMember("color");
    // A missing or malformed colour is white as a whole, while inside a proper array only the bad
    // channel becomes 255: [300, -5, "x"] reads as 255, 0, 255.
    if (it == object.MemberEnd() || !it->value.IsArray() || it->value.Size() != 3) return Color3B::white();
    auto channel = [&](unsigned i) {
        const auto& v = it->value[i];
        return static_cast<uint8_t>(v.IsNumber() ? std::clamp(v.GetDouble(), 0.0, 255.0) : 255);
    };
    return {channel(0), channel(1), channel(2)};
}

// Builds a node and, by recursion, everything below it. Null means the spec was not an object or
// had an unknown type; its children are then dropped with it, as they are read only once the node
// exists.
Node* buildWidget(const rapidjson::Value& spec, const std::string& file) {
    if (!spec.IsObject()) return nullptr;
    std::string type = kf::text(spec, "type", "panel");
    std::string name = kf::text(spec, "name", "");
    Node* node = nullptr;
    // Unless the file says otherwise, panels are placed by their corner and images and labels by
    // their centre.
    float defaultAnchor = 0.5f;
    if (type == "panel") {
        node = Widget::create();
        defaultAnchor = 0;
        Size size(static_cast<float>(kf::number(spec, "width", 0)), static_cast<float>(kf::number(spec, "height", 0)));
        node->setContentSize(size);
        node->setCascadeOpacityEnabled(true);
        if (kf::boolean(spec, "fill", false)) {
            // The fill is a child sprite of the panel's size, at z -1 to lie behind children with
            // the default z of 0.
            Sprite* fill = Sprite::create();
            fill->setTextureRect(Rect(0, 0, size.width, size.height));
            fill->setAnchorPoint(Vec2(0, 0));
            fill->setColor(readColor(spec));
            node->addChild(fill, -1);
        }
    } else if (type == "image") {
        std::string frame = kf::text(spec, "frame", "");
        std::string picture = kf::text(spec, "file", "");
        Sprite* sprite = nullptr;
        // The sheet frame is tried first and the picture file second, so a spec may name both and
        // use the file as a fallback.
        if (!frame.empty()) sprite = Sprite::createWithSpriteFrameName(frame);
        if (!sprite && !picture.empty()) sprite = Sprite::create(picture);
        if (!sprite) {
            log("%s: image widget '%s' has no picture '%s'", file.c_str(), name.c_str(),
                (frame.empty() ? picture : frame).c_str());
            sprite = Sprite::create();  // keeps the tree's shape; its frame may be set later
        }
        node = sprite;
    } else if (type == "label") {
        node = Label::createWithTTF(kf::text(spec, "text", ""), kf::text(spec, "font", WidgetReader::getDefaultFont()),
                                    static_cast<float>(kf::number(spec, "fontSize", 48)));
        // An empty widget stands in for a label that couldn't be made, so its name, place and
        // children remain and actions can still find it.
        if (!node) node = Widget::create();
    } else {
        log("%s: widget '%s' has an unknown type '%s'", file.c_str(), name.c_str(), type.c_str());
        return nullptr;
    }
    node->setName(name);
    node->setTag(kf::integer(spec, "tag", Node::kInvalidTag));
    node->setLocalZOrder(kf::integer(spec, "z", 0));
    node->setAnchorPoint(Vec2(static_cast<float>(kf::number(spec, "anchorX", defaultAnchor)),
                              static_cast<float>(kf::number(spec, "anchorY", defaultAnchor))));
    node->setPosition(static_cast<float>(kf::number(spec, "x", 0)), static_cast<float>(kf::number(spec, "y", 0)));
    node->setScale(static_cast<float>(kf::number(spec, "scaleX", 1)),
                   static_cast<float>(kf::number(spec, "scaleY", 1)));
    node->setRotation(static_cast<float>(kf::number(spec, "rotation", 0)));
    node->setOpacity(static_cast<uint8_t>(std::clamp(kf::number(spec, "opacity", 255), 0.0, 255.0)));
    node->setVisible(kf::boolean(spec, "visible", true));
    // A panel's colour belongs to its fill sprite, which has already received it.
    if (type != "panel") node->setColor(readColor(spec));

    // A child that can't be built is left out and its siblings are still added, in file order. The
    // z-order read from the child's own spec is passed along explicitly.
    auto children = spec.FindMember("children");
    if (children != spec.MemberEnd() && children->value.IsArray())
        for (const auto& child : children->value.GetArray())
            if (Node* built = buildWidget(child, file)) node->addChild(built, built->getLocalZOrder());
    return node;
}

// Turns a JSON array into a sorted track. Keys without a value that `read` accepts are skipped and
// the others kept; a missing time counts as 0 and a missing ease as linear.
template <class V, class Read> std::vector<kf::Key<V>> readKeys(const rapidjson::Value& keys, Read read) {
    std::vector<kf::Key<V>> out;
    if (!keys.IsArray()) return out;
    for (const auto& key : keys.GetArray()) {
        if (!key.IsObject()) continue;
        auto value = key.FindMember("value");
        V v{};
        if (value == key.MemberEnd() || !read(value->value, v)) continue;
        out.push_back({kf::number(key, "time", 0), v, kf::parseEase(kf::text(key, "ease", "linear"))});
    }
    // sample() relies on ascending times. The sort is stable so that keys with equal times keep
    // their file order, and the last of them wins: with A at 0, B at 1 and C at 1, the value moves
    // towards B and jumps to C at time 1.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return out;
}

// May fill out.x and then fail on the second number; readKeys drops the whole key in that case.
bool readPair(const rapidjson::Value& v, Vec2& out) {
    return v.IsArray() && v.Size() == 2 && kf::toFloat(v[0], out.x) && kf::toFloat(v[1], out.y);
}
bool readFloat(const rapidjson::Value& v, float& out) { return kf::toFloat(v, out); }
bool readBool(const rapidjson::Value& v, bool& out) {
    if (!v.IsBool()) return false;
    out = v.GetBool();
    return true;
}
bool readText(const rapidjson::Value& v, std::string& out) {
    if (!v.IsString()) return false;
    out = v.GetString();
    return true;
}

}  // namespace

namespace {
std::string& defaultFont() {
    static std::string font = "Arial";
    return font;
}
}  // namespace

// Affects only labels built afterwards whose spec names no font; trees already built keep theirs.
void WidgetReader::setDefaultFont(const std::string& fontName) { defaultFont() = fontName; }
const std::string& WidgetReader::getDefaultFont() { return defaultFont(); }

Widget* WidgetReader::widgetFromFile(const std::string& file) {
    rapidjson::Document doc;
    if (!kf::parseFile(file, doc, "zolvara-widget")) return nullptr;
    // Sheets are loaded before the tree is built, because image widgets look up their frames by
    // name while being built.
    auto sheets = doc.FindMember("sheets");
    if (sheets != doc.MemberEnd() && sheets->value.IsArray())
        for (const auto& sheet : sheets->value.GetArray())
            if (sheet.IsString()) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.GetString());

    auto rootSpec = doc.FindMember("root");
    // The root has to be a panel for the static_cast below to hold, since buildWidget creates a
    // Widget for that type. A missing type counts as a panel in both places.
    if (rootSpec == doc.MemberEnd() || !rootSpec->value.IsObject() ||
        kf::text(rootSpec->value, "type", "panel") != "panel") {
        log("%s: the root must be a panel", file.c_str());
        return nullptr;
    }
    auto* root = static_cast<Widget*>(buildWidget(rootSpec->value, file));
    if (!root) return nullptr;
    root->sourceFile_ = file;

    auto actions = doc.FindMember("actions");
    if (actions != doc.MemberEnd() && actions->value.IsObject()) {
        for (const auto& member : actions->value.GetObject()) {
            const auto& spec = member.value;
            if (!spec.IsObject()) continue;
            auto action = RefPtr<WidgetAction>::adopt(new WidgetAction());
            action->name_ = member.name.GetString();
            // A missing or negative duration becomes 0.
            action->duration_ = std::max(0.0, kf::number(spec, "duration", 0));
            action->root_ = root;
            // Maps a node to its index in the action's nodes, so that several tracks of one widget
            // share an entry. An index stays valid when the vector grows; a pointer to the entry
            // would not.
            std::map<Node*, size_t> slotOf;
            auto tracks = spec.FindMember("tracks");
            if (tracks != spec.MemberEnd() && tracks->value.IsArray()) {
                for (const auto& track : tracks->value.GetArray()) {
                    if (!track.IsObject()) continue;
                    std::string widgetName = kf::text(track, "widget", "");
                    Node* target = findWidget(root, widgetName);
                    if (!target) {
                        log("%s: action '%s' animates a missing widget '%s'", file.c_str(), action->name_.c_str(),
                            widgetName.c_str());
                        continue;
                    }
                    // The size is taken before push_back, so it is the index of the entry about to
                    // be added. With "position" and "opacity" tracks for one widget, the first
                    // adds slot 0 and the second finds it.
                    auto [slot, added] = slotOf.try_emplace(target, action->tracks_->nodes.size());
                    if (added) {
                        RefPtr<Node> held = target != root ? target : nullptr;
                        action->tracks_->nodes.push_back({target, held, {}, {}, {}, {}, {}, {}});
                    }
                    // Fetched anew for each track, as a later push_back may move the entries.
                    auto& of = action->tracks_->nodes[slot->second];
                    auto keys = track.FindMember("keys");
                    if (keys == track.MemberEnd()) continue;
                    std::string property = kf::text(track, "property", "");
                    if (property == "position") {
                        // The keys are assigned, not appended: a second track for the same widget
                        // and property replaces the first.
                        of.position = readKeys<Vec2>(keys->value, readPair);
                    } else if (property == "scale") {
                        of.scale = readKeys<Vec2>(keys->value, readPair);
                    } else if (property == "rotation") {
                        of.rotation = readKeys<float>(keys->value, readFloat);
                    } else if (property == "opacity") {
                        of.opacity = readKeys<float>(keys->value, readFloat);
                    } else if (property == "visible") {
                        of.visible = readKeys<bool>(keys->value, readBool);
                    } else if (property == "frame") {
                        of.frame = readKeys<std::string>(keys->value, readText);
                    } else {
                        log("%s: action '%s' has an unknown property '%s'", file.c_str(), action->name_.c_str(),
                            property.c_str());
                    }
                }
            }
            auto [it, inserted] = root->actions_.try_emplace(action->name_, action);
            if (!inserted) {
                // When a file repeats an action name, the last one wins. The earlier action is cut
                // off from the root before it is replaced.
                it->second->root_ = nullptr;
                it->second = action;
            }
        }
    }
    // Registered last, so a load that failed leaves the earlier tree in place. Loading a file
    // twice makes the by-name calls below reach the second tree; the first keeps its own actions,
    // reachable through the widget itself.
    newestTrees()[file] = root;
    return root;
}

// Doesn't load anything: null means that no tree of the file is registered, because none was
// loaded or the newest is gone, or that the tree has no such action.
WidgetAction* WidgetReader::getAction(const std::string& file, const std::string& actionName) {
    auto it = newestTrees().find(file);
    return it == newestTrees().end() ? nullptr : it->second->getAction(actionName);
}

bool WidgetReader::playAction(const std::string& file, const std::string& actionName, bool loop) {
    WidgetAction* action = getAction(file, actionName);
    if (!action) {
        log("%s: no action '%s' to play", file.c_str(), actionName.c_str());
        return false;
    }
    // Set before play(), which hands the loop setting to the player when creating it. An action
    // already running starts again from 0.
    action->setLoop(loop);
    action->play(0);
    return true;
}

}  // namespace engine
