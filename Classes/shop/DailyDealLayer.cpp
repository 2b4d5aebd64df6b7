// The deal lists: offers, order, countdown, purchase and the item-got animation.
#include "shop/DailyDealLayer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/BaseUIScene.h"
#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Layout.h"
#include "app/NotEnoughCocoaPopup.h"
#include "app/Notifications.h"
#include "app/PictureWords.h"
#include "app/SettingsKeys.h"
#include "data/ItemData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Widget.h"
#include "menus/InfoLayer.h"
#include "menus/PlayerBarLayer.h"
#include "profile/PlayerInfo.h"
#include "profile/PlayerItem.h"
#include "shop/CountdownText.h"
#include "shop/DailyDealCell.h"
#include "shop/GizmekShopItem.h"
#include "shop/PurchasePopupLayer.h"
#include "text/StaticData.h"
#include "tutorial/TutorialLayer.h"

namespace {

// Shows one of two lists drawn from the shared stock in Global::promotionItems: offers at list
// price or offers below it. init collects and sorts the offers before the table exists, because
// the table's callbacks read them. A row's buy button reaches onUnlock as a notification; it pays
// through the scene's player bar, then tells the rows to recheck ownership and plays the reward
// animation. If the payment is refused, a notice opens that can lead on to the cocoa purchase
// popup. While the animation is visible, further purchases and row taps are ignored.
const char* const kTitleFrames[2] = {"title-dailydeal.png", "title-limitedoffer.png"};

// The scene's player bar, whatever layer of the scene this sits in.
PlayerBarLayer* playerBarAbove(engine::Node* node) {
    // Climbs the parents, so it finds a bar only while the node hangs somewhere under a
    // BaseUIScene; otherwise the caller gets null.
    for (engine::Node* n = node; n; n = n->getParent())
        if (auto* scene = dynamic_cast<BaseUIScene*>(n)) return scene->getPlayerBar();
    return nullptr;
}
}  // namespace

DailyDealLayer* DailyDealLayer::create(int type) {
    auto* layer = new DailyDealLayer();
    return engine::createWithInit(layer, layer->initWithType(type));
}

bool DailyDealLayer::initWithType(int type) {
    // Any value other than kLimitedOffer counts as the daily deal, so the title lookup and the
    // offer filter meet just these two types.
    type_ = type == kLimitedOffer ? kLimitedOffer : kDailyDeal;
    if (!ShopSubScreen::initWithTitle(kTitleFrames[type_], kCountdownRoom)) return false;
    const engine::Vec2 c = Global::getVisibleCenter();

    // A missing setting counts as a new player, so the tutorial shows by default.
    newPlayer_ = engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true);
    if (newPlayer_) {
        tutorial_ = TutorialLayer::create();
        if (tutorial_) {
            addChild(tutorial_, kTutorialZ, kTutorialTag);
            tutorial_->setCurrentTutorialByIndex(kTutorialStep);
        }
    }

    animation_ = engine::TouchGroup::create();
    reward_ = engine::WidgetReader::widgetFromFile("reward_anime.json");
    PictureWords::dressTree(reward_);
    if (reward_) animation_->addWidget(reward_);
    animation_->setPosition(c.x - 800, 0);
    // Visibility doubles as the "playing" flag that isAnimationPlaying reads, so the group has to
    // start hidden.
    animation_->setVisible(false);
    addChild(animation_, kAnimationZ, kAnimationTag);

    collectOffers();

    // The placeholder has the same eight characters as a real countdown, so its width serves for
    // the placing below. The first tick replaces it.
    countdown_ = Global::createLabel("00:00:00", 60);
    countdown_->setAnchorPoint(engine::Vec2(0, 0.5f));
    // On a narrow phone the countdown keeps to the screen's right edge.
    const float right = Global::getVisibleSize().width - 15 - countdown_->getContentSize().width;
    // The label is anchored at its left. With a centre of 540, a width of 1080 and a label 240
    // wide, the choice is between 890 and 825, and 825 wins.
    countdown_->setPosition(std::min(c.x + 350, right), kHeaderY);
    addChild(countdown_, 0, kCountdownTag);

    // The list hangs from under the title down to just above the cocoa panel, showing whole rows
    // on every phone (it covered the last row with the panel, and ended mid-row on a tall phone).
    const float top = c.y - 630 + kTableHeight;
    const Layout::ListFit fit = Layout::fitList(kTableWidth, kRowHeight, top - PlayerBarLayer::kClearAboveY);
    // Height before scaling; the scale is applied to the whole table afterwards, so the rows keep
    // their nominal size inside it.
    const float height = fit.rows * kRowHeight;
    table_ = engine::TableView::create(this, engine::Size(kTableWidth, height));
    table_->setDelegate(this);
    // Row 0, the blank one, lies at the bottom and the last offer in the sorted list ends up on
    // top.
    table_->setVerticalFillOrder(engine::TableView::FillOrder::BottomUp);
    // Scaled about its lower-left corner, its top edge and centre line where they stand unscaled.
    table_->setAnchorPoint(engine::Vec2(0, 0));
    table_->setScale(fit.scale);
    // For a top of 1500, a height of 1000 and a scale of 0.9, the corner goes to y 600, and the
    // scaled 900 reaches 1500 again.
    table_->setPosition(c.x - kTableWidth / 2 * fit.scale, top - height * fit.scale);
    addChild(table_, 0, kTableTag);
    table_->reloadData();
    // The tutorial frames the top offer where the scaled list shows it.
    if (tutorial_) tutorial_->scaleTargetsAbout(engine::Vec2(c.x, top), fit.scale);

    // Four ticks a second keep the shown seconds close to the clock, which each tick reads afresh.
    schedule([this](float dt) { updateCountdown(dt); }, 0.25f, "countdown");
    return true;
}

