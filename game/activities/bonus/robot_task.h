#pragma once
// The simulated dividend pool, kept on the device: RobotTask runs the daily
// job at 12:00 local time (and catches up on missed days at start), copying
// the day's figures from the dividend table and scheduling robot players
// drawn with a seeded generator; BonusRobotTask lets the scheduled robots join
// the pool, one building each. All state lives in the device record.
#include <functional>

#include "engine/sys/date_time.h"
#include "game/data/bonus_data.h"
#include "game/data/player_data.h"
#include "game/data/public_data.h"
#include "game/foundation/singleton_behaviour.h"

namespace game {

class RobotTask : public SingletonBehaviour<RobotTask> {
public:
    // Takes the two records and starts the job (each time the device record loads).
    void Init(PlayerData& player, PublicData& device);
    // Robots left from an earlier run, missed days, then today's run or its wait.
    void StartTask();
    // The run of the day of now: robots drawn, figures refreshed, robots scheduled.
    void Run(engine::DateTime now, bool isDelay);
    // Runs action after that many seconds of real time, unless this service goes first.
    void DelayRun(long seconds, std::function<void()> action);

    // The day number of a moment in the dividend calendar (1 on its first day).
    int DayNumber(engine::DateTime moment) const;
    engine::DateTime OpenTime() const;

    // The pool's figures; empty ones before the device record is loaded.
    const BonusData& Bonus() const;
    PublicData* Device() const { return _device; }

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    // A day's run; the catch-up of missed days saves once for all of them.
    void RunDay(engine::DateTime now, bool isDelay, bool save);

    PlayerData* _player = nullptr;
    PublicData* _device = nullptr;
};

class BonusRobotTask : public SingletonBehaviour<BonusRobotTask> {
public:
    // Lets the scheduled robots join: now, or at their time when isDelay.
    // save = false leaves the device record's save to the caller (a catch-up).
    void Generate(bool isDelay, bool save = true);
    // One robot joins: a building for the pool, its name among today's first five.
    void ChangeBonusData(const RobotData& robot, bool save = true);
    void DelayRun(long seconds, std::function<void()> action);
};

}  // namespace game
