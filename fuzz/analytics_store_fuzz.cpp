// Fuzzing the analytics store the game reads at start ("ovantis_analytics" in the writable
// directory, a property list of the player's values): arbitrary bytes as that file, read by a
// fresh analytics object, saved again and read back. Reading never fails the start, and what
// was read survives its own save unchanged. The push id is stored empty, so no report goes out
// (one pending report per input would hold every analytics object made).
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "app/SettingsKeys.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/UserDefault.h"
#include "online/Analytics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    static const bool prepared = [] {
        fuzz::useScratchFiles();
        // The country is known: no lookup goes out.
        engine::UserDefault::getInstance()->setStringForKey(SettingsKeys::kAnalyticsIpGeo, "XX");
        engine::UserDefault::getInstance()->setStringForKey(SettingsKeys::kServerPushDeviceId, "");
        return true;
    }();
    (void)prepared;
    fuzz::writeFile("ovantis_analytics", data, size);
    Ovantis::Analytics::purgeSharedInstance();
    Ovantis::Analytics* analytics = Ovantis::Analytics::sharedInstance();
    const std::string read = analytics->dataText();
    analytics->pause();
    Ovantis::Analytics::purgeSharedInstance();
    if (Ovantis::Analytics::sharedInstance()->dataText() != read) std::abort();
    Ovantis::Analytics::purgeSharedInstance();
    engine::AutoreleasePool::current().drain();
    if (engine::HttpClient::getInstance()->pendingCount() != 0) std::abort();  // nothing may go out
    return 0;
}
