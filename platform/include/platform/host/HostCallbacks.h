// The host's callbacks into the game, by name. On a phone the host calls the game's exported
// `Java_...` entry points directly; the desktop stand-in and the headless script step `host NAME
// [ARG]` reach the very same handlers through this table, so a reward or a log-in status arrives
// exactly as the phone would deliver it. The game fills the table; this layer never sees it.
// Leans on HostCall's value types and engine::log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/host/HostCall.h"

namespace platform::host {

struct HostCallback {
    std::string classPath;             // "com/ovantis/base/Activity"
    std::string method;                // "giveCoins"
    JniType argument = JniType::Void;  // Void: no argument; Int or String: one
    std::function<void(const HostValue& argument)> handler;
};

// The exported JNI name of a native method: "Java_" + class + "_" + method, with '/' and '.' as
// '_' and JNI's escapes for '_' ("_1"), ';' ("_2"), '[' ("_3") and non-ASCII ("_0xxxx").
std::string jniExportName(const std::string& classPath, const std::string& method);

// Adds or replaces (same class and method) a callback.
void registerHostCallback(HostCallback callback);
void clearHostCallbacks();
// Every registered callback, in registration order.
const std::vector<HostCallback>& hostCallbacks();

// Calls a callback named by its exported name or its method name (the first one registered
// under that method name when several classes share it). `args` are the script's words: none,
// or one that is read as the callback's argument (an int must be a whole decimal number).
// False with an error text when there is no such callback or the argument is missing or bad.
bool invokeHostCallback(const std::string& name, const std::vector<std::string>& args, std::string& error);
// The same with a ready value (the desktop host uses it).
bool invokeHostCallback(const std::string& name, const HostValue& argument);

}  // namespace platform::host
