// ReferralHelper: referral id and referral count requests, with the tier rewards.
#include "online/ReferralHelper.h"

#include "engine/base/Log.h"
#include "engine/net/HttpResponse.h"
#include "GameDatas.h"
#include "online/JsonAnswer.h"
#include "online/ServiceCall.h"
#include "online/Services.h"
#include "online/Utils.h"
#include "profile/PlayerInfo.h"

namespace Ovantis {

namespace {
struct Tier {
    int needed;
    int cocoa;
};
constexpr Tier kTiers[3] = {{1, 1}, {3, 1}, {5, 2}};
}  // namespace

ReferralHelper* ReferralHelper::create() {
    auto* helper = new ReferralHelper();
    return engine::createWithInit(helper, helper->init());
}

ReferralHelper::~ReferralHelper() = default;

void ReferralHelper::setPlayer(PlayerInfo* player) { player_ = player; }

void ReferralHelper::start(PlayerInfo* player, std::function<void()> finished) {
    setPlayer(player);
    finished_ = std::move(finished);
    if (!player_) {
        finish();
        return;
    }
    std::string body;
    if (!player_->getReferralid().empty()) {
        body = "gamecode=zqkrt&device_refid=" + Utils::urlEncode(player_->getReferralid());
        engine::log("post data %s", Utils::maskFields(body, {"device_refid"}).c_str());
        sendServiceRequest(Endpoints::referral() + "/referral/checkStatus.php", engine::HttpRequest::Type::POST, body,
                           FormHeader::kNone, this, &ReferralHelper::onReferralCount);
    } else {
        if (GameData::deviceid.empty()) ServiceHost::udid();  // fills the shared device id
        body = "gamecode=zqkrt&device=" + fitEscaped(Utils::urlEncode(GameData::deviceid), 600);
        engine::log("post data %s", Utils::maskFields(body, {"device"}).c_str());
        sendServiceRequest(Endpoints::referral() + "/referral/requestReferralid.php", engine::HttpRequest::Type::POST,
                           body, FormHeader::kNone, this, &ReferralHelper::onReferralId);
    }
}

int ReferralHelper::grantTier(PlayerInfo* player) {
    for (int tier = 1; tier <= 3; ++tier) {
        if (player->getReferralCocoa(tier)) continue;
        if (player->getReferral() < kTiers[tier - 1].needed) continue;
        // A refused credit (a full balance) leaves the tier to a later check.
        if (!player->addCocoa(kTiers[tier - 1].cocoa)) return 0;
        player->setReferralCocoa(tier, true);
        return tier;
    }
    return 0;
}

void ReferralHelper::onReferralId(engine::HttpClient*, engine::HttpResponse* response) {
    if (!player_) return finish();
    long code = response->getResponseCode();
    engine::log("Debug done %ld", code);
    if (code == 200) {
        JsonAnswer answer;
        answer.parse(answerText(response));
        if (JsonAnswer::has(answer.root(), "refid")) {
            std::string refid = JsonAnswer::string(answer.root(), "refid");
            // Also a number would do as an id; the protocol sends text.
            if (refid.empty() && answer.root()["refid"].IsInt64()) {
                refid = std::to_string(answer.root()["refid"].GetInt64());
            }
            engine::log("refid %s", refid.c_str());
            if (!refid.empty()) {
                player_->setReferralid(fitField(refid, 100));
                player_->setReferral(0);
                player_->saveReferralData();
            }
        }
    } else {
        engine::log("Debug : error code %ld", code);
        engine::log("%s", answerForLog(answerText(response), 300).c_str());
    }
    finish();
}

void ReferralHelper::onReferralCount(engine::HttpClient*, engine::HttpResponse* response) {
    if (!player_) return finish();
    JsonAnswer answer;
    if (response->getResponseCode() != 200) {
        engine::log("%s", answerForLog(answerText(response), 300).c_str());
    } else if (!answer.parse(answerText(response)) || !answer.root().IsObject()) {
        // A page that is not the server's answer says nothing about the count: the stored count
        // and tiers stay.
        engine::log("referral count answer unreadable; the stored count stays");
    } else {
        // A tier's cocoa and its flag reach the disk together, or a kill between them would grant
        // the tier again at the next check.
        PlayerInfo::SaveTogether together(player_);
        // The count comes as a number or as a whole-number text ("5"); an answer without a
        // readable one keeps the stored count rather than taking it for 0.
        int count = 0;
        if (JsonAnswer::readIntFromText(answer.root(), "referralCount", count)) {
            player_->setReferral(count < 0 ? 0 : count);
            grantTier(player_);
        } else {
            engine::log("referral count answer holds no readable count; the stored count stays");
        }
        player_->saveReferralData();
        player_->save();
    }
    engine::log("referral count = %d", player_->getReferral());
    finish();
}

void ReferralHelper::finish() {
    auto finished = std::move(finished_);
    finished_ = nullptr;
    if (finished) finished();
}

}  // namespace Ovantis
