// The content layer of the settings menu: fading it in or out fades everything it holds, and
// its back key is the menu's own (the owner says what it does).
#pragma once

#include <functional>

#include "engine/core/Layer.h"

class FadeLayer : public engine::Layer {
public:
    ZV_CREATE_FUNC(FadeLayer)
    bool init() override;
    const char* getClassName() const override { return "FadeLayer"; }

    // Stores the opacity and passes it on to every direct child (and what they hold), so a
    // fade of the layer fades the whole content with it.
    void setOpacity(uint8_t opacity) override;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    using engine::Layer::addChild;

    void setBackCallback(std::function<void()> callback) { onBack_ = std::move(callback); }
    void keyBackClicked() override;

protected:
    FadeLayer() = default;

private:
    std::function<void()> onBack_;
};
