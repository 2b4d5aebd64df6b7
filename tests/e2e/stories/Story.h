// The player's stories played by the real program, headless: a story is one or more launches of
// `zolvara` on the same data directory (a new day is a new launch with its own clock), each a list
// of beats, a beat being some script lines and the scene the player then stands on. Playing a
// story dumps the scene and the settings store after every beat for the story's own checks.
//
// A story must also survive the program being killed: `survivesKill` plays it again, sends
// SIGKILL at a random moment of a random beat, starts the program again on what was left on disk
// and requires the player's progress stored there to be what the screen had shown just before the
// kill, or what the beat under way was about to show; nothing shown as granted may be lost, no
// charge may stand without its goods. The moment comes from ZV_KILL_SEED (or a fresh seed, printed
// in every failure) and ZV_KILL_RUNS repeats the kill that many times.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fixtures {
class TempDir;
}
namespace onlinetest {
class ServicesEmulator;
}

namespace story {

// Every node of a dumped tree, the node itself first, in tree order.
void forEachNode(const rapidjson::Value& node, const std::function<void(const rapidjson::Value&)>& visit);
// Whether a dumped node is of that class.
bool isClass(const rapidjson::Value& node, const std::string& className);

// The running scene and its tree, as the headless step `dump-scene` writes them.
class SceneDump {
public:
    explicit SceneDump(const std::string& json);
    bool ok() const { return doc_.IsObject() && doc_.HasMember("tree"); }
    std::string scene() const;
    // Nodes of that class in the tree (the running scene's own node included).
    int count(const std::string& className) const;
    // The first node of that class in tree order, or null.
    const rapidjson::Value* find(const std::string& className) const;
    // Every label's text, in tree order.
    std::vector<std::string> texts() const;
    bool showsText(const std::string& text) const;
    const rapidjson::Value& tree() const { return doc_["tree"]; }

private:
    rapidjson::Document doc_;
};

// The settings store, as the headless step `dump-settings` writes it.
class SettingsDump {
public:
    SettingsDump() = default;
    explicit SettingsDump(const std::string& json);
    SettingsDump(const SettingsDump& other) : SettingsDump(other.json_) {}
    SettingsDump& operator=(const SettingsDump& other);
    SettingsDump(SettingsDump&&) noexcept = default;
    SettingsDump& operator=(SettingsDump&&) noexcept = default;
    bool ok() const { return doc_.IsObject(); }
    bool has(const std::string& key) const { return ok() && doc_.HasMember(key.c_str()); }
    int integer(const std::string& key, int missing = -1) const;
    bool flag(const std::string& key, bool missing = false) const;
    std::string text(const std::string& key) const;
    // The value of `key` as JSON text ("(absent)" when it is not stored), for comparisons.
    std::string valueText(const std::string& key) const;
    const std::string& json() const { return json_; }

private:
    std::string json_;
    rapidjson::Document doc_;
};

struct Beat {
    std::string action;  // script lines, one step a line
    std::string scene;   // the running scene's class after them; "" checks nothing
    // A beat whose changes of the store rightly reach the disk in more than one write (the
    // tutorial's end, then the hub's login bonus): the kept keys of each write but the last, in
    // order. A kill between two of them may leave the earlier ones stored and not the later.
    std::vector<std::vector<std::string>> earlierWrites = {};
};

struct Launch {
    long clock = 1700000000;  // --clock: the start of this day's play
    std::vector<Beat> beats;
    // Adds a beat and gives its index, for the story's checks of that beat.
    size_t add(std::string action, std::string scene) {
        beats.push_back({std::move(action), std::move(scene)});
        return beats.size() - 1;
    }
};

// A returning player from the splash to the mission lists (720 x 1280): the splash with its
// referral answer given the real time it needs, then the title, whose first touch skips the
// intro and whose second goes into the game. The deal of the day may greet the player there.
extern const std::string kToTheHub;

// The player's progress and money: what a kill must never take back or make up.
extern const std::vector<std::string> kProgressKeys;

struct Story {
    // Flags for every launch besides --headless, --data-dir, --clock and --script (the frame, the
    // seed, the services...).
    std::vector<std::string> flags = {"--frame", "720x1280", "--seed", "3"};
    std::string settingsFrom;  // --settings-from for the first launch (a fixtures::savedState), or ""
    std::vector<Launch> launches;
    // Played by the start after a kill before its scene is looked at, and the scenes that start may
    // then show (a returning player reaches the title or the mission lists, a new one the tutorial).
    std::string resume = "wait 6.5\nwait-network 5\nwait 2";
    std::vector<std::string> resumeScenes = {"TitleScene", "StageSelectScene"};
    std::vector<std::string> keptKeys = kProgressKeys;
    // Called before every run of the program (for a fresh services emulator, say).
    std::function<void()> beforeEachRun;
};

// Points every launch of the story at the services emulator, and gives every run of the program
// the emulator afresh: reset, then set up by `prepare` (codes it knows, other players' scores; may
// be empty), its request log then holding the game's requests alone.
void useServices(Story& story, onlinetest::ServicesEmulator& emulator, std::function<void()> prepare = {});

// A story played without interruption.
class Played {
public:
    Played(Played&&) noexcept;
    ~Played();

    // Empty when every launch ran to its end; else what went wrong (exit code, standard error).
    const std::string& error() const { return error_; }
    // Every beat's scene as the story expects, or the list of the beats that stood elsewhere.
    ::testing::AssertionResult scenesAsWritten() const;
    const SceneDump& scene(size_t launch, size_t beat) const { return *launches_[launch].scenes[beat]; }
    const SettingsDump& settings(size_t launch, size_t beat) const { return launches_[launch].settings[beat]; }
    // The store as the launch found it, before its first beat.
    const SettingsDump& settingsAtStart(size_t launch) const { return launches_[launch].start; }
    // The standard error of a launch, for failure messages.
    const std::string& log(size_t launch) const { return launches_[launch].log; }

private:
    friend Played play(const Story&);
    friend ::testing::AssertionResult survivesKill(const Story&, const Played&);
    Played();

    struct LaunchRecord {
        std::vector<std::string> expectedScenes;
        SettingsDump start;
        std::vector<std::unique_ptr<SceneDump>> scenes;
        std::vector<SettingsDump> settings;
        std::vector<long> beatMilliseconds;  // real time each beat took
        std::string log;
    };
    std::unique_ptr<fixtures::TempDir> dir_;
    std::vector<LaunchRecord> launches_;
    std::string error_;
};

Played play(const Story& story);
::testing::AssertionResult survivesKill(const Story& story, const Played& played);

}  // namespace story
