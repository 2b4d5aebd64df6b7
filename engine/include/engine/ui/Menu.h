// Menus: a full-screen layer that finds the enabled item under a touch, shows it selected while
// held (following the finger from item to item) and activates it on release inside.
// Items report their sender to a callback. The menu's touch priority defaults to -128.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Layer.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback);
    const char* getClassName() const override { return "MenuItem"; }

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    // Runs the callback (when enabled), with this item as the sender.
    virtual void activate();
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // The item's touch area in world space.
    Rect rect() const { return getWorldBoundingBox(); }
    void describe(NodeDump& dump) const override;

protected:
    MenuItem() = default;
    bool initWithCallback(Callback callback);

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item made of up to three looks (any nodes, usually sprites): normal, selected, disabled.
// The item takes the size of the normal look; the others fall back to it when absent.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback) {
        return create(normal, selected, nullptr, std::move(callback));
    }
    const char* getClassName() const override { return "MenuItemSprite"; }

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

protected:
    MenuItemSprite() = default;
    bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);

private:
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateLook();
    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

// A sprite item made from picture files (resource names); the selected and disabled files may be "".
class MenuItemImage : public MenuItemSprite {
public:
    // None when the normal picture can't be loaded.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Callback callback) {
        return create(normalFile, selectedFile, "", std::move(callback));
    }
    const char* getClassName() const override { return "MenuItemImage"; }

protected:
    MenuItemImage() = default;
};

// An item that shows a label (any node with a colour): its colour when enabled, the disabled
// colour otherwise; it grows a little while held.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback);
    const char* getClassName() const override { return "MenuItemLabel"; }
    Node* getLabel() const { return label_; }
    void setDisabledColor(const Color3B& color);
    const Color3B& getDisabledColor() const { return disabledColor_; }
    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

protected:
    MenuItemLabel() = default;
    bool initWithLabel(Node* label, Callback callback);

private:
    Node* label_ = nullptr;
    Color3B colorWhenEnabled_;
    Color3B disabledColor_{126, 126, 126};
};

class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;

    static Menu* create();
    // A menu holding these items (nulls are skipped).
    static Menu* createWithItems(std::initializer_list<MenuItem*> items);
    const char* getClassName() const override { return "Menu"; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item being held, or none.
    MenuItem* getSelectedItem() const { return selectedItem_; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;
    ~Menu() override;

protected:
    Menu() = default;
    bool init() override;

private:
    MenuItem* itemForTouch(const Touch* touch) const;
    bool onScreen() const;
    void hold(MenuItem* item);
    bool holdsOwnItem() const;

    MenuItem* selectedItem_ = nullptr;  // retained while held
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
