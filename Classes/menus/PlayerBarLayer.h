// The strip at the bottom of every menu scene: five navigation buttons (missions, equipment,
// status, shop, info), the two equipped items, the experience and stamina gauges with their
// numbers and, in the shop, a cocoa balance panel that slides up above the bar. It owns the
// back key of the menu scenes. The stamina display follows PlayerInfo every frame (the timed
// recovery runs there); experience and cocoa are redrawn on entering, on a balance change and
// after the bar's own purchases. Leans on PlayerInfo, GameData, the screen registry, Sound,
// Global's ad rules and InfoLayer.
#pragma once

#include "engine/core/Layer.h"
#include "engine/ui/ControlButton.h"

namespace engine {
class Label;
class Scale9Sprite;
class Sprite;
class Ref;
}  // namespace engine

class PlayerItem;

class PlayerBarLayer : public engine::Layer {
public:
    enum DISPLAY_MODE { kModePlain = 0, kModeCocoaBar = 1 };
    // Navigation button tags, left to right.
    enum ButtonTag { kMissionsButton = 0, kEquipmentButton = 1, kStatusButton = 2, kShopButton = 3, kInfoButton = 4 };

    static constexpr float kButtonHeight = 220;
    static constexpr float kIconLift = 25;
    static constexpr int kButtonTouchPriority = -129;
    static constexpr float kPanelHeight = 199;
    static constexpr float kExpRowLift = 155;  // above the player panel's bottom
    static constexpr float kStaminaRowLift = 60;
    static constexpr float kGaugeX = 320;
    static constexpr float kGaugeRightMargin = 60;
    static constexpr float kShortestGauge = 260;  // the items shrink before a gauge gets shorter
    static constexpr float kGaugeStub = 20;  // green shown by an empty gauge
    static constexpr float kCocoaPanelHeight = 99;
    // A screen's own pieces stand above this to stay clear of the bar and the shown cocoa panel
    // (its bean reaches 589).
    static constexpr float kClearAboveY = 610;
    static constexpr float kCocoaPanelSlide = 0.3f;  // seconds
    static constexpr int kCocoaPanelZ = -1000;       // behind the bar
    static constexpr int kCocoaLabelTag = 1007;
    static constexpr int kConfirmationTag = 2000;  // a confirmation that handles the back key itself
    static constexpr int kInfoLayerTag = 1006;     // the item information over the scene
    static constexpr int kInfoLayerZ = 5000;

    // A plain bar (mode 0).
    ZV_CREATE_FUNC(PlayerBarLayer)
    static PlayerBarLayer* create(DISPLAY_MODE mode);
    bool init() override;
    bool initWithDisplayMode(DISPLAY_MODE mode);
    const char* getClassName() const override { return "PlayerBarLayer"; }
    ~PlayerBarLayer() override;

    DISPLAY_MODE getDisplayMode() const { return mode_; }

    // Experience percentage and gauge, and the cocoa balance when the panel exists.
    void refreshPlayerData();
    // The two equipped items.
    void refreshItemData();
    // Slides the cocoa panel up onto the bar (building it the first time), or back down.
    void displayCocoaBar();
    void dismissCocoaBar();
    // PlayerInfo::addCocoa; the balance is redrawn on success. False, nothing changed, when the
    // balance would go negative.
    bool addCocoa(int amount);
    // PlayerInfo::buyItem (the charge and the item in one save); the balance is redrawn on success.
    bool buyItem(PlayerItem* item, int price);

    // Gauge fills, 0-1 (clamped): the green is (gauge width - 20) x fraction + 20 wide.
    void setExpBarFill(float fraction);
    void setStaminaBarFill(float fraction);

    // A navigation button was released on.
    void onMenuButtonPress(engine::Ref* sender, engine::Control::EventType event);
    // An equipped item was pressed: its information over the scene.
    void onItemBarButtonPress(engine::Ref* sender);

    // The stamina display follows the profile.
    void update(float dt) override;
    void keyBackClicked() override;
    void onEnter() override;

    engine::Label* getExpLabel() const { return expLabel_; }
    engine::Label* getStaminaLabel() const { return staminaLabel_; }
    engine::Scale9Sprite* getExpFill() const { return expFill_; }
    engine::Scale9Sprite* getStaminaFill() const { return staminaFill_; }
    engine::Scale9Sprite* getExpGauge() const { return expGauge_; }
    engine::Scale9Sprite* getStaminaGauge() const { return staminaGauge_; }
    engine::Node* getItemPanel() const { return itemPanel_; }
    engine::Node* getPlayerPanel() const { return playerPanel_; }
    engine::Scale9Sprite* getCocoaPanel() const { return cocoaPanel_; }

protected:
    PlayerBarLayer() = default;

private:
    void addButtons(float width);
    void addGaugeRow(float y, const char* icon, const engine::Color3B& textColour, engine::Label*& label,
                     engine::Scale9Sprite*& gauge, engine::Scale9Sprite*& fill);
    void setBarFill(engine::Scale9Sprite* gauge, engine::Scale9Sprite* fill, float fraction);
    void addEquippedItem(engine::Node* menu, int slot, engine::Vec2 at);
    float cocoaPanelShownY() const;
    float cocoaPanelHiddenY() const;

    DISPLAY_MODE mode_ = kModePlain;
    int lastStamina_ = -1;  // never a real stamina, so the first update draws
    float separatorHeight_ = 0;
    bool exitBlockedThisFrame_ = false;  // GameData::bExitBlock at the bar's last update
    engine::Label* expLabel_ = nullptr;
    engine::Label* staminaLabel_ = nullptr;
    engine::Scale9Sprite* expGauge_ = nullptr;
    engine::Scale9Sprite* expFill_ = nullptr;
    engine::Scale9Sprite* staminaGauge_ = nullptr;
    engine::Scale9Sprite* staminaFill_ = nullptr;
    engine::Node* itemPanel_ = nullptr;
    engine::Node* playerPanel_ = nullptr;
    engine::Scale9Sprite* cocoaPanel_ = nullptr;
};
