// The application object's registration and the lifecycle entry points the platforms call.
#include "engine/core/Application.h"

#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/Touch.h"

namespace engine {
namespace {
Application* current = nullptr;
}

Application::Application() { current = this; }
Application::~Application() {
    if (current == this) current = nullptr;
}
Application* Application::getInstance() { return current; }

void Application::enterBackground() {
    // A finger on the glass when the program leaves never lifts as far as we hear: whatever it
    // was pressing or dragging is let go of first.
    Director::getInstance()->getTouchDispatcher().cancelAllTouches();
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    applicationWillEnterForeground();
    NotificationCenter::getInstance()->postNotification(kComeToForegroundEvent);
}

}  // namespace engine
