#pragma once
// The whole persistent progress of one player: levels, currencies, counters, timers
// and one sub-record per activity, with the operations features change it through.
// None of the operations saves unless it says so; the caller calls
// DataManager::SavePlayerData afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/json.h"
#include "engine/sys/date_time.h"
#include "engine/sys/random.h"
#include "game/data/online_reward_data.h"
#include "game/data/package_data.h"
#include "game/data/payout_request.h"
#include "game/data/resource_source.h"
#include "game/data/roulette_data.h"
#include "game/data/seven_goal_data.h"
#include "game/data/shop_data.h"
#include "game/data/sign_data.h"
#include "game/data/task_data.h"
#include "game/data/technology_data.h"
#include "game/data/the_study_skill_data.h"
#include "game/data/win_phone_data.h"
#include "game/data/with_draw_data.h"
#include "game/data/with_draw_video_data.h"

namespace game {

struct HeroConfig;

// Why money is granted.
enum class EGetMoneyType {
    LevelUp = 1,
    Task = 2,
    Roulette = 3,
    Sign = 4,
    OnlineReward = 5,
    Board = 6,
    Sell = 7,
    Seven = 8,
    WinPhone = 9,
    WithDraw = 10,
    Enemy = 11,
    Merge = 12,
    WithDrawNewPlayer = 13,
    DailyBenifit = 14,
    FlyRed = 15,
    MapUp = 16,
    Tech = 17,
    studySkill = 18,
    RoleUpgrade = 19,
};

// Spendings of money that no EGetMoneyType names, for the economy figures.
enum class MoneyUse {
    Fortune = 101,
    Shop = 102,
};

// Why experience is granted; the amount is the setting "LevelUpExp_" + the value.
enum class ELevelUpExpType {
    PlayAd = 1,
    Task = 2,
    Merge = 3,
    MaxLevel = 4,
    GetMoney = 5,
    Roulette = 6,
    Sign = 7
};

struct ResearchData {
    int ID = 0;     // research line 1..6
    int Level = 0;  // 1 and up
    ENGINE_FIELDS(ID, Level)
};

struct PlayerData {
    // Defaults are those of a new record where they are constants, so that a member
    // missing from an older save reads as a new player's value.
    bool IsNewPlayer = true;
    int PlayerLevel = 1;
    int Level = 1;      // highest hero level reached on the grid
    int GameLevel = 1;  // battle stage number
    int Exp = 0;
    std::string Id;
    std::string NickName;
    std::string HeadName;
    int Gold = 10;
    int64_t Money = 0;  // money units, 10000 per yuan
    int Energy = 40;
    float TodayOnlineTime = 0;
    float TotalOnlineTime = 0;
    std::string LoginDateTime;     // "yyyy-MM-dd HH:mm:ss" of the last daily reset
    std::string RegisterDateTime;  // "yyyy-MM-dd HH:mm:ss" of creation
    int TodayEnergyCount = 50;
    float DailyFLBtnCountDown = 0;
    std::vector<WithDrawVideoData> WithDrawVideoDataList;
    SevenGoalData SevenGoalDatas;
    game::TaskData TaskData;
    game::RouletteData RouletteData;
    game::OnlineRewardData OnlineRewardData;
    game::LevelUpRewardData LevelUpRewardData;
    std::vector<PackageData> ItemDatas;
    game::SignData SignData;
    game::WithDrawData WithDrawData;
    game::WinPhoneData WinPhoneData;
    int WinPhoneTurnCount = 10;
    TechonologyData TechData;
    TheStudySkillData StudySkillData;
    game::ShopData ShopData;
    bool InGuide = true;
    int GuideStep = 1;
    std::string GUID;
    bool BindWeChat = false;
    int TotalADCount = 0;
    std::string OpenId;
    std::string UserId;
    int64_t EndTime = 0;  // local date-time ticks of the last save
    int PigLevel = 1;
    int PigExp = 0;
    int AdCoin = 0;
    int FhCoin = 0;
    int AdLevel = 1;
    int FlyRedPocketDailyCount = 0;
    float FlyRedPocketTime = 0;
    std::vector<int> BossRedPocketList;
    std::vector<int> StudyCountList{1, 1, 1, 1, 1, 1};
    std::vector<int> RoleUpgradeList;
    std::vector<ResearchData> ResearshList;
    int DailyDrawCount = 0;
    int loginNum = 0;
    int videoNum = 0;
    std::vector<std::string> AddressList{"", "", ""};
    int64_t Yuanbao = 0;  // money units
    std::vector<int> YuanbaoList;
    int yuanbaoLevelNum = 3000;
    int YuanbaoAdCount = 0;
    int TotalWithDrawCount = 0;
    // Reward boxes waiting for a free grid cell, oldest first (kept with the
    // record so that they survive a restart; after the documented members, so
    // records of either age read).
    std::vector<ItemData> BoxQueue;
    // The payout asked for whose answer has not come back (see PayoutRequest).
    PayoutRequest PendingPayout;
    ENGINE_FIELDS(IsNewPlayer, PlayerLevel, Level, GameLevel, Exp, Id, NickName, HeadName, Gold,
                  Money, Energy, TodayOnlineTime, TotalOnlineTime, LoginDateTime, RegisterDateTime,
                  TodayEnergyCount, DailyFLBtnCountDown, WithDrawVideoDataList, SevenGoalDatas,
                  TaskData, RouletteData, OnlineRewardData, LevelUpRewardData, ItemDatas, SignData,
                  WithDrawData, WinPhoneData, WinPhoneTurnCount, TechData, StudySkillData, ShopData,
                  InGuide, GuideStep, GUID, BindWeChat, TotalADCount, OpenId, UserId, EndTime,
                  PigLevel, PigExp, AdCoin, FhCoin, AdLevel, FlyRedPocketDailyCount,
                  FlyRedPocketTime, BossRedPocketList, StudyCountList, RoleUpgradeList,
                  ResearshList, DailyDrawCount, loginNum, videoNum, AddressList, Yuanbao,
                  YuanbaoList, yuanbaoLevelNum, YuanbaoAdCount, TotalWithDrawCount, BoxQueue,
                  PendingPayout)

