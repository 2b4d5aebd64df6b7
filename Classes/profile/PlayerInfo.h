// The player's one record: level and experience, stamina and its recovery in real time, the
// cocoa balance, progress in normal and hard mode, owned and equipped items and the referral
// data. Lives as a singleton for the whole process and mirrors every change into the engine's
// settings store at once (then flushes), so a crash never loses more than the change under way.
// Leans on engine::UserDefault, engine::Clock (every "now"), the engine scheduler (the recovery
// tick), GameData's player-level and item tables, and the analytics client, which is told the
// level, both modes' progress and the cocoa balance at load.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Array;
}
class PlayerItem;
class PlayerLevelData;

class PlayerInfo : public engine::Ref {
public:
    // The profile, created and loaded from the settings store on first use.
    static PlayerInfo* sharedPlayerInfo();
    // Forgets the shared profile so the next sharedPlayerInfo() loads afresh from the store
    // (tests and the headless driver switch stores between runs).
    static void purgeSharedPlayerInfo();
    // A profile loaded from the current settings store, not shared; autoreleased. It runs no
    // recovery schedule and leaves `hardMode` as it is: only the shared profile does either.
    static PlayerInfo* create();
    bool init();
    ~PlayerInfo() override;

    // --- Plain accessors: setters assign the field only and never save -----------------------
    // Referral tier flags, tier 1-3 (a tier's reward was granted); other tiers read false.
    virtual bool getReferralCocoa(int tier) const;
    virtual void setReferralCocoa(int tier, bool granted);
    virtual int getReferral() const { return referral_; }
    virtual void setReferral(int count) { referral_ = count; }
    virtual const std::string& getReferralid() const { return referralId_; }
    virtual void setReferralid(const std::string& id) { referralId_ = id; }
    virtual bool getShowReferralInput() const { return showReferralInput_; }
    virtual void setShowReferralInput(bool show) { showReferralInput_ = show; }
    virtual int getLevel() const { return level_; }
    virtual int getExp() const { return exp_; }
    virtual int getStamina() const { return stamina_; }
    virtual void setStamina(int stamina) { stamina_ = stamina; }
    virtual int getSpin() const { return spin_; }
    virtual void setSpin(int spin) { spin_ = spin; }
    virtual int getSpinRecover() const { return spinRecover_; }
    virtual void setSpinRecover(int spinRecover) { spinRecover_ = spinRecover; }
    virtual int getAttackDamage() const { return attackDamage_; }
    virtual void setAttackDamage(int damage) { attackDamage_ = damage; }
    virtual int getCocoa() const { return cocoa_; }
    virtual int getStageNumber1() const { return stageNumber1_; }
    virtual int getClearNumber1() const { return clearNumber1_; }
    virtual int getStageNumber2() const { return stageNumber2_; }
    virtual int getClearNumber2() const { return clearNumber2_; }
    // Start of the current stamina-recovery period, seconds since the epoch.
    virtual int getLastRecoverTime() const { return lastRecoverTime_; }

    // --- Persistence -------------------------------------------------------------------------
    // Writes the progress keys and flushes. False when the store could not be made durable.
    // While a SaveTogether is open the keys are written and the flush waits for its end.
    bool save();
    // Writes the referral keys and flushes (at the end of an open SaveTogether).
    bool saveReferralData();

    // Changes that belong together (a result's grants, a refill and its price) reach the disk in
    // one write: while one of these lives the profile's saves only mark the store, and the last
    // one to end flushes it once, so a kill at any moment leaves all of them stored or none.
    class SaveTogether {
    public:
        explicit SaveTogether(PlayerInfo* profile);
        ~SaveTogether() { finish(); }
        SaveTogether(const SaveTogether&) = delete;
        SaveTogether& operator=(const SaveTogether&) = delete;
        // Ends this one now. False when its write (the outermost's, if anything was saved)
        // could not be made durable.
        bool finish();

    private:
        PlayerInfo* profile_;
        bool open_ = true;
    };

    // --- Changes that save at once -----------------------------------------------------------
    // Refuses (false, nothing changed or saved) a change that would make the balance negative
    // or overflow it.
    bool addCocoa(int delta);
    bool addStamina(int delta);
    // Adds experience, climbing as many levels as it covers, then saves.
    void addExp(int delta);
    // Applies the level rules to (level, exp); `refill` fills stamina to the level's maximum.
    // Does not save.
    void setExp(int level, int exp, bool refill);
    // Costs 2 cocoa; fills stamina on success.
    bool recoverStaminaByCocoa();
    void recoverStaminaFree();
    void setStageNumber1(int stage);
    void setStageNumber2(int stage);
    // The mode being played decides which count these reach.
    int getStageNumber_() const;
    void setStageNumber_(int stage);

