// The one way the game reaches the phone's host activity: a static host method found by
// (host class path, method name, JNI signature), called with plain values. The backend behind
// it is the JNI one on a phone, the desktop stand-in in a desktop or headless run, and the
// recording one in tests. A method no backend knows behaves as a failed JNI lookup: nothing
// happens and the caller gets false, 0 or no text.
//
// Only the value types the host contract uses exist: boolean "Z", int "I", text
// "Ljava/lang/String;" and, as a result only, void "V". Texts are UTF-8 on this side.
// Leans on engine::log only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace platform::host {

// One host method, named as the caller names it (class paths are written with '/', the JNI
// backend also accepts the dotted form).
struct MethodKey {
    std::string classPath;
    std::string method;
    std::string signature;

    bool operator==(const MethodKey&) const = default;
    // Ordered member by member, for maps keyed by method.
    bool operator<(const MethodKey& other) const {
        return std::tie(classPath, method, signature) < std::tie(other.classPath, other.method, other.signature);
    }
    // "class.method signature", for log lines.
    std::string describe() const;
};

// An argument or a result: none (void, or a null text), a boolean, an int or a text.
using HostValue = std::variant<std::monostate, bool, int32_t, std::string>;

enum class JniType { Void, Boolean, Int, String };

struct Signature {
    std::vector<JniType> parameters;
    JniType result = JniType::Void;
};

// Reads a JNI method signature made of the contract's types. False for anything else
// (arrays, other classes, longs, a void parameter, trailing text).
bool parseSignature(const std::string& text, Signature& out);
// True when `args` has exactly the parameter types of `signature`.
bool argumentsMatch(const Signature& signature, const std::vector<HostValue>& args);

class HostBackend {
public:
    virtual ~HostBackend() = default;
    // Finds the static method and calls it. False when it cannot be found: then nothing happened.
    // On true, `result` holds what the method returned (none for void and for a null text); the
    // signature is already checked and the arguments match it.
    virtual bool call(const MethodKey& key, const Signature& signature, const std::vector<HostValue>& args,
                      HostValue& result) = 0;
    // "jni", "desktop", "recording", for log lines.
    virtual const char* name() const = 0;
};

// Installs the backend every later call goes to (none: every lookup fails). Main thread only.
void setBackend(std::shared_ptr<HostBackend> backend);
HostBackend* currentBackend();

// Calls through the current backend. False when the signature is malformed, the arguments
// don't match it, there is no backend or the method can't be found. A result of the wrong
// type for the signature counts as none.
bool callHost(const MethodKey& key, const std::vector<HostValue>& args, HostValue& result);

// Typed forms of callHost. A boolean is true only when the host answered exactly true; a text
// is none when the method is missing or returned null.
bool callVoid(const MethodKey& key, const std::vector<HostValue>& args = {});
bool callBoolean(const MethodKey& key, const std::vector<HostValue>& args = {});
std::optional<std::string> callText(const MethodKey& key, const std::vector<HostValue>& args = {});

}  // namespace platform::host
