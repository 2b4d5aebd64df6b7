// Feeds arbitrary bytes, as the body of an answer with a chosen status, to every answer handler
// of the online service clients: none may crash, hang or leak, whatever the server sends.
// The first byte picks the handler, the second the status; the rest is the body.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "online/Analytics.h"
#include "online/JsonAnswer.h"
#include "online/LeaderboardHelper.h"
#include "online/OVCSHelper.h"
#include "online/RedeemCodeHelper.h"
#include "online/ReferralHelper.h"
#include "online/UserProfileHelper.h"
#include "profile/PlayerInfo.h"

namespace {

// The static flag lets the body run for the first input only, so one scratch directory and one
// clock setting serve the whole process. It has to run before any helper is fetched, because it
// redirects the writable path and the user defaults away from their usual place.
void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    char pattern[] = "/tmp/zv-online-fuzz-XXXXXX";
    const char* dir = mkdtemp(pattern);
    // mkdtemp fills in the X's of the local array and returns a pointer to it, or null on failure,
    // when plain /tmp is used. The string copies the name out of the array.
    std::string path = dir ? dir : "/tmp";
    engine::FileUtils::getInstance()->setWritablePath(path);
    engine::UserDefault::reopenAt(path);
    engine::Clock::setVirtual(1'700'000'000);
}

}  // namespace

// Handlers are called directly with a response built in memory, so the input alone sets the status
// and body they see.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    // Both selector bytes must be present; an input of exactly two bytes goes on with an empty
    // body.
    if (size < 2) return 0;
    // 200 fills three of the six slots so that about half the inputs reach the success paths. A
    // second byte of 9 gives 9 % 6 = 3, hence status 500 and a response marked as not succeeded.
    static const long statuses[] = {200, 200, 200, 500, 404, -1};
    uint8_t which = data[0];
    long status = statuses[data[1] % (sizeof statuses / sizeof statuses[0])];
    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);

    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setTag("banenrrequest:0");
    engine::HttpResponse* response = engine::HttpResponse::create(request);
    response->setResponseCode(status);
    response->setSucceed(status >= 200 && status < 300);
    response->setResponseData(body);

    auto* leaderboard = Ovantis::LeaderboardHelper::sharedHelper("morvax");
    auto* profiles = Ovantis::UserProfileHelper::sharedHelper("com.quorvel.morvax");
    // Remainders 20 to 23 have no case of their own and take the default branch: a first byte of
    // 45 gives 21 and lands there.
    switch (which % 24) {
        case 0: leaderboard->onSubmitScore(nullptr, response); break;
        case 1: leaderboard->onHighScore(nullptr, response); break;
        case 2: leaderboard->onRank(nullptr, response); break;
        case 3: leaderboard->onVersion(nullptr, response); break;
        case 4: leaderboard->onEventProgress(nullptr, response); break;
        case 5: profiles->onInitUser(nullptr, response); break;
        case 6: profiles->onGetProfile(nullptr, response); break;
        case 7: profiles->onGetGameData(nullptr, response); break;
        case 8: profiles->onGetUnclaimed(nullptr, response); break;
        case 9: profiles->onInitProfile(nullptr, response); break;
        case 10: Ovantis::RedeemCodeHelper::sharedInstance()->onRedeem(nullptr, response); break;
        case 11: OVCSHelper::sharedHelper()->onShopItems(nullptr, response); break;
        case 12: {
            auto* referral = Ovantis::ReferralHelper::create();
            referral->setPlayer(PlayerInfo::sharedPlayerInfo());
            // This bit also takes part in the status choice. As the table has an even length, odd
            // bytes pair onReferralId with 200, 500 or -1, and even ones pair onReferralCount with
            // 200 or 404.
            if (data[1] & 1) {
                referral->onReferralId(nullptr, response);
            } else {
                referral->onReferralCount(nullptr, response);
            }
            break;
        }
        case 13: {
            Ovantis::JsonAnswer answer;
            // Nothing checks the outcome of the parse, so the lookups below also run on whatever
            // root a malformed body leaves.
            answer.parse(body);
            Ovantis::JsonAnswer::intFromText(answer.root(), "status");
            Ovantis::JsonAnswer::array(Ovantis::JsonAnswer::object(answer.root(), "data"), "items");
            break;
        }
        case 14: profiles->onSetValue(nullptr, response); break;
        case 15: profiles->onAckUnclaimed(nullptr, response); break;
        case 16: profiles->onRegisterMigme(nullptr, response); break;
        case 17: profiles->onRegisterGToken(nullptr, response); break;
        case 18: Ovantis::Analytics::sharedInstance()->onCountry(nullptr, response); break;
        case 19: Ovantis::Analytics::sharedInstance()->onSubmit(nullptr, response); break;
        default: {
            Ovantis::Analytics* analytics = Ovantis::Analytics::sharedInstance();
            analytics->setString("fuzz", body.substr(0, 64));
            Ovantis::JsonAnswer answer;
            // An empty envelope is accepted and skipped; any other must parse to an object even
            // though the value set above holds arbitrary bytes, possibly cut mid-character at 64.
            if (!analytics->envelope().empty()) {
                answer.parse(analytics->envelope());
                if (!answer.root().IsObject()) std::abort();  // an envelope must always be JSON
            }
            break;
        }
    }
    // Every case breaks to here, so autoreleased objects of one input don't pile up into the next.
    engine::AutoreleasePool::current().drain();
    return 0;
}
