// Shared helpers and process-wide values of the game: the visible area, the sound switch,
// full-screen advertising rules, the day's promotion stock, the battle about to start.
// Values live for the run; only "isSoundOn" is persisted. Leans on engine::Director,
// engine::UserDefault, engine's sprite frame cache, Sound and the host bridge (Ovantis::) for
// advertising.
#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <string>

namespace engine {
class Array;
class MenuItemSprite;
class Ref;
class Label;
class Node;
}  // namespace engine

class Global {
public:
    Global() = delete;

    // Design height of the battle layers.
    static constexpr int designH = 2048;
    // Counted full-screen ad opportunities since the last ad.
    static int adsNum;
    // First-battle-of-the-run gate of the mission lists.
    static int adStatus;
    // Stage id of the battle about to start.
    static int nextLevel;
    // The promotion popup may still be shown this run.
    static bool bShowPromotion;
    // The day's shop stock, held with one reference; none until set.
    static engine::Array* promotionItems;

    // Fonts of ordinary labels and of digit labels (battle counters).
    static constexpr const char* kLabelFont = "bradybun.ttf";
    static constexpr const char* kDigitFont = "RadioLand.ttf";
    // A label in the game's font, `size` in design units; none when no font can be found.
    static engine::Label* createLabel(const std::string& text, float size);
    static engine::Label* createDigitLabel(const std::string& text, float size);
    // A menu button of one shared-sheet picture, dimmed while held; none when the frame is not
    // loaded.
    static engine::MenuItemSprite* createPictureButton(const std::string& frameName,
                                                       std::function<void(engine::Ref*)> pressed);
    // Shrinks `label` (never grows it) so its text is at most `room` design units wide: long
    // translations stay inside their buttons. None does nothing.
    static void fitLabelToWidth(engine::Label* label, float room);

    // Sprite sheets: each loader adds the sheet's frames ("<name>.plist") to the frame cache and
    // keeps its texture ("<name>.png") alive with an empty sprite batch added under `node`.
    // A missing sheet is logged by the engine and skipped.
    static void loadGameSprite(engine::Node* node);   // the twelve shared sheets
    static void loadTitleSprite(engine::Node* node);  // "BG_preview"
    static void loadEnemy1(engine::Node* node);       // "enemy-1"
    static void loadEnemy2(engine::Node* node);       // "enemy-2"
    static void loadSprite(const std::string& name, engine::Node* node);
    // The shared sheets in loading order.
    static const char* const kGameSheets[12];

    // Visible size of the screen in design units, and its centre.
    static engine::Size getVisibleSize();
    static engine::Vec2 getVisibleCenter();

    // "isSoundOn", true when never set.
    static bool isSoundOn();
    // Stores the switch; on restarts the music of the current stage, off silences it.
    static void setSoundOn(bool on);

    // Shows a full-screen ad now.
    static void checkAndShowFullscreenAd();
    // Shows a full-screen ad on every sixth call.
    static void countedFullscreenAd();
    // The best available interstitial video, or a full-screen ad.
    static void showVungleVideoAd();

    // Replaces the promotion stock, holding the new one; none holds nothing.
    static void setPromotionItems(engine::Array* items);
};
