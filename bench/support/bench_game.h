#pragma once
// A headless game for the benchmark programs: a fresh engine with a fake clock
// that moves with the frames, a seeded random source, a private data folder,
// the desktop host, the shipped tables and the boot services with both records
// loaded, and the main scene on request. Log lines are counted, not printed.
#include <memory>
#include <string>

#include "game/data/player_data.h"

namespace engine {
class FakeClock;
}
namespace hosts {
class DesktopHost;
}

namespace bench {

class CountingSink;

class BenchGame {
public:
    static constexpr float kFrame = 1.f / 60.f;

    // The data folder is made under tempRoot (empty: the system's temporary folder).
    explicit BenchGame(const std::string& tempRoot = "");
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    game::PlayerData& Player();
    // Builds the main scene (grid, battle field, hub and panels) as the boot
    // would enter it, and steps one frame.
    void EnterMainScene();
    void Step(int frames = 1);

    // Error lines logged since the start, and the first of them.
    size_t Errors() const;
    std::string FirstError() const;
    const std::string& dataDir() const { return dataDir_; }
    hosts::DesktopHost& host() { return *host_; }

private:
    std::string dataDir_;
    std::shared_ptr<engine::FakeClock> clock_;
    std::shared_ptr<CountingSink> log_;
    std::shared_ptr<hosts::DesktopHost> host_;
};

// Makes the record a late-game player's: every grid cell holding a hero, every
// sub-record filled, 50 withdrawal records, 30 tasks and all seven-day goals.
void FillLateGameRecord(game::PlayerData& player);

// Twelve heroes of that level on the grid, at a game level with many enemies;
// the ads and cash popups that would stop play switched off.
void PrepareHeavyPlay(game::PlayerData& player, int heroLevel, int gameLevel);

}  // namespace bench
