// The diagnostics overlay the splash shows when the host bundle says "SdkInfo": over a dark
// veil, one caption and value per bundle setting of the outside services (supported or not, or
// the id the build carries), then the addresses of the leaderboard, redeem and event services.
// Leans on the host bridge (bundle settings) and the three clients' getURL.
#pragma once

#include <string>

#include "engine/nodes/LayerColor.h"

namespace Ovantis {

class SdkInfoLayer : public engine::LayerColor {
public:
    static constexpr int kVeilAlpha = 200;
    static constexpr const char* kFont = "Arial";
    static constexpr const char* kSupported = "Supported";
    static constexpr const char* kUnsupported = "Unsupported";
    static constexpr const char* kAbsent = "---";

    ZV_CREATE_FUNC(SdkInfoLayer)
    bool init() override;
    const char* getClassName() const override { return "SdkInfoLayer"; }

    // The text size: 30 design units on a screen taller than 1024, else 60.
    static float fontSize(float visibleHeight) { return visibleHeight > 1024 ? 30.0f : 60.0f; }

private:
    SdkInfoLayer() = default;
    // A label centred at `offset` line units below the top; none when no font is found.
    void addLine(const std::string& text, float offset, const engine::Color3B& colour);
    float size_ = 30;
    float lineHeight_ = 0;
};

}  // namespace Ovantis
