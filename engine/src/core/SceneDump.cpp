// Writes scene dumps with RapidJSON's writer.
#include "engine/core/SceneDump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// JSON has no NaN or infinity, and the writer would leave a member without a value (the dump
// unreadable); a node left there by some arithmetic shows null instead.
void writeNumber(Writer& w, double value) {
    if (std::isfinite(value)) {
        // Floats arrive here widened to double, so 0.1f is written as 0.10000000149011612.
        w.Double(value);
    } else {
        w.Null();
    }
}

// Lets a node add its own members to the dump without knowing about JSON. Each call writes one key
// and its value straight into whatever object is open on the writer, so it may be used only
// between StartObject and EndObject. The writer is held by reference and must outlive this object.
class JsonNodeDump : public NodeDump {
public:
    explicit JsonNodeDump(Writer& w) : w_(w) {}
    void field(const char* key, const std::string& value) override {
        w_.Key(key);
        // The explicit length keeps a value whole even if it contains a zero byte.
        w_.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    void field(const char* key, double value) override {
        w_.Key(key);
        writeNumber(w_, value);
    }
    void field(const char* key, bool value) override {
        w_.Key(key);
        w_.Bool(value);
    }
    using NodeDump::field;

private:
    Writer& w_;
};

// Writes a pair as a nested object, such as "position": {"x": 3.0, "y": 4.0}. The caller names the
// two members, so one helper serves both points and sizes.
void writeXY(Writer& w, const char* key, const char* xName, float x, const char* yName, float y) {
    w.Key(key);
    w.StartObject();
    w.Key(xName);
    writeNumber(w, x);
    w.Key(yName);
    writeNumber(w, y);
    w.EndObject();
}

// Writes the node and, by recursion, its whole subtree. The node must not be null, and its object
// stays open until all descendants are written.
void writeNode(Writer& w, const Node* node) {
    w.StartObject();
    w.Key("class");
    w.String(node->getClassName());
    w.Key("tag");
    w.Int(node->getTag());
    // The name is optional in the output: readers must expect nodes without this member.
    if (!node->getName().empty()) {
        w.Key("name");
        w.String(node->getName().c_str());
    }
    w.Key("z");
    w.Int(node->getLocalZOrder());
    writeXY(w, "position", "x", node->getPositionX(), "y", node->getPositionY());
    Rect box = node->getWorldBoundingBox();
    w.Key("worldBox");
    w.StartObject();
    w.Key("x");
    writeNumber(w, box.minX());
    w.Key("y");
    writeNumber(w, box.minY());
    w.Key("width");
    writeNumber(w, box.size.width);
    w.Key("height");
    writeNumber(w, box.size.height);
    w.EndObject();
    writeXY(w, "anchor", "x", node->getAnchorPoint().x, "y", node->getAnchorPoint().y);
    writeXY(w, "contentSize", "width", node->getContentSize().width, "height", node->getContentSize().height);
    w.Key("scaleX");
    writeNumber(w, node->getScaleX());
    w.Key("scaleY");
    writeNumber(w, node->getScaleY());
    w.Key("rotation");
    writeNumber(w, node->getRotation());
    w.Key("opacity");
    w.Int(node->getOpacity());
    w.Key("visible");
    w.Bool(node->isVisible());
    // The node's own fields land in the same object, after the common ones and before the
    // children. The writer does not check for repeated keys, so describe should not reuse a key
    // written above.
    JsonNodeDump extra(w);
    node->describe(extra);
    w.Key("children");
    w.StartArray();
    for (const Node* child : node->getChildren()) writeNode(w, child);
    w.EndArray();
    w.EndObject();
}
}  // namespace

// A null node gives the document null, which is still valid JSON. The text is copied into the
// returned string before the local buffer goes away.
std::string dumpNodeJson(const Node* node) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    if (node) {
        writeNode(w, node);
    } else {
        w.Null();
    }
    return buffer.GetString();
}

std::string dumpSceneJson() {
    Director* director = Director::getInstance();
    const DisplayMetrics& m = director->getDisplayMetrics();
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    writeXY(w, "frameSize", "width", m.frameSize.width, "height", m.frameSize.height);
    writeXY(w, "visibleSize", "width", m.visibleSize.width, "height", m.visibleSize.height);
    writeXY(w, "visibleOrigin", "x", m.visibleOrigin.x, "y", m.visibleOrigin.y);
    w.Key("contentScaleFactor");
    writeNumber(w, director->getContentScaleFactor());
    Scene* scene = director->getRunningScene();
    w.Key("scene");
    // Without a running scene this is an empty string and the tree is null, so both keys are
    // present either way.
    w.String(scene ? scene->getClassName() : "");
    w.Key("tree");
    if (scene) {
        writeNode(w, scene);
    } else {
        w.Null();
    }
    w.EndObject();
    return buffer.GetString();
}

}  // namespace engine
