// The player profile: loading from and saving to the settings store, the level rules, stamina
// recovery on the wall clock, and the owned and equipped item lists.
#include "profile/PlayerInfo.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/SharedInstance.h"
#include "app/Notifications.h"
#include "app/SettingsKeys.h"
#include "GameDatas.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/NotificationCenter.h"
#include "engine/storage/UserDefault.h"
#include "online/Analytics.h"
#include "profile/PlayerItem.h"
#include "text/StaticData.h"

// One value for all profiles. It selects which of the two stage numbers getStageNumber_() and
// setStageNumber_() work on, and it is not stored: loading the shared profile sets it back to
// false.
bool PlayerInfo::hardMode = false;

namespace {
// The tick is scheduled and unscheduled under this same key and target; if the two differ, the
// tick outlives its profile.
constexpr const char* kRecoverKey = "PlayerInfo.recoverStamina";
constexpr float kRecoverInterval = 10.0f;

engine::UserDefault& store() { return *engine::UserDefault::getInstance(); }

// The leading decimal number of an item list piece (blanks and a sign allowed); 0 when unreadable.
int readId(const std::string& piece) {
    size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t' || piece[i] == '\n' || piece[i] == '\r')) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    long long value = 0;
    while (i < piece.size() && piece[i] >= '0' && piece[i] <= '9') {
        // Held at INT_MAX after every digit, so a very long number can't overflow: "99999999999"
        // reads as 2147483647.
        value = std::min<long long>(value * 10 + (piece[i++] - '0'), INT_MAX);
    }
    return static_cast<int>(negative ? -value : value);
}

// The ids of an item list text, in order ("" gives none).
std::vector<int> idsFromText(const std::string& text) {
    std::vector<int> ids;
    if (text.empty()) return ids;
    size_t start = 0;
    // An empty piece counts as an id of 0: "1,,2" gives 1, 0, 2 and "1," gives 1, 0. The callers
    // look each id up in the item table, so a 0 is treated like any other id there.
    for (;;) {
        const size_t comma = text.find(',', start);
        ids.push_back(readId(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) return ids;
        start = comma + 1;
    }
}

// Compares ids, not objects, because the owned and equipped lists hold separate PlayerItem objects
// for the same kind. `items` must not be null.
bool listsItem(const engine::Array* items, int id) {
    for (engine::Ref* item : items->items())
        if (static_cast<PlayerItem*>(item)->getItemId() == id) return true;
    return false;
}

// cocoa or stamina + delta when it stays within 0..INT_MAX.
bool addWithinRange(int current, int delta, int& result) {
    // Added in 64 bits, so the sum itself can't overflow. `result` is written only on success, and
    // it may be the very field passed as `current`, as addCocoa() and addStamina() do.
    const int64_t sum = static_cast<int64_t>(current) + delta;
    if (sum < 0 || sum > INT_MAX) return false;
    result = static_cast<int>(sum);
    return true;
}
}  // namespace

PlayerInfo* PlayerInfo::sharedPlayerInfo() {
    // Made in two steps so that shared_ is already set when init() runs load(), which tests it to
    // start stamina recovery and to reset hardMode.
    return SharedInstance<PlayerInfo>::get(
        [] {
            auto* profile = new PlayerInfo();
            profile->shared_ = true;
            return profile;
        },
        [](PlayerInfo* profile) { profile->init(); });
}

void PlayerInfo::purgeSharedPlayerInfo() { SharedInstance<PlayerInfo>::purge(); }

// Does not set shared_, so load() starts no recovery tick for this profile and leaves hardMode as
// the shared profile has it.
PlayerInfo* PlayerInfo::create() {
    auto* profile = new PlayerInfo();
    return engine::createWithInit(profile, profile->init());
}

bool PlayerInfo::init() {
    load();
    return true;
}

PlayerInfo::~PlayerInfo() {
    // The scheduled tick holds a plain `this`, so it must be gone before the object is.
    stopRecoverStaminaTimer();
    // Only while waiting: a profile released at exit may outlive the notification centre.
    if (waitingForTables_)
        engine::NotificationCenter::getInstance()->removeObserver(this, Notifications::kDataTablesLoaded);
    if (items_) items_->release();
    if (equipedItems_) equipedItems_->release();
}

// Runs at creation and again from onStoreReadAgain(), so it starts from new empty lists. The order
// matters: stored numbers are repaired first, then fitted to the level table, and only then does
// recovery work out stamina from them.
void PlayerInfo::load() {
    engine::assignRetained(items_, engine::Array::create());
    engine::assignRetained(equipedItems_, engine::Array::create());

    const engine::UserDefault& s = store();
    cocoa_ = s.getIntegerForKey(SettingsKeys::kCocoa, 0);
    level_ = s.getIntegerForKey(SettingsKeys::kLevel, 1);
    exp_ = s.getIntegerForKey(SettingsKeys::kExp, 0);
    stamina_ = s.getIntegerForKey(SettingsKeys::kStamina, 0);
    stageNumber1_ = s.getIntegerForKey(SettingsKeys::kStageNumber, 0);
    clearNumber1_ = s.getIntegerForKey(SettingsKeys::kClearNumber, 0);
    stageNumber2_ = s.getIntegerForKey(SettingsKeys::kStageNumber2, 0);
    clearNumber2_ = s.getIntegerForKey(SettingsKeys::kClearNumber2, 0);
    referralCocoa_[0] = s.getBoolForKey(SettingsKeys::kReferralCocoa1, false);
    referralCocoa_[1] = s.getBoolForKey(SettingsKeys::kReferralCocoa2, false);
    referralCocoa_[2] = s.getBoolForKey(SettingsKeys::kReferralCocoa3, false);
    referral_ = s.getIntegerForKey(SettingsKeys::kReferral, 0);
    referralId_ = s.getStringForKey(SettingsKeys::kReferralId, "");
    showReferralInput_ = s.getBoolForKey(SettingsKeys::kReferralInput, true);
    // A store without a save time starts the recovery clock now. Falling back to 0 instead would
    // count all the time since the epoch as waiting time and fill the stamina at once.
    lastRecoverTime_ = s.hasKey(SettingsKeys::kSaveTime) ? s.getIntegerForKey(SettingsKeys::kSaveTime, 0)
                                                         : static_cast<int>(engine::Clock::now());
    repairStoredValues();

    applyLevelTable();

    // A profile made on the side only reads the store; the recovery tick writes it.
    if (shared_) startRecoverStamina();

    storedItems_ = s.getStringForKey(SettingsKeys::kItems, "1,2");
    storedEquipedItems_ = s.getStringForKey(SettingsKeys::kEquipedItems, "1,2");
    // With an empty table no id can be turned into an item, and the equipped list would come out
    // empty. The flag makes save() write the stored texts back until the table is there.
    keepStoredItemTexts_ = GameData::itemDataMap.empty();
    if (keepStoredItemTexts_)
        engine::log("player profile loaded before the item table; its item lists are kept as stored");
    readStoredItems();
    // Either table may be the late one, so a single observer waits for both and onTablesLoaded()
    // sorts out which part can be done.
    if (levelValuesPending_ || keepStoredItemTexts_) {
        engine::NotificationCenter::getInstance()->addObserver(this, Notifications::kDataTablesLoaded,
                                                               [this](engine::Ref*) { onTablesLoaded(); });
        waitingForTables_ = true;
    }

    Ovantis::Analytics* analytics = Ovantis::Analytics::sharedInstance();
    // Sent after the repair and the level table, so the reported level is the one the player has
    // and not the raw stored number.
    analytics->setInteger("level", level_);
    analytics->setInteger("mode1", stageNumber1_);
    analytics->setInteger("mode2", stageNumber2_);
    analytics->setInteger("cocoa", cocoa_);

    if (shared_) {
        hardMode = false;
        if (store().waitsForUnreadFile())
            engine::NotificationCenter::getInstance()->addObserver(this, Notifications::kStoreReadAgain,
                                                                   [this](engine::Ref*) { onStoreReadAgain(); });
    }
}

// A true result makes save() and saveReferralData() return before they set any key. Changes made
// in the meantime live only in memory, and load() replaces them when the file reads again.
bool PlayerInfo::saveMustWait() const {
    if (!store().waitsForUnreadFile()) return false;
    engine::log("player profile: not saved while the settings file can't be read; it is read again once it can");
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kCannotSave);
    return true;
}

