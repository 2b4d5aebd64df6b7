// The table of host callbacks and their exported JNI names.
#include "platform/host/HostCallbacks.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "platform/host/HostText.h"

namespace platform::host {
namespace {

// Keeps the callbacks that the host can invoke, and runs them by name. Registration fills one
// shared table; invokeHostCallback looks a name up there, checks the argument against the declared
// type and calls the handler. One overload converts words of text, the other takes a value already
// typed. The table is built on first use, so registering works even during static initialisation.
std::vector<HostCallback>& table() {
    static std::vector<HostCallback> callbacks;
    return callbacks;
}

// Separators become '_', so a real underscore needs its own escape: "app/My_Host" gives
// "app_My_1Host".
void appendMangled(std::string& out, const std::string& name) {
    for (char16_t unit : utf8ToUtf16(name)) {
        if (unit == '/' || unit == '.') {
            out += '_';
        } else if (unit == '_') {
            out += "_1";
        } else if (unit == ';') {
            out += "_2";
        } else if (unit == '[') {
            out += "_3";
        } else if (unit < 0x80 &&
                   ((unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9'))) {
            out += static_cast<char>(unit);
        } else {
            // Seven characters at most with the terminator, as a UTF-16 unit has four hex digits:
            // 'é' (U+00E9) becomes "_000e9".
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "_0%04x", static_cast<unsigned>(unit));
            out += escaped;
        }
    }
}

// Takes either the full exported name or the bare method name. Exported names are tried over the
// whole table first; if classes share a method name, the bare form finds the earliest one in the
// table. The pointer goes stale once the table grows or is cleared.
const HostCallback* find(const std::string& name) {
    for (const HostCallback& callback : table())
        if (jniExportName(callback.classPath, callback.method) == name) return &callback;
    for (const HostCallback& callback : table())
        if (callback.method == name) return &callback;
    return nullptr;
}

}  // namespace

std::string jniExportName(const std::string& classPath, const std::string& method) {
    std::string out = "Java_";
    appendMangled(out, classPath);
    out += '_';
    appendMangled(out, method);
    return out;
}

// Registering the same class and method again replaces the entry in its old place, so the order
// that find depends on doesn't change.
void registerHostCallback(HostCallback callback) {
    for (HostCallback& existing : table()) {
        if (existing.classPath == callback.classPath && existing.method == callback.method) {
            existing = std::move(callback);
            return;
        }
    }
    table().push_back(std::move(callback));
}

void clearHostCallbacks() { table().clear(); }

const std::vector<HostCallback>& hostCallbacks() { return table(); }

bool invokeHostCallback(const std::string& name, const std::vector<std::string>& args, std::string& error) {
    const HostCallback* callback = find(name);
    if (!callback) {
        error = "no host callback " + name;
        return false;
    }
    // A callback takes one argument or none, so args[0] below exists whenever the type isn't Void.
    const size_t wanted = callback->argument == JniType::Void ? 0 : 1;
    if (args.size() != wanted) {
        error = "host " + name + " takes " + std::to_string(wanted) + " argument" + (wanted == 1 ? "" : "s");
        return false;
    }
    HostValue argument;
    if (callback->argument == JniType::Int) {
        const std::string& word = args[0];
        // strtol sets errno on overflow but doesn't clear it on success, so an old ERANGE would
        // refuse a good number.
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(word.c_str(), &end, 10);
        // An empty word needs its own test, since strtol then stops at the terminator just as it
        // does after a full number. "12x" stops at the x. The explicit limits matter where long
        // has 64 bits: 2147483648 fits there but not in int32_t.
        if (word.empty() || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
            error = "host " + name + ": not a whole number: " + word;
            return false;
        }
        argument = static_cast<int32_t>(value);
    } else if (callback->argument == JniType::String) {
        argument = args[0];
    } else if (callback->argument == JniType::Boolean) {
        if (args[0] != "true" && args[0] != "false") {
            error = "host " + name + ": not true or false: " + args[0];
            return false;
        }
        argument = args[0] == "true";
    }
    // Copied, so a handler that registers callbacks can't invalidate what is running.
    const auto handler = callback->handler;
    // A callback registered without a handler still counts as invoked.
    if (handler) handler(argument);
    return true;
}

// Nothing is converted here: an Int callback needs an int32_t, and a Void one needs the empty
// value.
bool invokeHostCallback(const std::string& name, const HostValue& argument) {
    const HostCallback* callback = find(name);
    if (!callback) {
        engine::log("host: no callback %s", name.c_str());
        return false;
    }
    const bool fits = (callback->argument == JniType::Void && std::holds_alternative<std::monostate>(argument)) ||
                      (callback->argument == JniType::Int && std::holds_alternative<int32_t>(argument)) ||
                      (callback->argument == JniType::String && std::holds_alternative<std::string>(argument)) ||
                      (callback->argument == JniType::Boolean && std::holds_alternative<bool>(argument));
    if (!fits) {
        engine::log("host: wrong argument for callback %s", name.c_str());
        return false;
    }
    // Copied for the same reason as in the text overload: the handler may change the table that
    // `callback` points into.
    const auto handler = callback->handler;
    if (handler) handler(argument);
    return true;
}

}  // namespace platform::host
