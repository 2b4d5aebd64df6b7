// RedeemCodeHelper: the redeem request and the mapping of its answer.
#include "online/RedeemCodeHelper.h"

#include <cstdio>

#include "app/SharedInstance.h"
#include "app/Notifications.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/net/HttpResponse.h"
#include "engine/storage/BuildSettings.h"
#include "online/JsonAnswer.h"
#include "online/ServiceCall.h"
#include "online/Services.h"
#include "online/Utils.h"

namespace Ovantis {

namespace {

// Sends a typed redeem code to the service and turns whatever happens into one RedeemCodeResponse,
// posted under Notifications::kRedeemCode. submit either posts at once, for the local code or a
// missing version setting, or sends a request that onRedeem finishes. onRedeem reads the JSON
// fields and leaves the choice of error code to fromAnswer. A null code is the one case in which
// nothing is posted, so a caller that waits for the notification must not pass one.
void post(RedeemCodeResponse* response) {
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kRedeemCode, response);
}
}  // namespace

// Used for outcomes decided on this side. Status, value and message keep their defaults, so an
// observer should go by the error code and the parameter.
RedeemCodeResponse* RedeemCodeResponse::create(int code, const std::string& parameter) {
    auto* response = new RedeemCodeResponse();
    response->code_ = code;
    response->parameter_ = fitField(parameter, 500);
    response->autorelease();
    return response;
}

// code_ is still 0 here, which equals kSuccess. fromAnswer must set the real code before the
// response is posted.
RedeemCodeResponse* RedeemCodeResponse::createNew(const std::string& status, int value, const std::string& message) {
    auto* response = new RedeemCodeResponse();
    response->status_ = fitField(status, 200);
    response->value_ = value;
    response->message_ = fitField(message, 500);
    response->autorelease();
    return response;
}

// The status is compared as exact text: "0" gives kSuccess, "used" gives kUsed, and anything else,
// an empty text or "00" included, gives kRejected. The parameter is filled on success alone, so a
// rejected answer's message can't be taken for a reward. value is passed along without affecting
// the code.
RedeemCodeResponse* RedeemCodeResponse::fromAnswer(const std::string& status, int value, const std::string& message) {
    RedeemCodeResponse* response = createNew(status, value, message);
    if (status == "0") {
        response->code_ = kSuccess;
        response->parameter_ = response->message_;
    } else if (status == "used") {
        response->code_ = kUsed;
    } else {
        response->code_ = kRejected;
    }
    return response;
}

RedeemCodeHelper* RedeemCodeHelper::sharedInstance() {
    return SharedInstance<RedeemCodeHelper>::get([] { return new RedeemCodeHelper(); });
}

void RedeemCodeHelper::purgeSharedInstance() { SharedInstance<RedeemCodeHelper>::purge(); }

void RedeemCodeHelper::getURL(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    std::snprintf(buffer, size, "%s", (Endpoints::api() + "/qvgames/apis/redeem.php").c_str());
}

void RedeemCodeHelper::submit(const char* code, std::string id) {
    engine::log("RedeemCodeHelper::submit: %s, %i", Utils::maskId(id).c_str(), !id.empty() ? 1 : 0);
    std::string appId = Utils::urlEncode(ServiceHost::bundleId());
    // Must come before the comparison and the escaping below, which build strings from the
    // pointer.
    if (!code) return;
    std::string localCode = engine::BuildSettings::get("RedeemLocalCode");
    // The test for an empty setting matters: without it, an empty typed code would equal an empty
    // setting and earn the reward.
    if (!localCode.empty() && localCode == code) {
        post(RedeemCodeResponse::create(0, "give:cocoa_201"));
        return;
    }
    std::string escapedCode = Utils::urlEncode(code);
    std::string version = ServiceHost::bundleString("RedeemCodeVersion");
    if (version.empty()) {
        post(RedeemCodeResponse::create(1, ""));
        return;
    }
    std::string device = ServiceHost::udid();
    engine::log(" deviceid return  (%s)", Utils::maskId(device).c_str());
    // The player's id takes the upper-case escaping every other id of the services gets.
    std::string escapedId = appId;
    if (!id.empty()) {
        UrlEscaper escaper;
        escapedId = escaper.escape(id, 500);
    }
    // The inserted values are escaped first, so a typed code such as "A&B" goes out as "A%26B" and
    // can't split into two fields.
    std::string data = "appID=" + appId + "&id=" + escapedId + "&code=" + escapedCode +
                       "&v=" + Utils::urlEncode(version) + "&platform=android&userID=" + Utils::urlEncode(device);
    char base[600];
    getURL(base, sizeof base);
    std::string url = base;
    // The fields always go in the POST body; with a player id the same text is also appended to
    // the address.
    if (!id.empty()) url += "?" + data;
    // The code is the player's voucher, the ids are the player's and the device's: the log shows
    // the request with them masked.
    engine::log("redeem url %s", Utils::maskFields(url, {"code", "id", "userID"}).c_str());
    engine::log("redeem data %s", Utils::maskFields(data, {"code", "id", "userID"}).c_str());
    sendServiceRequest(url, engine::HttpRequest::Type::POST, data, FormHeader::kUrlEncoded, this,
                       &RedeemCodeHelper::onRedeem);
}

void RedeemCodeHelper::onRedeem(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response->isSucceed()) {
        post(RedeemCodeResponse::create(6, ""));
        return;
    }
    std::string body = answerText(response);
    // The message carries what the code grants: a token as good as the code.
    engine::log("Redeem Repsonse %s", Utils::maskJsonMembers(answerForLog(body, 500), {"message"}).c_str());
    JsonAnswer answer;
    // The parse result is not tested. An empty status is enough to end as kRejected in fromAnswer.
    answer.parse(body);
    const auto& root = answer.root();
    // Some answers carry the status as the number 0 rather than the text "0": both mean the same.
    std::string status = JsonAnswer::string(root, "status");
    // Presence is checked first because RapidJSON's operator[] requires the member to exist. The
    // number 0 becomes "0" and counts as success, while 3 becomes "3" and is rejected.
    if (JsonAnswer::has(root, "status") && root["status"].IsInt64()) status = std::to_string(root["status"].GetInt64());
    post(RedeemCodeResponse::fromAnswer(fitField(status, 200), JsonAnswer::integer(root, "value"),
                                        fitField(JsonAnswer::string(root, "message"), 500)));
}

}  // namespace Ovantis