void PlayerInfo::onStoreReadAgain() {
    // Removed before load(), which adds this observer anew if the store should still be waiting.
    engine::NotificationCenter::getInstance()->removeObserver(this, Notifications::kStoreReadAgain);
    engine::log("player profile: the settings file reads again; the profile is read from it again");
    // load() sets hardMode to false on the shared profile; the player's present mode is kept
    // across the reload.
    const bool mode = hardMode;
    load();
    hardMode = mode;
    // The reload may have brought another balance, so whoever shows it is told the new one.
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kCurrencyBalanceChanged,
                                                                engine::Integer::create(cocoa_));
}

void PlayerInfo::repairStoredValues() {
    struct Bound {
        const char* key;
        int* value;
        int lowest;
    } bounds[] = {
        {SettingsKeys::kCocoa, &cocoa_, 0},           {SettingsKeys::kStamina, &stamina_, 0},
        {SettingsKeys::kLevel, &level_, 1},           {SettingsKeys::kExp, &exp_, 0},
        {SettingsKeys::kStageNumber, &stageNumber1_, 0}, {SettingsKeys::kStageNumber2, &stageNumber2_, 0},
        {SettingsKeys::kReferral, &referral_, 0},
    };
    // A stored level of -3 becomes 1, and a negative cocoa balance becomes 0. The repair is made
    // in memory; the store gets the new values with the next save().
    for (const Bound& bound : bounds) {
        if (*bound.value >= bound.lowest) continue;
        engine::log("stored %s %d is below %d; repaired to %d", bound.key, *bound.value, bound.lowest, bound.lowest);
        *bound.value = bound.lowest;
    }
    // A launch with the clock far ahead must not hold recovery back until that day comes again.
    const int64_t now = engine::Clock::now();
    if (lastRecoverTime_ > now) {
        engine::log("stored savetime %d is after now (%lld); taken as now", lastRecoverTime_,
                    static_cast<long long>(now));
        lastRecoverTime_ = static_cast<int>(now);
    }
}

