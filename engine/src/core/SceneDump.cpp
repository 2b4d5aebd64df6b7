// Writes scene dumps with RapidJSON's writer.
#include "engine/core/SceneDump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

class JsonNodeDump : public NodeDump {
public:
    explicit JsonNodeDump(Writer& w) : w_(w) {}
    void field(const char* key, const std::string& value) override {
        w_.Key(key);
        w_.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    void field(const char* key, double value) override {
        w_.Key(key);
        w_.Double(value);
    }
    void field(const char* key, bool value) override {
        w_.Key(key);
        w_.Bool(value);
    }
    using NodeDump::field;

private:
    Writer& w_;
};

void writeXY(Writer& w, const char* key, const char* xName, float x, const char* yName, float y) {
    w.Key(key);
    w.StartObject();
    w.Key(xName);
    w.Double(x);
    w.Key(yName);
    w.Double(y);
    w.EndObject();
}

void writeNode(Writer& w, const Node* node) {
    w.StartObject();
    w.Key("class");
    w.String(node->getClassName());
    w.Key("tag");
    w.Int(node->getTag());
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
    w.Double(box.minX());
    w.Key("y");
    w.Double(box.minY());
    w.Key("width");
    w.Double(box.size.width);
    w.Key("height");
    w.Double(box.size.height);
    w.EndObject();
    writeXY(w, "anchor", "x", node->getAnchorPoint().x, "y", node->getAnchorPoint().y);
    writeXY(w, "contentSize", "width", node->getContentSize().width, "height", node->getContentSize().height);
    w.Key("scaleX");
    w.Double(node->getScaleX());
    w.Key("scaleY");
    w.Double(node->getScaleY());
    w.Key("rotation");
    w.Double(node->getRotation());
    w.Key("opacity");
    w.Int(node->getOpacity());
    w.Key("visible");
    w.Bool(node->isVisible());
    JsonNodeDump extra(w);
    node->describe(extra);
    w.Key("children");
    w.StartArray();
    for (const Node* child : node->getChildren()) writeNode(w, child);
    w.EndArray();
    w.EndObject();
}
}  // namespace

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
    w.Double(director->getContentScaleFactor());
    Scene* scene = director->getRunningScene();
    w.Key("scene");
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
