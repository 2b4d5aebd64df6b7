// The language screen: five rows, one per language, each a label over a framed button. Choosing
// a row hands the language's push code to the host, switches the text table and goes on to the
// title screen. Shown at the first start and reachable again from the settings menu's choice.
// Leans on StaticData, Global (sheets, labels, visible area), the host bridge and the engine's
// menu, nine-slice sprite and label nodes.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

namespace engine {
class Ref;
}

// The layer of the language screen.
class Language : public engine::Layer {
public:
    ZV_CREATE_FUNC(Language)
    bool init() override;
    const char* getClassName() const override { return "Language"; }

    // Row heights from the top row down, in design units.
    static constexpr float kRowY[5] = {1600, 1300, 1000, 700, 400};
    static constexpr float kButtonWidth = 900;
    static constexpr float kButtonHeight = 200;
    static constexpr float kLabelSize = 120;
    static constexpr float kLabelMargin = 40;  // design units kept free at each end of a button
    static constexpr int kMenuTag = 100;

    // A press on the row with `tag` (1 English, 2 Vietnamese, 3 Malay, 4 Thai, 5 Bahasa
    // Indonesia): push code to the host, text table switched, then the title screen. Any other
    // tag changes nothing but still goes on.
    void onLanguageChosen(int tag);

protected:
    Language() = default;
};

class LanguageScene : public engine::Scene {
public:
    // A new scene holding one Language layer.
    static LanguageScene* scene();
    ZV_CREATE_FUNC(LanguageScene)
    bool init() override;
    const char* getClassName() const override { return "LanguageScene"; }

protected:
    LanguageScene() = default;
};
