// The redeem-code service's client. A code typed by the player goes to the service; the answer
// becomes a RedeemCodeResponse posted as "RedeemCodeHelper_redeem":
//   "status" "0"      -> code 0, the reward token ("give:cocoa_<n>" or "give:item_<id>") from "message";
//   "status" "used"   -> code 5 (the code was spent already);
//   any other answer  -> code 2 (rejected); no answer at all -> code 6;
//   no "RedeemCodeVersion" bundle setting -> code 1, nothing sent.
// The build setting "RedeemLocalCode" (empty: none) rewards 201 cocoa without asking anyone.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

namespace Ovantis {

class RedeemCodeResponse : public engine::Ref {
public:
    enum ErrorCode {
        kSuccess = 0,
        kNoVersion = 1,
        kRejected = 2,
        kRejected3 = 3,
        kRejected4 = 4,
        kUsed = 5,
        kNoAnswer = 6
    };

    // Autoreleased; the parameter is cut at 500 characters.
    static RedeemCodeResponse* create(int code, const std::string& parameter);
    // The service's own fields; code 0 and an empty parameter.
    static RedeemCodeResponse* createNew(const std::string& status, int value, const std::string& message);

    const std::string& getParameter() const { return parameter_; }
    int getErrorCode() const { return code_; }
    const std::string& getStatus() const { return status_; }
    int getValue() const { return value_; }
    const std::string& getMessage() const { return message_; }

    // The service's answer fields mapped to the code and token above.
    static RedeemCodeResponse* fromAnswer(const std::string& status, int value, const std::string& message);

private:
    RedeemCodeResponse() = default;
    std::string parameter_;
    int code_ = 0;
    std::string status_;
    int value_ = 0;
    std::string message_;
};

class RedeemCodeHelper : public engine::Ref {
public:
    static RedeemCodeHelper* sharedInstance();
    static void purgeSharedInstance();
    // ApiServer + "/qvgames/apis/redeem.php" into `buffer`.
    static void getURL(char* buffer, size_t size);

    // `code` none: nothing happens. `id` non-empty replaces the second application id and is
    // also sent in the query.
    void submit(const char* code, std::string id);
    void onRedeem(engine::HttpClient*, engine::HttpResponse* response);

private:
    RedeemCodeHelper() = default;
};

}  // namespace Ovantis
