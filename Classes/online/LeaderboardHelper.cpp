// LeaderboardHelper: requests and answers of the leaderboard service.
#include "online/LeaderboardHelper.h"

#include <cstdio>
#include <cstring>

#include "app/SharedInstance.h"
#include "app/SettingsKeys.h"
#include "app/Notifications.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/net/HttpResponse.h"
#include "engine/storage/UserDefault.h"
#include "online/JsonAnswer.h"
#include "online/ServiceCall.h"
#include "online/Services.h"
#include "online/Utils.h"

namespace Ovantis {

namespace {

// Null becomes the empty string, because building a std::string from a null pointer is undefined.
// submitScore relies on it: LoginLayer2 passes no email, which goes out as "email=".
std::string text(const char* value) { return value ? value : ""; }
std::string number(int value) { return std::to_string(value); }
std::string flag(bool value) { return value ? "1" : "0"; }
}  // namespace

// The record comes back autoreleased, so a receiver that wants to keep it past the current pool
// must retain it. VersionData and EventProgress follow the same pattern.
Rank* Rank::create(int rank, int score, const std::string& displayName) {
    auto* record = new Rank();
    record->rank_ = rank;
    record->score_ = score;
    record->displayName_ = displayName;
    record->autorelease();
    return record;
}

VersionData* VersionData::create(float version) {
    auto* record = new VersionData();
    record->version_ = version;
    record->autorelease();
    return record;
}

EventProgress* EventProgress::create(int total, int sum) {
    auto* record = new EventProgress();
    record->total_ = total;
    record->sum_ = sum;
    record->autorelease();
    return record;
}

LeaderboardHelper* LeaderboardHelper::sharedHelper(const char* gameCode) {
    return SharedInstance<LeaderboardHelper>::get([gameCode]() -> LeaderboardHelper* {
        auto* helper = new LeaderboardHelper();
        if (helper->init(gameCode)) return helper;
        // A helper whose init fails is deleted here and null is returned. init returns true on its
        // only path, and LoginLayer2 calls straight through the result, so a failing path added to
        // init needs a null check there.
        delete helper;
        return nullptr;
    });
}

void LeaderboardHelper::purgeSharedHelper() { SharedInstance<LeaderboardHelper>::purge(); }

void LeaderboardHelper::getURL(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    // The "%s" keeps a percent sign in the address from being read as a format. snprintf cuts the
    // text to size - 1 characters and still ends it with a zero; the temporary string lives until
    // the call is over.
    std::snprintf(buffer, size, "%s", (Endpoints::api() + "/leaderboard").c_str());
}

bool LeaderboardHelper::init(const char* gameCode) {
    // The code is fitted to 100 here and the stored one is fitted to the same limit below, so an
    // overlong code still equals its saved form and does not wipe the identity.
    gameCode_ = fitField(gameCode ? std::string(gameCode) : ServiceHost::bundleId(), 100);
    auto* store = engine::UserDefault::getInstance();
    deviceName_ = fitField(store->getStringForKey(SettingsKeys::kLeaderboardDeviceName), 100);
    std::string storedGame = fitField(store->getStringForKey(SettingsKeys::kLeaderboardGame), 100);
    displayName_ = fitField(store->getStringForKey(SettingsKeys::kLeaderboardDisplayName), 100);
    facebookId_.clear();
    // reset stores an empty game, not the current one; the code is written only by save, after an
    // answer that names the player. With store game "abc" and code "morvax", the device and
    // display names are emptied, and the next start finds "" and comes through here again until a
    // registration succeeds.
    if (storedGame != gameCode_) {
        // An identity made for another game code is not ours.
        reset();
    }
    return true;
}

// The Facebook id is not written, so it lasts only as long as this object. The game is saved
// beside the names because init uses it to decide whether they still belong to the player.
void LeaderboardHelper::save() {
    auto* store = engine::UserDefault::getInstance();
    store->setStringForKey(SettingsKeys::kLeaderboardGame, gameCode_);
    store->setStringForKey(SettingsKeys::kLeaderboardDeviceName, deviceName_);
    store->setStringForKey(SettingsKeys::kLeaderboardDisplayName, displayName_);
    store->flush();
}

// Clears the store and the members together, so isRegistered turns false at once and the next
// submitScore sends a display name again. gameCode_ stays, since requests still need it.
void LeaderboardHelper::reset() {
    auto* store = engine::UserDefault::getInstance();
    store->setStringForKey(SettingsKeys::kLeaderboardGame, "");
    store->setStringForKey(SettingsKeys::kLeaderboardDeviceName, "");
    store->setStringForKey(SettingsKeys::kLeaderboardDisplayName, "");
    store->flush();
    deviceName_.clear();
    displayName_.clear();
}

// Works byte by byte, so an accented or non-Latin letter in UTF-8 fails: its bytes are all 0x80 or
// above. "Ann 2" passes, "Ann_2" does not, and an empty name never enters the loop.
bool LeaderboardHelper::isValidDisplayName(const std::string& name) {
    for (unsigned char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
        if (!ok) return false;
    }
    return true;
}

void LeaderboardHelper::submitScore(const std::string& leaderboard, int score, const char* displayName,
                                    const char* email, bool highToLow, const std::string& eventId) {
    // The refusal is posted before this call returns, so observers run while the caller is still
    // inside submitScore and may drop their own objects. A null name skips the check; a given one
    // is checked even for a registered player, whose name is not sent.
    if (displayName && !isValidDisplayName(displayName)) {
        engine::log("submit score 0.5");
        postResponse(Notifications::kLeaderboardPostScore, OVCSResponse::kRefused);
        return;
    }
    UrlEscaper escaper;
    // The push id is encoded first and fitted afterwards, so the limit of 200 counts encoded
    // characters.
    std::string pushId = fitEscaped(
        Utils::urlEncode(engine::UserDefault::getInstance()->getStringForKey(SettingsKeys::kServerPushDeviceId)), 200);
    std::string body = "game=" + escaper.escape(gameCode_, 100) + "&leaderboard=" + escaper.escape(leaderboard, 200) +
                       "&score=" + number(score);
    // A registered player is named by the server's device name alone; otherwise the display name
    // and email ask for a new identity, which onSubmitScore stores. For stage 7, score 1200 and
    // name "Ann", LoginLayer2's call gives
    // "game=morvax&leaderboard=morvax_7&score=1200&displayname=Ann&email=&highToLow=1" and then
    // the platform, device and event fields.
    if (isRegistered()) {
        body += "&user=" + escaper.escape(deviceName_, 200);
    } else {
        body += "&displayname=" + escaper.escape(text(displayName), 200) + "&email=" + escaper.escape(text(email), 200);
    }
    body += "&highToLow=" + flag(highToLow) + "&platform=android&device=" + pushId +
            "&event_id=" + escaper.escape(eventId, 200);
    sendServiceRequest(Endpoints::api() + "/leaderboard/score2.php", engine::HttpRequest::Type::POST, body,
                       FormHeader::kNone, this, &LeaderboardHelper::onSubmitScore);
}

void LeaderboardHelper::submitScoreAndLinkToFacebook(const std::string& leaderboard, int score, const char* accessToken,
                                                     bool highToLow) {
    // Without a token nothing is sent and nothing is posted, so a caller must not wait for a
    // notification in that case.
    if (!accessToken || !*accessToken) return;
    UrlEscaper escaper;
    std::string body = "game=" + escaper.escape(gameCode_, 100) + "&leaderboard=" + escaper.escape(leaderboard, 200) +
                       "&score=" + number(score) + "&accesstoken=" + escaper.escape(accessToken, 500) +
                       "&user=" + escaper.escape(deviceName_, 200) + "&highToLow=" + flag(highToLow);
    // Shares its script and handler with submitScore, so the answer can replace the identity in
    // the same way and is announced under the same notification.
    sendServiceRequest(Endpoints::api() + "/leaderboard/score2.php", engine::HttpRequest::Type::POST, body,
                       FormHeader::kNone, this, &LeaderboardHelper::onSubmitScore);
}

void LeaderboardHelper::getHighScore(const std::string& leaderboard, int numOfRecords, bool highToLow,
                                     const char* accessToken, const std::string& eventId) {
    UrlEscaper escaper;
    std::string query = "?func=bestHighScore&game=" + escaper.escape(gameCode_, 100) +
                        "&leaderboard=" + escaper.escape(leaderboard, 100) + "&numOfRecords=" + number(numOfRecords) +
                        "&highToLow=" + flag(highToLow) + "&event_id=" + escaper.escape(eventId, 200);
    std::string body;
    // The token travels in the POST body and only the filter flag goes into the address. Without a
    // token the request is still a POST, with an empty body.
    if (accessToken && *accessToken) {
        query += "&filterfb=1";
        body = "accesstoken=" + escaper.escape(accessToken, 500);
    }
    sendServiceRequest(Endpoints::api() + "/leaderboard/leaderboard.php" + query, engine::HttpRequest::Type::POST, body,
                       FormHeader::kNone, this, &LeaderboardHelper::onHighScore);
}

void LeaderboardHelper::getRank(const std::string& leaderboard, int score, bool highToLow, const std::string& eventId) {
    UrlEscaper escaper;
    std::string device = escaper.escape(deviceName_, 200);
    std::string query = "?func=rank&game=" + escaper.escape(gameCode_, 100) +
                        "&leaderboard=" + escaper.escape(leaderboard, 200) + "&score=" + number(score) +
                        "&highToLow=" + flag(highToLow);
    // The device is named only when there is both an identity and an event; a registered player
    // asking without an event is ranked by the score alone.
    if (!device.empty() && !eventId.empty()) query += "&deviceID=" + device;
    query += "&event_id=" + escaper.escape(eventId, 200);
    sendServiceRequest(Endpoints::api() + "/leaderboard/leaderboard.php" + query, engine::HttpRequest::Type::GET, "",
                       FormHeader::kNone, this, &LeaderboardHelper::onRank);
}

void LeaderboardHelper::getVersionNum(const std::string& appId) {
    UrlEscaper escaper;
    std::string url =
        Endpoints::api() + "/ovantisgames/getNewestVersionNumAndroid.php?appid=" + escaper.escape(appId, 100);
    sendServiceRequest(url, engine::HttpRequest::Type::POST, "", FormHeader::kNone, this,
                       &LeaderboardHelper::onVersion);
}

// Sends the same "func=rank" as getRank but to score_board.php, whose answer is read as a total
// and a sum. No score or device goes with it.
void LeaderboardHelper::getMassiveEventProgress(const std::string& leaderboard, const std::string& eventId) {
    UrlEscaper escaper;
    std::string query = "?func=rank&game=" + escaper.escape(gameCode_, 100) +
                        "&leaderboard=" + escaper.escape(leaderboard, 100) +
                        "&event_id=" + escaper.escape(eventId, 200);
    sendServiceRequest(Endpoints::api() + "/leaderboard/score_board.php" + query, engine::HttpRequest::Type::GET, "",
                       FormHeader::kNone, this, &LeaderboardHelper::onEventProgress);
}

void LeaderboardHelper::onSubmitScore(engine::HttpClient*, engine::HttpResponse* response) {
    std::string body;
    if (!takeAnswer(response, Notifications::kLeaderboardPostScore, body)) return;
    JsonAnswer answer;
    if (!answer.parse(body)) return;  // an unreadable answer changes nothing and tells no one
    // `data` refers into `answer`'s document or to a shared empty object, so `answer` must stay
    // alive while it is read.
    const auto& data = JsonAnswer::object(answer.root(), "data");
    std::string device = JsonAnswer::string(data, "devicename");
    // Only an answer that names the identity replaces it: a bare "ok" must not unregister the player.
    if (!device.empty()) {
        // The answer that names the player is the server's whole record of them: its game and
        // display name are taken as they are, empty ones included.
        gameCode_ = fitField(JsonAnswer::string(data, "game"), 100);
        // save below stores these values, and init compares the stored game with its own code on
        // the next start: an answer naming another game makes that start wipe the identity.
        displayName_ = fitField(JsonAnswer::string(data, "displayname"), 100);
        deviceName_ = fitField(device, 100);
        // Unlike the display name, the Facebook id is replaced only when the answer carries the
        // member, so an ordinary submission keeps an id learned earlier in the run.
        if (JsonAnswer::has(data, "facebookid")) facebookId_ = fitField(JsonAnswer::string(data, "facebookid"), 200);
        save();
    } else {
        engine::log("LeaderboardHelper: the answer names no player; identity kept");
    }
    // Posted last, after the identity is saved, so observers already see the new names through the
    // getters. It is posted as a success even when the answer named no player.
    postResponse(Notifications::kLeaderboardPostScore, OVCSResponse::kSuccess);
}

void LeaderboardHelper::onHighScore(engine::HttpClient*, engine::HttpResponse* response) {
    std::string body;
    if (!takeAnswer(response, Notifications::kLeaderboardHighScore, body)) return;
    JsonAnswer answer;
    // The parse result is not checked, unlike in onSubmitScore: after a failure the root is null,
    // the rows read as an empty array, and observers get a success with no ranks.
    answer.parse(body);
    engine::Array* ranks = engine::Array::create();
    const auto& rows = JsonAnswer::array(answer.root(), "data");
    for (rapidjson::SizeType i = 0; i < rows.Size(); ++i) {
        // The rank is the row's position, not a value from the answer: row 0 becomes rank 1. The
        // table therefore depends on the order in which the server sends the rows.
        ranks->addObject(Rank::create(static_cast<int>(i) + 1, JsonAnswer::intFromText(rows[i], "score"),
                                      JsonAnswer::string(rows[i], "displayname")));
    }
    postResponse(Notifications::kLeaderboardHighScore, OVCSResponse::kSuccess, ranks);
}

void LeaderboardHelper::onRank(engine::HttpClient*, engine::HttpResponse* response) {
    std::string body;
    if (!takeAnswer(response, Notifications::kLeaderboardRank, body)) return;
    JsonAnswer answer;
    answer.parse(body);
    const auto& data = JsonAnswer::object(answer.root(), "data");
    // The display name is left empty because it is not read from this answer. An unreadable answer
    // is still posted as a success, with rank 0 and score 0.
    postResponse(Notifications::kLeaderboardRank, OVCSResponse::kSuccess,
                 Rank::create(JsonAnswer::intFromText(data, "rank"), JsonAnswer::intFromText(data, "score"), ""));
}

void LeaderboardHelper::onVersion(engine::HttpClient*, engine::HttpResponse* response) {
    std::string body;
    if (!takeAnswer(response, Notifications::kLeaderboardAppVersion, body)) return;
    JsonAnswer answer;
    answer.parse(body);
    // The version sits at the root, not under "data", and must be sent as text, since a JSON
    // number reads as "" and gives 0. Only the leading number counts: "2.5" gives 2.5, "1.2.3"
    // gives 1.2.
    float version = static_cast<float>(JsonAnswer::textToDouble(JsonAnswer::string(answer.root(), "version")));
    postResponse(Notifications::kLeaderboardAppVersion, OVCSResponse::kSuccess, VersionData::create(version));
}

void LeaderboardHelper::onEventProgress(engine::HttpClient*, engine::HttpResponse* response) {
    std::string body;
    if (!takeAnswer(response, Notifications::kLeaderboardEventProgress, body)) return;
    JsonAnswer answer;
    answer.parse(body);
    const auto& data = JsonAnswer::object(answer.root(), "data");
    // These two are read as JSON integers, where onRank accepts decimal text: 12 gives 12, but
    // "12" in quotes gives 0.
    postResponse(Notifications::kLeaderboardEventProgress, OVCSResponse::kSuccess,
                 EventProgress::create(JsonAnswer::integer(data, "total"), JsonAnswer::integer(data, "sum")));
}

}  // namespace Ovantis
