// The leaderboard service's client: registers the player under a display name with the first
// submitted score and keeps the identity the server assigns (in the settings store, wiped when
// the game code changes), submits scores, fetches the best scores of a table and a rank, and
// also asks for the newest published app version and a shared event's progress. Every answer
// is posted as a notification carrying an OVCSResponse. Main thread only.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

namespace Ovantis {

class Rank : public engine::Ref {
public:
    static Rank* create(int rank, int score, const std::string& displayName);
    int getRank() const { return rank_; }
    int getScore() const { return score_; }
    const std::string& getDisplayName() const { return displayName_; }

private:
    Rank() = default;
    int rank_ = 0;
    int score_ = 0;
    std::string displayName_;
};

class VersionData : public engine::Ref {
public:
    static VersionData* create(float version);
    float getVersion() const { return version_; }

private:
    VersionData() = default;
    float version_ = 0;
};

class EventProgress : public engine::Ref {
public:
    static EventProgress* create(int total, int sum);
    int getTotal() const { return total_; }
    int getSum() const { return sum_; }

private:
    EventProgress() = default;
    int total_ = 0;
    int sum_ = 0;
};

class LeaderboardHelper : public engine::Ref {
public:
    // The first call creates the client for `gameCode` (none: the host bundle id); later calls
    // return it and ignore their argument. None when it cannot be initialised.
    static LeaderboardHelper* sharedHelper(const char* gameCode);
    static LeaderboardHelper* sharedHelper() { return sharedHelper(nullptr); }
    // Drops the shared client (tests start from a fresh store).
    static void purgeSharedHelper();
    // ApiServer + "/leaderboard" into `buffer` (cut to fit).
    static void getURL(char* buffer, size_t size);

    bool init(const char* gameCode);
    // Writes the identity to the store and flushes.
    void save();
    // Empties the stored identity and flushes.
    void reset();

    // Display name: ASCII letters, digits and spaces only (an empty name is fine).
    static bool isValidDisplayName(const std::string& name);

    void submitScore(const std::string& leaderboard, int score, const char* displayName, const char* email,
                     bool highToLow, const std::string& eventId);
    void submitScoreAndLinkToFacebook(const std::string& leaderboard, int score, const char* accessToken,
                                      bool highToLow);
    void getHighScore(const std::string& leaderboard, int numOfRecords, bool highToLow, const char* accessToken,
                      const std::string& eventId);
    void getRank(const std::string& leaderboard, int score, bool highToLow, const std::string& eventId);
    void getVersionNum(const std::string& appId);
    void getMassiveEventProgress(const std::string& leaderboard, const std::string& eventId);

    const std::string& getGameCode() const { return gameCode_; }
    const std::string& getDeviceName() const { return deviceName_; }
    const std::string& getDisplayName() const { return displayName_; }
    const std::string& getFacebookId() const { return facebookId_; }
    bool isRegistered() const { return !deviceName_.empty(); }

    // Answer handlers (the HTTP client calls them on the main thread).
    void onSubmitScore(engine::HttpClient* client, engine::HttpResponse* response);
    void onHighScore(engine::HttpClient* client, engine::HttpResponse* response);
    void onRank(engine::HttpClient* client, engine::HttpResponse* response);
    void onVersion(engine::HttpClient* client, engine::HttpResponse* response);
    void onEventProgress(engine::HttpClient* client, engine::HttpResponse* response);

private:
    LeaderboardHelper() = default;
    std::string gameCode_;
    std::string deviceName_;
    std::string displayName_;
    std::string facebookId_;
};

}  // namespace Ovantis
