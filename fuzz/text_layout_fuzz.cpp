// Fuzzing text layout with arbitrary bytes as the text (server names, typed names, translated
// tables): invalid UTF-8, control characters, Thai, combining marks, any length, in every game
// font, wrapped or not. The first bytes pick the font, the size, the box and the alignment.
// Every glyph must point into the text and lie in a line of the label.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "app/GameFonts.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Label.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    static const bool installed = (GameFonts::install(), true);
    (void)installed;
    if (size < 4) return 0;
    static const char* const kFonts[] = {"Arial", "Thonburi", "bradybun.ttf", "RadioLand.ttf", "sans-serif-bold"};
    const std::string font = kFonts[data[0] % 5];
    const float fontSize = 1.0f + data[1] % 160;
    const float boxWidth = data[2] < 64 ? 0.0f : (data[2] - 63) * 8.0f;
    const auto hAlign = static_cast<engine::TextHAlignment>(data[3] % 3);
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);

    engine::Label* label = engine::Label::createWithTTF(text, font, fontSize, engine::Size(boxWidth, 0), hAlign);
    if (label) {
        for (const auto& box : label->getGlyphBoxes()) {
            if (box.textOffset >= text.size()) std::abort();
            if (box.line >= label->getLineCount()) std::abort();
        }
        // The same label given a text of its own later, as an edit box does while typing.
        label->setString(text.substr(0, text.size() / 2));
        (void)label->getGlyphBoxes();
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