    static constexpr const char* DateTimeFormat = "yyyy-MM-dd HH:mm:ss";

    // A new player's record.
    static PlayerData CreatePlayerData();
    // Once for a new record: the withdrawal state, then the ingot schedule.
    void playerinit();
    // At every load: seven-day and withdrawal upkeep, and the daily resets on a new day.
    void DailyRefresh();
    // Per-frame timers.
    void UpdateTime(float deltaTime);

    // Adds money (nothing for a negative amount) with its task, goal and SDK reports;
    // returns the new balance.
    int64_t AddMoney(int64_t addMoney, EGetMoneyType type);
    // Removes money spent on `use` (an EGetMoneyType value or a MoneyUse; 0: unnamed),
    // which the economy figures are told; returns the new balance.
    int64_t UseMoney(int64_t useMoney, int use = 0);
    // Removes useMoney cut toward zero (withdrawals).
    float UseMoney(float useMoney, EGetMoneyType type);
    // Gold and energy change only through these, each naming where the change
    // comes from or goes to (reported to DataHooks::GoldChanged / EnergyChanged).
    // Add and Use do nothing for an amount below 1; each returns the new balance.
    int AddGold(int num, EResourceSource source);
    int UseGold(int num, EResourceSource source);
    int AddEnergy(int num, EResourceSource source);
    int UseEnergy(int num, EResourceSource source);
    // Sets the balance (the daily gold, the energy cap), reporting the change made.
    void SetGold(int value, EResourceSource source);
    void SetEnergy(int value, EResourceSource source);
    // Reports a new record's starting energy and gold as changes from nothing.
    void ReportStartingBalances() const;
    // Puts num reward boxes on the merge grid; returns 0.
    int AddBox(int num);
    // Adds experience, gaining as many levels as it pays for; returns the new Exp.
    int AddExp(int exp);
    // Adds the experience of that source (required setting "LevelUpExp_" + value).
    void AddExp(ELevelUpExpType expType);
    float GetExpRatio() const;
    // After each completed rewarded video: coins, ad level, ingots, task and schedule.
    void AddAdCount();
    void AddYuanbao(int amount) { Yuanbao += amount; }
    // Ingots spent, with what on for the economy figures ("withdrawal", "exchange").
    void UseYuanbao(int amount, const char* use);
    void AddYuanbao(int amount, const char* source);
    // Change the coin and save.
    void ChangeAdCoin(int amount);
    void ChangeFhCoin(int amount);
    // Ingots needed for the next ingot withdrawal tier.
    void getYuanbaoLevelNumber();
    // Builds the per-video ingot schedule from the ingot tiers up to 1 yuan.
    void SetYuanbaoList();
    bool IsUnLockHero(const HeroConfig& hero) const;
    // The stored texts as date-times; an unreadable text is logged and reads as
    // 0001-01-01 (so the daily reset runs rather than failing the load).
    engine::DateTime getLoginDataTime() const;
    void setLoginDataTime(engine::DateTime time);
    engine::DateTime getRegisterDataTime() const;
    // [stage, step] of a game level: stages of five levels, step 1..5.
    static std::vector<int> GetGameLevelStage(int level);
    bool HasRedPoint_Pig() const;
    // Some goal of that seven-day day is claimable.
    bool ShowSevenDayRedPoint(int day) const;
    int GetResearchLevel(int id) const;
    // Raises a research line by one (up to the table's top) and saves; returns the level.
    int AddResearchLevel(int id);
    float GetResearshInfoByID(int id) const;
    // Right after GameLevel advanced by one: a boss red packet at a new stage of five,
    // else a chance of a level-up cash popup.
    void AddBossRedPocket();

    // A new list with the same items in uniformly random order.
    template <class T>
    static std::vector<T> RandomSortList(const std::vector<T>& list) {
        std::vector<T> result;
        result.reserve(list.size());
        for (const T& item : list) {
            int at = engine::Random::Range(0, static_cast<int>(result.size()) + 1);
            result.insert(result.begin() + at, item);
        }
        return result;
    }
};

}  // namespace game
