// Playing stories, killing them and checking what the next start finds.
#include "Story.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "ServicesEmulator.h"
#include "fixtures/ProcessRunner.h"
#include "fixtures/TempDir.h"

namespace story {

// A key misspelt here reads as "(absent)" in both stores compared, so differences() would not
// report it.
const std::vector<std::string> kProgressKeys = {
    "cocoa",           "items",           "equipedItems",          "level",       "exp",
    "stamina",         "stageNumber",     "stageNumber2",          "clearNumber", "clearNumber2",
    "is_new_user",     "login_bonus_get", "last_login_bonus_time", "like_kz",     "like_zv",
    "referral_cocoa1", "referral_cocoa2", "referral_cocoa3",
};

// A beat's action may hold several steps, one to a line; launchScript() adds its dumps after the
// last of them.
const std::string kToTheHub = "wait 6.5\nwait-network 10\nwait 1\ntap 576 1024\nwait 0.2\ntap 576 1024\nwait 2";

namespace {

namespace fs = std::filesystem;

// A file that does not exist reads as an empty string, so a launch that died early gives dumps
// without JSON instead of an exception.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The script of one launch: the store as found, then every beat followed by the store and the
// scene it left, into `dir`.
std::string launchScript(const Launch& launch, const std::string& dir) {
    // The start dump comes before the first beat: it is the store a kill in beat 0 may leave, and
    // its file time is where that beat's duration begins.
    std::ostringstream script;
    script << "dump-settings " << dir << "/start-settings.json\n";
    // The settings dump must stay before the scene dump: survivesKill() takes the existence of
    // scene-3.json as proof that beat 3 ended and that settings-3.json can be read.
    for (size_t i = 0; i < launch.beats.size(); ++i)
        script << launch.beats[i].action << "\ndump-settings " << dir << "/settings-" << i << ".json\ndump-scene "
               << dir << "/scene-" << i << ".json\n";
    script << "quit\n";
    return script.str();
}

// The saved state goes in with the first launch alone; later launches, and the restart after a
// kill, pass false and go on from what the data directory holds. Loading it there would overwrite
// the very store under test.
std::vector<std::string> launchArgs(const Story& story, const Launch& launch, bool first, const std::string& dataDir,
                                    const std::string& script) {
    std::vector<std::string> args = {"--headless", "--data-dir", dataDir, "--clock", std::to_string(launch.clock),
                                     "--script",   script};
    if (first && !story.settingsFrom.empty()) args.insert(args.end(), {"--settings-from", story.settingsFrom});
    args.insert(args.end(), story.flags.begin(), story.flags.end());
    return args;
}

// Measures a beat by the write times of the dumps around it. The result is never negative, since
// drawMoment() uses it as the upper bound of a distribution that starts at 0.
long millisecondsBetween(const std::string& earlier, const std::string& later) {
    std::error_code error;
    const auto a = fs::last_write_time(earlier, error);
    const auto b = fs::last_write_time(later, error);
    if (error) return 0;
    return std::max(0L, static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count()));
}

// A source that does not exist leaves an empty target directory, and copy errors are not reported.
void copyDirectory(const std::string& from, const std::string& to) {
    std::error_code ignored;
    fs::create_directories(to, ignored);
    if (fs::exists(from))
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ignored);
}

std::string tail(const std::string& text, size_t characters = 3000) {
    return text.size() <= characters ? text : "..." + text.substr(text.size() - characters);
}

// The kept keys that differ between two stores, as "key: a -> b" lines.
// A store a kill may rightly leave: each kept key's value as JSON text.
using ExpectedStore = std::function<std::string(const std::string& key)>;

// The dump is captured by value, so the returned function stays valid after the caller's dump is
// gone.
ExpectedStore storeOf(const SettingsDump& dump) {
    return [dump](const std::string& key) { return dump.valueText(key); };
}

