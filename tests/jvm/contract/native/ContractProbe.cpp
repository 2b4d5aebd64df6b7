// The native half of the JVM contract test's probe: the game's host calls on demand, a
// record of the notifications the callbacks post, and a view of the running game (clock,
// scene, settings, the engine view's state) for the driver that plays the host's renderer. Linked against the game's shared library so
// it sees the same host bridge, notification centre and profile the host activity talks to.
#include <jni.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/FacebookHelper.h"
#include "app/HostBridge.h"
#include "app/MetapsX.h"
#include "app/TapjoyX.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/AndroidGlue.h"
#include "engine/base/Clock.h"
#include "engine/base/Values.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "platform/host/HostCall.h"
#include "platform/host/HostText.h"
#include "profile/PlayerInfo.h"

namespace {

// JNI entry points of the Java class zvtest.Probe forward to the game's singletons and host
// bridge, converting strings through UTF-16 in both directions. setUp points storage at a given
// directory, drops the shared player and subscribes an observer to each watched name. The
// observers append one line per post to this vector, which takeNotifications copies into a Java
// array and then empties. No lock guards the vector, so posts and takeNotifications have to happen
// on the same thread. The other entries keep no state here.
std::vector<std::string> gNotifications;
// Its address is the observer's identity at the notification centre; the value itself is not read
// or written.
int gObserverTag;

// Names setUp subscribes to. A post under a name missing here leaves no trace in
// takeNotifications.
const char* const kWatched[] = {"givecoin",
                                "sponserpay_coin",
                                "facebook_login",
                                "reward_unityvideo_callback",
                                "quorv_login",
                                "migme_login",
                                "FacebookHelper_getaccesstoken",
                                "onCurrencyBalanceChanged",
                                "event_come_to_foreground"};

// Two lower-case digits per byte, so the bytes 0a ff become "0aff". A payload with line breaks or
// non-ASCII text therefore stays one plain token in the recorded line.
std::string hex(const std::string& bytes) {
    std::string out;
    // Two digits and the terminating zero snprintf writes.
    char two[3];
    // The unsigned type matters: where char is signed, the byte e3 would reach %x as ffffffe3 and
    // be cut to "ff" by the three-byte buffer.
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

// NewString takes UTF-16 with an explicit length. NewStringUTF would expect JNI's modified UTF-8,
// in which characters outside the basic plane are encoded differently from the standard UTF-8 the
// game uses.
jstring toJava(JNIEnv* env, const std::string& text) {
    const std::u16string units = platform::host::utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// A null Java string becomes an empty one here, because the JNI string functions must not be given
// null.
std::string fromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    // The units need not end in a zero, which is why the length travels with them into the
    // conversion.
    const jchar* units = env->GetStringChars(text, nullptr);
    std::string out =
        platform::host::utf16ToUtf8(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(length));
    // Has to come after the conversion has built its own string, since the units are invalid from
    // here on. Leaving it out would keep the JVM's copy or pin alive.
    env->ReleaseStringChars(text, units);
    return out;
}

}  // namespace

// Pastes the name into the symbol the JVM looks up: PROBE(jint, cocoa) defines
// Java_zvtest_Probe_cocoa. extern "C" keeps C++ from mangling it. A method name containing an
// underscore would not resolve this way, as JNI spells that character _1.
#define PROBE(ret, name) extern "C" JNIEXPORT ret JNICALL Java_zvtest_Probe_##name

PROBE(void, setUp)(JNIEnv* env, jclass, jstring dataDir) {
    const std::string dir = fromJava(env, dataDir);
    engine::FileUtils::getInstance()->setWritablePath(dir);
    // Must follow setWritablePath: the store opens at the path FileUtils reports, not at the raw
    // argument.
    engine::UserDefault::reopenAt(engine::FileUtils::getInstance()->getWritablePath());
    PlayerInfo::purgeSharedPlayerInfo();
    for (const char* name : kWatched) {
        const std::string watched = name;
        // The lambda holds its own copy of the name, because the loop's string is gone by the time
        // a post arrives.
        engine::NotificationCenter::getInstance()->addObserver(&gObserverTag, watched, [watched](engine::Ref* object) {
            std::string line = watched;
            // The payload's dynamic type picks the suffix: an Integer 5 posted as givecoin gives
            // "givecoin=int:5", a String "ab" gives "givecoin=str:6162". A null object or another
            // type leaves the bare name, since both casts yield null.
            if (auto* number = dynamic_cast<engine::Integer*>(object))
                line += "=int:" + std::to_string(number->getValue());
            if (auto* text = dynamic_cast<engine::String*>(object)) line += "=str:" + hex(text->getString());
            gNotifications.push_back(line);
        });
    }
}

// Returns the lines in posting order. A second call with no post in between gives an empty array,
// not null.
PROBE(jobjectArray, takeNotifications)(JNIEnv* env, jclass) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(gNotifications.size()), stringClass, nullptr);
    for (size_t i = 0; i < gNotifications.size(); ++i) {
        jstring line = toJava(env, gNotifications[i]);
        env->SetObjectArrayElement(out, static_cast<jsize>(i), line);
        // The array holds its own reference by now. Freeing the local one each round keeps a long
        // record from filling the local reference table within this single call.
        env->DeleteLocalRef(line);
    }
    gNotifications.clear();
    return out;
}