void PlayerInfo::applyLevelTable() {
    const auto& table = GameData::playerLevelDataMap1;
    // Stays set while the table is empty, so that onTablesLoaded() runs this method again. Until
    // then the stored level, experience and stamina are kept unchanged.
    levelValuesPending_ = table.empty();
    if (levelValuesPending_) {
        engine::log("player profile loaded before the level table; its level values follow the table");
        return;
    }
    // A profile from a build with more levels is brought back within this build's table.
    const PlayerLevelData* top = table.rbegin()->second;
    // The table is ordered by level, so its last entry is the highest. With 50 levels, a stored
    // level 60 becomes 50, and experience and stamina are lowered to that record's values if they
    // exceed them.
    if (level_ > top->getLevel()) {
        engine::log("stored level %d is above the highest level %d", level_, top->getLevel());
        level_ = top->getLevel();
        exp_ = std::min(exp_, top->getExp());
        stamina_ = std::min(stamina_, top->getStamina());
    }
    // A fresh profile starts with full stamina.
    setExp(level_, exp_, level_ == 1 && exp_ == 0);
}

// Sorts the stored ids into three groups: owned items, ids the table does not know, and the
// equipped pair. If the table has only 1 and 2, "1,2,2,99" gives the owned items 1 and 2 and
// remembers 99, so ownedItemsText() can write it back. Both lists are built aside and put in place
// at the end.
void PlayerInfo::readStoredItems() {
    engine::Array* owned = engine::Array::create();
    unknownItemIds_.clear();
    for (int id : idsFromText(storedItems_)) {
        auto found = GameData::itemDataMap.find(id);
        if (found == GameData::itemDataMap.end()) {
            engine::log("stored item %d is not in the item table; kept stored, not shown", id);
            if (std::find(unknownItemIds_.begin(), unknownItemIds_.end(), id) == unknownItemIds_.end())
                unknownItemIds_.push_back(id);
        } else if (listsItem(owned, id)) {
            engine::log("stored item %d is listed twice; owned once", id);
        } else if (PlayerItem* item = PlayerItem::create(found->second)) {
            owned->addObject(item);
        }
    }
    // The equipped pair: two different owned kinds, as stored where they are, else the first
    // owned ones (a player owning fewer than two has them all equipped).
    engine::Array* equipped = engine::Array::create();
    // Refuses a third item, a kind already equipped and a kind not owned. With 1, 2 and 3 owned
    // and "5,2" stored, 5 is refused, 2 is taken, and the pass over the owned items adds 1, giving
    // "2,1". Every owned id came from the item table, so at() finds it.
    auto equip = [&](int id) {
        if (equipped->count() >= 2 || listsItem(equipped, id) || !listsItem(owned, id)) return;
        if (PlayerItem* item = PlayerItem::create(GameData::itemDataMap.at(id))) equipped->addObject(item);
    };
    for (int id : idsFromText(storedEquipedItems_)) equip(id);
    for (engine::Ref* item : owned->items()) equip(static_cast<PlayerItem*>(item)->getItemId());
    // The comparison serves the log only. The repaired pair reaches the store with the next
    // save().
    const std::string repaired = userRecordStringFromItems(equipped);
    if (repaired != storedEquipedItems_)
        engine::log("stored equipped items \"%s\" repaired to \"%s\"", storedEquipedItems_.c_str(), repaired.c_str());
    engine::assignRetained(items_, owned);
    engine::assignRetained(equipedItems_, equipped);
}

