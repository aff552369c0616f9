/*
 * Samples the player record during a run and appends the figures to a text file that later runs
 * read back. Open must come first: it restores the session number, play-time offset and reached
 * milestones from the file, then installs data hooks that add up flows in memory. Update polls the
 * record for rows, milestones and withdrawals, while the hooks catch changes between polls. Finish
 * writes the accumulated totals and removes the hooks; after it, further calls to Update or Finish
 * do nothing.
 */
#include "game/scenes/economy_sampler.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/core/world.h"
#include "engine/sys/clock.h"
#include "game/cash/with_draw_view.h"
#include "game/data/data_hooks.h"
#include "game/data/data_manager.h"
#include "game/data/player_data.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/with_draw_tbl.h"

namespace game {
namespace {

// The withdrawal rules are asked this often (seconds of game time).
constexpr double kTierCheckSeconds = 1.0;

// Null until the data manager exists and is initialized, so callers must test the result before
// reading figures.
const PlayerData* Record() {
    auto* data = DataManager::Instance();
    return data && data->Initialized() ? &data->PlayerData() : nullptr;
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    return buf;
}

// An empty field in the middle is kept, but one after a trailing comma is not: "mark,1," gives two
// fields, which Open skips as too short.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

}  // namespace

// The floor of 0.1 s also covers a zero or negative interval, which would otherwise write a row on
// every update.
EconomySampler::EconomySampler(double sampleSeconds)
    : _sampleSeconds(std::max(0.1, sampleSeconds)) {}

// The hooks capture this object, so they must not outlive it, even when Finish was never called.
EconomySampler::~EconomySampler() {
    Unhook();
}

// Clears the shared hook slots whoever filled them, so only one sampler can listen at a time.
void EconomySampler::Unhook() {
    DataHooks::MoneyAdded = nullptr;
    DataHooks::MoneyUsed = nullptr;
    DataHooks::EnergyChanged = nullptr;
    DataHooks::GoldChanged = nullptr;
    DataHooks::IngotsChanged = nullptr;
}

bool EconomySampler::Open(const std::string& path, std::string& error) {
    // What the earlier runs of this folder wrote: the last session, where its play
    // time ended, and the milestones already reached.
    int lastSession = 0;
    {
        // The inner scope closes this reader before the same path is opened for appending. A file
        // that does not exist yet simply yields no lines, which makes this session 1.
        std::ifstream earlier(path);
        for (std::string line; std::getline(earlier, line);) {
            std::vector<std::string> f = Split(line);
            if (f.size() < 3) continue;
            int session = std::atoi(f[1].c_str());
            lastSession = std::max(lastSession, session);
            // Only these kinds carry play time in the third field; in a "source" or "energy" line
            // it is a source number and would corrupt the offset. Taking the largest time also
            // works for a run that ended without an "end" line. If the last row says 300.00, this
            // run's second 12 is written as 312.00.
            if (f[0] == "row" || f[0] == "end" || f[0] == "mark" || f[0] == "withdraw")
                _offset = std::max(_offset, std::atof(f[2].c_str()));
            if (f[0] == "mark" && f.size() >= 6) _marked.insert(f[5]);
        }
    }
    _session = lastSession + 1;
    _out.open(path, std::ios::app);
    if (!_out) {
        error = "cannot write the samples file " + path;
        return false;
    }
    // Installed only once the file is open, so a failed Open leaves no hook pointing here.
    DataHooks::MoneyAdded = [this](int64_t amount, int source) {
        if (amount > 0) _bySource[source] += amount;
    };
    DataHooks::MoneyUsed = [this](int64_t amount, int source) {
        if (amount != 0) _spent[source] += amount;
    };
    DataHooks::EnergyChanged = [this](int64_t delta, EResourceSource source) {
        _energy[static_cast<int>(source)].Add(delta);
    };
    DataHooks::GoldChanged = [this](int64_t delta, EResourceSource source) {
        _gold[static_cast<int>(source)].Add(delta);
    };
    DataHooks::IngotsChanged = [this](int64_t delta, const char* source) {
        _ingots[source ? source : "other"].Add(delta);
    };
    return true;
}

std::string EconomySampler::Clock() const {
    return engine::Clock::Now().ToString();
}

void EconomySampler::Update(double runSeconds) {
    if (_finished || !_out.is_open()) return;
    const PlayerData* player = Record();
    if (!player) return;
    double play = _offset + runSeconds;
    if (!_sawRecord) {
        // Withdrawals of earlier runs are not this run's.
        _sawRecord = true;
        // Takes the present counts as the baseline before CheckMilestones runs; otherwise every
        // old withdrawal would be written again under this session.
        for (const WithDrawLimitItem& item : player->WithDrawData.WithDrawList)
            _withdrawn[item.id] = item.count;
    }
    // The boot is over: the game's main screen shows.
    if (engine::World::ActiveScene() == "main") Mark(*player, play, "main");
    bool tiers = runSeconds >= _nextTierCheck;
    if (tiers) _nextTierCheck = runSeconds + kTierCheckSeconds;
    CheckMilestones(*player, play, tiers);
    if (runSeconds >= _nextRow) {
        _nextRow = runSeconds + _sampleSeconds;
        Sample(*player, play);
    }
}

void EconomySampler::Sample(const PlayerData& p, double play) {
    _out << "row," << _session << ',' << Seconds(play) << ',' << Clock() << ',' << p.Money << ','
         << p.Yuanbao << ',' << p.Gold << ',' << p.Energy << ',' << p.Level << ',' << p.GameLevel
         << ',' << p.videoNum << ',' << p.AdCoin << '\n';
}

void EconomySampler::Mark(const PlayerData& player, double play, const std::string& name) {
    // The set also holds the names read from the file, so a milestone stays unique across sessions
    // and callers may repeat the call on every update.
    if (!_marked.insert(name).second) return;
    _out << "mark," << _session << ',' << Seconds(play) << ',' << Clock() << ',' << player.videoNum
         << ',' << name << '\n';
    // The figures at that moment too, so that a chart shows the milestone on its line.
    Sample(player, play);
    // Milestones are rare, so flushing here costs little and keeps them in the file if the run is
    // cut short.
    _out.flush();
}

void EconomySampler::CheckMilestones(const PlayerData& player, double play, bool tiers) {
    if (player.Level >= 2) Mark(player, play, "merge");
    if (player.GameLevel >= 2) Mark(player, play, "win");
    // Each threshold is tested by itself, so a jump past several marks them all: level 25 gives
    // hero10 and hero20.
    for (int level : kHeroMilestones)
        if (player.Level >= level) Mark(player, play, "hero" + std::to_string(level));

    auto table = TableManager::GetTable<WithDrawTbl>();
    if (!table) return;
    for (const WithDrawLimitItem& item : player.WithDrawData.WithDrawList) {
        // A reference into the map, so the loop below advances the stored count. A tier not seen
        // before starts at 0.
        int& seen = _withdrawn[item.id];
        const WithDrawConfig* tier = table->GetDrawItemById(item.id);
        if (seen >= item.count) continue;
        // One line per withdrawal, even when several fall between two updates: seen 1 and count 3
        // write two lines, followed by a single row.
        for (; seen < item.count; ++seen)
            _out << "withdraw," << _session << ',' << Seconds(play) << ',' << Clock() << ','
                 << item.id << ','
                 << Units(tier ? tier->amount : 0.f) << '\n';
        Sample(player, play);
        Mark(player, play, "withdrawn" + std::to_string(item.id));
    }
    if (!tiers) return;
    for (const WithDrawConfig& tier : table->list) {
        std::string name = "allowed" + std::to_string(tier.id);
        if (tier.maxCount == 0 || _marked.count(name)) continue;
        // The rules are asked about the withdrawal after those already made, so a tier with 2 made
        // is asked about number 3. An empty refusal means allowed.
        int next = player.WithDrawData.GetCount(tier.id) + 1;
        std::string refusal = IsCashTier(tier.id)
                                  ? player.WithDrawData.CashRefusal(tier.id, next)
                                  : player.WithDrawData.YuanbaoRefusal(tier.id, next);
        // A cash tier is allowed only through the once-a-day gate as well.
        if (refusal.empty() && IsCashTier(tier.id)) refusal = player.WithDrawData.GateRefusal();
        if (refusal.empty()) Mark(player, play, name);
    }
}

void EconomySampler::Finish(double runSeconds) {
    if (_finished || !_out.is_open()) return;
    _finished = true;
    double play = _offset + runSeconds;
    // Without a record only this last row is left out; the totals and the end line are still
    // written.
    if (const PlayerData* player = Record()) Sample(*player, play);
    for (const auto& [source, units] : _bySource)
        _out << "source," << _session << ',' << source << ',' << units << '\n';
    for (const auto& [source, units] : _spent)
        _out << "spent," << _session << ',' << source << ',' << units << '\n';
    // Both maps share one line layout, so the kind name is paired with a pointer to its map, which
    // avoids copying it.
    for (const auto& [kind, flows] : {std::pair{"energy", &_energy}, std::pair{"gold", &_gold}})
        for (const auto& [source, flow] : *flows)
            _out << kind << ',' << _session << ',' << source << ',' << flow.gained << ','
                 << flow.spent << '\n';
    for (const auto& [source, flow] : _ingots)
        _out << "ingots," << _session << ',' << source << ',' << flow.gained << ',' << flow.spent
             << '\n';
    _out << "end," << _session << ',' << Seconds(play) << ',' << Clock() << '\n';
    _out.flush();
    Unhook();
}

}  // namespace game
