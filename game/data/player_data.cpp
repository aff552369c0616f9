/*
 * Changes the player record and reports what changed: balances, experience, ad rewards, the daily
 * reset and the lookups the views ask for. CreatePlayerData fills a new record and playerinit must
 * follow it, because that step reads the registration stamp; DailyRefresh then runs after each
 * load. Gold and energy go through SetGold and SetEnergy, money and ingots through their own add
 * and use methods, so that the DataHooks reports match the balances. A watched video enters at
 * AddAdCount, which pays ingots, experience and a bonus from the schedule built by SetYuanbaoList.
 * Most changes stay in memory until someone saves; the few methods that save do so through
 * SaveLivePlayer.
 */
#include "game/data/player_data.h"

#include <algorithm>
#include <any>
#include <climits>

#include "engine/sys/clock.h"
#include "engine/sys/device.h"
#include "engine/sys/log.h"
#include "game/data/data_hooks.h"
#include "game/data/live_player.h"
#include "game/foundation/config.h"
#include "game/foundation/game_time.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/ad_coin_tbl.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/foundation/tables/level_tbl.h"
#include "game/foundation/tables/level_up_tbl.h"
#include "game/foundation/tables/pig_level_tbl.h"
#include "game/foundation/tables/research_tbl.h"
#include "game/foundation/tables/research_value_tbl.h"
#include "game/foundation/tables/seven_goal_tbl.h"
#include "game/foundation/tables/with_draw_tbl.h"
#include "game/foundation/utils.h"