// Known items come first and unknown ids last, so with 99 unknown "1,99,2" is saved as "1,2,99".
// No id is lost, and a build whose table has 99 shows the item again.
std::string PlayerInfo::ownedItemsText() const {
    std::string text = userRecordStringFromItems(items_);
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal + string.
    for (int id : unknownItemIds_) {
        if (!text.empty()) text += ',';
        text += std::to_string(id);
    }
    return text;
}

void PlayerInfo::onTablesLoaded() {
    if (levelValuesPending_) applyLevelTable();
    // The stored lists are read now, unless items were added in the meantime.
    if (keepStoredItemTexts_ && !GameData::itemDataMap.empty() && items_->count() == 0 && equipedItems_->count() == 0) {
        keepStoredItemTexts_ = false;
        readStoredItems();
    }
    // The observer goes only when both parts are done; if one table is still missing, the next
    // notification tries again.
    if (!levelValuesPending_ && !keepStoredItemTexts_) {
        engine::NotificationCenter::getInstance()->removeObserver(this, Notifications::kDataTablesLoaded);
        waitingForTables_ = false;
    }
}

// Tiers run from 1 to 3 and map to array places 0 to 2. Any other tier reads as not granted, and
// the setter ignores it.
bool PlayerInfo::getReferralCocoa(int tier) const { return tier >= 1 && tier <= 3 && referralCocoa_[tier - 1]; }

void PlayerInfo::setReferralCocoa(int tier, bool granted) {
    if (tier >= 1 && tier <= 3) referralCocoa_[tier - 1] = granted;
}

// Sets every key first and flushes once at the end. The referral values are not among them;
// saveReferralData() stores those.
bool PlayerInfo::save() {
    if (saveMustWait()) return false;
    engine::UserDefault& s = store();
    s.setIntegerForKey(SettingsKeys::kLevel, level_);
    s.setIntegerForKey(SettingsKeys::kExp, exp_);
    s.setIntegerForKey(SettingsKeys::kStamina, stamina_);
    s.setIntegerForKey(SettingsKeys::kCocoa, cocoa_);
    s.setIntegerForKey(SettingsKeys::kStageNumber, stageNumber1_);
    s.setIntegerForKey(SettingsKeys::kClearNumber, clearNumber1_);
    s.setIntegerForKey(SettingsKeys::kStageNumber2, stageNumber2_);
    s.setIntegerForKey(SettingsKeys::kClearNumber2, clearNumber2_);
    // The item table has not been read and nothing was added, so the empty lists say nothing about
    // what the player owns. Writing them would wipe the stored items.
    if (keepStoredItemTexts_ && items_->count() == 0 && equipedItems_->count() == 0) {
        s.setStringForKey(SettingsKeys::kItems, storedItems_);
        s.setStringForKey(SettingsKeys::kEquipedItems, storedEquipedItems_);
    } else {
        s.setStringForKey(SettingsKeys::kItems, ownedItemsText());
        s.setStringForKey(SettingsKeys::kEquipedItems, userRecordStringFromItems(equipedItems_));
    }
    s.setIntegerForKey(SettingsKeys::kSaveTime, lastRecoverTime_);
    // The keys are set in the store already; only the flush is put off. True here means that
    // nothing has failed so far, not that the file is written. finish() gives the result of the
    // real flush.
    if (savesHeld_ > 0) {
        heldSaveDue_ = true;
        return true;
    }
    return s.flush();
}

