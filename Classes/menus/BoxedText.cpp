// Wrapped description texts that fit their box.
#include "menus/BoxedText.h"

#include "app/Global.h"
#include "engine/nodes/Label.h"

namespace {
// A smaller type is wrapped again across the whole box; below half the asked size the text is
// scaled instead, so a very long description stays whole rather than unreadably fine.
constexpr float kSmallestShare = 0.5f;
constexpr float kSizeStep = 0.95f;

float textHeight(const engine::Label* label) { return label->getLineCount() * label->getLineHeight(); }
}  // namespace

engine::Label* createBoxedText(const std::string& text, float fontSize, engine::Size box) {
    engine::Label* label = engine::Label::createWithTTF(text, Global::kLabelFont, fontSize, box,
                                                        engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    if (!label) return nullptr;
    // Scaling the wrapped text as a whole would narrow it too, leaving the rest of its column empty.
    while (textHeight(label) > box.height && label->getFontSize() * kSizeStep >= fontSize * kSmallestShare)
        label->setFontSize(label->getFontSize() * kSizeStep);
    if (textHeight(label) > box.height) label->setScale(box.height / textHeight(label));
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    return label;
}
