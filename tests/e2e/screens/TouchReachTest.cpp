// Touches go where the player looks: on every screen and popup of the picture list
// (tools/screenshots/shots.json), at a tall and a common phone shape, reached by the real program
// as the picture tool reaches it. The layer drawn on top (a popup, an overlay, the pause menu; the
// tutorial's overlay only when nothing else stands there) is the one the player sees:
// - a finger put down on the centre of each of its buttons presses that button and no other;
// - a finger put down on a button it covers presses nothing under it;
// - the back key changes that layer alone: no other layer appears or goes below it and a paused
//   battle stays as it was (unless the layer's own answer leaves the screen).
// The fingers are lifted far off every button, so nothing is fired between the probes.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/ProcessRunner.h"
#include "fixtures/SavedStates.h"
#include "fixtures/TempDir.h"

namespace {

using fixtures::TempDir;
using Value = rapidjson::Value;

constexpr double kDesignHeight = 2048;
constexpr double kShownOpacity = 26;  // below this a node is fading in or out
constexpr int kMostProbes = 14;       // buttons probed per screen (the rest are like them)
const char* const kLift = "move -3000 -3000\nup -3000 -3000\nwait 0.4\n";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string classOf(const Value& node) { return node["class"].GetString(); }

bool isOverlay(const std::string& name) {
    static const std::set<std::string> named = {"ResultFailLayer", "ResultLayer2", "RankingLayer2",  "LoginLayer2",
                                                "PromotionLayer",  "InfoLayer",    "DesktopOverlay", "TutorialLayer"};
    return named.count(name) || endsWith(name, "Popup") || endsWith(name, "PopupLayer") ||
           endsWith(name, "PopupLayerCross");
}

bool isButton(const std::string& name) { return name == "ControlButton" || name.rfind("MenuItem", 0) == 0; }

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    bool contains(double px, double py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

Box boxOf(const Value& node) {
    const Value& b = node["worldBox"];
    return {b["x"].GetDouble(), b["y"].GetDouble(), b["width"].GetDouble(), b["height"].GetDouble()};
}

bool pressed(const Value& node) {
    return (node.HasMember("highlighted") && node["highlighted"].IsTrue()) ||
           (node.HasMember("selected") && node["selected"].IsTrue());
}

// One shown node of a dump, in drawing order, with what the checks need to know of its place.
struct Shown {
    const Value* node;
    std::string name;
    Box box;
    std::vector<Box> clips;
};

struct Screen {
    std::vector<Shown> nodes;
    std::vector<int> overlays;  // indices into nodes, drawing order
    std::vector<std::vector<int>> within;  // per node: the overlays it stands in, outermost first
    int top = -1;                          // index into nodes of the layer on top, or -1
    std::string scene;
    bool paused = false;

    void walk(const Value& node, std::vector<int> in, std::vector<Box> clips) {
        if (!node["visible"].GetBool() || node["opacity"].GetDouble() < kShownOpacity) return;
        const std::string name = classOf(node);
        const int index = static_cast<int>(nodes.size());
        nodes.push_back({&node, name, boxOf(node), clips});
        within.push_back(in);
        if (name == "GameSceneTTT" && node.HasMember("paused")) paused = node["paused"].IsTrue();
        if (isOverlay(name)) {
            overlays.push_back(index);
            in.push_back(index);
        }
        if (name == "TableView" || name == "ClippingNode") clips.push_back(boxOf(node));
        if (node.HasMember("children"))
            for (const auto& child : node["children"].GetArray()) walk(child, in, clips);
    }

    explicit Screen(const rapidjson::Document& dump) {
        scene = dump["scene"].GetString();
        walk(dump["tree"], {}, {});
        // The last overlay drawn; the tutorial's overlay dims nothing, so it is on top only alone.
        for (int i : overlays)
            if (nodes[i].name != "TutorialLayer") top = i;
        if (top < 0 && !overlays.empty()) top = overlays.back();
    }
    bool inTop(int i) const {
        for (int o : within[i])
            if (o == top) return true;
        return i == top;
    }
    std::multiset<std::string> overlaysOutsideTop() const {
        std::multiset<std::string> names;
        for (int i : overlays)
            if (i != top && !inTop(i)) names.insert(nodes[i].name);
        return names;
    }
};

struct Shape {
    int width, height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

struct Case {
    std::string shot;
    Shape shape;
};

rapidjson::Document& pictureList() {
    static rapidjson::Document shots;
    if (!shots.IsObject()) shots.Parse(readFile(std::string(ZV_SOURCE_DIR) + "/tools/screenshots/shots.json").c_str());
    return shots;
}

std::vector<Case> cases() {
    std::vector<Case> all;
    const rapidjson::Document& shots = pictureList();
    if (!shots.IsObject() || !shots.HasMember("shots")) return all;
    for (const Shape& shape : {Shape{720, 1560}, Shape{720, 1280}})
        for (const auto& shot : shots["shots"].GetArray()) all.push_back({shot["name"].GetString(), shape});
    return all;
}

class TouchReachTest : public ::testing::TestWithParam<Case> {
protected:
    // The steps that reach the shot on this shape ({cx} and the like filled in).
    std::string stepsToShot() const {
        const rapidjson::Document& shots = pictureList();
        const double vw = GetParam().shape.width * kDesignHeight / GetParam().shape.height;
        std::ostringstream script;
        auto add = [&](const Value& steps) {
            static const std::regex token(R"(\{(cx|vw|vh)([+-][0-9.]+)?\})");
            for (const auto& step : steps.GetArray()) {
                std::string line = step.GetString();
                for (std::smatch m; std::regex_search(line, m, token);) {
                    const double base = m[1] == "cx" ? vw / 2 : m[1] == "vw" ? vw : kDesignHeight;
                    line.replace(m.position(0), m.length(0),
                                 std::to_string(base + (m[2].matched ? std::stod(m[2].str()) : 0)));
                }
                script << line << "\n";
            }
        };
        for (const auto& shot : shots["shots"].GetArray()) {
            if (GetParam().shot != shot["name"].GetString()) continue;
            if (shot.HasMember("launch")) add(shots["launches"][shot["launch"].GetString()]);
            add(shot["steps"]);
        }
        return script.str();
    }
    std::string state() const {
        for (const auto& shot : pictureList()["shots"].GetArray())
            if (GetParam().shot == shot["name"].GetString()) return fixtures::savedState(shot["state"].GetString());
        return "";
    }
    bool play(const std::string& name, const std::string& steps) {
        const Shape& shape = GetParam().shape;
        auto run = fixtures::runProcess(
            ZV_ZOLVARA, {"--headless", "--frame", shape.name(), "--clock", "1700000000", "--seed", "7", "--data-dir",
                         dir_.file(name + "-data"), "--settings-from", state(), "--script",
                         dir_.write(name + "-script.txt", stepsToShot() + steps)});
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        return run.exitCode == 0;
    }
    bool load(rapidjson::Document& doc, const std::string& name) {
        doc.Parse(dir_.read(name + ".json").c_str());
        return doc.IsObject() && doc.HasMember("tree");
    }
    std::string dumpTo(const std::string& name) const { return "dump-scene " + dir_.file(name + ".json") + "\n"; }

    TempDir dir_;
};

TEST_P(TouchReachTest, TheLayerOnTopAloneTakesTouchesAndTheBackKey) {
    ASSERT_TRUE(play("reach", dumpTo("shot")));
    rapidjson::Document shotDump;
    ASSERT_TRUE(load(shotDump, "shot"));
    const Screen shot(shotDump);
    const Box visible{0, 0, shotDump["visibleSize"]["width"].GetDouble(), shotDump["visibleSize"]["height"].GetDouble()};

    // The buttons a finger can aim at: shown, enabled, their centre on the screen, inside what
    // clips them, and under no other button.
    std::vector<int> ownButtons, coveredButtons;
    for (int i = 0; i < static_cast<int>(shot.nodes.size()); ++i) {
        const Shown& n = shot.nodes[i];
        if (!isButton(n.name) || !(*n.node).HasMember("enabled") || !(*n.node)["enabled"].IsTrue()) continue;
        if (n.box.width <= 0 || !visible.contains(n.box.midX(), n.box.midY())) continue;
        bool clipped = false;
        for (const Box& clip : n.clips) clipped = clipped || !clip.contains(n.box.midX(), n.box.midY());
        bool underAnother = false;
        for (int j = 0; j < static_cast<int>(shot.nodes.size()); ++j)
            if (j != i && isButton(shot.nodes[j].name) && shot.nodes[j].box.contains(n.box.midX(), n.box.midY()))
                underAnother = true;
        if (clipped || underAnother) continue;
        if (shot.top < 0 || shot.inTop(i)) {
            ownButtons.push_back(i);
        } else if (shot.nodes[shot.top].name != "TutorialLayer") {
            coveredButtons.push_back(i);
        }
    }
    if (ownButtons.size() > kMostProbes) ownButtons.resize(kMostProbes);

    std::ostringstream probes;
    int probe = 0;
    for (int i : ownButtons) {
        const Box& b = shot.nodes[i].box;
        probes << "down " << b.midX() << " " << b.midY() << "\n" << dumpTo("own-" + std::to_string(probe++)) << kLift;
    }
    if (!coveredButtons.empty()) {
        const Box& b = shot.nodes[coveredButtons.front()].box;
        probes << "down " << b.midX() << " " << b.midY() << "\n" << dumpTo("covered") << kLift;
    }
    ASSERT_TRUE(play("probe", probes.str()));
    // The back key in a run of its own: a probe's finger on a layer that closes on a touch (the
    // result) would have left the screen.
    ASSERT_TRUE(play("back", dumpTo("before-back") + "back\nwait 0.5\n" + dumpTo("after-back")));

    const std::string where = GetParam().shot + " (" + shot.scene + ")";
    for (size_t p = 0; p < ownButtons.size(); ++p) {
        const Shown& aimed = shot.nodes[ownButtons[p]];
        rapidjson::Document dump;
        ASSERT_TRUE(load(dump, "own-" + std::to_string(p))) << where;
        const Screen now(dump);
        std::vector<std::string> pressedNow;
        bool aimedPressed = false;
        for (const Shown& n : now.nodes) {
            if (!isButton(n.name) || !pressed(*n.node)) continue;
            const bool same = n.name == aimed.name && std::abs(n.box.midX() - aimed.box.midX()) < 1 &&
                              std::abs(n.box.midY() - aimed.box.midY()) < 1;
            if (same) {
                aimedPressed = true;
            } else {
                pressedNow.push_back(n.name);
            }
        }
        EXPECT_TRUE(aimedPressed) << where << ": the " << aimed.name << " at (" << aimed.box.midX() << ", "
                                  << aimed.box.midY() << ") did not take the finger on its centre";
        EXPECT_TRUE(pressedNow.empty()) << where << ": a finger on the " << aimed.name << " at (" << aimed.box.midX()
                                        << ", " << aimed.box.midY() << ") also pressed a " << pressedNow.front();
    }
    if (!coveredButtons.empty()) {
        const Shown& aimed = shot.nodes[coveredButtons.front()];
        rapidjson::Document dump;
        ASSERT_TRUE(load(dump, "covered")) << where;
        const Screen now(dump);
        for (int i = 0; i < static_cast<int>(now.nodes.size()); ++i) {
            if (!isButton(now.nodes[i].name) || !pressed(*now.nodes[i].node)) continue;
            EXPECT_TRUE(now.top >= 0 && now.inTop(i))
                << where << ": a finger on the " << aimed.name << " at (" << aimed.box.midX() << ", "
                << aimed.box.midY() << "), covered by the " << shot.nodes[shot.top].name << ", pressed the "
                << now.nodes[i].name << " under it";
        }
    }

    // The back key: the layer on top answers it alone.
    rapidjson::Document beforeDump, afterDump;
    ASSERT_TRUE(load(beforeDump, "before-back") && load(afterDump, "after-back")) << where;
    const Screen before(beforeDump), after(afterDump);
    if (before.top < 0 || before.nodes[before.top].name == "TutorialLayer") return;  // the screen's own key
    if (after.scene != before.scene) return;  // the layer's answer left the screen
    std::multiset<std::string> below = before.overlaysOutsideTop(), nowBelow;
    for (int i : after.overlays)
        if (!(before.top >= 0 && after.top >= 0 && i == after.top && after.nodes[i].name == before.nodes[before.top].name))
            nowBelow.insert(after.nodes[i].name);
    // What stood below the top still stands, and nothing new came under or over it but the top's own.
    for (const std::string& name : below) EXPECT_TRUE(nowBelow.count(name)) << where << ": the back key closed the " << name << " under the " << before.nodes[before.top].name;
    for (const std::string& name : nowBelow)
        EXPECT_TRUE(below.count(name) || name == before.nodes[before.top].name)
            << where << ": the back key over the " << before.nodes[before.top].name << " opened a " << name;
    if (before.nodes[before.top].name != "PausePopup") {
        EXPECT_EQ(after.paused, before.paused)
            << where << ": the back key over the " << before.nodes[before.top].name << " paused or resumed the battle";
    }
}

INSTANTIATE_TEST_SUITE_P(PictureList, TouchReachTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name = param.param.shot + "_" + param.param.shape.name();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