// The store between the writes of a beat: the keys of its first `writes` writes as after the beat,
// every other key as before it.
ExpectedStore storeBetween(const SettingsDump& before, const SettingsDump& after, const Beat& beat, size_t writes) {
    // With earlierWrites {{"cocoa"}, {"items"}} and writes = 1, cocoa is expected as after the
    // beat and items still as before it. The count must not exceed earlierWrites.size().
    std::vector<std::string> written;
    for (size_t i = 0; i < writes; ++i)
        written.insert(written.end(), beat.earlierWrites[i].begin(), beat.earlierWrites[i].end());
    return [before, after, written](const std::string& key) {
        return std::find(written.begin(), written.end(), key) != written.end() ? after.valueText(key)
                                                                               : before.valueText(key);
    };
}

// The kept keys that differ between two stores, as "key: a -> b" lines.
std::string differences(const std::vector<std::string>& keys, const ExpectedStore& expected,
                        const SettingsDump& found) {
    // An empty result means the stores agree on the given keys. Values are compared as JSON text,
    // and a key absent from both counts as equal.
    std::string lines;
    for (const std::string& key : keys)
        if (expected(key) != found.valueText(key))
            lines += "    " + key + ": " + expected(key) + " -> " + found.valueText(key) + "\n";
    return lines;
}

// Setting the seed a failure printed repeats its choice of beats. The delay is drawn from
// durations measured anew, so it can differ somewhat between runs.
unsigned killSeed() {
    if (const char* text = std::getenv("ZV_KILL_SEED")) return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
    return std::random_device()();
}

// Unset, zero, negative or non-numeric values all give one kill, so survivesKill() makes at least
// one attempt.
int killRuns() {
    const char* text = std::getenv("ZV_KILL_RUNS");
    return text ? std::max(1, std::atoi(text)) : 1;
}

}  // namespace

// --- Dumps -------------------------------------------------------------------------------------

void forEachNode(const rapidjson::Value& node, const std::function<void(const rapidjson::Value&)>& visit) {
    // A parent is visited before its children, and the children in their dumped order; find() and
    // texts() take their order from this.
    visit(node);
    if (node.HasMember("children"))
        for (const auto& child : node["children"].GetArray()) forEachNode(child, visit);
}

// The name must match exactly; a node dumped under a derived class's name does not count as its
// base.
bool isClass(const rapidjson::Value& node, const std::string& className) {
    return node.HasMember("class") && node["class"].IsString() && className == node["class"].GetString();
}

SceneDump::SceneDump(const std::string& json) { doc_.Parse(json.c_str()); }

std::string SceneDump::scene() const {
    return ok() && doc_.HasMember("scene") && doc_["scene"].IsString() ? doc_["scene"].GetString() : "";
}

int SceneDump::count(const std::string& className) const {
    int n = 0;
    if (ok()) forEachNode(tree(), [&](const rapidjson::Value& node) { n += isClass(node, className) ? 1 : 0; });
    return n;
}

// Returns the first match in visiting order. The walk goes on to the end, but the test on found
// keeps later matches from replacing it. The pointer leads into this dump's document, so it must
// not outlive the dump.
const rapidjson::Value* SceneDump::find(const std::string& className) const {
    const rapidjson::Value* found = nullptr;
    if (ok())
        forEachNode(tree(), [&](const rapidjson::Value& node) {
            if (!found && isClass(node, className)) found = &node;
        });
    return found;
}

std::vector<std::string> SceneDump::texts() const {
    std::vector<std::string> all;
    if (ok())
        forEachNode(tree(), [&](const rapidjson::Value& node) {
            if (node.HasMember("text") && node["text"].IsString()) all.emplace_back(node["text"].GetString());
        });
    return all;
}

// The whole text must be equal, not a part of it: a label "X 53" is not found by "53".
bool SceneDump::showsText(const std::string& text) const {
    for (const std::string& shown : texts())
        if (shown == text) return true;
    return false;
}

// The source text is kept beside the document because a rapidjson document cannot be copied; a
// copy is made by parsing the text again.
SettingsDump::SettingsDump(const std::string& json) : json_(json) { doc_.Parse(json.c_str()); }

SettingsDump& SettingsDump::operator=(const SettingsDump& other) {
    json_ = other.json_;
    doc_.Parse(json_.c_str());
    return *this;
}

// The fallback also stands for a value of another type, such as a fraction or a string, not just
// for an absent key.
int SettingsDump::integer(const std::string& key, int missing) const {
    return has(key) && doc_[key.c_str()].IsInt() ? doc_[key.c_str()].GetInt() : missing;
}

