// The JNI backend: static method calls on the virtual machine that loaded the library.
#include "platform/host/JniHost.h"

#include "engine/base/Log.h"
#include "platform/host/HostCall.h"
#include "platform/host/HostText.h"

#if ZV_HAVE_JNI

#include <jni.h>
#include <pthread.h>

#include <atomic>

namespace platform::host::jni {
namespace {

// Carries host calls from any native thread to static Java methods. JNI_OnLoad stores the virtual
// machine and installs the backend; each call then fetches the JNIEnv of its own thread, attaching
// the thread if needed, looks up class and method, converts the arguments and turns the answer
// back into a HostValue. Java exceptions are cleared at each step, because few JNI functions may
// be called while one is pending. The pointer is atomic since calls can come from threads other
// than the one that loaded the library.
std::atomic<JavaVM*> gVirtualMachine{nullptr};
pthread_key_t gAttachedKey;
pthread_once_t gAttachedKeyOnce = PTHREAD_ONCE_INIT;

// Runs when a thread we attached ends: it must leave the virtual machine before it goes.
void detachThread(void*) {
    if (JavaVM* vm = gVirtualMachine.load()) vm->DetachCurrentThread();
}

// The key is shared by the process, so it is created once, on the first attach.
void makeAttachedKey() { pthread_key_create(&gAttachedKey, detachThread); }

// A JNIEnv belongs to one thread, so it is fetched for each call and must not be stored or handed
// to another thread.
JNIEnv* environment() {
    JavaVM* vm = gVirtualMachine.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    // Threads that are already attached return here without setting the key, so those the virtual
    // machine attached itself are never detached by detachThread.
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) {
        engine::log("host: the virtual machine refused this thread (%d)", static_cast<int>(state));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        engine::log("host: could not attach this thread to the virtual machine");
        return nullptr;
    }
    pthread_once(&gAttachedKeyOnce, makeAttachedKey);
    // The value is only a marker: pthreads runs the key's destructor at thread end only when the
    // value isn't null.
    pthread_setspecific(gAttachedKey, env);
    return env;
}

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Goes through UTF-16 because NewStringUTF expects JNI's modified UTF-8, which encodes NUL and
// characters above U+FFFF differently. A null result leaves an exception pending, which the caller
// clears.
jstring newJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string units = utf8ToUtf16(text);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string readJavaString(JNIEnv* env, jstring text) {
    if (!text) return {};
    // The characters from GetStringChars aren't guaranteed to end in a NUL, so the length is asked
    // for separately.
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) {
        clearException(env);
        return {};
    }
    std::string out = utf16ToUtf8(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(length));
    // Comes after the conversion has copied the text, since the units are invalid from here on.
    env->ReleaseStringChars(text, units);
    return out;
}

// JNI wants class names with '/'; some callers write the dotted Java form.
std::string binaryName(const std::string& classPath) {
    std::string name = classPath;
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}

// Keeps no state of its own and looks up class and method anew on every call. True from call()
// means the method exists, not that it ran without an exception.
class JniBackend : public HostBackend {
public:
    const char* name() const override { return "jni"; }

    bool call(const MethodKey& key, const Signature& signature, const std::vector<HostValue>& args,
              HostValue& result) override {
        JNIEnv* env = environment();
        if (!env) return false;
        // Native threads don't return to Java between calls, so local references would pile up
        // without a frame. Two arguments ask for room for six: one string each, plus the class, a
        // returned string and some spare.
        if (env->PushLocalFrame(static_cast<jint>(args.size() + 4)) != 0) {
            clearException(env);
            return false;
        }
        const bool found = invoke(env, key, signature, args, result);
        // Frees every reference made in invoke. The answer survives because it has already been
        // copied into C++ types.
        env->PopLocalFrame(nullptr);
        return found;
    }

private:
    static bool invoke(JNIEnv* env, const MethodKey& key, const Signature& signature,
                       const std::vector<HostValue>& args, HostValue& result) {
        // A failed lookup leaves a NoClassDefFoundError or NoSuchMethodError pending: cleared
        // here, whatever the lookup returned, so the host never sees it.
        jclass hostClass = env->FindClass(binaryName(key.classPath).c_str());
        const bool classFailed = clearException(env);
        if (!hostClass || classFailed) return false;
        jmethodID method = env->GetStaticMethodID(hostClass, key.method.c_str(), key.signature.c_str());
        const bool methodFailed = clearException(env);
        if (!method || methodFailed) return false;

        // Starts zeroed, so an argument without a value is passed as 0 or null. Arguments must
        // match the signature in number and type: the virtual machine reads the union field the
        // signature names, whatever was stored.
        std::vector<jvalue> values(args.size());
        for (size_t i = 0; i < args.size(); ++i) {
            if (auto* flag = std::get_if<bool>(&args[i])) {
                values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
            } else if (auto* number = std::get_if<int32_t>(&args[i])) {
                values[i].i = *number;
            } else if (auto* text = std::get_if<std::string>(&args[i])) {
                values[i].l = newJavaString(env, *text);
                if (!values[i].l) {
                    clearException(env);
                    engine::log("host: could not pass a text to %s", key.describe().c_str());
                    return true;  // the method exists; it just wasn't called
                }
            }
        }
        const jvalue* argv = values.empty() ? nullptr : values.data();
        switch (signature.result) {
            case JniType::Void: env->CallStaticVoidMethodA(hostClass, method, argv); break;
            case JniType::Boolean: result = env->CallStaticBooleanMethodA(hostClass, method, argv) == JNI_TRUE; break;
            case JniType::Int: result = static_cast<int32_t>(env->CallStaticIntMethodA(hostClass, method, argv)); break;
            case JniType::String: {
                auto text = static_cast<jstring>(env->CallStaticObjectMethodA(hostClass, method, argv));
                // The string is read only with no exception pending. A null return leaves result
                // as it was.
                if (text && !env->ExceptionCheck()) result = readJavaString(env, text);
                break;
            }
        }
        if (clearException(env)) {
            engine::log("host: %s threw; its answer is dropped", key.describe().c_str());
            // A value returned alongside an exception has no meaning, so whatever the switch
            // stored is thrown away.
            result = std::monostate{};
        }
        return true;
    }
};

}  // namespace

bool isAvailable() { return true; }

void installBackend(void* javaVM) {
    // Stored before the backend is set, so the first call through it already finds the machine.
    gVirtualMachine.store(static_cast<JavaVM*>(javaVM));
    setBackend(std::make_shared<JniBackend>());
}

void* virtualMachine() { return gVirtualMachine.load(); }

// Works on the env it is given, so it suits native methods called from Java, which receive their
// own. A null env or text gives an empty string.
std::string stringFromJava(Env env, JString text) {
    if (!env) return {};
    return readJavaString(static_cast<JNIEnv*>(env), static_cast<jstring>(text));
}

}  // namespace platform::host::jni

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    platform::host::jni::installBackend(vm);
    // The same version environment() asks for in GetEnv; a version the machine doesn't support
    // would make loading the library fail.
    return JNI_VERSION_1_4;
}

#else  // no JDK at build time: the desktop and recording hosts still work

namespace platform::host::jni {

// The same functions exist in both builds, so callers compile and link unchanged and can ask
// isAvailable() instead.
bool isAvailable() { return false; }
// Only logs; a backend set earlier stays in place.
void installBackend(void*) { engine::log("host: this build has no JNI backend"); }
void* virtualMachine() { return nullptr; }
std::string stringFromJava(Env, JString) { return {}; }

}  // namespace platform::host::jni

#endif
