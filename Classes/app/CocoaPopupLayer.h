// The cocoa question: a title, the player's balance, the question and the price, each amount
// followed by the cocoa icon; "yes" calls the caller, "no" leaves for stage selection whatever
// screen asked. It can offer a rewarded video instead, which also leads to stage selection,
// where the video plays. Leans on ConfirmPopupLayer, PlayerInfo, the localised formats and the
// screen registry.
#pragma once

#include <string>

#include "app/ConfirmPopupLayer.h"

class CocoaPopupLayer : public ConfirmPopupLayer {
public:
    // The question's lines, in the content's coordinates (before the popup's lift).
    static constexpr float kTitleSize = 120;
    static constexpr float kTitleWidth = 1000;
    static constexpr float kTitleHeight = 300;
    static constexpr float kTitleY = 500;
    static constexpr float kBalanceSize = 100;
    static constexpr float kBalanceY = 300;
    static constexpr float kQuestionSize = 120;
    static constexpr float kQuestionY = 120;
    static constexpr float kPriceSize = 120;
    static constexpr float kPriceY = 0;
    static constexpr float kIconScale = 0.8f;
    // The video offer: a menu and its one item, found again by these tags.
    static constexpr int kVideoMenuTag = 1000;
    static constexpr int kVideoItemTag = 1001;
    static constexpr float kVideoOffsetX = 350;  // right of the box's middle line
    static constexpr float kVideoY = -70;
    static constexpr float kVideoLabelSize = 50;

    static CocoaPopupLayer* create(const std::string& title, const std::string& question, int price,
                                   ButtonCallback callback, bool offerVideo = false);
    const char* getClassName() const override { return "CocoaPopupLayer"; }

    bool initWithText(const std::string& title, const std::string& question, int price, ButtonCallback callback,
                      bool offerVideo);

    bool isVideoOffered() const { return videoOffered_; }

    // The question's content: title, balance line, question, price line. Shared with the
    // not-enough-cocoa notice, whose title is smaller.
    static engine::Node* questionContent(const std::string& title, const std::string& question, int price,
                                         float titleSize);

    // "no": a fresh stage selection, whatever screen is running.
    void backToStageSelect();
    // The video offer: disables itself, asks stage selection for the video, goes there.
    void onVideo();

protected:
    CocoaPopupLayer() = default;

private:
    void addVideoOffer();
    bool videoOffered_ = false;
};
