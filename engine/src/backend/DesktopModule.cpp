// Loading the desktop module (see DesktopModule.h), and the engine's side of its two entries.
#include "backend/DesktopModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>

#include "audio/AudioBackend.h"
#include "engine/backend/DesktopWindow.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "render/gles2/GLES2Renderer.h"

#ifndef ZV_DESKTOP_MODULE
#define ZV_DESKTOP_MODULE "libzv_desktop.so"
#endif

namespace engine {
namespace {

constexpr const char* kModuleName = "libzv_desktop.so";

// One name from each part of the engine the module calls back into. Naming them here keeps them
// in every program that can load the module: a program takes from a static library only what
// it refers to itself, and the module could not be loaded into one without them. (The tests of
// the window and of the mixer load it into programs that use neither on their own.)
[[gnu::used]] const auto kModuleCallsBack =
    std::make_tuple(&typeid(gles2::GLES2Renderer), &Director::getInstance, &Application::getInstance,
                    &TouchDispatcher::touchBegan, &KeypadDispatcher::dispatchBack, &fitWindowToScreen, &log);

using DesktopRunEntry = decltype(&zv_desktop_run);
using MixerEntry = decltype(&zv_desktop_make_mixer);

// Beside the running program first (an installed game), else where the build put it.
void* loadModule() {
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    std::string error;
    if (length > 0) {
        self.resize(size_t(length));
        const std::string beside = self.substr(0, self.rfind('/') + 1) + kModuleName;
        if (access(beside.c_str(), F_OK) == 0) {
            if (void* module = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
            error = dlerror();
        }
    }
    if (void* module = dlopen(ZV_DESKTOP_MODULE, RTLD_NOW | RTLD_LOCAL)) return module;
    if (error.empty()) error = dlerror();
    log("desktop: the window and sound module can't be loaded: %s", error.c_str());
    return nullptr;
}

// Loaded once and kept for the whole run (the window, the mixer and SDL live in it).
void* module() {
    static void* const loaded = loadModule();
    return loaded;
}

template <typename Entry> Entry entry(const char* name) {
    void* found = module() ? dlsym(module(), name) : nullptr;
    if (module() && !found) log("desktop: the window and sound module has no %s", name);
    return reinterpret_cast<Entry>(found);
}

}  // namespace

int runDesktop(const DesktopOptions& options, const std::function<bool()>& launch) {
    auto run = entry<DesktopRunEntry>("zv_desktop_run");
    return run ? run(&options, &launch) : 2;
}

std::unique_ptr<AudioBackend> makeMixerAudioBackend() {
    auto make = entry<MixerEntry>("zv_desktop_make_mixer");
    return std::unique_ptr<AudioBackend>(make ? make() : nullptr);
}

}  // namespace engine