// A count and not a flag, so that holds can be nested. `profile` must not be null and must outlive
// the hold.
PlayerInfo::SaveTogether::SaveTogether(PlayerInfo* profile) : profile_(profile) { ++profile_->savesHeld_; }

// Only the outermost hold saves. With two open, the inner finish() lowers the count to 1 and
// returns true; the outer one brings it to 0 and saves if a save was asked for meanwhile. open_
// keeps a second call from lowering the count again.
bool PlayerInfo::SaveTogether::finish() {
    if (!open_) return true;
    open_ = false;
    if (--profile_->savesHeld_ > 0 || !profile_->heldSaveDue_) return true;
    // save() sets the profile keys once more, now with the count at 0, so it flushes. The same
    // flush carries referral keys that a held saveReferralData() had set.
    profile_->heldSaveDue_ = false;
    return profile_->save();
}

bool PlayerInfo::saveReferralData() {
    if (saveMustWait()) return false;
    engine::UserDefault& s = store();
    s.setStringForKey(SettingsKeys::kReferralId, referralId_);
    s.setIntegerForKey(SettingsKeys::kReferral, referral_);
    s.setBoolForKey(SettingsKeys::kReferralInput, showReferralInput_);
    s.setBoolForKey(SettingsKeys::kReferralCocoa1, referralCocoa_[0]);
    s.setBoolForKey(SettingsKeys::kReferralCocoa2, referralCocoa_[1]);
    s.setBoolForKey(SettingsKeys::kReferralCocoa3, referralCocoa_[2]);
    if (savesHeld_ > 0) {
        heldSaveDue_ = true;
        return true;
    }
    return s.flush();
}

// A balance of 1 with a change of -2 is refused and stays 1. True tells that the balance changed
// in memory; the result of save() is not passed on, so a caller that must know about the file
// needs buyItem()'s way.
bool PlayerInfo::addCocoa(int delta) {
    if (!addWithinRange(cocoa_, delta, cocoa_)) {
        engine::log("cocoa change of %d refused: balance is %d", delta, cocoa_);
        return false;
    }
    save();
    return true;
}

bool PlayerInfo::addStamina(int delta) {
    // Checked against 0 and INT_MAX only, not the level's maximum, so a gift may lift stamina
    // above it; recoverStamina() leaves such a surplus alone.
    if (!addWithinRange(stamina_, delta, stamina_)) {
        engine::log("stamina change of %d refused: stamina is %d", delta, stamina_);
        return false;
    }
    save();
    return true;
}

void PlayerInfo::addExp(int delta) {
    const int64_t sum = static_cast<int64_t>(exp_) + delta;
    // The sum is brought back into int range before the cast, and setExp() turns it into levels
    // where it is enough.
    setExp(level_, static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX)), false);
    save();
}

// Climbs one level per pass and carries the rest of the experience over. If level 1 needs 10 and
// level 2 needs 20, level 1 with 25 becomes level 2 with 15, and stamina is filled to level 2's
// value.
void PlayerInfo::setExp(int level, int exp, bool refill) {
    for (;;) {
        auto found = GameData::playerLevelDataMap1.find(level);
        // Past the highest level there is no record, so the values set by the pass before stand:
        // the player stays at the top with the experience uncarried. If the very first level is
        // missing, nothing changes, not even exp_.
        if (found == GameData::playerLevelDataMap1.end()) {
            engine::log("level not found at normal mode");
            return;
        }
        const PlayerLevelData* record = found->second;
        level_ = level;
        exp_ = exp;
        spin_ = record->getNumSpin();
        spinRecover_ = record->getSpinRecover();
        attackDamage_ = record->getBaseDamage();
        if (refill) stamina_ = record->getStamina();
        const int need = record->getExp();
        // A requirement below 1 marks a level that can't be left by experience. Without this test
        // such a record would let the loop climb on at no cost.
        if (need < 1 || exp < need) return;
        exp -= need;
        ++level;
        // Each level gained refills stamina, even when the caller asked for no refill.
        refill = true;
    }
}

