// The internal banner, shown before the first battle of a run: entry 1 of the last event list,
// from what the event layer stored and cached (it sends no request of its own). Nothing to show
// (no entry, a picture not in the cache, an item the player owns) closes it at once. Closing
// posts "InternalBannerScene_close", on which the mission lists start the battle; a "shp:"
// action posts "InternalBannerShop_click" with its text. Leans on BannerLayer and the entries
// the event layer keeps in the settings store.
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "online/BannerLayer.h"

namespace Ovantis {

class InternalBannerScene : public BannerLayer {
public:
    // The entry of the event list this banner shows.
    static constexpr int kEntry = 1;

    // A new scene holding a new internal banner.
    static engine::Scene* scene();

    ZV_CREATE_FUNC(InternalBannerScene)
    bool init() override { return initBanner(); }
    const char* getClassName() const override { return "InternalBannerScene"; }

    // Reads the stored entry and shows it, or closes.
    void onEnter() override;

protected:
    InternalBannerScene() = default;

    const char* buyClickNotification() const override;
    const char* shopClickNotification() const override;
    // The package of the last web banner clicked.
    std::string clickedPackage() const override;
    bool opensBareAddresses() const override { return true; }
    void logClosing() const override;
    const char* closeNotification() const override;

private:
    // The stored picture, or none (logged).
    engine::Sprite* processImage(const std::string& reference) const;
};

}  // namespace Ovantis
