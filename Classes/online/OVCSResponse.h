// The record every service client posts with its notification: an error code, an optional
// message and the parsed result. Observers read getErrorCode() first and getData() only on 0.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Ref.h"

namespace Ovantis {

class OVCSResponse : public engine::Ref {
public:
    enum eErrorCode {
        kSuccess = 0,    // data holds the result where the operation has one
        kNoAnswer = 1,   // no HTTP answer came (transport failure)
        kRefused = 2,    // refused before sending, or a status other than 200
        kBadStatus = 3,  // 200, but the answer's "status" was not 0
    };

    // Autoreleased; `data` (may be none) is retained. The message is cut at 200 characters.
    static OVCSResponse* create(eErrorCode code, engine::Ref* data = nullptr, const std::string& message = "");

    eErrorCode getErrorCode() const { return code_; }
    engine::Ref* getData() const { return data_; }
    // Keeps `data` (retained) instead of what was held; the same object again changes nothing.
    void setData(engine::Ref* data);
    const std::string& getMessage() const { return message_; }

    static constexpr size_t kMessageSize = 200;

private:
    OVCSResponse(eErrorCode code, const std::string& message);
    eErrorCode code_;
    engine::RefPtr<engine::Ref> data_;
    std::string message_;
};

// Creates the response and posts it under `name` (the online layer's one way to finish a request).
void postResponse(const std::string& name, OVCSResponse::eErrorCode code, engine::Ref* data = nullptr);

}  // namespace Ovantis
