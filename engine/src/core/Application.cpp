// The application object's registration and the lifecycle entry points the platforms call.
#include "engine/core/Application.h"

#include "engine/events/NotificationCenter.h"

namespace engine {
namespace {
Application* current = nullptr;
}

Application::Application() { current = this; }
Application::~Application() {
    if (current == this) current = nullptr;
}
Application* Application::getInstance() { return current; }

void Application::enterBackground() { applicationDidEnterBackground(); }

void Application::enterForeground() {
    applicationWillEnterForeground();
    NotificationCenter::getInstance()->postNotification(kComeToForegroundEvent);
}

}  // namespace engine
