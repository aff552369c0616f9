/*
 * Runs a daily draw that lets robots join a bonus pool, and catches up on days that were missed.
 * Init receives the loaded records through a data hook and calls StartTask, which runs each past
 * day not yet in TimerMap and then runs today's noon or waits for it. RunDay draws waiting robots,
 * gives them join times and marks the day; BonusRobotTask then lets them join at once or after a
 * wait. Both classes work on the same device record, whose lists make repeated runs and late waits
 * harmless.
 */
#include "game/activities/bonus/robot_task.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/sys/clock.h"
#include "engine/sys/log.h"
#include "engine/sys/random.h"
#include "game/data/data_hooks.h"
#include "game/data/data_manager.h"
#include "game/foundation/game_time.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/bonus_tbl.h"
#include "game/foundation/tables/robot_tbl.h"
#include "game/foundation/utils.h"
#include "game/platform/sdk_manager.h"

namespace game {

namespace {

// RunDay draws only robots at this Level. ChangeBonusData raises them to kJoined, which keeps them
// out of later draws.
constexpr int kWaiting = 39;
constexpr int kJoined = 40;
constexpr size_t kMaxRobots = 100;

void SaveDevice() {
    if (auto* data = DataManager::Instance()) data->SavePublicData();
}

std::string DateKey(engine::DateTime t) {
    return t.ToString("yyyy-MM-dd");
}

bool Has(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// The parameters are taken by value so that they live in the coroutine across the wait; a
// reference could dangle by then.
engine::Routine WaitThen(double seconds, std::function<void()> action) {
    co_await engine::WaitRealSeconds(static_cast<float>(seconds));
    if (action) action();
}

}  // namespace

// ---------------------------------------------------------------- RobotTask

void RobotTask::OnSingletonAwake() {
    DataHooks::RobotTaskInit = [](PlayerData& player, PublicData& device) {
        // The instance is looked up when the hook is called, not captured.
        if (auto* task = RobotTask::Instance()) task->Init(player, device);
    };
}

void RobotTask::OnSingletonDestroy() {
    DataHooks::RobotTaskInit = nullptr;
}

const BonusData& RobotTask::Bonus() const {
    static const BonusData empty;
    // Before Init there is no device record, so callers get a shared empty one.
    return _device ? _device->BonusData : empty;
}

void RobotTask::Init(PlayerData& player, PublicData& device) {
    // Only the addresses are kept, so both records must outlive their use here or be replaced by
    // another Init.
    _player = &player;
    _device = &device;
    // A new load replaces the waits of the record loaded before.
    StopAllRoutines();
    if (auto* robots = BonusRobotTask::Instance()) robots->StopAllRoutines();
    StartTask();
}

engine::DateTime RobotTask::OpenTime() const {
    std::string text = "2026-01-01";
    if (auto* sdk = SDKManager::Instance()) text = sdk->BonusOpenTime;
    auto parsed = engine::DateTime::Parse(text);
    if (!parsed) engine::Log::ErrorFormat("BonusOpenTime is not a date: {0}", text);
    // A text that does not parse falls back to the same date as a missing SDK manager. Date()
    // drops the time of day, so days count from midnight.
    return parsed ? parsed->Date() : engine::DateTime::FromParts(2026, 1, 1);
}

int RobotTask::DayNumber(engine::DateTime moment) const {
    // Counts from 1: noon on the opening day is half a day after opening, which truncates to 0 and
    // gives day 1.
    return static_cast<int>(std::trunc(Utils::DateDiffDay(moment, OpenTime()))) + 1;
}

void RobotTask::StartTask() {
    if (!_device) return;
    // Robots still scheduled in the loaded record come first: those overdue join now, the rest get
    // new waits.
    if (auto* robots = BonusRobotTask::Instance()) robots->Generate(true);
    engine::DateTime now = GameTime::Now();
    engine::DateTime open = OpenTime();
    int days = static_cast<int>(std::trunc(Utils::DateDiffDay(now, open)));
    if (days < 1) return;
    int missed = 0;
    // Covers the opening day up to yesterday: with days = 3, offsets 0, 1 and 2. Today is handled
    // after the loop.
    for (int i = 0; i < days; ++i) {
        engine::DateTime date = open.AddDays(i);
        if (Has(_device->TimerMap, DateKey(date))) continue;
        RunDay(date.AddHours(12), false, false);
        missed += 1;
    }
    if (missed > 0) {
        // One save for the whole catch-up: a kill before it only repeats the catch-up.
        SaveDevice();
        engine::Log::InfoFormat("dividend pool: {0} missed days run", missed);
    }
    engine::DateTime noon = now.Date().AddHours(12);
    if (Has(_device->TimerMap, DateKey(noon))) return;
    if (now < noon) {
        long wait = static_cast<long>(Utils::DateDiffSecond(noon, now));
        // The planned noon is passed on, not the time of waking, so the date key and join times
        // stay those of that day.
        DelayRun(wait, [this, noon] { Run(noon, true); });
    } else {
        Run(noon, false);
    }
}

void RobotTask::Run(engine::DateTime now, bool isDelay) {
    RunDay(now, isDelay, true);
}

void RobotTask::RunDay(engine::DateTime now, bool isDelay, bool save) {
    if (!_device) return;
    // A wait that comes due after the same day was run (a reload) does nothing.
    if (Has(_device->TimerMap, DateKey(now))) return;
    int day = DayNumber(now);
    auto bonusTable = TableManager::GetTable<BonusTbl>();
    const BonusConfig* row = bonusTable ? bonusTable->GetBonusConfig(day) : nullptr;
    // Past the end of the calendar the last day's figures hold.
    if (!row && bonusTable && !bonusTable->list.empty() && day > 0) row = &bonusTable->list.back();
    int count = row ? row->newlyAddBonusPeopleCount : 0;

    std::vector<RobotData> drawn;
    // The first run only fills the list from the table, up to kMaxRobots; no robot is drawn that
    // day.
    if (_device->RobotKeyList.empty()) {
        if (auto robots = TableManager::GetTable<RobotTbl>())
            for (size_t i = 0; i < robots->list.size() && i < kMaxRobots; ++i)
                _device->RobotKeyList.push_back(RobotData::FromConfig(robots->list[i]));
    } else {
        std::vector<const RobotData*> candidates;
        for (const RobotData& robot : _device->RobotKeyList)
            if (robot.Level == kWaiting) candidates.push_back(&robot);
        // A negative count is raised to 0 before the cast, which would otherwise make it huge. The
        // limit to the candidates lets the loop below finish.
        size_t n = std::min(static_cast<size_t>(std::max(count, 0)), candidates.size());
        std::vector<size_t> picked;
        while (picked.size() < n) {
            engine::SeededRandom random(static_cast<uint64_t>(_device->BonusRandomSeed));
            size_t index = static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())));
            // The seed moves on even when the index was already picked; otherwise the same number
            // would come up forever. It is kept in the device record, so the draw continues from
            // there.
            _device->BonusRandomSeed += 1;
            if (std::find(picked.begin(), picked.end(), index) == picked.end()) picked.push_back(index);
        }
        for (size_t index : picked) drawn.push_back(*candidates[index]);
    }

    _device->BonusData.RefreshBonusData(day, row);
    for (size_t j = 0; j < drawn.size(); ++j) {
        // Robots join a minute apart: for a noon run the first gets 12:01:00, the second 12:02:00.
        // Generate parses this text back.
        drawn[j].Parm = now.AddSeconds(60.0 * static_cast<double>(j + 1)).ToString("yyyy-MM-dd HH:mm:ss");
        _device->BonusRobotKeyList.push_back(drawn[j]);
    }
    // Marked before the save, so the day and its scheduled robots are stored together and a reload
    // does not draw again.
    _device->TimerMap.push_back(DateKey(now));
    if (save) SaveDevice();
    if (isDelay || !drawn.empty())
        engine::Log::InfoFormat("dividend pool: day {0} run, {1} robots scheduled", day,
                                static_cast<int>(drawn.size()));
    if (auto* robots = BonusRobotTask::Instance()) robots->Generate(isDelay, save);
}

