// Menus and their items.
#include "engine/ui/Menu.h"

#include "engine/nodes/Sprite.h"

namespace engine {
namespace {
// Turns touches on a menu into highlighted items and callbacks. Menu follows one touch at a time:
// the touched item is held in selectedItem_, the highlight moves with the finger, and a release
// over the highlighted item calls activate. The held item is retained, and its parent is checked
// before use, because items can be removed during a touch. The item classes differ in how they
// show their state: MenuItemSprite switches between child pictures, while MenuItemLabel changes
// scale and colour.
constexpr int kNormalTag = 0x4e6f726d;
constexpr int kSelectedTag = 0x53656c65;
constexpr int kDisabledTag = 0x44697361;
constexpr float kLabelZoom = 1.2f;
}  // namespace

// --- MenuItem ----------------------------------------------------------------------------------

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    return createWithInit(item, item->initWithCallback(std::move(callback)));
}

bool MenuItem::initWithCallback(Callback callback) {
    callback_ = std::move(callback);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (and the menu); keep it alive until the call returns.
    retain();
    // Calling a copy lets the callback set another callback on the item without destroying the one
    // that is running.
    Callback callback = callback_;
    callback(this);
    release();
}

void MenuItem::describe(NodeDump& dump) const {
    dump.field("enabled", enabled_);
    dump.field("selected", selected_);
}

// --- MenuItemSprite ----------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    return createWithInit(item, item->initWithImages(normal, selected, disabled, std::move(callback)));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback) {
    // The normal picture is the only required one; updateLook falls back to it when another is
    // absent.
    if (!normal) return false;
    initWithCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (slot == image) return;
    Node* old = slot;
    // The slot changes before inUse runs, so the old picture is compared with the new set of
    // looks. If normal and selected share a picture and selected gets another, the old one stays
    // because normal_ still points to it.
    slot = image;
    // The same picture may serve as another look too: it stays while any look shows it.
    auto inUse = [this](const Node* n) { return n == normal_ || n == selected_ || n == disabled_; };
    if (old && !inUse(old)) removeChild(old, true);
    // A picture that is already a child serves another look, so it keeps its place and its first
    // tag.
    if (!image || image->getParent() == this) return;
    image->removeFromParentAndCleanup(false);
    addChild(image, 0, tag);
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(0, 0);
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalTag);
    // Only the normal picture sets the item's size; the other looks don't change it.
    if (normal_) setContentSize(normal_->getContentSize());
    updateLook();
}
void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selected_, image, kSelectedTag);
    updateLook();
}
void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, kDisabledTag);
    updateLook();
}

// Shows one picture and hides the others. A disabled item without a disabled picture shows the
// normal one, even while selected. Comparing pointers keeps a picture shared by several looks
// visible when any of them is chosen.
void MenuItemSprite::updateLook() {
    Node* shown = normal_;
    if (!isEnabled() && disabled_) {
        shown = disabled_;
    } else if (isEnabled() && isSelected() && selected_) {
        shown = selected_;
    }
    for (Node* image : {normal_, selected_, disabled_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::setEnabled(bool enabled) {
    // The base class stores the state first, because updateLook reads it back through isEnabled.
    // selected and unselected follow the same order.
    MenuItem::setEnabled(enabled);
    updateLook();
}
void MenuItemSprite::selected() {
    MenuItem::selected();
    updateLook();
}
void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateLook();
}

// --- MenuItemImage ----------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    // An empty file name means the look is absent. For the normal picture that makes
    // initWithImages fail.
    auto picture = [](const std::string& file) -> Node* { return file.empty() ? nullptr : Sprite::create(file); };
    auto* item = new MenuItemImage();
    return createWithInit(item, item->initWithImages(picture(normalFile), picture(selectedFile), picture(disabledFile),
                                                     std::move(callback)));
}

// --- MenuItemLabel -----------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    auto* item = new MenuItemLabel();
    return createWithInit(item, item->initWithLabel(label, std::move(callback)));
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
    if (!label) return false;
    initWithCallback(std::move(callback));
    label_ = label;
    // Remembers the label's own colour so that setEnabled can bring it back.
    colorWhenEnabled_ = label->getColor();
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(0, 0);
    addChild(label);
    setContentSize(label->getContentSize());
    return true;
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    disabledColor_ = color;
    if (!isEnabled()) label_->setColor(color);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Needed for more than speed: disabling twice would save the disabled colour as
    // colorWhenEnabled_, and enabling would then never restore the real one.
    if (enabled == isEnabled()) return;
    if (enabled) {
        label_->setColor(colorWhenEnabled_);
    } else {
        // Read at this moment rather than at creation, so a colour given to the label since then
        // survives being disabled.
        colorWhenEnabled_ = label_->getColor();
        label_->setColor(disabledColor_);
    }
    MenuItem::setEnabled(enabled);
}

void MenuItemLabel::selected() {
    if (!isEnabled()) return;
    MenuItem::selected();
    setScale(kLabelZoom);
}

void MenuItemLabel::unselected() {
    // Unlike selected, this has no enabled check, so an item disabled while held still returns to
    // its normal scale.
    MenuItem::unselected();
    setScale(1);
}

// --- Menu --------------------------------------------------------------------------------------

Menu* Menu::create() {
    auto* menu = new Menu();
    return createWithInit(menu, menu->init());
}

Menu* Menu::createWithItems(std::initializer_list<MenuItem*> items) {
    Menu* menu = create();
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

bool Menu::init() {
    Layer::init();
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool Menu::onScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Hidden and disabled items are passed over, so a touch can reach an enabled item beneath them.
// Children that aren't menu items are ignored.
MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const auto& children = getChildren();
    // The item drawn on top wins where items overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(touch->getLocation())) return item;
    }
    return nullptr;
}

// The held item is retained: the menu may be rebuilt while the finger is down, and what is
// left of the touch then must reach neither a freed item nor one that is no longer ours.
void Menu::hold(MenuItem* item) { assignRetained(selectedItem_, item); }

// False when nothing is held and also when the held item has left this menu; such an item gets no
// further calls.
bool Menu::holdsOwnItem() const { return selectedItem_ && selectedItem_->getParent() == this; }

Menu::~Menu() { hold(nullptr); }

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while one is tracked, since there is only one selectedItem_.
    if (tracking_ || !enabled_ || !onScreen()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    hold(item);
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* under = itemForTouch(touch);
    if (under == selectedItem_) return;
    if (holdsOwnItem()) selectedItem_->unselected();
    // May hold null: the touch stays tracked with nothing highlighted, and sliding onto an item
    // highlights it. The item activated in the end can therefore differ from the one first
    // pressed.
    hold(under);
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    // Cleared before the callback can run, so the menu is ready for a new touch whatever the
    // callback does.
    tracking_ = false;
    if (!holdsOwnItem()) {
        hold(nullptr);
        return;
    }
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;  // our reference passes to `item`
    item->unselected();
    if (itemForTouch(touch) == item) item->activate();  // released inside the item it pressed
    // Uses the local pointer, not a member, because the callback may have destroyed the menu. This
    // balances the reference taken by hold.
    item->release();
}

void Menu::onTouchCancelled(Touch*) {
    if (!tracking_) return;
    tracking_ = false;
    if (holdsOwnItem()) selectedItem_->unselected();
    hold(nullptr);
}

void Menu::onExit() {
    // No end of the touch may arrive once the menu is off the scene; a tracking_ left true would
    // make onTouchBegan refuse every later touch.
    if (tracking_) onTouchCancelled(nullptr);
    Layer::onExit();
}

}  // namespace engine