PROBE(jint, cocoa)(JNIEnv*, jclass) { return PlayerInfo::sharedPlayerInfo()->getCocoa(); }

PROBE(jstring, backendName)(JNIEnv* env, jclass) {
    platform::host::HostBackend* backend = platform::host::currentBackend();
    return toJava(env, backend ? backend->name() : "none");
}

PROBE(jstring, getBundleString)(JNIEnv* env, jclass, jstring key, jint size) {
    // The 'x' filling makes bytes the callee did not write visible in the result. The buffer is
    // read back as a C string, so the callee must place a terminator within size bytes whether or
    // not the key is found.
    std::vector<char> buffer(static_cast<size_t>(size), 'x');
    const bool found = Ovantis::getBundleString(fromJava(env, key).c_str(), buffer.data(), buffer.size());
    // The flag and the text travel in one string: a found value "7" comes back as "true|7".
    return toJava(env, std::string(found ? "true|" : "false|") + buffer.data());
}

PROBE(jboolean, getBundleBoolean)(JNIEnv* env, jclass, jstring key) {
    return Ovantis::getBundleBoolean(fromJava(env, key).c_str()) ? JNI_TRUE : JNI_FALSE;
}

PROBE(jstring, getUDID)(JNIEnv* env, jclass) {
    char buffer[64];
    Ovantis::getUDID(buffer);
    return toJava(env, buffer);
}

PROBE(jstring, getUDIDFromNativeThread)(JNIEnv* env, jclass) {
    std::string answer = "not called";
    // A fresh std::thread is not attached to the JVM, so this exercises the bridge from a thread
    // that has no JNIEnv yet. The join finishes before answer is read, which also keeps the
    // captured reference valid.
    std::thread([&answer] { answer = Ovantis::getUDID(); }).join();
    return toJava(env, answer);
}

// Makes two bridge calls per round inside one native call. Local references the bridge left behind
// would pile up here, because the JVM frees them when the native method returns. The result equals
// count if each id came back non-empty; a count of zero or less gives 0.
PROBE(jint, manyCalls)(JNIEnv*, jclass, jint count) {
    int answered = 0;
    for (jint i = 0; i < count; ++i) {
        Ovantis::logEvent("loop", static_cast<int>(i));
        if (!Ovantis::getUDID().empty()) ++answered;
    }
    return answered;
}

PROBE(jstring, getFacebookToken)(JNIEnv* env, jclass) { return toJava(env, Ovantis::getFacebookToken()); }
PROBE(jboolean, isConnectedInternet)(JNIEnv*, jclass) { return Ovantis::isConnectedInternet() ? JNI_TRUE : JNI_FALSE; }
PROBE(jboolean, isWebViewShowing)(JNIEnv*, jclass) { return Ovantis::isWebViewShowing() ? JNI_TRUE : JNI_FALSE; }
PROBE(void, logEvent)(JNIEnv* env, jclass, jstring name) { Ovantis::logEvent(fromJava(env, name).c_str()); }

PROBE(void, logEventValue)(JNIEnv* env, jclass, jstring name, jstring value) {
    // Both temporary strings live until the end of this statement, so the pointers are valid
    // during the call and no longer.
    Ovantis::logEvent(fromJava(env, name).c_str(), fromJava(env, value).c_str());
}

