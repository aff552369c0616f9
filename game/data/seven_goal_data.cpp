/*
 * Keeps a player's seven-day goals and prize entries in step with the config tables and the clock.
 * Init builds a fresh record, CheckTask reconciles the goals with the table, and AddTaskProgress
 * feeds events into them, asking NowDay which days are open. StartTime anchors the day arithmetic,
 * and once NowDay sets IsEnd, CheckTask returns at once. Nothing here saves the record, so callers
 * must.
 */
#include "game/data/seven_goal_data.h"

#include <algorithm>
#include <optional>

#include "engine/sys/clock.h"
#include "engine/sys/log.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/seven_goal_tbl.h"
#include "game/foundation/tables/seven_goal_with_draw_item_tbl.h"

namespace game {
namespace {

std::optional<engine::DateTime> StartDate(const std::string& text) {
    std::optional<engine::DateTime> start = engine::DateTime::Parse(text);
    if (!start) engine::Log::Error("SevenGoalData: unreadable StartTime \"" + text + "\"");
    return start ? std::optional(start->Date()) : std::nullopt;
}

}  // namespace

// CheckTask has to follow the clearing of IsEnd, or it would return at once, and precede
// AddTaskProgress, which only touches goals already in the list. StartTime is set before both
// because AddTaskProgress calls NowDay.
void SevenGoalData::Init() {
    CurrentProgress = 0;
    IsEnd = false;
    WithDraws.clear();
    StartTime = engine::Clock::Now().ToString("yyyy-MM-dd");
    LastDay = 1;
    CheckTask(1);
    if (auto prizes = TableManager::GetTable<SevenGoalWithDrawItemTbl>())
        for (const SevenGoalWithDrawItemConfig& row : prizes->list)
            WithDraws.emplace_back(row.id, 0);
    AddTaskProgress(SevenGoalType::MaxLevel, 1);
}

int SevenGoalData::NowDay() {
    std::optional<engine::DateTime> start = StartDate(StartTime);
    if (!start) return -1;
    // Whole days, the fraction dropped toward zero.
    int day = (engine::Clock::Now() - *start).Days() + 1;
    // With a start on 1 March, 3 March 10:00 is two whole days later and gives day 3. Day 365 is
    // the last one returned; from 366 on LastDay keeps its old value.
    if (day < 366) {
        LastDay = day;
        return day;
    }
    IsEnd = true;
    return -1;
}

void SevenGoalData::CheckTask(int lv) {
    if (IsEnd) return;
    auto table = TableManager::GetTable<SevenGoalTbl>();
    if (!table) return;
    for (const SevenGoalConfig& row : table->list) {
        // Looked up afresh for each row, since the push_back below may move the goals in memory. A
        // second row with the same type and day finds the goal made by the first.
        SevenGoalItemData* goal = GetByDayType(row.type, row.day);
        if (!goal) {
            SevenGoalItemData item;
            item.Day = row.day;
            item.Type = row.type;
            item.MaxProgress = row.maxProgress;
            item.Status = 0;
            item.CurrentProgress =
                row.type == SevenGoalType::MaxLevel ? std::min(lv, row.maxProgress) : 0;
            Goals.push_back(item);
            continue;
        }
        goal->MaxProgress = row.maxProgress;
        switch (goal->Status) {
            case 1:
                // A raised target takes back an unclaimed completion: 5 of 5 becomes 5 of 8 and is
                // in progress again.
                if (goal->CurrentProgress < goal->MaxProgress) goal->Status = 0;
                break;
            case 2:
                goal->CurrentProgress = goal->MaxProgress;
                break;
            case 0:
                if (goal->CurrentProgress >= goal->MaxProgress) goal->Status = 1;
                break;
            default:
                break;
        }
    }
    // Runs from the back so that an erase shifts only goals already checked.
    for (size_t i = Goals.size(); i-- > 0;) {
        const SevenGoalItemData& goal = Goals[i];
        if (!table->GetSevenGoalItemByDayType(goal.Day, goal.Type))
            Goals.erase(Goals.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void SevenGoalData::AddTaskProgress(int taskType, int progress) {
    for (SevenGoalItemData& goal : Goals) {
        if (goal.Type != taskType) continue;
        int today = NowDay();  // per goal, which also keeps LastDay current
        if (taskType == SevenGoalType::MaxLevel) {
            goal.CurrentProgress += progress;
        } else {
            // When NowDay gives -1, goals numbered 0 or higher are skipped here, while MaxLevel
            // goals still advance.
            if (goal.Day > today) continue;
            // A Level goal still at 0 is first put at 1, so a first progress of 1 leaves it at 2.
            if (taskType == SevenGoalType::Level && goal.CurrentProgress == 0)
                goal.CurrentProgress = 1;
            goal.CurrentProgress += progress;
        }
        goal.CheckStatus();
    }
}

SevenGoalItemData* SevenGoalData::GetByDayType(int type, int day) {
    for (SevenGoalItemData& goal : Goals)
        if (goal.Type == type && goal.Day == day) return &goal;
    return nullptr;
}

const SevenGoalItemData* SevenGoalData::GetByDayType(int type, int day) const {
    return const_cast<SevenGoalData*>(this)->GetByDayType(type, day);
}

int SevenGoalData::GetTaskProgress(int taskType, int day) const {
    const SevenGoalItemData* goal = GetByDayType(taskType, day);
    if (!goal) {
        engine::Log::ErrorFormat("SevenGoalData: no goal of type {0} on day {1}", taskType, day);
        return 0;
    }
    return goal->CurrentProgress;
}

int64_t SevenGoalData::CountDownTime() const {
    std::optional<engine::DateTime> start = StartDate(StartTime);
    if (!start) return 0;
    // A start on the 1st runs out at the midnight that opens the 8th, so noon on the 7th gives
    // 43200.
    return (start->AddDays(7) - engine::Clock::Now()).Ticks / engine::TimeSpan::TicksPerSecond;
}

void SevenGoalData::CheckWithDrawStatus() {
    auto prizes = TableManager::GetTable<SevenGoalWithDrawItemTbl>();
    if (!prizes) return;
    for (const SevenGoalWithDrawItemConfig& row : prizes->list) {
        WithDrawInfo* info = GetWithDrawInfo(row.id);
        // Only a locked entry moves, so a repeated call cannot pull a higher state back to 1.
        if (info && info->Status == 0 && CurrentProgress >= row.maxProgress) info->Status = 1;
    }
}

WithDrawInfo* SevenGoalData::GetWithDrawInfo(int id) {
    for (WithDrawInfo& info : WithDraws)
        if (info.Id == id) return &info;
    return nullptr;
}

}  // namespace game
