/*
 * Decides whether a player may withdraw a cash or ingot tier, and keeps the counts per tier and
 * the once-a-day cash gate. CashRefusal and YuanbaoRefusal both run PassesOrderChecks first and
 * then compare balance and ad coins; the cash form also checks the level. The isCan methods show
 * the resulting key as a tip, and the cash one goes on to the gate held in SetTime. Passing a
 * check records nothing: AddWithDraw must follow a completed withdrawal. Balances come from
 * LivePlayer but counts from this object, so both must belong to the same player.
 */
#include "game/data/with_draw_data.h"

#include <charconv>

#include "engine/sys/clock.h"
#include "engine/sys/log.h"
#include "game/data/data_hooks.h"
#include "game/data/live_player.h"
#include "game/data/player_data.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/with_draw_tbl.h"

namespace game {
namespace {

// Ids up to this one are cash tiers, higher ones ingot tiers; the order check relies on that
// split.
constexpr int kLastCashTier = 10;

// Entry n of a per-withdrawal list. A table whose list is shorter than the tier's
// limit repeats its last entry (logged) rather than reading past the end.
int EntryAt(const std::vector<int>& list, int n, int tierId, const char* column) {
    // An empty cost list therefore asks for no ad coins.
    if (list.empty()) return 0;
    if (n < 0) n = 0;
    if (static_cast<size_t>(n) >= list.size()) {
        // n is 0-based while the log counts from 1: with three entries, n = 3 logs withdrawal 4
        // and gives the third entry.
        engine::Log::ErrorFormat("WithDraw tier {0}: {1} has no entry for withdrawal {2}", tierId,
                                 column, n + 1);
        return list.back();
    }
    return list[static_cast<size_t>(n)];
}

// The float comparison the rules use: an amount in yuan as money units.
float AmountUnits(const WithDrawConfig& row) {
    // An amount of 0.5 gives 5000, the scale in which Money and Yuanbao are compared.
    return row.amount * 10000.0f;
}

}  // namespace

// ---- WithDrawConfig: derived values that depend on the player's record ----

int WithDrawConfig::GetCostAdCoin(int recordedCount) const {
    // A maxCount of -1 means no limit, so one cost holds for every withdrawal and recordedCount is
    // ignored.
    if (maxCount == -1) {
        int cost = 0;
        auto [end, ec] =
            std::from_chars(costAdCoin.data(), costAdCoin.data() + costAdCoin.size(), cost);
        // from_chars stops at the first character that is not part of the number, so the end test
        // is what rejects a list such as "5,6".
        if (ec != std::errc() || end != costAdCoin.data() + costAdCoin.size()) {
            engine::Log::ErrorFormat("WithDraw tier {0}: costAdCoin \"{1}\" is not one number", id,
                                     costAdCoin);
            return EntryAt(CostList(), 0, id, "costAdCoin");
        }
        return cost;
    }
    // The number already completed is also the 0-based index of the next one: after two
    // withdrawals, entry 2 (the third) applies.
    return EntryAt(CostList(), recordedCount, id, "costAdCoin");
}

int WithDrawConfig::GetWithDrawTimes(int recordedCount) const {
    return maxCount == -1 ? 1 : recordedCount + 1;
}

int WithDrawConfig::GetCostAdCoin() const {
    PlayerData* player = LivePlayer();
    return GetCostAdCoin(player ? player->WithDrawData.GetCount(id) : 0);
}

int WithDrawConfig::GetWithDrawTimes() const {
    PlayerData* player = LivePlayer();
    return GetWithDrawTimes(player ? player->WithDrawData.GetCount(id) : 0);
}

// ---- WithDrawData ----

void WithDrawData::Init(engine::DateTime registerDate) {
    WithDrawRecordList.clear();
    WithDrawList.clear();
    // While SetTime equals the registration day the gate stays shut; a cash attempt on a later day
    // moves it on.
    SetTime = registerDate.DayOfYear();
}

void WithDrawData::CheckDate() {
    if (WithDrawRecordList.size() <= MaxRecords) return;
    // The newest records are last, so the surplus goes from the front: of 53, the first 3 are
    // dropped. The size test above keeps the subtraction inside the vector.
    WithDrawRecordList.erase(WithDrawRecordList.begin(),
                             WithDrawRecordList.end() - static_cast<std::ptrdiff_t>(MaxRecords));
}

const WithDrawLimitItem* WithDrawData::GetLimitItem(int id) const {
    for (const WithDrawLimitItem& item : WithDrawList)
        if (item.id == id) return &item;
    return nullptr;
}

int WithDrawData::GetCount(int id) const {
    const WithDrawLimitItem* item = GetLimitItem(id);
    return item ? item->count : 0;
}

void WithDrawData::AddWithDraw(int id) {
    for (WithDrawLimitItem& item : WithDrawList) {
        if (item.id == id) {
            item.count += 1;
            return;
        }
    }
    // An entry exists only from the first withdrawal on; the order checks read a missing entry as
    // none made.
    WithDrawList.emplace_back(id, 1);
}

const WithDrawConfig* WithDrawData::PassesOrderChecks(int id, int count, bool yuanbao,
                                                      std::string& refusal) const {
    auto table = TableManager::GetTable<WithDrawTbl>();
    const WithDrawConfig* tier = table ? table->GetDrawItemById(id) : nullptr;
    // Set ahead of the early returns so that they report a refusal without a tip; later checks
    // overwrite it and only success clears it.
    refusal = kSilentRefusal;
    if (!tier) {
        engine::Log::ErrorFormat("WithDraw: no tier {0} in the withdrawal table", id);
        return nullptr;
    }
    // CashRefusal and YuanbaoRefusal use LivePlayer() without a null test once a tier is returned,
    // so they depend on this check.
    if (!LivePlayer()) {
        engine::Log::Error("WithDraw: no player record loaded");
        return nullptr;
    }
    if (tier->maxCount == 0) return nullptr;

    for (const WithDrawConfig& e : table->list) {
        if (yuanbao && e.id <= kLastCashTier) continue;  // cash tiers never block ingot tiers
        if (e.id < id) {
            const WithDrawLimitItem* earlier = GetLimitItem(e.id);
            // A limited earlier tier must be used up: with maxCount 3, a count of 2 still blocks.
            // An unlimited one needs just one withdrawal.
            if (!earlier || (e.maxCount != -1 && earlier->count < e.maxCount)) {
                refusal = "withDraw_tips3";
                return nullptr;
            }
        } else if (e.id == id) {
            // With 2 recorded, count 3 is the next and passes while 4 is refused. With none
            // recorded, 1 passes and ends the scan, so lower ids are only checked if their rows
            // come before this one.
            const WithDrawLimitItem* own = GetLimitItem(id);
            if (!own && count == 1) break;  // the first withdrawal of this tier
            // An earlier withdrawal of this tier is missing.
            if (own ? own->count + 1 < count : count >= 2) {
                refusal = "withDraw_tips3";
                return nullptr;
            }
        }
    }

    const WithDrawLimitItem* own = GetLimitItem(id);
    int max = table->GetMaxCountById(id);
    // Only a max of 1 or more limits: with max 3 and 3 recorded, another withdrawal is refused.
    if (own && max >= 1 && own->count >= max) {
        refusal = "withdraw_CountNotEnough";
        return nullptr;
    }
    refusal.clear();
    return tier;
}

std::string WithDrawData::CashRefusal(int id, int count) const {
    std::string refusal;
    const WithDrawConfig* tier = PassesOrderChecks(id, count, false, refusal);
    if (!tier) return refusal;
    PlayerData* player = LivePlayer();
    if (static_cast<float>(player->Money) < AmountUnits(*tier)) return "not_sufficient_funds";
    if (player->AdCoin < tier->GetCostAdCoin(GetCount(id))) return "withdraw_adCoinNotEnough";
    std::vector<int> stage = PlayerData::GetGameLevelStage(player->GameLevel);
    // Turns the two stage parts into one running number, five steps to each first part: {1, 1}
    // gives 1 and {3, 2} gives 12.
    int level = stage[0] * 5 + stage[1] - 5;
    // count is 1-based and the list 0-based, hence count - 1. An empty list sets no level
    // condition.
    if (!tier->SongList().empty() && level < EntryAt(tier->SongList(), count - 1, id, "songCount"))
        return "withdraw_levelNotEnough";
    return {};
}

std::string WithDrawData::YuanbaoRefusal(int id, int count) const {
    std::string refusal;
    const WithDrawConfig* tier = PassesOrderChecks(id, count, true, refusal);
    if (!tier) return refusal;
    PlayerData* player = LivePlayer();
    // A short ingot balance and too few ad coins share one tip key, unlike in the cash form.
    if (static_cast<float>(player->Yuanbao) < AmountUnits(*tier) ||
        player->AdCoin < tier->GetCostAdCoin(GetCount(id)))
        return "withdraw_adCoinNotEnough";
    return {};
}

bool WithDrawData::DailyGateOpen() const {
    PlayerData* player = LivePlayer();
    if (!player) return false;
    int today = engine::Clock::Now().DayOfYear();
    int reg = player->getRegisterDataTime().DayOfYear();
    // Registered on day 100, a player whose first attempt is on day 101 finds the gate shut, as
    // SetTime is still 100. That attempt sets it to 101, and on day 102 the gate is open.
    return SetTime != reg && SetTime < today;
}

std::string WithDrawData::GateRefusal() const {
    if (DailyGateOpen()) return {};
    PlayerData* player = LivePlayer();
    if (player && SetTime == player->getRegisterDataTime().DayOfYear() &&
        engine::Clock::Now().DayOfYear() == SetTime)
        return "withdraw_gateNewPlayer";
    return "withdraw_loginTomorrow";
}

bool WithDrawData::isCanWithDraw(int id, int count, bool holdGate) {
    // The rules come before the gate, so an attempt they refuse leaves SetTime as it was.
    std::string refusal = CashRefusal(id, count);
    if (!refusal.empty()) {
        if (refusal != kSilentRefusal) DataHooks::ShowTip(refusal);
        return false;
    }
    // One cash withdrawal per calendar day; the first attempt after registration
    // only arms the gate.
    std::string shut = GateRefusal();
    bool open = shut.empty();
    if (open && holdGate) return true;
    if (!open) DataHooks::ShowTip(shut);
    // Also runs for a shut gate, even with holdGate: without this write SetTime would stay on the
    // registration day and the gate would never open.
    SetTime = engine::Clock::Now().DayOfYear();
    SaveLivePlayer();
    return open;
}

void WithDrawData::CloseDailyGate() {
    SetTime = engine::Clock::Now().DayOfYear();
}

bool WithDrawData::isCanYuanbaoWithDraw(int id, int count) {
    std::string refusal = YuanbaoRefusal(id, count);
    if (refusal.empty()) return true;
    if (refusal != kSilentRefusal) DataHooks::ShowTip(refusal);
    return false;
}

}  // namespace game
