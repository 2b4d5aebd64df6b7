// A single-line text field: touching it gives it the keyboard focus (the platform's text input
// then types into it), Enter ("done") ends the editing. The text is limited to a number of
// characters (not bytes); the placeholder shows while it is empty.
#pragma once

#include <functional>
#include <string>

#include "engine/input/Touch.h"
#include "engine/core/Node.h"

namespace engine {

class Label;

class EditBox : public Node, public TouchHandler, public TextInputHandler {
public:
    enum class ReturnType { DEFAULT, DONE, SEND, SEARCH, GO };
    enum class InputMode { SINGLE_LINE, ANY };
    static constexpr int kDefaultTouchPriority = -128;

    // `background`: the box drawn under the text (usually a nine-slice sprite), stretched to `size`.
    static EditBox* create(const Size& size, Node* background);
    const char* getClassName() const override { return "EditBox"; }
    ~EditBox() override;

    void setText(const std::string& utf8);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& utf8);
    const std::string& getPlaceHolder() const { return placeholder_; }
    // 0 or less: no limit. Text already longer is cut at that many characters.
    void setMaxLength(int characters);
    int getMaxLength() const { return maxLength_; }
    void setFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color3B& color);
    void setFont(const std::string& fontName, float fontSize);
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }

    // Called when Enter ends the editing, with the text as it stands.
    void setReturnCallback(std::function<void(EditBox*)> callback) { onReturn_ = std::move(callback); }
    bool isEditing() const;
    void beginEditing();
    void endEditing();

    bool onTouchBegan(Touch* touch) override;
    const Node* touchNode() const override { return this; }
    void onTouchEnded(Touch* touch) override;
    void insertText(const char* utf8) override;
    void deleteBackward() override;
    void returnPressed() override;

    void onEnter() override;
    void onExit() override;
    void describe(NodeDump& dump) const override;

    // Characters (code points) in UTF-8 text; malformed bytes count one each.
    static size_t characterCount(const std::string& utf8);
    // The first `characters` characters of `utf8`, never cutting one in half.
    static std::string firstCharacters(const std::string& utf8, size_t characters);

protected:
    EditBox() = default;
    bool initWithSize(const Size& size, Node* background);

private:
    void refreshLabel();

    Node* background_ = nullptr;
    Label* label_ = nullptr;
    std::string text_;
    std::string placeholder_;
    int maxLength_ = 0;
    Color3B fontColor_ = Color3B::white();
    Color3B placeholderColor_{170, 170, 170};
    ReturnType returnType_ = ReturnType::DEFAULT;
    InputMode inputMode_ = InputMode::SINGLE_LINE;
    int touchPriority_ = kDefaultTouchPriority;
    std::function<void(EditBox*)> onReturn_;
};

}  // namespace engine