PROBE(void, logEventNumber)(JNIEnv* env, jclass, jstring name, jint number) {
    Ovantis::logEvent(fromJava(env, name).c_str(), static_cast<int>(number));
}

PROBE(void, showLocalNotification)(JNIEnv* env, jclass, jstring message, jint delay, jint id) {
    Ovantis::showLocalNotification(fromJava(env, message).c_str(), delay, id);
}

PROBE(void, getMultiplayerMatch)(JNIEnv*, jclass, jint a, jint b, jboolean flag) {
    Ovantis::getMultiplayerMatch(a, b, flag == JNI_TRUE);
}

PROBE(void, openFBSession)(JNIEnv*, jclass, jboolean allow) {
    FacebookHelper::sharedHelper()->openFBSession(allow == JNI_TRUE);
}

PROBE(void, showCBAds)(JNIEnv*, jclass) { Ovantis::showCBAds(); }
PROBE(void, share)(JNIEnv*, jclass) { Ovantis::share(); }
PROBE(void, poll)(JNIEnv*, jclass) { Ovantis::poll(); }
PROBE(void, tapjoyPause)(JNIEnv*, jclass) { TapjoyX::onPause(); }
PROBE(void, metapsShowOffer)(JNIEnv*, jclass) { MetapsX::showOffer(); }
PROBE(jboolean, exceptionPending)(JNIEnv* env, jclass) { return env->ExceptionCheck(); }

// --- The running game, as the engine view drives it ------------------------------------------
PROBE(void, useVirtualClock)(JNIEnv*, jclass, jdouble epochSeconds) { engine::Clock::setVirtual(epochSeconds); }
PROBE(void, advanceClock)(JNIEnv*, jclass, jdouble seconds) { engine::Clock::advance(seconds); }
PROBE(jint, applicationsCreated)(JNIEnv*, jclass) { return engine::android::applicationsCreated(); }
PROBE(jint, surfacesCreated)(JNIEnv*, jclass) { return engine::android::surfacesCreated(); }
PROBE(jstring, rendererName)(JNIEnv* env, jclass) { return toJava(env, engine::android::rendererName()); }
PROBE(jlong, totalFrames)(JNIEnv*, jclass) {
    return static_cast<jlong>(engine::Director::getInstance()->getTotalFrames());
}
PROBE(jdouble, lastFrameDelta)(JNIEnv*, jclass) { return engine::Director::getInstance()->getDeltaTime(); }
PROBE(jfloat, visibleWidth)(JNIEnv*, jclass) { return engine::Director::getInstance()->getVisibleSize().width; }

PROBE(jstring, runningScene)(JNIEnv* env, jclass) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Answers with the scene's class name, so the driver can tell screens apart without holding a
    // native pointer.
    return toJava(env, scene ? scene->getClassName() : "none");
}

PROBE(jint, settingInt)(JNIEnv* env, jclass, jstring key, jint fallback) {
    return engine::UserDefault::getInstance()->getIntegerForKey(fromJava(env, key), fallback);
}

// The game's sound as the game asks for it, through the engine's audio: the phone library plays
// it through the host's player.
PROBE(void, playMusic)(JNIEnv* env, jclass, jstring name, jboolean loop) {
    engine::AudioEngine::getInstance()->playBackgroundMusic(fromJava(env, name), loop == JNI_TRUE);
}
// Pause, resume and stop take no name or id: they act on the engine's background music as a whole.
PROBE(void, pauseMusic)(JNIEnv*, jclass) { engine::AudioEngine::getInstance()->pauseBackgroundMusic(); }
PROBE(void, resumeMusic)(JNIEnv*, jclass) { engine::AudioEngine::getInstance()->resumeBackgroundMusic(); }
PROBE(void, stopMusic)(JNIEnv*, jclass) { engine::AudioEngine::getInstance()->stopBackgroundMusic(); }
PROBE(jboolean, musicPlaying)(JNIEnv*, jclass) {
    return engine::AudioEngine::getInstance()->isBackgroundMusicPlaying() ? JNI_TRUE : JNI_FALSE;
}
PROBE(jint, playEffect)(JNIEnv* env, jclass, jstring name) {
    return jint(engine::AudioEngine::getInstance()->playEffect(fromJava(env, name)));
}
PROBE(void, setMusicVolume)(JNIEnv*, jclass, jfloat volume) {
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(volume);
}
