// The referral protocol the splash runs: an installation without a referral id asks the
// referral server for one; one with an id asks how many players entered it, and is rewarded at
// 1, 3 and 5 referrals (one tier per check). Whatever happens, `finished` is called once at the
// end, so the splash never waits for ever. Leans on PlayerInfo for the referral data.
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine
class PlayerInfo;

namespace Ovantis {

class ReferralHelper : public engine::Ref {
public:
    static ReferralHelper* create();
    bool init() { return true; }
    ~ReferralHelper() override;

    // Sends the right request for `player`'s state; `finished` runs after its answer is handled.
    void start(PlayerInfo* player, std::function<void()> finished);

    // The profile the answers update (start() sets it too); for driving the handlers directly.
    void setPlayer(PlayerInfo* player);

    // Grants the first tier whose flag is false and whose count is reached; returns it (0: none).
    static int grantTier(PlayerInfo* player);

    void onReferralId(engine::HttpClient*, engine::HttpResponse* response);
    void onReferralCount(engine::HttpClient*, engine::HttpResponse* response);

private:
    ReferralHelper() = default;
    void finish();
    engine::RefPtr<PlayerInfo> player_;
    std::function<void()> finished_;
};

}  // namespace Ovantis
