// The one application object of the program: the engine calls it at launch, when the program
// goes to the background and when it comes back. The game derives its own.
#pragma once

namespace engine {

class Application {
public:
    // The notification the engine posts after the foreground handler has run.
    static constexpr const char* kComeToForegroundEvent = "event_come_to_foreground";

    Application();
    virtual ~Application();
    // The application object alive now, or none.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // What the platform calls: the handler, then (for the foreground) the engine's event.
    void enterBackground();
    void enterForeground();
};

}  // namespace engine