bool PlayerInfo::recoverStaminaByCocoa() {
    // While this hold is open, the save inside addCocoa() sets its keys without flushing, so the
    // price and the refill reach the file together and never the price alone.
    SaveTogether refill(this);
    if (!addCocoa(-2)) return false;
    if (const PlayerLevelData* record = getCurrentLevelData()) stamina_ = record->getStamina();
    save();
    return true;
}

void PlayerInfo::recoverStaminaFree() {
    if (const PlayerLevelData* record = getCurrentLevelData()) stamina_ = record->getStamina();
    save();
}

void PlayerInfo::setStageNumber1(int stage) {
    stageNumber1_ = stage;
    save();
}

void PlayerInfo::setStageNumber2(int stage) {
    stageNumber2_ = stage;
    save();
}

int PlayerInfo::getStageNumber_() const { return hardMode ? stageNumber2_ : stageNumber1_; }

void PlayerInfo::setStageNumber_(int stage) {
    if (hardMode)
        setStageNumber2(stage);
    else
        setStageNumber1(stage);
}

// Gives the highest record when level_ has none of its own, and null only when the table is empty,
// so callers must test the result.
PlayerLevelData* PlayerInfo::getCurrentLevelData() const {
    const auto& table = GameData::playerLevelDataMap1;
    auto found = table.find(level_);
    if (found != table.end()) return found->second;
    engine::log("level not found at normal mode");
    if (table.empty()) {
        engine::log("the player-level table is empty");
        return nullptr;
    }
    engine::log("returning this level %d", table.rbegin()->first);
    return table.rbegin()->second;
}

std::string PlayerInfo::getDisplayLevel() const {
    const auto& table = GameData::playerLevelDataMap1;
    if (!table.empty() && level_ == table.rbegin()->first) return StaticData::stringFromKey("max");
    return std::to_string(level_);
}

std::string PlayerInfo::getDisplayExp() const {
    const auto& table = GameData::playerLevelDataMap1;
    // Tests the level and not the experience: at the top level there is nothing left to reach, so
    // both texts show the word stored under "max".
    if (!table.empty() && level_ == table.rbegin()->first) return StaticData::stringFromKey("max");
    return std::to_string(exp_);
}

// Two objects with the same id count as the same item, so a newly created PlayerItem can be used
// to ask.
bool PlayerInfo::hasItem(const PlayerItem* item) const {
    if (!item || !items_) return false;
    for (engine::Ref* owned : items_->items()) {
        if (static_cast<PlayerItem*>(owned)->getItemId() == item->getItemId()) return true;
    }
    return false;
}

// An item owned already is neither added nor saved again, which keeps each id once in the list.
void PlayerInfo::addItem(PlayerItem* item) {
    if (!item || hasItem(item)) return;
    items_->addObject(item);
    save();
}

// Succeeds only if the purchase was saved, or its save is held by a SaveTogether. A null item, a
// negative price or an item owned already is refused before anything changes.
bool PlayerInfo::buyItem(PlayerItem* item, int price) {
    if (!item || price < 0 || hasItem(item)) return false;
    int balance = 0;
    // Since price is 0 or more here, negating it can't overflow. The new balance goes into a local
    // first, so a refusal leaves cocoa_ as it was.
    if (!addWithinRange(cocoa_, -price, balance)) {
        engine::log("purchase of item %d for %d refused: balance is %d", item->getItemId(), price, cocoa_);
        return false;
    }
    const int before = cocoa_;
    cocoa_ = balance;
    items_->addObject(item);
    if (save()) return true;
    engine::log("purchase of item %d not saved; undone", item->getItemId());
    // The item was appended last, so removing the last entry undoes exactly this purchase. The
    // second save() puts the old values back into the store's keys; otherwise a later flush would
    // write the failed purchase after all.
    cocoa_ = before;
    items_->removeObjectAtIndex(items_->count() - 1);
    save();
    return false;
}