void DailyDealLayer::onEnter() {
    ShopSubScreen::onEnter();
    engine::NotificationCenter::getInstance()->addObserver(this, &DailyDealLayer::onUnlock, Notifications::kItemUnlock);
}

void DailyDealLayer::collectOffers() {
    offers_ = engine::Array::create();
    std::vector<GizmekShopItem*> kept;
    // Without a stock the list stays empty and the table shows just its blank row.
    if (engine::Array* stock = Global::promotionItems) {
        for (engine::Ref* entry : stock->items()) {
            auto* offer = dynamic_cast<GizmekShopItem*>(entry);
            ItemData* data = offer && offer->getItem() ? offer->getItem()->getItemData() : nullptr;
            if (!data) continue;
            const int list = data->getShopPrice();
            // With a list price of 30, an offer at 30 belongs to the daily deals and one at 15 to
            // the limited offers; one at 45 appears in neither.
            if (type_ == kDailyDeal ? offer->getPrice() == list : offer->getPrice() < list) kept.push_back(offer);
        }
    }
    // compare reads item and data unchecked, so it relies on the filter above having dropped
    // offers without them. Offers equal in rarity and id keep their stock order.
    std::stable_sort(kept.begin(), kept.end(), compare);
    for (GizmekShopItem* offer : kept) offers_->addObject(offer);
}

// Both keys descend: rarity 3 (copper) sorts before 1 (gold), and within a rarity id 12 before id
// 7. As the table fills from the bottom, gold stands at the top.
bool DailyDealLayer::compare(const GizmekShopItem* lhs, const GizmekShopItem* rhs) {
    const ItemData* a = lhs->getItem()->getItemData();
    const ItemData* b = rhs->getItem()->getItemData();
    if (a->getRarity() != b->getRarity()) return a->getRarity() > b->getRarity();
    return a->getItemId() > b->getItemId();
}

// At 22:30:15 local time this gives "01:29:45". On the stroke of midnight it already counts to the
// next one, so it runs from "00:00:01" to a full day and never shows zero.
std::string DailyDealLayer::countdownText(int64_t now) { return countdownHms(nextLocalMidnight(now) - now); }

void DailyDealLayer::updateCountdown(float) { countdown_->setString(countdownText(engine::Clock::now())); }

engine::Size DailyDealLayer::cellSizeForTable(engine::TableView*) { return engine::Size(kTableWidth, kRowHeight); }

// One more than the offers, for the blank row 0; hence offer i sits in row i + 1.
long DailyDealLayer::numberOfCellsInTableView(engine::TableView*) { return static_cast<long>(offers_->count()) + 1; }

engine::TableViewCell* DailyDealLayer::tableCellAtIndex(engine::TableView* table, long idx) {
    auto* offer = idx > 0 ? dynamic_cast<GizmekShopItem*>(offers_->objectAtIndex(idx - 1)) : nullptr;
    engine::TableViewCell* cell = table->dequeueCell();
    if (auto* row = cell ? dynamic_cast<DailyDealCell*>(cell->getChildByTag(kCellTag)) : nullptr) {
        // A reused row gets its new offer, or none when it becomes row 0, which clears the old
        // content.
        row->reset(offer);
        return cell;
    }
    cell = engine::TableViewCell::create();
    if (DailyDealCell* row = DailyDealCell::create(offer)) cell->addChild(row, 0, kCellTag);
    return cell;
}

bool DailyDealLayer::isAnimationPlaying() const { return animation_ && animation_->isVisible(); }

