// Scene dumps stay valid JSON whatever the numbers in the tree: a node that arithmetic left at
// NaN or infinity (a bar sized by a zero maximum) still dumps, with null where no number is.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <limits>

#include "engine/core/Node.h"
#include "engine/core/SceneDump.h"

using engine::Node;

namespace {

// A node whose own fields carry a number of its choosing.
class Gauge : public Node {
public:
    ZV_CREATE_FUNC(Gauge)
    const char* getClassName() const override { return "Gauge"; }
    void describe(engine::NodeDump& dump) const override { dump.field("fill", fill); }
    double fill = 0;
};

TEST(SceneDumpTest, NumbersThatAreNotFiniteDumpAsNull) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Node* root = Node::create();
    Gauge* gauge = Gauge::create();
    gauge->setName("bar \"hp\"");
    gauge->setPosition(static_cast<float>(nan), 10);
    gauge->setScaleX(static_cast<float>(inf));
    gauge->fill = -inf;
    root->addChild(gauge);
    root->addChild(Node::create());

    const std::string json = engine::dumpNodeJson(root);
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    ASSERT_FALSE(doc.HasParseError()) << json;
    const rapidjson::Value& children = doc["children"];
    ASSERT_TRUE(children.IsArray() && children.Size() == 2) << json;
    const rapidjson::Value& bar = children[0];
    EXPECT_STREQ(bar["name"].GetString(), "bar \"hp\"");
    EXPECT_TRUE(bar["position"]["x"].IsNull());
    EXPECT_EQ(bar["position"]["y"].GetDouble(), 10);
    EXPECT_TRUE(bar["scaleX"].IsNull());
    EXPECT_TRUE(bar["fill"].IsNull());
    EXPECT_EQ(bar["scaleY"].GetDouble(), 1);
    EXPECT_STREQ(children[1]["class"].GetString(), "Node");
}

}  // namespace
