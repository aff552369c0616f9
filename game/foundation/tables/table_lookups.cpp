// Lookups of the catalogue tables that need more than one line.
#include <charconv>

#include "engine/sys/clock.h"
#include "engine/sys/log.h"
#include "engine/sys/random.h"
#include "game/foundation/game_time.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/ad_coin_tbl.h"
#include "game/foundation/tables/research_tbl.h"
#include "game/foundation/tables/research_value_tbl.h"
#include "game/foundation/tables/roulette_tbl.h"
#include "game/foundation/tables/win_phone_misc_tbl.h"
#include "game/foundation/tables/win_phone_turntable_rewards_tbl.h"
#include "game/foundation/tables/with_draw_tbl.h"
#include "game/foundation/tables/zhan_bu_tbl.h"
#include "game/foundation/utils.h"

namespace game {

// Each comma-separated piece yields one entry, so positions stay aligned with the text even when a
// piece is bad: "3, 5,,x" gives 3, 5, 0, 0. Callers read the entries by position, and dropping a
// bad piece would shift the later ones.
std::vector<int> ParseIntList(const std::string& text) {
    std::vector<int> values;
    if (text.empty()) return values;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string_view piece(text.data() + start,
                               (comma == std::string::npos ? text.size() : comma) - start);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        // from_chars leaves value untouched when the piece has no leading number or overflows int,
        // so such a piece becomes this 0; "12ab" still gives 12.
        int value = 0;
        std::from_chars(piece.data(), piece.data() + piece.size(), value);
        values.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return values;
}

int AdCoinTbl::GetAdCoin(int id) const {
    const AdCoinConfig* row = GetConfigById(id);
    return row ? Utils::RandomRange(row->getNumMin, row->getNumMax) : 0;
}

// Here id is a 0-based position in list, and the range check must come first because the row is
// indexed directly.
bool AdCoinTbl::CanAdLevel(int id, int num) const {
    return id >= 0 && id < static_cast<int>(list.size()) &&
           num >= list[static_cast<size_t>(id)].needNum;
}

int ResearchTbl::GetConsumeByLVID(int level, int id) const {
    const ResearchConfig* row =
        GetConfig([level](const ResearchConfig& c) { return c.Level == level; });
    if (!row) return 0;
    switch (id) {
        case 1:
            return row->AtkUpConsume;
        case 2:
            return row->CritProbConsime;
        case 3:
            return row->CritDmgConsume;
        case 4:
            return row->AtkSpeedConsume;
        case 5:
            return row->MoveDown;
        case 6:
            return row->HPDown;
        default:
            return 0;
    }
}

// The ids name the lines in the same order as in GetConsumeByLVID, so a cost and a gain read with
// one id belong together; reorder both switches or neither.
float ResearchValueTbl::GetValueByID(int id) const {
    if (list.empty()) return 0;
    const ResearchValueConfig& row = list.front();
    switch (id) {
        case 1:
            return row.AtkUp;
        case 2:
            return row.CritProb;
        case 3:
            return row.CritDmg;
        case 4:
            return row.AtkSpeed;
        case 5:
            return row.MoveDown;
        case 6:
            return row.HPDown;
        default:
            return 0;
    }
}

const RouletteConfig* RouletteTbl::Random() {
    if (!_random) {
        // The draw is over the segments the wheel can stop on; a row naming
        // none of them (a bad table) is left out.
        std::vector<RouletteConfig> onWheel;
        for (const RouletteConfig& row : list) {
            if (OnTheWheel(row)) {
                onWheel.push_back(row);
            } else {
                engine::Log::ErrorFormat("prize wheel: row with index {0} skipped", row.index);
            }
        }
        // The draw is given copies of the rows, so later changes to list do not reach it, and the
        // row it returns is not an element of list.
        _random = std::make_shared<RandomByWeight<RouletteConfig>>(std::move(onWheel));
    }
    return _random->Random();
}

bool WinPhoneMiscTbl::IsOpen() const {
    if (list.empty() || !list.front().openFunction) return false;
    auto start = engine::DateTime::Parse(list.front().startTime);
    auto end = engine::DateTime::Parse(list.front().endTime);
    if (!start || !end) return false;
    engine::DateTime now = GameTime::Now();
    return *start < now && now < *end;
}

const std::vector<int>& WinPhoneMiscTbl::GetSignPhoneChipList() {
    // A flag rather than a test for an empty list, so an empty result is not parsed again. It is
    // set even for a table without rows.
    if (!_chipListParsed) {
        if (!list.empty()) SignPhoneChipList = ParseIntList(list.front().signPhoneChipStr);
        _chipListParsed = true;
    }
    return SignPhoneChipList;
}

// With chips "5,3,2", two sign-ins give 8 and ten give 10, since the sum stops at the end of the
// list; a count of zero or less gives 0.
int WinPhoneMiscTbl::GetSignPhoneCount(int hasSignCount) {
    const std::vector<int>& chips = GetSignPhoneChipList();
    int sum = 0;
    for (int i = 0; i < hasSignCount && i < static_cast<int>(chips.size()); ++i)
        sum += chips[static_cast<size_t>(i)];
    return sum;
}

const std::map<int, std::vector<const WinPhoneTurntableRewardsConfig*>>&
WinPhoneTurntableRewardsTbl::GetTurntableRewardsMap() {
    if (!_mapBuilt) {
        for (const WinPhoneTurntableRewardsConfig& row : list) {
            // The map points into list, so list must not grow or be replaced once this has run.
            TurntableRewardsMap[row.round].push_back(&row);
            // MAX_ROUND is only raised here: a table whose last round is 2 leaves it at its
            // initial 3.
            if (row.round > WinPhoneMiscTbl::MAX_ROUND) WinPhoneMiscTbl::MAX_ROUND = row.round;
        }
        _mapBuilt = true;
    }
    return TurntableRewardsMap;
}

int WinPhoneTurntableRewardsTbl::RandomRange(int from, int to) {
    return from + engine::Random::Range(0, to - from + 1);
}

const std::vector<const WinPhoneTurntableRewardsConfig*>& WinPhoneTurntableRewardsTbl::RoundRows(
    int round) {
    // Static, because a reference to it is returned. The lookup uses find so that asking for an
    // unknown round adds no empty entry to the map.
    static const std::vector<const WinPhoneTurntableRewardsConfig*> none;
    const auto& map = GetTurntableRewardsMap();
    auto it = map.find(round);
    return it == map.end() ? none : it->second;
}

bool WinPhoneTurntableRewardsTbl::ChipsAtCap(const WinPhoneTurntableRewardsConfig& row,
                                             int heldChips, int signCount) {
    auto misc = TableManager::GetTable<WinPhoneMiscTbl>();
    if (!misc || misc->list.empty()) return false;
    const WinPhoneMiscConfig& settings = misc->list.front();
    // Money is settled before the range test below, whose bounds would otherwise take it in and
    // measure it against the other cap.
    if (row.rewardType == WinPhoneMiscTbl::MONEY) return heldChips + row.count >= settings.RMBChipMax;
    if (row.rewardType < WinPhoneMiscTbl::PHONE_CHIP_1 || row.rewardType > WinPhoneMiscTbl::PHONE_CHIP_2)
        return false;
    // Sign-in chips are taken off the total so that they do not use up the cap. With a cap of 100
    // and 90 held, 5 of them from sign-ins, a row of 10 comes to 95 and stays in the draw, while a
    // row of 15 comes to 100 and counts as full.
    return heldChips + row.count - misc->GetSignPhoneCount(signCount) >= settings.huaWeiChipMax;
}

const WinPhoneTurntableRewardsConfig* WinPhoneTurntableRewardsTbl::DrawByKey(
    const std::map<int, const WinPhoneTurntableRewardsConfig*>& byKey) {
    // The last key read below needs a map with entries. Weights 10 and 20 make the keys 10 and 30:
    // a roll of 0 to 10 takes the first row, 11 to 30 the second.
    if (byKey.empty()) return nullptr;
    // The roll includes both ends, so the first row's share is one larger than its weight.
    auto it = byKey.lower_bound(RandomRange(0, byKey.rbegin()->first));
    return it == byKey.end() ? nullptr : it->second;
}

const std::vector<int>& WithDrawConfig::CostList() const {
    if (!_costParsed) {
        _costList = ParseIntList(costAdCoin);
        _costParsed = true;
    }
    return _costList;
}

const std::vector<int>& WithDrawConfig::SongList() const {
    if (!_songParsed) {
        _songList = ParseIntList(songCount);
        _songParsed = true;
    }
    return _songList;
}

const WithDrawConfig* WithDrawTbl::GetRandomConfig() const {
    if (list.empty()) return nullptr;
    // The seed is the current tick count, so calls that read the same tick pick the same tier.
    engine::SeededRandom generator(static_cast<uint64_t>(engine::Clock::Now().Ticks));
    return &list[static_cast<size_t>(generator.Range(0, static_cast<int>(list.size())))];
}

std::vector<ZhanBuConfig::Item> ZhanBuConfig::getList(bool, bool inAudit) const {
    std::vector<int> ids = ParseIntList(rewardType);
    std::vector<int> nums = ParseIntList(count);
    std::vector<Item> items;
    for (size_t i = 0; i < ids.size(); ++i) {
        Item item;
        item.id = ids[i];
        // Ids and amounts pair up by position, and a missing, zero or negative amount becomes 1:
        // ids "1,2" with amounts "50" give 50 gold and 1 energy. Surplus amounts are ignored.
        item.num = std::max(i < nums.size() ? nums[i] : 0, 1);
        switch (item.id) {
            case 1: item.icon = "ui_icon_spb"; break;
            case 2: item.icon = "ui_icon_zhd_1"; break;
            case 3: item.icon = inAudit ? "ui_icon_zs" : "ui_icon_hb"; break;
            case 4: item.icon = "ui_icon_xx"; break;
            default: break;
        }
        items.push_back(std::move(item));
    }
    return items;
}

const ZhanBuConfig* ZhanBuTbl::Random(int p) {
    std::vector<ZhanBuConfig>* pool = p == 1 ? &list1 : p == 2 ? &list2 : nullptr;
    if (!pool) return nullptr;
    auto& draw = p == 1 ? _draw1 : _draw2;
    // An empty pool is refilled from list, and its draw is dropped because it was built over the
    // pool's earlier contents. Emptying list1 or list2 therefore restarts that pool on the next
    // call.
    if (pool->empty()) {
        *pool = list;
        draw.reset();
    }
    if (!draw) draw = std::make_shared<RandomByWeight<ZhanBuConfig>>(*pool);
    return draw->Random();
}

}  // namespace game
