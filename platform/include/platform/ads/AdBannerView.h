// The banner ad view's stand-in: a node for one ad unit, aligned to the top or the bottom of
// the screen, that "loads" an ad when asked. On a phone the ad network draws into it; here it
// keeps its unit and state so a run can be checked, and while an ad is loaded and the view is
// shown it draws a placeholder banner (a dark strip reading "Ad") so a desktop run shows where
// the ad sits; hiding the view removes the strip. It stays empty when the unit is empty.
// Leans on engine::Node, engine::LayerColor, engine::Label and engine::Director (the visible area).
#pragma once

#include <string>

#include "engine/core/Node.h"

namespace platform::ads {

class AdBannerView : public engine::Node {
public:
    enum class Alignment { Top, Bottom };

    // A view for `unitId` (may be empty: such a view never loads). Autoreleased.
    static AdBannerView* create(const std::string& unitId);
    bool initWithUnit(const std::string& unitId);
    const char* getClassName() const override { return "AdBannerView"; }

    // Moves the banner to the top or bottom edge of the visible area, centred.
    void setVerticalAlignment(Alignment alignment);
    Alignment getVerticalAlignment() const { return alignment_; }
    // Asks for an ad; false (with a log line) when the view has no unit.
    bool loadAd();
    bool isLoaded() const { return loaded_; }
    // Hidden: the placeholder goes; shown again: it comes back when an ad is loaded.
    void setVisible(bool visible) override;
    const std::string& getUnitId() const { return unitId_; }

    // Banner size in design units (a phone banner of 320 x 50 points on the 2048-high design).
    static constexpr float kWidth = 1280;
    static constexpr float kHeight = 200;
    // The placeholder strip's tag among the view's children (its label is the strip's child).
    static constexpr int kPlaceholderTag = 1;
    static constexpr const char* kPlaceholderText = "Ad";

private:
    AdBannerView() = default;
    // Adds or removes the placeholder to match "loaded and visible".
    void updatePlaceholder();
    std::string unitId_;
    Alignment alignment_ = Alignment::Bottom;
    bool loaded_ = false;
};

}  // namespace platform::ads