void PlayerInfo::addItemById(int itemId) {
    auto found = GameData::itemDataMap.find(itemId);
    if (found == GameData::itemDataMap.end()) {
        engine::log("item %d is not in the item table; nothing added", itemId);
        return;
    }
    addItem(PlayerItem::create(found->second));
}

// Ascending by id. Equal ids compare false both ways, as a sort requires.
bool PlayerInfo::sortItems(const PlayerItem* a, const PlayerItem* b) { return a->getItemId() < b->getItemId(); }

// Items with ids 1 and 2 give "1,2"; a null or empty list gives "". No name or count is kept, so
// reading the text back depends on the item table.
std::string PlayerInfo::userRecordStringFromItems(const engine::Array* items) {
    std::string text;
    if (!items) return text;
    for (engine::Ref* object : items->items()) {
        if (!text.empty()) text += ',';
        text += std::to_string(static_cast<const PlayerItem*>(object)->getItemId());
    }
    return text;
}

// Turns a text into new items in the stored order. Unlike readStoredItems() it keeps repeats and
// drops ids the table lacks: "1,1,99" with 99 unknown gives two items of id 1.
engine::Array* PlayerInfo::userRecordStringToItems(const std::string& text) {
    engine::Array* items = engine::Array::create();
    if (text.empty()) return items;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const int id = readId(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        auto found = GameData::itemDataMap.find(id);
        if (found != GameData::itemDataMap.end()) {
            if (PlayerItem* item = PlayerItem::create(found->second)) items->addObject(item);
        } else {
            engine::log("stored item %d is not in the item table; skipped", id);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

void PlayerInfo::startRecoverStamina() {
    // Credits the time the game was closed at once, without waiting ten seconds for the first
    // tick. The 0 tells recoverStamina() that this is not a tick, so an unread settings file is
    // not tried again from inside load().
    recoverStamina(0);
    engine::Director::getInstance()->getScheduler().schedule([this](float dt) { recoverStamina(dt); }, this,
                                                             kRecoverInterval, engine::Scheduler::kRepeatForever, 0.0f,
                                                             false, kRecoverKey);
    recovering_ = true;
}

void PlayerInfo::stopRecoverStaminaTimer() {
    // A profile that never started the tick returns here and does not touch the director, which
    // matters in the destructor.
    if (!recovering_) return;
    engine::Director::getInstance()->getScheduler().unschedule(kRecoverKey, this);
    recovering_ = false;
}

void PlayerInfo::recoverStamina(float dt) {
    if (store().waitsForUnreadFile()) {
        // The scheduled tick tries the file again; once it reads, the profile is read again from
        // it and recovers there.
        if (shared_ && dt > 0) store().readUnreadFileAgain();
        return;
    }
    const int64_t elapsed = engine::Clock::now() - static_cast<int64_t>(lastRecoverTime_);
    // Whole points only. If a point took 600 seconds, 1500 elapsed seconds would give 2. A clock
    // set back makes the count zero or negative, and nothing happens until time has caught up.
    const int64_t points = elapsed / kStaminaRecoverySeconds;
    if (points < 1) return;
    const PlayerLevelData* record = getCurrentLevelData();
    // Without a level table lastRecoverTime_ is left as it is, so the waiting time is credited by
    // a later tick.
    if (!record) return;
    // Stamina above the maximum (a gift, a level's refill) is kept until it is spent.
    const int maximum = record->getStamina();
    // Stamina 4 with a maximum of 5 and 3 points gives 5. The sum is made in 64 bits, so a very
    // long absence can't overflow it.
    if (stamina_ < maximum) stamina_ = static_cast<int>(std::min<int64_t>(stamina_ + points, maximum));
    // Moves on by the time of the whole points and not to now, so in the example above the
    // remaining 300 seconds count towards the next point. It moves on at full stamina too;
    // otherwise hours spent full would be paid out as soon as some was used.
    lastRecoverTime_ = static_cast<int>(lastRecoverTime_ + points * kStaminaRecoverySeconds);
    engine::UserDefault& s = store();
    s.setIntegerForKey(SettingsKeys::kStamina, stamina_);
    s.setIntegerForKey(SettingsKeys::kSaveTime, lastRecoverTime_);
    s.flush();
}
