// Wrapped description texts that fit their box.
#include "menus/BoxedText.h"

#include "app/Global.h"
#include "engine/nodes/Label.h"

engine::Label* createBoxedText(const std::string& text, float fontSize, engine::Size box) {
    engine::Label* label = engine::Label::createWithTTF(text, Global::kLabelFont, fontSize, box,
                                                        engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    if (!label) return nullptr;
    const float textHeight = label->getLineCount() * label->getLineHeight();
    if (textHeight > box.height) label->setScale(box.height / textHeight);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    return label;
}
