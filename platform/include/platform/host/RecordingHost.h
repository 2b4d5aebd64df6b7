// The tests' host: keeps every call with its arguments, in order, and answers from a script.
// By default every method exists and answers nothing (void, false, a null text); a test scripts
// an answer per method, or removes a method so its lookup fails as a missing JNI method does.
// Leans on HostCall.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/host/HostCall.h"

namespace platform::host {

class RecordingHost : public HostBackend {
public:
    struct Call {
        MethodKey key;
        std::vector<HostValue> args;
        bool found = false;  // false: the lookup failed and nothing was called
    };

    // Makes a recording host and installs it as the current backend.
    static std::shared_ptr<RecordingHost> install();

    bool call(const MethodKey& key, const Signature& signature, const std::vector<HostValue>& args,
              HostValue& result) override;
    const char* name() const override { return "recording"; }

    // Later calls of `key` answer `value` (none answers a null text).
    void answer(const MethodKey& key, HostValue value);
    // Later lookups of `key` fail.
    void remove(const MethodKey& key);
    // When set, only methods with a scripted answer exist.
    void setOnlyAnswered(bool only) { onlyAnswered_ = only; }

    const std::vector<Call>& calls() const { return calls_; }
    // The calls whose lookup succeeded.
    std::vector<Call> foundCalls() const;
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    std::map<MethodKey, HostValue> answers_;
    std::set<MethodKey> removed_;
    bool onlyAnswered_ = false;
};

}  // namespace platform::host
