// The recording host of the tests.
#include "platform/host/RecordingHost.h"

namespace platform::host {

// Answers host calls from a table that answer() and remove() edit, and logs each call with its
// arguments and whether it was found. install() makes a new host the backend and returns it, so
// the caller can script it and read the log.
std::shared_ptr<RecordingHost> RecordingHost::install() {
    auto host = std::make_shared<RecordingHost>();
    setBackend(host);
    return host;
}

bool RecordingHost::call(const MethodKey& key, const Signature&, const std::vector<HostValue>& args,
                         HostValue& result) {
    const auto answer = answers_.find(key);
    // A removed key fails even when onlyAnswered_ is off; otherwise, with it off, an unanswered
    // key succeeds with a default HostValue.
    const bool found = !removed_.count(key) && (!onlyAnswered_ || answer != answers_.end());
    calls_.push_back(Call{key, args, found});
    if (!found) return false;
    result = answer != answers_.end() ? answer->second : HostValue{};
    return true;
}

void RecordingHost::answer(const MethodKey& key, HostValue value) {
    removed_.erase(key);
    answers_[key] = std::move(value);
}

void RecordingHost::remove(const MethodKey& key) {
    answers_.erase(key);
    removed_.insert(key);
}

std::vector<RecordingHost::Call> RecordingHost::foundCalls() const {
    std::vector<Call> found;
    for (const Call& call : calls_)
        if (call.found) found.push_back(call);
    return found;
}

}  // namespace platform::host
