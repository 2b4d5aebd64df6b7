// Text that fits: every screen of the picture list (tools/screenshots/shots.json), in each of the
// five languages and on each of the three shapes the pictures are taken at (a tall 720 x 1560
// phone, a 720 x 1280 one, a 1536 x 2048 tablet), reached by the real program as the picture
// tool reaches it; from each scene dump, the drawn letters of every visible label stay on the
// visible area and inside the button, menu entry, box, popup box or worded picture (a title
// ribbon, a stamp, a shop banner: the words the game sets on a picture) they sit on.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/PictureWords.h"
#include "fixtures/ProcessRunner.h"
#include "fixtures/SavedStates.h"
#include "fixtures/TempDir.h"

namespace {

using fixtures::runProcess;
using fixtures::TempDir;

constexpr double kDesignHeight = 2048;
// Glyph edges and rounding: a letter may touch its box within this many design units.
constexpr double kSlack = 2;
// Below this opacity a node is fading in or out (a banner flying past) and not read.
constexpr double kReadableOpacity = 26;

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    bool contains(const Box& inner) const {
        return inner.x >= x - kSlack && inner.y >= y - kSlack && inner.x + inner.width <= x + width + kSlack &&
               inner.y + inner.height <= y + height + kSlack;
    }
};

std::string describe(const Box& b) {
    std::ostringstream out;
    out << "(" << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ")";
    return out.str();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Box boxOf(const rapidjson::Value& node, const char* key) {
    const rapidjson::Value& b = node[key];
    return {b["x"].GetDouble(), b["y"].GetDouble(), b["width"].GetDouble(), b["height"].GetDouble()};
}

std::string classOf(const rapidjson::Value& node) { return node["class"].GetString(); }

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The box a label's letters must stay in, from the nearest ancestor that frames it.
struct Frame {
    Box box;
    std::string what;
};

class TextFitChecker {
public:
    TextFitChecker(std::string shot, Box visible) : shot_(std::move(shot)), visible_(visible) {}

    void walk(const rapidjson::Value& node, const std::vector<Frame>& frames) {
        if (!node["visible"].GetBool() || node["opacity"].GetDouble() < kReadableOpacity) return;
        const std::string name = classOf(node);
        std::vector<Frame> inner = frames;
        if (name == "ControlButton" || name.rfind("MenuItem", 0) == 0) {
            inner.push_back({boxOf(node, "worldBox"), name});
        } else if (wearsWords(node)) {
            inner.push_back({boxOf(node, "worldBox"), "picture " + std::string(node["frame"].GetString())});
        } else if (endsWith(name, "PopupLayer") || endsWith(name, "Popup")) {
            // A popup's text stays in its message box, the first nine-slice child.
            if (node.HasMember("children"))
                for (const auto& child : node["children"].GetArray())
                    if (classOf(child) == "Scale9Sprite") {
                        inner.push_back({boxOf(child, "worldBox"), name + " box"});
                        break;
                    }
        }
        if (name == "Label") check(node, frames);
        if (node.HasMember("children"))
            for (const auto& child : node["children"].GetArray()) walk(child, inner);
    }

private:
    // A picture the game set words on (PictureWords): its words stay on it.
    static bool wearsWords(const rapidjson::Value& node) {
        if (!node.HasMember("children") || !node.HasMember("frame") || !node["frame"].IsString()) return false;
        for (const auto& child : node["children"].GetArray())
            if (child["tag"].GetInt() == PictureWords::kWordsTag && classOf(child) == "Label") return true;
        return false;
    }

    void check(const rapidjson::Value& label, const std::vector<Frame>& frames) {
        if (!label.HasMember("inkWidth") || std::string(label["text"].GetString()).empty()) return;
        // The letters' box in the label's own space, carried to the screen by the label's world box.
        const Box world = boxOf(label, "worldBox");
        const double sx =
            label["contentSize"]["width"].GetDouble() > 0 ? world.width / label["contentSize"]["width"].GetDouble() : 1;
        const double sy = label["contentSize"]["height"].GetDouble() > 0
                              ? world.height / label["contentSize"]["height"].GetDouble()
                              : 1;
        const Box ink{world.x + label["inkX"].GetDouble() * sx, world.y + label["inkY"].GetDouble() * sy,
                      label["inkWidth"].GetDouble() * sx, label["inkHeight"].GetDouble() * sy};
        const std::string text = label["text"].GetString();
        EXPECT_TRUE(visible_.contains(ink))
            << shot_ << ": \"" << text << "\" " << describe(ink) << " runs off the screen";
        if (!frames.empty()) {
            EXPECT_TRUE(frames.back().box.contains(ink))
                << shot_ << ": \"" << text << "\" " << describe(ink) << " runs out of its " << frames.back().what << " "
                << describe(frames.back().box);
        }
    }

    std::string shot_;
    Box visible_;
};

struct Language {
    int number;
    std::string name;
};
struct Shape {
    int width, height;
};

class TextFitTest : public ::testing::TestWithParam<std::tuple<Language, Shape>> {
protected:
    const Language& language() const { return std::get<0>(GetParam()); }
    const Shape& shape() const { return std::get<1>(GetParam()); }
};

// One run of the program at a frame shape, starting with `state` in the store.
fixtures::ProcessResult play(const TempDir& dir, const Shape& shape, const std::string& name, const std::string& state,
                             const std::string& script) {
    const std::string frame = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    return runProcess(ZV_ZOLVARA, {"--headless", "--frame", frame, "--clock", "1700000000", "--seed", "7", "--data-dir",
                                   dir.file(name + "-data"), "--settings-from", state, "--script",
                                   dir.write(name + "-script.txt", script)});
}

TEST_P(TextFitTest, EveryLabelStaysInsideItsBoxAndOnTheScreen) {
    rapidjson::Document shots;
    shots.Parse(readFile(std::string(ZV_SOURCE_DIR) + "/tools/screenshots/shots.json").c_str());
    ASSERT_TRUE(shots.IsObject() && shots.HasMember("shots") && shots.HasMember("launches"));

    TempDir dir;
    const double vw = shape().width * kDesignHeight / shape().height;
    const auto addSteps = [vw](std::ostringstream& script, const rapidjson::Value& steps) {
        // {cx} is the visible centre x, {cx+170} 170 units right of it (the list uses no others).
        static const std::regex centre(R"(\{cx([+-][0-9.]+)?\})");
        for (const auto& step : steps.GetArray()) {
            std::string line = step.GetString();
            for (std::smatch m; std::regex_search(line, m, centre);)
                line.replace(m.position(0), m.length(0),
                             std::to_string(vw / 2 + (m[1].matched ? std::stod(m[1].str()) : 0)));
            script << line << "\n";
        }
    };
    // The shots without a launch share one run, each loading its state; a launched shot has a
    // run of its own from the splash on, its state in the store from the start.
    std::ostringstream shared;
    std::vector<std::string> names;
    for (const auto& shot : shots["shots"].GetArray()) {
        const std::string name = shot["name"].GetString();
        // The shot's saved state in this language, past the language choice.
        std::string stateText = readFile(fixtures::savedState(shot["state"].GetString()));
        const std::string key = "\"current_lang\":";
        const size_t at = stateText.find(key);
        ASSERT_NE(at, std::string::npos) << name;
        const size_t end = stateText.find_first_of(",}", at);
        stateText.replace(at, end - at, key + std::to_string(language().number));
        const std::string state = dir.write(name + "-state.json", stateText);
        names.push_back(name);
        if (!shot.HasMember("launch")) {
            shared << "load-settings " << state << "\n";
            addSteps(shared, shot["steps"]);
            shared << "dump-scene " << dir.file(name + ".json") << "\n";
            continue;
        }
        std::ostringstream script;
        const char* launch = shot["launch"].GetString();
        ASSERT_TRUE(shots["launches"].HasMember(launch)) << name;
        addSteps(script, shots["launches"][launch]);
        addSteps(script, shot["steps"]);
        script << "dump-scene " << dir.file(name + ".json") << "\n";
        auto run = play(dir, shape(), name, state, script.str());
        ASSERT_EQ(run.exitCode, 0) << name << ": " << run.standardError;
    }
    auto run = play(dir, shape(), "shared", fixtures::savedState("past-tutorial-stage-12"), shared.str());
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    for (const std::string& name : names) {
        rapidjson::Document dump;
        dump.Parse(readFile(dir.file(name + ".json")).c_str());
        ASSERT_TRUE(dump.IsObject() && dump.HasMember("tree")) << name;
        const Box visible{0, 0, dump["visibleSize"]["width"].GetDouble(), dump["visibleSize"]["height"].GetDouble()};
        TextFitChecker checker(language().name + " " + name + " (" + dump["scene"].GetString() + ")", visible);
        checker.walk(dump["tree"], {});
    }
}

INSTANTIATE_TEST_SUITE_P(
    LanguagesAndShapes, TextFitTest,
    ::testing::Combine(::testing::Values(Language{1, "English"}, Language{5, "Vietnamese"}, Language{3, "Malay"},
                                         Language{4, "Thai"}, Language{2, "BahasaIndonesia"}),
                       ::testing::Values(Shape{720, 1560}, Shape{720, 1280}, Shape{1536, 2048})),
    [](const ::testing::TestParamInfo<std::tuple<Language, Shape>>& param) {
        const Shape& shape = std::get<1>(param.param);
        return std::get<0>(param.param).name + "_" + std::to_string(shape.width) + "x" + std::to_string(shape.height);
    });

}  // namespace