// The cocoa notice and the purchase popup share kPopupTag, so one lookup covers both. The info
// card has a tag of its own and isn't found by it.
bool DailyDealLayer::isCovered() const { return getChildByTag(kPopupTag) || ShopSubScreen::isCovered(); }

void DailyDealLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    // Row 0 has no offer, and its index less one would fall outside the array.
    if (isAnimationPlaying() || cell->getIdx() <= 0) return;
    auto* offer = dynamic_cast<GizmekShopItem*>(offers_->objectAtIndex(cell->getIdx() - 1));
    if (!offer) return;
    // Only the tap this step waits for moves the tutorial on; later taps just open the card.
    if (tutorial_ && tutorial_->getCurrentTutorialIndex() == kTutorialStep)
        tutorial_->setCurrentTutorialByIndex(kTutorialNextStep);
    // One card at a time: tapping another row replaces the card that is open.
    removeChildByTag(kInfoTag);
    InfoLayer* info = InfoLayer::create();
    if (!info) return;
    info->setItemId(offer->getItem());
    // While the tutorial runs, its next speech (about the deals' countdown) stands over the card.
    addChild(info, tutorial_ && tutorial_->getParent() ? kTutorialZ - 1 : kPopupZ, kInfoTag);
}

void DailyDealLayer::onUnlock(engine::Ref* object) {
    auto* offer = dynamic_cast<GizmekShopItem*>(object);
    if (!offer || !offer->getItem() || isAnimationPlaying()) return;
    PlayerInfo* player = PlayerInfo::sharedPlayerInfo();
    // A second tap that reached us before the rows greyed out: bought already.
    if (player->hasItem(offer->getItem())) return;
    PlayerBarLayer* bar = playerBarAbove(this);
    if (!bar) {
        engine::log("daily deal: no player bar to pay through");
        return;
    }
    ItemData* data = offer->getItem()->getItemData();
    // The profile gets an item of its own, not the offer's.
    if (bar->buyItem(PlayerItem::create(data), offer->getPrice())) {
        Ovantis::logEvent(type_ == kLimitedOffer ? "buy_card_promotion" : "buy_card", data->getItemId());
        // Posted after the purchase, because the rows answer by asking the profile whether it has
        // their item.
        engine::NotificationCenter::getInstance()->postNotification(Notifications::kItemCheck);
        playGetItemAnimation(offer->getItem());
        return;
    }
    // Clears an earlier popup first, so the tag never stands for two at once.
    removeChildByTag(kPopupTag);
    NotEnoughCocoaPopup* popup = NotEnoughCocoaPopup::create(
        StaticData::stringFromKey("no_enough_cocoa"), StaticData::stringFromKey("Item_price"), offer->getPrice(),
        [this](engine::Ref*, engine::Control::EventType) {
            // The notice's own button is still being handled.
            scheduleOnce([this](float) { buyCocoa(); }, 0, "purchase choice");
        });
    if (!popup) return;
    addChild(popup, kPopupZ, kPopupTag);
}

void DailyDealLayer::buyCocoa() {
    // The notice goes before its successor takes the same tag. onUnlock schedules this call
    // instead of making it directly, so the notice isn't removed inside its own button's handler.
    removeChildByTag(kPopupTag);
    if (PurchasePopupLayer* purchase = PurchasePopupLayer::create()) addChild(purchase, kPopupZ, kPopupTag);
}

void DailyDealLayer::playGetItemAnimation(PlayerItem* item) {
    ItemData* data = item->getItemData();
    std::string picture, background, border;
    data->getItemFramename(picture);
    data->getBgFramename(background);
    data->getBorderFramename(border);
    const struct {
        const char* widget;
        const std::string& frame;
    } images[] = {{"border_item_2", picture}, {"border_item", background}, {"border", border}};
    for (const auto& image : images) {
        // A widget missing from the animation file, or one that isn't a sprite, is skipped and the
        // others are still dressed.
        if (auto* sprite = dynamic_cast<engine::Sprite*>(animation_->getWidgetByName(image.widget))) {
            sprite->setSpriteFrame(image.frame);
            sprite->setOpacity(255);
        }
    }
    if (engine::WidgetAction* action = reward_ ? reward_->getAction("Animation0") : nullptr) action->play(0);
    animation_->setVisible(true);
    // A Hide still pending from an earlier run would otherwise cut this one short.
    animation_->stopAllActions();
    // The closing Hide also ends isAnimationPlaying, which lets purchases and row taps through
    // again.
    animation_->runAction(
        engine::Sequence::create(engine::DelayTime::create(kAnimationSeconds), engine::Hide::create()));
}
