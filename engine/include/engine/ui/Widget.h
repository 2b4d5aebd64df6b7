// UI-widget files (docs/formats/ui-widget.md): a tree of panels, images and labels built from
// JSON, with named keyframe actions. Panels are `Widget` nodes, images are sprites and labels are
// labels, each named as in the file, so `findWidget` finds any of them and a game can swap an
// image's frame. The root widget owns the file's actions, bound to the widgets of its own tree.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"

namespace engine {

namespace keyframes {
class Player;
}
class WidgetAction;

class Widget : public Node {
public:
    ZV_CREATE_FUNC(Widget)
    const char* getClassName() const override { return "Widget"; }
    ~Widget() override;

    // The action of this tree's file by name, or none.
    WidgetAction* getAction(const std::string& name) const;
    const std::string& getSourceFile() const { return sourceFile_; }

protected:
    Widget() = default;

private:
    friend class WidgetReader;
    std::string sourceFile_;
    std::map<std::string, RefPtr<WidgetAction>> actions_;
};

// The first node named `name` in the tree under `root` (root included), or none.
Node* findWidget(Node* root, const std::string& name);

class WidgetReader {
public:
    // Builds the tree of a widget file (loading its sheets first); none, with a log line, when
    // the file is missing or malformed. The newest tree built from a file is the one
    // `playAction(file, ...)` animates.
    static Widget* widgetFromFile(const std::string& file);
    // Plays an action of the newest tree built from `file` from its start; false when there is no
    // such tree or action.
    static bool playAction(const std::string& file, const std::string& actionName, bool loop = false);
    static WidgetAction* getAction(const std::string& file, const std::string& actionName);
    // The font of a label whose entry names none ("Arial" until a game sets its own).
    static void setDefaultFont(const std::string& fontName);
    static const std::string& getDefaultFont();
};

// A named keyframe action of a widget tree: play it once or looping from a chosen time, stop it.
class WidgetAction : public Ref {
public:
    const std::string& getName() const { return name_; }
    double getDuration() const { return duration_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool isLoop() const { return loop_; }
    // Starts again from `seconds` (0: the start), replacing a run in progress.
    void play(double fromSeconds = 0);
    void stop();
    bool isPlaying() const;
    // Puts every animated widget in its state at `seconds`.
    void applyAt(double seconds);
    ~WidgetAction() override;

private:
    friend class Widget;
    friend class WidgetReader;
    struct Tracks;
    WidgetAction();
    std::string name_;
    double duration_ = 0;
    bool loop_ = false;
    Widget* root_ = nullptr;  // not retained: the root owns the action
    std::unique_ptr<Tracks> tracks_;
    keyframes::Player* player_ = nullptr;  // the run in progress, owned by the action manager
};

// The container that holds widgets on a screen.
class TouchGroup : public Layer {
public:
    ZV_CREATE_FUNC(TouchGroup)
    const char* getClassName() const override { return "TouchGroup"; }
    void addWidget(Node* widget) { addChild(widget); }
    Node* getWidgetByName(const std::string& name) { return findWidget(this, name); }

protected:
    TouchGroup() = default;
};

}  // namespace engine