    // The current level's record; the highest level's when the level is not in the table
    // (none only when the table is empty).
    PlayerLevelData* getCurrentLevelData() const;
    // "max" (localised) at the highest level, else the number.
    std::string getDisplayLevel() const;
    std::string getDisplayExp() const;

    // --- Items -------------------------------------------------------------------------------
    // Arrays of PlayerItem, held by the profile.
    engine::Array* getItems() const { return items_; }
    engine::Array* getEquipedItems() const { return equipedItems_; }
    bool hasItem(const PlayerItem* item) const;
    // Appends the item unless one of its kind is owned already; saves on change.
    void addItem(PlayerItem* item);
    // Takes `price` cocoa and adds `item` in one save, so the store holds both or neither. False,
    // nothing changed, for an item of a kind already owned, a negative price, too little cocoa or
    // a store that could not be made durable.
    bool buyItem(PlayerItem* item, int price);
    // Adds a new item of the item table's kind `itemId`; unknown ids add nothing.
    void addItemById(int itemId);
    // Orders by ascending item id (for sorting item lists).
    static bool sortItems(const PlayerItem* a, const PlayerItem* b);
    // Item list text: ids in array order, "," separated ("1,2"); empty array -> "".
    static std::string userRecordStringFromItems(const engine::Array* items);
    // Reads an item list text into a new autoreleased array, skipping ids not in the item table.
    static engine::Array* userRecordStringToItems(const std::string& text);

    // --- Stamina recovery: one point per 1800 s of wall-clock time ---------------------------
    static constexpr int kStaminaRecoverySeconds = 1800;
    // Recovers at once, then every 10 s on the engine scheduler.
    void startRecoverStamina();
    void stopRecoverStaminaTimer();
    void recoverStamina(float dt);

    // The mode shown and played; false at start, never saved.
    static bool hardMode;

private:
    PlayerInfo() = default;
    void load();
    // The level rules from the level table: a stored level above the table's top is brought
    // back within it, and spin, spin recovery and attack (and a fresh profile's stamina) are
    // the level's. With the table not loaded yet, they follow once it is (onTablesLoaded).
    void applyLevelTable();
    // The stored lists read into items, repaired: ids this build doesn't know are kept for the
    // save but not shown, an id listed twice is owned once, and the equipped pair is two
    // different owned items (the repairs are logged).
    void readStoredItems();
    // Values no play can reach (a negative balance, a stored time after now) are brought back
    // into range, each with a log line.
    void repairStoredValues();
    std::string ownedItemsText() const;
    void onTablesLoaded();
    // While the store runs on a fallback (its file could not be read at start), nothing of the
    // profile read from it may go over that file: saves wait (the player is told), and once the
    // file reads again the profile is read again from it.
    bool saveMustWait() const;
    void onStoreReadAgain();

    engine::Array* items_ = nullptr;
    engine::Array* equipedItems_ = nullptr;
    bool referralCocoa_[3] = {false, false, false};
    int referral_ = 0;
    std::string referralId_;
    bool showReferralInput_ = true;
    int level_ = 1;
    int exp_ = 0;
    int stamina_ = 0;
    int spin_ = 0;
    int spinRecover_ = 0;
    int attackDamage_ = 0;
    int cocoa_ = 0;
    int stageNumber1_ = 0;
    int clearNumber1_ = 0;
    int stageNumber2_ = 0;
    int clearNumber2_ = 0;
    int lastRecoverTime_ = 0;
    bool recovering_ = false;
    int savesHeld_ = 0;         // SaveTogether scopes open
    bool heldSaveDue_ = false;  // a save came while they were
    bool shared_ = false;       // the one profile of sharedPlayerInfo
    // Loaded while the level table was still empty: the level values wait for it.
    bool levelValuesPending_ = false;
    bool waitingForTables_ = false;  // observing the tables' loading
    // Loaded while the item table was still empty: the stored item lists could not be read, so
    // they are written back as they were instead of as empty lists.
    bool keepStoredItemTexts_ = false;
    std::string storedItems_;
    std::string storedEquipedItems_;
    // Owned ids of items this build's table lacks (a newer version's): written back as they were.
    std::vector<int> unknownItemIds_;
};