bool SettingsDump::flag(const std::string& key, bool missing) const {
    return has(key) && doc_[key.c_str()].IsBool() ? doc_[key.c_str()].GetBool() : missing;
}

std::string SettingsDump::text(const std::string& key) const {
    return has(key) && doc_[key.c_str()].IsString() ? doc_[key.c_str()].GetString() : "";
}

// Strings keep their quotes here, so the number 3 and the string "3" differ. For the same reason
// "(absent)" cannot be confused with a stored value.
std::string SettingsDump::valueText(const std::string& key) const {
    if (!has(key)) return "(absent)";
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc_[key.c_str()].Accept(writer);
    return buffer.GetString();
}

// --- Playing -----------------------------------------------------------------------------------

void useServices(Story& story, onlinetest::ServicesEmulator& emulator, std::function<void()> prepare) {
    // The emulator is captured by reference and must outlive the story. A beforeEachRun set
    // earlier is replaced.
    story.flags.insert(story.flags.end(), {"--services", emulator.base(), "--services-events", emulator.events(),
                                           "--services-ca", emulator.caFile()});
    // The log is cleared last, so that requests made by prepare, such as the rivals' scores of the
    // ranking story, are not counted as the game's. Since survivesKill() calls this again, a test
    // must read its requests before checking kills.
    story.beforeEachRun = [&emulator, prepare = std::move(prepare)] {
        emulator.control("POST", "/__reset");
        if (prepare) prepare();
        emulator.clearLog();
    };
}

// These members are defined where TempDir is a complete type, which unique_ptr needs to delete it.
// The directory lives as long as the Played, and survivesKill() still copies stores from it.
Played::Played() : dir_(std::make_unique<fixtures::TempDir>()) {}
Played::Played(Played&&) noexcept = default;
Played::~Played() = default;

::testing::AssertionResult Played::scenesAsWritten() const {
    std::string wrong;
    for (size_t l = 0; l < launches_.size(); ++l)
        for (size_t b = 0; b < launches_[l].scenes.size(); ++b) {
            // An empty expected scene accepts whatever is shown. Mismatches are gathered over all
            // launches before the result is given, so one failure lists them all.
            const std::string& expected = launches_[l].expectedScenes[b];
            const std::string shown = launches_[l].scenes[b]->scene();
            if (!expected.empty() && shown != expected)
                wrong += "  launch " + std::to_string(l) + " beat " + std::to_string(b) + ": " + shown + ", not " +
                         expected + "\n";
        }
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "scenes other than the story's:\n" << wrong;
}

// The launches share one data directory, so each starts from the store its predecessor left.
// Playing stops at the first launch with a non-zero exit code, and error() then tells which one.
Played play(const Story& story) {
    Played played;
    const fixtures::TempDir& dir = *played.dir_;
    const std::string data = dir.file("data");
    for (size_t l = 0; l < story.launches.size(); ++l) {
        const Launch& launch = story.launches[l];
        const std::string out = dir.file("launch-" + std::to_string(l));
        fs::create_directories(out);
        // This runs before every launch, so in a story of several launches the services start
        // afresh each time and their log holds the last launch's requests.
        if (story.beforeEachRun) story.beforeEachRun();
        const std::string script = dir.write("launch-" + std::to_string(l) + ".txt", launchScript(launch, out));
        fixtures::ProcessResult run = fixtures::runProcess(ZV_ZOLVARA, launchArgs(story, launch, l == 0, data, script));
        Played::LaunchRecord record;
        record.log = run.standardError;
        record.start = SettingsDump(readFile(out + "/start-settings.json"));
        // Beat 0 is timed from the start dump to scene-0, beat 1 from scene-0 to scene-1, and so
        // on; the time the program takes to start is left out.
        std::string previous = out + "/start-settings.json";
        // The records are filled even when the run failed, so their indexes keep matching the
        // story's beats; dumps that were not written become empty ones.
        for (size_t b = 0; b < launch.beats.size(); ++b) {
            const std::string scene = out + "/scene-" + std::to_string(b) + ".json";
            record.expectedScenes.push_back(launch.beats[b].scene);
            record.scenes.push_back(std::make_unique<SceneDump>(readFile(scene)));
            record.settings.emplace_back(readFile(out + "/settings-" + std::to_string(b) + ".json"));
            record.beatMilliseconds.push_back(millisecondsBetween(previous, scene));
            previous = scene;
        }
        played.launches_.push_back(std::move(record));
        if (run.exitCode != 0) {
            played.error_ = "launch " + std::to_string(l) + " ended with " + std::to_string(run.exitCode) + ":\n" +
                            tail(run.standardError);
            break;
        }
        // The store is kept as this launch left it, so that a kill in the next launch can begin
        // from it without replaying the earlier ones.
        copyDirectory(data, dir.file("data-after-" + std::to_string(l)));
    }
    return played;
}