void RobotTask::DelayRun(long seconds, std::function<void()> action) {
    StartRoutine(WaitThen(static_cast<double>(seconds), std::move(action)));
}

// ---------------------------------------------------------------- BonusRobotTask

void BonusRobotTask::Generate(bool isDelay, bool save) {
    auto* task = RobotTask::Instance();
    PublicData* device = task ? task->Device() : nullptr;
    if (!device) return;
    // A copy: joining removes robots from the list while it is walked.
    std::vector<RobotData> scheduled = device->BonusRobotKeyList;
    int64_t now = Utils::GetTimeStamp(GameTime::Now());
    for (auto it = scheduled.rbegin(); it != scheduled.rend(); ++it) {
        auto at = engine::DateTime::Parse(it->Parm);
        // A join time that does not parse counts as due now.
        int64_t diff = at ? Utils::GetTimeStamp(*at) - now : 0;
        // With isDelay false the whole list joins at once, including robots scheduled earlier
        // whose waits are still running.
        if (diff < 2 || !isDelay) {
            ChangeBonusData(*it, save);
        } else {
            // Captured by value, since the local list is gone when the wait ends.
            RobotData robot = *it;
            DelayRun(static_cast<long>(diff / 1000), [this, robot] { ChangeBonusData(robot); });
        }
    }
}

void BonusRobotTask::ChangeBonusData(const RobotData& robot, bool save) {
    auto* task = RobotTask::Instance();
    PublicData* device = task ? task->Device() : nullptr;
    if (!device) return;
    auto scheduled = std::find_if(device->BonusRobotKeyList.begin(), device->BonusRobotKeyList.end(),
                                  [&robot](const RobotData& r) { return r.Id == robot.Id; });
    // Joined already (a wait from an earlier load): nothing to do twice.
    if (scheduled == device->BonusRobotKeyList.end()) return;
    RobotData joined = robot;
    joined.Level = kJoined;
    device->BonusData.AddNewBonusBuilding(joined, joined.Parm);
    // The main list must change too, because RunDay chooses its candidates there.
    for (RobotData& r : device->RobotKeyList)
        if (r.Id == joined.Id) r.ChangeRobotData(joined);
    // Removal from the schedule is what makes a second wait for the same Id return early above.
    device->BonusRobotKeyList.erase(scheduled);
    // During a catch-up save is false, and StartTask saves once at the end.
    if (save) {
        SaveDevice();
        engine::Log::InfoFormat("dividend pool: {0} joined, {1} buildings", joined.NickName,
                                device->BonusData.BonusBuildingNum);
    }
}

void BonusRobotTask::DelayRun(long seconds, std::function<void()> action) {
    // Started on this object, so the StopAllRoutines call in Init cancels it on a new load.
    StartRoutine(WaitThen(static_cast<double>(seconds), std::move(action)));
}

}  // namespace game
