// The JNI backend of the host bridge: host calls become static Java method calls on the
// virtual machine that loaded our shared library (kept by JNI_OnLoad, which also reports
// JNI 1.4). A thread that isn't attached is attached on its first call and detached when it
// ends. A failed class or method lookup clears the pending Java exception and does nothing; so
// does a host method that throws. Local references are released after every call.
//
// The game's exported `Java_...` entry points receive the host's JNIEnv and objects; this header
// lets them read those without including jni.h (the handles are the JNI pointers as they came).
// Leans on the JDK's jni.h (in the .cpp only), HostCall and HostText.
#pragma once

#include <cstdint>
#include <string>

namespace platform::host::jni {

using Env = void*;      // JNIEnv*
using Object = void*;   // jobject / jclass
using JString = void*;  // jstring
using Int = int32_t;    // jint

// True when this build carries the JNI backend.
bool isAvailable();
// Keeps `javaVM` (a JavaVM*) and installs the JNI backend; JNI_OnLoad calls it.
void installBackend(void* javaVM);
// The virtual machine kept by JNI_OnLoad, or none.
void* virtualMachine();
// The UTF-8 text of a Java string handed to an entry point ("" for null).
std::string stringFromJava(Env env, JString text);

}  // namespace platform::host::jni