namespace game {
namespace {

// Ids above this are ingot withdrawal tiers; the others are cash tiers.
constexpr int kLastCashTier = 10;

// Saturates instead of wrapping, since money is 64-bit while the task counters take int:
// 3,000,000,000 becomes 2,147,483,647.
int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// A tier amount in yuan as money units, cut toward zero (float arithmetic, so that
// amounts such as 0.7 give 7000).
int MoneyUnits(float yuan) {
    return static_cast<int>(yuan * 10000.0f);
}

// The result owns nothing, it only points at rows of the table. It is empty when the table is not
// loaded, so loops over it simply do nothing.
std::vector<const WithDrawConfig*> IngotTiers() {
    std::vector<const WithDrawConfig*> tiers;
    if (auto table = TableManager::GetTable<WithDrawTbl>())
        tiers = table->GetConfigAll([](const WithDrawConfig& c) { return c.id > kLastCashTier; });
    return tiers;
}

// Matches on the Level column, not on the position in the list. Callers must test the result for
// null.
const LevelUpConfig* LevelUpRow(const LevelUpTbl& table, int level) {
    return table.GetConfig([level](const LevelUpConfig& c) { return c.Level == level; });
}

// Unreadable text is logged and gives a default DateTime, so a damaged stamp does not stop the
// caller. The field name is used only for the log line.
engine::DateTime ParseStamp(const std::string& text, const char* field) {
    std::optional<engine::DateTime> t = engine::DateTime::Parse(text);
    if (t) return *t;
    engine::Log::Error(std::string("PlayerData: unreadable ") + field + " \"" + text + "\"");
    return engine::DateTime{};
}

}  // namespace

// Sets the fields directly, so no hook hears of the starting energy and gold;
// ReportStartingBalances makes up for that when the record is really put to use. The same function
// also supplies defaults for members an older save lacks, where a report would be wrong.
PlayerData PlayerData::CreatePlayerData() {
    PlayerData p;
    p.IsNewPlayer = true;
    p.Id = std::to_string(engine::Random::Range(100000000, 999999999));
    p.NickName = "游客" + std::to_string(engine::Random::Range(10000, 99999));
    p.HeadName = "icon_head_" + std::to_string(engine::Random::Range(1, 16));
    p.Gold = DataHooks::IsInAudit() ? 0 : 10;
    p.Money = 0;
    p.Energy = Config::Get<int>("NewPlayerEnergy", 40);
    std::string now = GameTime::Now().ToString(DateTimeFormat);
    p.LoginDateTime = now;
    p.RegisterDateTime = now;
    p.TodayEnergyCount = Config::Get<int>("EnergyDailyCount", 50);
    p.SevenGoalDatas.Init();
    p.OnlineRewardData.Reset();
    p.SignData.Init();
    p.WinPhoneData.Init();
    p.WinPhoneTurnCount = 10;
    std::string device = engine::Device::UniqueIdentifier();
    // An identifier of 64 or more characters is cut to its first 64; a shorter one is not used at
    // all and a new GUID takes its place.
    p.GUID = device.size() >= 64 ? device.substr(0, 64) : engine::Device::NewGuid();
    return p;
}

// Meant for a freshly created record: SetYuanbaoList appends to the schedule without clearing it,
// so a second call would leave two schedules end to end.
void PlayerData::playerinit() {
    WithDrawData.Init(getRegisterDataTime());
    SetYuanbaoList();
}

// The part above the IsDailyFirst test runs on every call, the part below it only on the first
// call of a day.
void PlayerData::DailyRefresh() {
    SevenGoalDatas.NowDay();
    SevenGoalDatas.CheckTask(Level);
    WithDrawData.CheckDate();
    SignData.Check();
    FlyRedPocketTime = 0;
    // A reset stamped under a clock set wrongly ahead counts as today's: the
    // next real day brings the next one.
    if (getLoginDataTime() > GameTime::Now()) setLoginDataTime(GameTime::Now());
    if (!TimeUtils::IsDailyFirst(getLoginDataTime().Ticks)) return;

    DailyDrawCount = 0;
    TodayOnlineTime = 0;
    WinPhoneTurnCount = 10;
    // Moves the stamp that the test above reads, so that a later call on the same day stops there
    // and the daily counters are not reset again.
    setLoginDataTime(GameTime::Now());
    TaskData.ResetDailyTask();
    OnlineRewardData.Reset();
    SignData.ResetDaily();
    TodayEnergyCount = Config::Get<int>("EnergyDailyCount", 50);
    FlyRedPocketDailyCount = 0;
    TechData.newDay();
    StudySkillData.newDay();
    ShopData.newDay();
    // Replaces the balance rather than adding to it: 250 gold becomes 10 and is reported as -240,
    // 4 gold becomes 10 and is reported as +6. During an audit the gold is left as it is.
    if (!DataHooks::IsInAudit()) SetGold(10, EResourceSource::DailyGold);
    // The videos of the first day are reported once, on the second day played.
    if (loginNum++ == 0 && DataHooks::ReportSecondVideoNum)
        DataHooks::ReportSecondVideoNum(videoNum);
}

// Driven once per frame by the save store and saves nothing itself. The countdown may end slightly
// below zero, and then stays there.
void PlayerData::UpdateTime(float deltaTime) {
    FlyRedPocketTime += deltaTime;
    TodayOnlineTime += deltaTime;
    TotalOnlineTime += deltaTime;
    OnlineRewardData.UpdateTime(deltaTime);
    SignData.UpdateTime(deltaTime);
    if (DailyFLBtnCountDown > 0) DailyFLBtnCountDown -= deltaTime;
}

// A negative amount is ignored, but zero passes through and still counts as a drop for the Board
// type.
int64_t PlayerData::AddMoney(int64_t addMoney, EGetMoneyType type) {
    if (addMoney < 0) return Money;
    if (type == EGetMoneyType::Board)
        SevenGoalDatas.AddTaskProgress(SevenGoalType::DropRedPocket, 1);
    Money += addMoney;
    TaskData.AddTaskCount(ETaskType::TotalMoney, ClampToInt(addMoney));
    SevenGoalDatas.AddTaskProgress(SevenGoalType::Money, ClampToInt(addMoney));
    if (DataHooks::GetRedPocket) DataHooks::GetRedPocket(static_cast<float>(addMoney));
    if (DataHooks::MoneyAdded) DataHooks::MoneyAdded(addMoney, static_cast<int>(type));
    return Money;
}

// Does not compare the amount with the balance; having enough money is a precondition for the
// caller.
int64_t PlayerData::UseMoney(int64_t useMoney, int use) {
    Money -= useMoney;
    if (DataHooks::MoneyUsed) DataHooks::MoneyUsed(useMoney, use);
    return Money;
}

// The fraction is cut before it is subtracted and reported, so 12.9 spends 12. The returned float
// is exact only up to about 16.7 million; Money itself keeps the full value.
float PlayerData::UseMoney(float useMoney, EGetMoneyType type) {
    Money -= static_cast<int64_t>(useMoney);
    if (DataHooks::MoneyUsed)
        DataHooks::MoneyUsed(static_cast<int64_t>(useMoney), static_cast<int>(type));
    return static_cast<float>(Money);
}

int PlayerData::AddGold(int num, EResourceSource source) {
    if (num > 0) SetGold(Gold + num, source);
    return Gold;
}

// The amount to spend is passed as a positive number; zero or less changes nothing and just
// returns the balance.
int PlayerData::UseGold(int num, EResourceSource source) {
    if (num > 0) SetGold(Gold - num, source);
    return Gold;
}

int PlayerData::AddEnergy(int num, EResourceSource source) {
    if (num > 0) SetEnergy(Energy + num, source);
    return Energy;
}

int PlayerData::UseEnergy(int num, EResourceSource source) {
    if (num > 0) SetEnergy(Energy - num, source);
    return Energy;
}

void PlayerData::SetGold(int value, EResourceSource source) {
    // Taken before the field is overwritten, and in 64 bits so that the difference of two ints
    // cannot overflow. Setting the same value again reports nothing.
    int64_t delta = static_cast<int64_t>(value) - Gold;
    Gold = value;
    if (delta != 0 && DataHooks::GoldChanged) DataHooks::GoldChanged(delta, source);
}

void PlayerData::SetEnergy(int value, EResourceSource source) {
    int64_t delta = static_cast<int64_t>(value) - Energy;
    Energy = value;
    if (delta != 0 && DataHooks::EnergyChanged) DataHooks::EnergyChanged(delta, source);
}

void PlayerData::ReportStartingBalances() const {
    if (Energy != 0 && DataHooks::EnergyChanged)
        DataHooks::EnergyChanged(Energy, EResourceSource::NewPlayer);
    if (Gold != 0 && DataHooks::GoldChanged) DataHooks::GoldChanged(Gold, EResourceSource::DailyGold);
}

int PlayerData::AddBox(int num) {
    if (DataHooks::AddBox) {
        DataHooks::AddBox(num);
    } else {
        // No grid yet: the boxes wait in the record's queue for the next one.
        for (int i = 0; i < num; ++i) {
            // Only the type is set; index, level and subtype keep their default of 0.
            ItemData box;
            box.ItemType = ItemType::Box;
            BoxQueue.push_back(box);
        }
        engine::Log::InfoFormat("AddBox: no merge grid, {0} boxes queued", num);
    }
    return 0;
}

// One grant can raise several levels. With 90 held, 150 gained and needs of 100 and then 120, 240
// drops to 140 and then to 20, two levels up. Without a table or a row for the current level the
// experience is kept and no level is gained.
int PlayerData::AddExp(int exp) {
    if (exp <= 0) return Exp;
    Exp += exp;
    auto table = TableManager::GetTable<LevelUpTbl>();
    if (!table) return Exp;
    const LevelUpConfig* row = LevelUpRow(*table, PlayerLevel);
    if (!row) return Exp;
    int need = row->LevelUpExp;
    // The row count serves as the top level, which relies on levels being numbered from 1 without
    // gaps.
    int levels = static_cast<int>(table->list.size());
    while (Exp >= need) {
        // At the top level experience keeps accumulating.
        if (PlayerLevel >= levels) break;
        PlayerLevel += 1;
        Exp -= need;
        row = LevelUpRow(*table, PlayerLevel);
        // Called once per level gained, after that level's cost is taken off; Exp may still hold
        // enough for the next level at this point.
        if (DataHooks::LevelUp) DataHooks::LevelUp(PlayerLevel);
        if (!row) break;
        need = row->LevelUpExp;
    }
    return Exp;
}

// The enum's number is part of the config key: value 2 reads "LevelUpExp_2". Renumbering the enum
// would select other entries.
void PlayerData::AddExp(ELevelUpExpType expType) {
    AddExp(Config::Get<int>("LevelUpExp_" + std::to_string(static_cast<int>(expType))));
}

// Can exceed 1 at the top level, where experience keeps growing: 150 of 100 gives 1.5. A missing
// row or a need of zero gives 0 and avoids the division.
float PlayerData::GetExpRatio() const {
    auto table = TableManager::GetTable<LevelUpTbl>();
    const LevelUpConfig* row = table ? LevelUpRow(*table, PlayerLevel) : nullptr;
    if (!row || row->LevelUpExp <= 0) return 0;
    return static_cast<float>(Exp) / static_cast<float>(row->LevelUpExp);
}

// The counters rise first because the level check and the schedule index below use the new total.
// AdLevel is raised before the payment, so the video that reaches a level is already paid at that
// level.
void PlayerData::AddAdCount() {
    AdCoin += 1;
    FhCoin += 1;
    TotalADCount += 1;
    if (auto adCoins = TableManager::GetTable<AdCoinTbl>()) {
        if (adCoins->CanAdLevel(AdLevel, TotalADCount)) AdLevel += 1;
        AddYuanbao(adCoins->GetAdCoin(AdLevel), "video");
    }
    TaskData.AddTaskCount(ETaskType::TotalAdCount, 1);
    AddExp(ELevelUpExpType::PlayAd);
    // Only the first "YuanbaoTotalCount" videos of a record draw from the schedule.
    if (YuanbaoAdCount < Config::Get<int>("YuanbaoTotalCount", 30)) {
        YuanbaoAdCount += 1;
        // The first video takes entry 0. The index is the total count, which a server answer can
        // overwrite, so it may run past the list even while YuanbaoAdCount is below its limit;
        // such a video draws a random bonus instead.
        bool scheduled =
            TotalADCount >= 1 && YuanbaoList.size() >= static_cast<size_t>(TotalADCount);
        int bonus = scheduled ? YuanbaoList[static_cast<size_t>(TotalADCount - 1)]
                              : Utils::RandomRange(80, 160);
        AddYuanbao(bonus, "video_bonus");
        getYuanbaoLevelNumber();
    }
}

void PlayerData::AddYuanbao(int amount, const char* source) {
    Yuanbao += amount;
    if (DataHooks::IngotsChanged && amount) DataHooks::IngotsChanged(amount, source);
}

void PlayerData::UseYuanbao(int amount, const char* use) {
    Yuanbao -= amount;
    // Widened before the sign is flipped, so that negating the lowest int cannot overflow.
    if (DataHooks::IngotsChanged && amount) DataHooks::IngotsChanged(-int64_t{amount}, use);
}

// Saves the record held by the store, so the change is stored only when this object is that record
// and not a copy.
void PlayerData::ChangeAdCoin(int amount) {
    AdCoin += amount;
    SaveLivePlayer();
}

void PlayerData::ChangeFhCoin(int amount) {
    FhCoin += amount;
    SaveLivePlayer();
}

// Returns nothing; the result goes into yuanbaoLevelNum. The first tier that is not skipped
// decides: its amount in money units (0.5 gives 5000), or 1000000 once its withdrawals are used
// up. A tier with an entry but a limit of zero or less is skipped, and 3000 remains if all are.
// Without a table or tiers the field keeps its old value.
void PlayerData::getYuanbaoLevelNumber() {
    auto table = TableManager::GetTable<WithDrawTbl>();
    if (!table) return;
    for (const WithDrawConfig* tier : IngotTiers()) {
        yuanbaoLevelNum = 3000;
        const WithDrawLimitItem* entry = WithDrawData.GetLimitItem(tier->id);
        int max = table->GetMaxCountById(tier->id);
        if (entry && max <= 0) continue;
        if (entry && entry->count >= max) {
            yuanbaoLevelNum = 1000000;
            return;
        }
        yuanbaoLevelNum = MoneyUnits(tier->amount);
        return;
    }
}

// Builds the bonus per video. Each cost c of a tier is a block of c videos that together pay about
// the tier's amount. For 3000 over 5 videos x is 600: draws of 630, 300, 700 and 700 leave a
// budget of 670, and the last video pays that plus, say, 100.
void PlayerData::SetYuanbaoList() {
    int sum = 0;
    int total = 0;
    for (const WithDrawConfig* tier : IngotTiers()) {
        // Stops at the first tier above 1 yuan, so smaller tiers listed after it would be left
        // out; the table's order matters.
        if (tier->amount > 1.0f) break;
        int a = MoneyUnits(tier->amount);
        for (int c : tier->CostList()) {
            if (c <= 0) continue;  // a block of no videos pays nothing
            std::vector<int> temp;
            // sum is what the earlier blocks should have paid and total what they did pay, so an
            // excess is taken off this block: 3100 paid for 3000 lowers the next budget by 100.
            int budget = a + sum - total;
            int x = a / c;
            for (int i = 0; i < c; ++i) {
                int d;
                if (i == 0) {
                    d = Utils::RandomRange(x, x * 11 / 10);
                    budget -= d;
                    YuanbaoList.push_back(d);
                } else if (i == c - 1) {
                    // The middle payouts were held back in temp and are appended here, so the
                    // block's first and last payouts keep their places.
                    for (int v : RandomSortList(temp)) YuanbaoList.push_back(v);
                    int e = Utils::RandomRange(80, 120);
                    // The extra e lifts the running total just past the target. If the draws have
                    // already used up the budget, the video still pays e, never a negative amount.
                    d = budget > 0 ? budget + e : e;
                    YuanbaoList.push_back(d);
                } else {
                    // Every third middle video, starting with the second of the block, pays less:
                    // for x = 600 about 240 to 360, the others about 600 to 800.
                    d = i % 3 == 1 ? Utils::RandomRange(2 * x / 5, 3 * x / 5)
                                   : Utils::RandomRange(x, 4 * x / 3);
                    budget -= d;
                    temp.push_back(d);
                }
                total += d;
            }
            sum += a;
        }
    }
}

bool PlayerData::IsUnLockHero(const HeroConfig& hero) const {
    return Level >= hero.Level;
}

engine::DateTime PlayerData::getLoginDataTime() const {
    return ParseStamp(LoginDateTime, "LoginDateTime");
}

void PlayerData::setLoginDataTime(engine::DateTime time) {
    LoginDateTime = time.ToString(DateTimeFormat);
}

engine::DateTime PlayerData::getRegisterDataTime() const {
    return ParseStamp(RegisterDateTime, "RegisterDateTime");
}

// Five levels make a stage, and the fifth still belongs to it: level 10 gives stage 2, step 5, and
// level 12 gives stage 3, step 2.
std::vector<int> PlayerData::GetGameLevelStage(int level) {
    int stage = level / 5 + (level % 5 != 0 ? 1 : 0);
    int step = level % 5 == 0 ? 5 : level % 5;
    return {stage, step};
}

bool PlayerData::HasRedPoint_Pig() const {
    auto table = TableManager::GetTable<PigLevelTbl>();
    if (!table || table->list.empty()) return false;
    if (PigLevel >= table->list.back().level) return false;
    // Guards the index below, which takes the row by position: level 3 reads list[2].
    if (PigLevel < 1 || static_cast<size_t>(PigLevel) > table->list.size()) return false;
    return AdCoin >= table->list[static_cast<size_t>(PigLevel - 1)].costAdCoin;
}

bool PlayerData::ShowSevenDayRedPoint(int day) const {
    auto table = TableManager::GetTable<SevenGoalTbl>();
    if (!table) return false;
    for (const SevenGoalConfig* row : table->GetSevenGoalItemByDay(day)) {
        const SevenGoalItemData* goal = SevenGoalDatas.GetByDayType(row->type, day);
        if (goal && goal->Status == 1) return true;
    }
    return false;
}

int PlayerData::GetResearchLevel(int id) const {
    for (const ResearchData& r : ResearshList)
        if (r.ID == id) return r.Level;
    return 0;
}

int PlayerData::AddResearchLevel(int id) {
    int level = 1;
    auto it = std::find_if(ResearshList.begin(), ResearshList.end(),
                           [id](const ResearchData& r) { return r.ID == id; });
    if (it != ResearshList.end()) {
        auto table = TableManager::GetTable<ResearchTbl>();
        // Without the table the current level counts as the maximum, so an existing entry does not
        // rise.
        int max = table ? table->MaxLevel() : it->Level;
        if (it->Level != max) it->Level += 1;
        level = it->Level;
    } else {
        ResearshList.push_back(ResearchData{id, 1});
    }
    SaveLivePlayer();
    return level;
}

// The table value is a percentage per level: level 3 with a value of 5 gives 0.15. An id outside 1
// to 6, or one not researched yet, gives 0.
float PlayerData::GetResearshInfoByID(int id) const {
    if (id < 1 || id > 6) return 0;
    int level = GetResearchLevel(id);
    if (level == 0) return 0;
    auto table = TableManager::GetTable<ResearchValueTbl>();
    if (!table) return 0;
    return static_cast<float>(level) * table->GetValueByID(id) / 100.0f;
}

// Expects GameLevel to be raised already, as it compares the level just finished with the new one.
// At 11 the stage goes from 2 to 3 and a boss reward is due; at 12 both are in stage 3 and only
// the chance reward below applies.
void PlayerData::AddBossRedPocket() {
    bool canShow = !DataHooks::IsPanelShowing() && !DataHooks::IsInAudit();
    if (GetGameLevelStage(GameLevel - 1)[0] < GetGameLevelStage(GameLevel)[0]) {
        int amount = engine::Random::Range(Config::Get<int>("bossMoneyMin", 100),
                                           Config::Get<int>("bossMoneyMax", 500));
        // Queued and saved even when no panel may open now, so the reward waits in the record.
        BossRedPocketList.push_back(amount);
        SaveLivePlayer();
        if (canShow) DataHooks::OpenPanel("ui_getbossmoney");
        return;
    }
    // Finished levels from 50 on reuse rows 11 to 50 in a cycle: GameLevel 51 reads row 50, 52
    // reads row 11.
    int t = GameLevel - 1 < 50 ? GameLevel - 1 : (GameLevel - 12) % 40 + 11;
    int r = engine::Random::Range(0, 10);
    auto levels = TableManager::GetTable<LevelTbl>();
    if (!levels || !canShow) return;
    const LevelConfig* row = levels->GetConfig([t](const LevelConfig& c) { return c.id == t; });
    // The reward appears when the row's chance is at least r / 10: with 0.5, draws of 0 to 5 pass
    // and 6 or more do not.
    if (!row || row->redPocektPro < static_cast<float>(r) / 10.0f) return;
    // The declared type matters, because std::any keeps it and the reader must cast to exactly
    // int64_t. Nothing is added to Money here; the amount only travels to the panel.
    int64_t amount = engine::Random::Range(Config::Get<int>("gameLevelUpMoneyMin", 100),
                                           Config::Get<int>("gameLevelUpMoneyMax", 500));
    DataHooks::OpenPanel("ui_getmoney", {std::any(amount), std::any(EGetMoneyType::MapUp)});
}

}  // namespace game
