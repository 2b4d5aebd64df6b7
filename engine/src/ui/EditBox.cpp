// The edit box: focus by touch, typing through the text-input dispatcher, UTF-8 aware limits.
#include "engine/ui/EditBox.h"

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"

namespace engine {
namespace {
constexpr const char* kDefaultFont = "Arial";
constexpr float kDefaultFontSize = 60;
constexpr float kTextInset = 30;  // design units between the box's left edge and the text

// Length of the UTF-8 sequence that starts with `lead`; 1 for bytes that can't start one.
size_t sequenceLength(unsigned char lead) {
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so 2; 0xE2 >> 4 is 0xe, so
    // 3; 0xF0 >> 3 is 0x1e, so 4. A stray continuation byte such as 0x80 matches none of them.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xe) return 3;
    if ((lead >> 3) == 0x1e) return 4;
    return 1;
}

// Byte offsets where each character starts, plus the end.
std::vector<size_t> characterStarts(const std::string& utf8) {
    // Holds one entry more than there are characters: "" gives {0}, and the bytes 61 C3 A9 give
    // {0, 1, 3}.
    std::vector<size_t> starts;
    size_t i = 0;
    while (i < utf8.size()) {
        starts.push_back(i);
        size_t length = sequenceLength(static_cast<unsigned char>(utf8[i]));
        // A sequence cut short or with a bad continuation counts its lead byte alone.
        for (size_t k = 1; k < length; ++k)
            if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xc0) != 0x80) length = 1;
        // The length is at least 1 even for broken input, so the loop always reaches the end.
        i += length;
    }
    starts.push_back(utf8.size());
    return starts;
}
}  // namespace

size_t EditBox::characterCount(const std::string& utf8) { return characterStarts(utf8).size() - 1; }

std::string EditBox::firstCharacters(const std::string& utf8, size_t characters) {
    std::vector<size_t> starts = characterStarts(utf8);
    // Asking for as many characters as there are, or more, returns the whole string. For 61 C3 A9
    // the starts are {0, 1, 3}: 2 characters return everything, 1 cuts at byte 1.
    if (characters + 1 >= starts.size()) return utf8;
    return utf8.substr(0, starts[characters]);
}

EditBox* EditBox::create(const Size& size, Node* background) {
    auto* box = new EditBox();
    return createWithInit(box, box->initWithSize(size, background));
}

bool EditBox::initWithSize(const Size& size, Node* background) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(size);
    if (background) {
        background_ = background;
        background->setAnchorPoint(Vec2(0, 0));
        background->setPosition(0, 0);
        background->setContentSize(size);
        addChild(background, -1);
    }
    label_ =
        Label::createWithTTF("", kDefaultFont, kDefaultFontSize, Size(), TextHAlignment::LEFT, TextVAlignment::CENTER);
    // The box still works without a label: text_ and the limit are kept up, and the methods that
    // touch label_ check it first.
    if (label_) {
        label_->setAnchorPoint(Vec2(0, 0.5f));
        label_->setPosition(kTextInset, size.height / 2);
        addChild(label_, 1);
    }
    refreshLabel();
    return true;
}

EditBox::~EditBox() = default;

// The placeholder goes only into the label, never into text_, so the text stays empty while the
// hint is showing. Call this after changing either string or either colour.
void EditBox::refreshLabel() {
    if (!label_) return;
    bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setColor(empty ? placeholderColor_ : fontColor_);
}

void EditBox::setText(const std::string& utf8) {
    std::string text = utf8;
    // Line breaks go before the cut, so they don't use up the limit: with a limit of 3, "a\nbcd"
    // becomes "abc".
    if (inputMode_ == InputMode::SINGLE_LINE) std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    text_ = maxLength_ > 0 ? firstCharacters(text, static_cast<size_t>(maxLength_)) : text;
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& utf8) {
    placeholder_ = utf8;
    refreshLabel();
}

void EditBox::setMaxLength(int characters) {
    maxLength_ = characters;
    // Runs the present text through the new limit at once. Zero or a negative limit means none;
    // raising the limit doesn't bring back characters already cut.
    setText(text_);
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    if (!label_) return;
    label_->setFontName(fontName);
    label_->setFontSize(fontSize);
}

void EditBox::setTouchPriority(int priority) {
    // Kept for the next onEnter as well, since a box outside the scene has no handler to update.
    touchPriority_ = priority;
    auto& touches = Director::getInstance()->getTouchDispatcher();
    if (touches.isRegistered(this)) touches.setPriority(this, priority);
}

// The dispatcher's focus is the only record of editing; the box keeps no flag that could disagree
// with it.
bool EditBox::isEditing() const { return Director::getInstance()->getTextInputDispatcher().getFocus() == this; }

void EditBox::beginEditing() { Director::getInstance()->getTextInputDispatcher().setFocus(this); }

void EditBox::endEditing() { Director::getInstance()->getTextInputDispatcher().clearFocus(this); }

bool EditBox::onTouchBegan(Touch* touch) {
    // A hidden ancestor hides the box too, so the whole parent chain is checked. This returns
    // before the hit test and so leaves the focus alone.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!hitTest(touch->getLocation())) {
        endEditing();  // touching elsewhere puts the keyboard away
        return false;
    }
    return true;
}

void EditBox::onTouchEnded(Touch* touch) {
    // Editing starts on release, and only if the finger is still over the box.
    if (hitTest(touch->getLocation())) beginEditing();
}

void EditBox::insertText(const char* utf8) {
    std::string typed = utf8 ? utf8 : "";
    if (inputMode_ == InputMode::SINGLE_LINE && typed.find_first_of("\r\n") != std::string::npos) {
        returnPressed();
        return;
    }
    if (maxLength_ > 0) {
        // The min keeps the unsigned subtraction from wrapping. With a limit of 5 and 3 characters
        // present, room is 2 and "xyz" is cut to "xy"; in a full box nothing is left to add.
        size_t room =
            static_cast<size_t>(maxLength_) - std::min(characterCount(text_), static_cast<size_t>(maxLength_));
        typed = firstCharacters(typed, room);
    }
    if (typed.empty()) return;
    text_ += typed;
    refreshLabel();
}

void EditBox::deleteBackward() {
    if (text_.empty()) return;
    // Removes a whole character, not a byte: 61 C3 A9 counts 2 and shrinks to 61. The check for
    // empty text above keeps the count from wrapping below zero.
    text_ = firstCharacters(text_, characterCount(text_) - 1);
    refreshLabel();
}

void EditBox::returnPressed() {
    // Focus is given up before the callback, so a callback that starts editing again isn't undone
    // here.
    endEditing();
    if (onReturn_) {
        RefPtr<EditBox> self(this);  // the callback may remove the box
        onReturn_(this);
    }
}

void EditBox::onEnter() {
    Node::onEnter();
    Director::getInstance()->getTouchDispatcher().addTargetedHandler(this, touchPriority_, false);
}

void EditBox::onExit() {
    // Focus and touch handler are both dropped before the node leaves, undoing what onEnter and
    // editing set up.
    endEditing();
    Director::getInstance()->getTouchDispatcher().removeHandler(this);
    Node::onExit();
}

void EditBox::describe(NodeDump& dump) const {
    dump.field("text", text_);
    dump.field("placeholder", placeholder_);
    dump.field("maxLength", maxLength_);
    dump.field("editing", isEditing());
}

}  // namespace engine
