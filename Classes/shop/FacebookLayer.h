// The shop's social screen: the maker's and the game's social pages, each worth one cocoa the
// first time its entry is pressed (the key "like_kz" or "like_zv" remembers it). The reward is
// granted on the press; nothing checks the page. Leans on ShopSubScreen, the build settings'
// page addresses, the host bridge and PlayerInfo.
#pragma once

#include "shop/ShopSubScreen.h"

class FacebookLayer : public ShopSubScreen {
public:
    static constexpr int kEntryMenuTag = 1002;
    static constexpr int kMakerTag = 1003;
    static constexpr int kGameTag = 1004;

    ZV_CREATE_FUNC(FacebookLayer)
    const char* getClassName() const override { return "FacebookLayer"; }
    bool init() override;

    void onUnlock(engine::Ref* sender);

protected:
    FacebookLayer() = default;

private:
    void addEntry(engine::Node* menu, int tag, const char* key, float y);
};
