#pragma once
// The economy figures of a run, written to a samples file for `game report`
// (game --samples FILE): every few seconds of game time a row of the player's
// money, ingots, gold, energy, hero level, battle level, videos and ad coins;
// the moment each milestone is first reached (first merge, first won level,
// hero levels, each withdrawal tier allowed by its rules (a cash tier through the
// once-a-day gate too) and withdrawn); each
// withdrawal made; and at the end the money granted by each source and spent,
// and the energy and gold each source gave and each use took.
//
// Runs of one data folder append to one file: a new run reads the file first,
// numbers itself as the next session, counts its play time on from where the
// last run ended and writes no milestone twice. Lines (comma-separated, the
// clock as "yyyy-MM-dd HH:mm:ss"):
//   row,SESSION,PLAY_S,CLOCK,MONEY,INGOTS,GOLD,ENERGY,HERO,BATTLE,VIDEOS,ADCOIN
//   mark,SESSION,PLAY_S,CLOCK,VIDEOS,NAME      NAME: main (the boot is over), merge, win, hero<N>,
//                                               allowed<TIER>, withdrawn<TIER>
//   withdraw,SESSION,PLAY_S,CLOCK,TIER,UNITS   one line per withdrawal
//   source,SESSION,TYPE,UNITS                  money granted by that EGetMoneyType
//   spent,SESSION,TYPE,UNITS                   money spent (TYPE 0: a spending without one)
//   energy,SESSION,SOURCE,GAINED,SPENT         energy by EResourceSource: the rises and the
//   gold,SESSION,SOURCE,GAINED,SPENT           falls it made (each a sum, SPENT positive)
//   ingots,SESSION,NAME,GAINED,SPENT           ingots (money units) by where they came from
//                                               or went (video, video_bonus, withdrawal, ...)
//   end,SESSION,PLAY_S,CLOCK                   the run ended normally
// Money and ingots in money units (10000 a yuan). Reading the game changes
// nothing in it: the withdrawal rules are asked as a question.
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace game {

struct PlayerData;

class EconomySampler {
public:
    // Hero levels whose first reaching is a milestone.
    static constexpr int kHeroMilestones[] = {10, 20, 40, 72};

    explicit EconomySampler(double sampleSeconds = 5.0);
    ~EconomySampler();
    EconomySampler(const EconomySampler&) = delete;
    EconomySampler& operator=(const EconomySampler&) = delete;

    // Reads what earlier runs wrote to path and opens it for appending; false
    // with a message when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    // Once a frame with the run's seconds of game time so far.
    void Update(double runSeconds);
    // The last row, the money by source and the end line.
    void Finish(double runSeconds);

    int session() const { return _session; }

private:
    void Sample(const PlayerData& player, double play);
    void CheckMilestones(const PlayerData& player, double play, bool tiers);
    void Mark(const PlayerData& player, double play, const std::string& name);
    std::string Clock() const;
    static void Unhook();

    double _sampleSeconds;
    std::ofstream _out;
    int _session = 1;
    double _offset = 0;  // play seconds of the earlier runs
    double _nextRow = 0, _nextTierCheck = 0;
    bool _sawRecord = false;
    bool _finished = false;
    std::set<std::string> _marked;
    std::map<int, int> _withdrawn;  // tier id -> withdrawals seen
    std::map<int, int64_t> _bySource, _spent;
    struct Flow {
        int64_t gained = 0, spent = 0;
        void Add(int64_t delta) { delta > 0 ? gained += delta : spent -= delta; }
    };
    std::map<int, Flow> _energy, _gold;  // by EResourceSource value
    std::map<std::string, Flow> _ingots;  // by the name the change gave
};

}  // namespace game
