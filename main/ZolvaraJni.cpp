// The phone library's own entry points: the host's engine view (class
// com.quorvel.morvax.lib.ZolvaraRenderer) calls these natives from its renderer thread, and they
// forward to the engine's phone glue. The game registers its application object here, so the
// first surface launches AppDelegate. The host-bridge natives and JNI_OnLoad come with the game
// and platform libraries linked in whole. Leans on jni.h, engine/backend/AndroidGlue, the host's sound player and AppDelegate.
#include <jni.h>

#include "app/AppDelegate.h"
#include "app/DataDirectory.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/AndroidGlue.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "platform/host/HostSound.h"

#ifndef ZV_DEFAULT_RESOURCES
#define ZV_DEFAULT_RESOURCES "Resources"
#endif

namespace {

void registerGame() {
    if (engine::android::hasApplicationFactory()) return;
    engine::android::setApplicationFactory([]() -> engine::Application* { return new AppDelegate(); });
    // The music and the effects play through the host activity's own player.
    engine::AudioEngine::useBackend(platform::host::makeHostSoundBackend());
    // A host that did not point the engine at its assets (the root is still the working
    // directory) gets the ones this build generated.
    auto* files = engine::FileUtils::getInstance();
    if (files->getResourceRoot() == ".") files->setResourceRoot(ZV_DEFAULT_RESOURCES);
    // Likewise the saved data, unless the host named its place first.
    if (!files->hasWritablePath()) files->setWritablePath(DataDirectory::defaultPath());
}

}  // namespace

#define ZV_RENDERER_NATIVE(ret, name) \
    extern "C" JNIEXPORT ret JNICALL Java_com_quorvel_morvax_lib_ZolvaraRenderer_##name

ZV_RENDERER_NATIVE(void, nativeInit)(JNIEnv*, jclass, jint width, jint height) {
    registerGame();
    if (!engine::android::surfaceCreated(width, height)) engine::log("android: the surface brought no running game");
}

ZV_RENDERER_NATIVE(void, nativeOnSurfaceChanged)(JNIEnv*, jclass, jint width, jint height) {
    engine::android::surfaceChanged(width, height);
}

ZV_RENDERER_NATIVE(void, nativeRender)(JNIEnv*, jclass) { engine::android::renderFrame(); }

ZV_RENDERER_NATIVE(void, nativeTouchesBegin)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    engine::android::touchBegan(id, x, y);
}

ZV_RENDERER_NATIVE(void, nativeTouchesMove)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    engine::android::touchMoved(id, x, y);
}

ZV_RENDERER_NATIVE(void, nativeTouchesEnd)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    engine::android::touchEnded(id, x, y);
}

ZV_RENDERER_NATIVE(void, nativeTouchesCancel)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    engine::android::touchCancelled(id, x, y);
}

ZV_RENDERER_NATIVE(jboolean, nativeKeyDown)(JNIEnv*, jclass, jint keyCode) {
    return engine::android::keyDown(keyCode) ? JNI_TRUE : JNI_FALSE;
}

ZV_RENDERER_NATIVE(void, nativeOnPause)(JNIEnv*, jclass) { engine::android::pause(); }

ZV_RENDERER_NATIVE(void, nativeOnResume)(JNIEnv*, jclass) { engine::android::resume(); }