// --- Killing -----------------------------------------------------------------------------------

namespace {

// The beat is counted within its launch, and the delay from the moment the beat before it ended.
struct KillMoment {
    size_t launch = 0;
    size_t beat = 0;
    long delayMilliseconds = 0;
};

// Draws a beat with equal chance whatever its length, then a delay within its measured duration.
// The durations stand in one flat list, launch after launch, one for each beat. The story needs at
// least one beat, or beats - 1 would wrap around.
KillMoment drawMoment(const Story& story, const std::vector<long>& durations, std::mt19937& random) {
    size_t beats = 0;
    for (const Launch& launch : story.launches) beats += launch.beats.size();
    size_t pick = std::uniform_int_distribution<size_t>(0, beats - 1)(random);
    // With launches of 3 and 4 beats, a pick of 5 exceeds the first launch, becomes 2 and means
    // beat 2 of launch 1. The flat index is then 3 + 2 = 5 again, which finds that beat's
    // duration.
    KillMoment moment;
    while (pick >= story.launches[moment.launch].beats.size()) pick -= story.launches[moment.launch++].beats.size();
    moment.beat = pick;
    size_t flat = 0;
    for (size_t l = 0; l < moment.launch; ++l) flat += story.launches[l].beats.size();
    moment.delayMilliseconds = std::uniform_int_distribution<long>(0, durations[flat + pick])(random);
    return moment;
}

// There is no time limit of its own: the wait ends when the file appears or the process ends. The
// file is looked for once more after the end, as it may have been written just after the last
// look.
bool waitForFile(fixtures::RunningProcess& process, const std::string& path) {
    while (!fs::exists(path)) {
        if (process.hasEnded()) return fs::exists(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

::testing::AssertionResult survivesKill(const Story& story, const Played& played) {
    if (!played.error().empty()) return ::testing::AssertionFailure() << "the story did not play: " << played.error();
    std::vector<long> durations;
    for (const auto& launch : played.launches_)
        durations.insert(durations.end(), launch.beatMilliseconds.begin(), launch.beatMilliseconds.end());
    // One generator serves all the kills, so repeating the second kill of a run takes the same
    // seed and at least two runs.
    const unsigned seed = killSeed();
    std::mt19937 random(seed);
    for (int run = 0; run < killRuns(); ++run) {
        const KillMoment moment = drawMoment(story, durations, random);
        const Launch& launch = story.launches[moment.launch];
        std::ostringstream where;
        where << "ZV_KILL_SEED=" << seed << " (kill " << run + 1 << "): killed " << moment.delayMilliseconds
              << " ms into beat " << moment.beat << " of launch " << moment.launch << " (\""
              << launch.beats[moment.beat].action << "\")";

        // Every kill gets its own directory and store, so nothing an earlier kill left can
        // influence it.
        fixtures::TempDir dir;
        const std::string data = dir.file("data");
        if (moment.launch > 0)
            copyDirectory(played.dir_->file("data-after-" + std::to_string(moment.launch - 1)), data);
        const std::string out = dir.file("out");
        fs::create_directories(out);
        if (story.beforeEachRun) story.beforeEachRun();
        {
            const std::string script = dir.write("launch.txt", launchScript(launch, out));
            fixtures::RunningProcess process(ZV_ZOLVARA, launchArgs(story, launch, moment.launch == 0, data, script));
            if (!process.started()) return ::testing::AssertionFailure() << "zolvara did not start";
            // The file that ends the previous beat marks the start of this one; the delay is
            // counted from its appearance.
            const std::string before = moment.beat == 0 ? out + "/start-settings.json"
                                                        : out + "/scene-" + std::to_string(moment.beat - 1) + ".json";
            if (!waitForFile(process, before))
                return ::testing::AssertionFailure() << where.str() << ": the run ended before the beat\n"
                                                     << tail(process.wait().standardError);
            std::this_thread::sleep_for(std::chrono::milliseconds(moment.delayMilliseconds));
            process.kill();
        }

        // The last beat the killed run finished (its store dump is whole once its scene dump exists):
        // the store on disk must be that one's or the next beat's.
        long finished = -1;
        // The dumps decide which beat was finished, not the drawn moment: this run may be faster
        // or slower than the played one, so a kill aimed at beat 3 can land after scene-3 was
        // written. -1 means that no beat was finished.
        while (finished + 1 < static_cast<long>(launch.beats.size()) &&
               fs::exists(out + "/scene-" + std::to_string(finished + 1) + ".json"))
            ++finished;
        const SettingsDump before =
            finished < 0 ? played.settingsAtStart(moment.launch)
                         : SettingsDump(readFile(out + "/settings-" + std::to_string(finished) + ".json"));
        std::vector<std::pair<std::string, ExpectedStore>> allowed;
        allowed.emplace_back(finished < 0 ? "as the launch found it" : "after beat " + std::to_string(finished),
                             storeOf(before));
        // A beat with two earlier writes allows four stores: before it, after its first write,
        // after its second, and after the beat. If the last beat was finished, its own store is
        // the only one allowed.
        if (finished + 1 < static_cast<long>(launch.beats.size())) {
            const size_t next = static_cast<size_t>(finished + 1);
            // The killed run did not complete this beat, so the store after it is taken from the
            // played story.
            const SettingsDump& after = played.settings(moment.launch, next);
            const Beat& beat = launch.beats[next];
            for (size_t writes = 1; writes <= beat.earlierWrites.size(); ++writes)
                allowed.emplace_back("after write " + std::to_string(writes) + " of beat " + std::to_string(next),
                                     storeBetween(before, after, beat, writes));
            allowed.emplace_back("after beat " + std::to_string(next), storeOf(after));
        }

        if (story.beforeEachRun) story.beforeEachRun();
        // The store is dumped before the resume steps, which could change it; what is compared is
        // what the start itself found or made of it.
        const std::string restartScript =
            dir.write("restart.txt", "dump-settings " + out + "/restart-settings.json\n" + story.resume +
                                         "\ndump-scene " + out + "/restart-scene.json\nquit\n");
        fixtures::ProcessResult restart =
            fixtures::runProcess(ZV_ZOLVARA, launchArgs(story, launch, false, data, restartScript));
        if (restart.exitCode != 0)
            return ::testing::AssertionFailure()
                   << where.str() << ": the next start ended with " << restart.exitCode << "\n"
                   << tail(restart.standardError);
        const SettingsDump found(readFile(out + "/restart-settings.json"));
        std::string report;
        bool kept = false;
        // One allowed store that agrees on every kept key is enough. A mixture, such as the new
        // cocoa with the old items, agrees with none unless the beat's earlierWrites declare it.
        // The report is shown only when no store fits.
        for (const auto& [name, expected] : allowed) {
            const std::string diff = differences(story.keptKeys, expected, found);
            if (diff.empty()) kept = true;
            report += "  the store " + name + " differs from the one found:\n" + diff;
        }
        if (!kept)
            return ::testing::AssertionFailure() << where.str() << ":\n" << report << tail(restart.standardError);
        const std::string resumed = SceneDump(readFile(out + "/restart-scene.json")).scene();
        // An equal store is not enough: the restart must also end on one of the story's resume
        // scenes, and an empty list of them would fail every kill.
        bool sane = false;
        for (const std::string& scene : story.resumeScenes) sane = sane || scene == resumed;
        if (!sane)
            return ::testing::AssertionFailure() << where.str() << ": the next start stands on \"" << resumed << "\"\n"
                                                 << tail(restart.standardError);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace story
