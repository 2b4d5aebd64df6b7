// The host-call facility: signature checks and the dispatch to the installed backend.
#include "platform/host/HostCall.h"

#include "engine/base/Log.h"

namespace platform::host {
namespace {

// Never destroyed: a backend is torn down only when another replaces it, never during the
// program's exit, when the engine singletons its destructor may touch could be gone already.
std::shared_ptr<HostBackend>& backendSlot() {
    static auto* backend = new std::shared_ptr<HostBackend>();
    return *backend;
}

// Reads one type at `at` and moves past it; on failure `at` and `out` stay as they were. String is
// the one class accepted, so other classes, arrays and the remaining primitives make a signature
// unreadable.
bool readType(const std::string& text, size_t& at, JniType& out) {
    static const std::string kString = "Ljava/lang/String;";
    if (at >= text.size()) return false;
    switch (text[at]) {
        case 'Z': ++at, out = JniType::Boolean; return true;
        case 'I': ++at, out = JniType::Int; return true;
        case 'V': ++at, out = JniType::Void; return true;
        case 'L':
            if (text.compare(at, kString.size(), kString) != 0) return false;
            at += kString.size();
            out = JniType::String;
            return true;
        default: return false;
    }
}

bool valueHasType(const HostValue& value, JniType type) {
    switch (type) {
        case JniType::Boolean: return std::holds_alternative<bool>(value);
        case JniType::Int: return std::holds_alternative<int32_t>(value);
        case JniType::String: return std::holds_alternative<std::string>(value);
        // No value counts as Void; callHost handles a Void result separately.
        case JniType::Void: return false;
    }
    return false;
}

}  // namespace

std::string MethodKey::describe() const { return classPath + "." + method + " " + signature; }

bool parseSignature(const std::string& text, Signature& out) {
    out = Signature{};
    if (text.empty() || text[0] != '(') return false;
    size_t at = 1;
    while (at < text.size() && text[at] != ')') {
        JniType type;
        // Void is a result type only, so "(V)V" is refused.
        if (!readType(text, at, type) || type == JniType::Void) return false;
        out.parameters.push_back(type);
    }
    if (at >= text.size()) return false;
    ++at;
    // Text left over after the result type also fails.
    return readType(text, at, out.result) && at == text.size();
}

bool argumentsMatch(const Signature& signature, const std::vector<HostValue>& args) {
    if (args.size() != signature.parameters.size()) return false;
    for (size_t i = 0; i < args.size(); ++i)
        if (!valueHasType(args[i], signature.parameters[i])) return false;
    return true;
}

// Passing null leaves no host, and callHost then refuses every call.
void setBackend(std::shared_ptr<HostBackend> backend) { backendSlot() = std::move(backend); }

HostBackend* currentBackend() { return backendSlot().get(); }

// The signature and arguments are checked before the backend is asked, so a backend sees only
// calls whose values fit the parsed types. Each failure is logged and leaves `result` empty.
bool callHost(const MethodKey& key, const std::vector<HostValue>& args, HostValue& result) {
    result = std::monostate{};
    Signature signature;
    if (!parseSignature(key.signature, signature)) {
        engine::log("host: bad signature for %s", key.describe().c_str());
        return false;
    }
    if (!argumentsMatch(signature, args)) {
        engine::log("host: arguments don't match %s", key.describe().c_str());
        return false;
    }
    // Held for the call, so a handler that installs another backend can't pull it from under us.
    std::shared_ptr<HostBackend> backend = backendSlot();
    if (!backend) {
        engine::log("host: no host for %s", key.describe().c_str());
        return false;
    }
    if (!backend->call(key, signature, args, result)) {
        engine::log("host: %s has no method %s", backend->name(), key.describe().c_str());
        result = std::monostate{};
        return false;
    }
    // A result of the wrong type is dropped, yet the call still counts as made: true says that the
    // backend took it, not that `result` holds a value.
    if (signature.result == JniType::Void || !valueHasType(result, signature.result)) result = std::monostate{};
    return true;
}

bool callVoid(const MethodKey& key, const std::vector<HostValue>& args) {
    HostValue result;
    return callHost(key, args, result);
}

// False covers a failed call, a result that isn't a boolean and a plain false alike; use callHost
// where the difference matters.
bool callBoolean(const MethodKey& key, const std::vector<HostValue>& args) {
    HostValue result;
    if (!callHost(key, args, result)) return false;
    const bool* answer = std::get_if<bool>(&result);
    return answer && *answer;
}

// An empty string is still an answer; nullopt means that the call failed or gave no text.
std::optional<std::string> callText(const MethodKey& key, const std::vector<HostValue>& args) {
    HostValue result;
    if (!callHost(key, args, result)) return std::nullopt;
    if (auto* text = std::get_if<std::string>(&result)) return std::move(*text);
    return std::nullopt;
}

}  // namespace platform::host
