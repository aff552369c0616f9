/*
 * Plays a number of simulated players through the game program and gathers what they earned, spent
 * and reached into one EconomyReport. Run gives each player a folder of its own, lets worker
 * threads play the sessions as child processes, and hands the players to Read. Read takes in each
 * player's samples file and payout ledger, then the tiers, level table and settings of the assets.
 * Queries such as Flows and MilestoneNames work on that loaded state, so they come after Read. An
 * atomic flag shared by the workers lets Interrupt stop the sessions under way.
 */
#include "apps/game/report/economy_report.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "apps/game/report/child_process.h"
#include "apps/game/report/report_targets.h"
#include "devservices/ledger.h"
#include "engine/io/json.h"
#include "engine/sys/date_time.h"
#include "game/cash/with_draw_view.h"
#include "game/data/player_data.h"
#include "game/data/resource_source.h"
#include "game/foundation/table_manager.h"
#include "game/gameplay/battle/battle_tables.h"
#include "game/scenes/economy_sampler.h"

namespace app {
namespace fs = std::filesystem;
namespace {

// One flag for the whole process, not one per report. It is atomic because the workers read it,
// and RunChild watches it, while another thread may set it.
std::atomic<bool> gInterrupted{false};

// A file that cannot be opened gives an empty text, the same as an empty file. Callers rely on
// this: an empty text fails to parse as JSON, and they take their path for missing data.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Empty fields in the middle are kept and a trailing one is dropped: "a,,b" gives three fields,
// "a,b," gives two. Callers therefore check the size before they index.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

// Never fails: text without a leading number gives 0, anything after the digits is ignored ("12.7"
// gives 12), and a value too large is held at the limit of the type.
int64_t ToInt(const std::string& s) {
    return std::strtoll(s.c_str(), nullptr, 10);
}

// Stream formatting leaves out trailing zeros, so 0.3 becomes "0.3" where std::to_string would
// write "0.300000". It keeps six significant digits.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// A session's real-time limit: a headless run is many times faster than real
// time, so one that takes longer than the time it plays has stalled.
double SessionLimitSeconds(const ReportOptions& o) {
    // Twice the time played, but at least ten minutes, so that short sessions have room for the
    // boot: 3 minutes of play give 600 s, 10 minutes give 1200 s.
    return std::max(600.0, o.minutes * 60.0 * 2);
}

template <class T>
T Field(const engine::json::Json& record, const char* name) {
    // A missing member and one of another type both read as zero, so a record or table that lacks
    // a field still loads. A caller that must tell zero from absent cannot use this.
    auto it = record.find(name);
    if (it == record.end() || !it->is_number()) return T{};
    return it->get<T>();
}

// A text member, or a number's decimal text (the tables write some lists as numbers).
std::string TextField(const engine::json::Json& record, const char* name) {
    // Lets a list column be written either way: "10,20" stays as it is and a bare 10 becomes "10",
    // which Split reads as a list of one. A fraction, like a missing member, gives an empty text.
    auto it = record.find(name);
    if (it == record.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    return {};
}

// Gives no record only when the text is not a JSON object or has no Player_tovk object. Members
// missing inside it become zeros or empty lists, so a sparse save still counts as read.
std::optional<StoredRecord> ParseRecord(const std::string& text) {
    // The false turns exceptions off: bad text comes back as a discarded value. This runs on
    // worker threads, where an exception that escaped would end the program.
    engine::json::Json doc = engine::json::Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto it = doc.find("Player_tovk");
    if (it == doc.end() || !it->is_object()) return std::nullopt;
    const engine::json::Json& p = *it;
    StoredRecord r;
    r.money = Field<int64_t>(p, "Money");
    r.ingots = Field<int64_t>(p, "Yuanbao");
    r.gold = Field<int>(p, "Gold");
    r.energy = Field<int>(p, "Energy");
    r.hero = Field<int>(p, "Level");
    r.battle = Field<int>(p, "GameLevel");
    r.videos = Field<int>(p, "videoNum");
    r.adCoin = Field<int>(p, "AdCoin");
    if (auto w = p.find("WithDrawData"); w != p.end() && w->is_object())
        if (auto list = w->find("WithDrawList"); list != w->end() && list->is_array())
            for (const auto& item : *list) r.withdrawals += Field<int>(item, "count");
    // An entry that is not a number becomes 0 and is not skipped, so the later entries keep their
    // positions.
    auto ints = [&p](const char* name) {
        std::vector<int> out;
        if (auto list = p.find(name); list != p.end() && list->is_array())
            for (const auto& v : *list) out.push_back(v.is_number() ? v.get<int>() : 0);
        return out;
    };
    r.studyLevels = ints("StudyCountList");
    r.roleLevels = ints("RoleUpgradeList");
    // Six slots exist whatever the save holds, with ID 1 in slot 0 and ID 6 in slot 5. Research
    // the save does not list stays at level 0, and an ID outside 1 to 6 is passed over, since it
    // would index past the end.
    r.researchLevels.assign(6, 0);
    if (auto list = p.find("ResearshList"); list != p.end() && list->is_array())
        for (const auto& item : *list) {
            int id = Field<int>(item, "ID");
            if (id >= 1 && id <= 6) r.researchLevels[static_cast<size_t>(id - 1)] = Field<int>(item, "Level");
        }
    return r;
}

// One player's schedule, then its stored record.
void PlayPlayer(const ReportOptions& o, PlayerFigures& player) {
    std::error_code ec;
    fs::create_directories(player.logDir, ec);
    // The start time must have been checked before this point, because the parsed value is used
    // without a test.
    engine::DateTime start = *engine::DateTime::Parse(o.start);
    // Sessions run one after another on the same data folder, each going on from the save the last
    // one left. For that reason a failed session ends the schedule: later ones would play on from
    // a state the schedule did not mean.
    for (int k = 0; k < o.Sessions(); ++k) {
        if (gInterrupted) {
            player.failure = "interrupted before session " + std::to_string(k + 1);
            break;
        }
        // Each session is told its own place in the schedule as its local clock, so days pass for
        // the player without any real waiting.
        std::string when = start.AddSeconds(o.SessionStartSeconds(k)).ToString();
        std::vector<std::string> args{
            o.gameBinary,       "--headless",
            "--data-dir",       player.dataDir,
            "--clock",          when,
            "--seed",           std::to_string(o.Seed(player.index, k)),
            "--autoplay",       Number(o.minutes),
            "--pace",           Number(o.paceMin) + "," + Number(o.paceMax),
            "--video-seconds",  Number(o.videoSeconds),
            "--video-share",    Number(o.videoShare),
            "--samples",        player.samplesFile,
            "--sample-seconds", Number(o.sampleSeconds)};
        // Left out when empty, so that the game program falls back on its own default folder.
        if (!o.assetsDir.empty()) args.insert(args.end(), {"--assets", o.assetsDir});
        std::string log = player.logDir + "/session-" + std::to_string(k + 1) + ".log";
        // The stop flag goes along so that an interrupt reaches a session in progress, not just
        // the check before the next one.
        ChildResult run = RunChild(args, log, SessionLimitSeconds(o), {}, &gInterrupted);
        // Set before the result is looked at, so a session that failed or was interrupted is
        // counted as run.
        player.sessionsRun = k + 1;
        // The flag is tested besides the result because a child that receives SIGINT may still end
        // with status 0; its session was cut short all the same.
        if (!run.Ok() || gInterrupted) {
            player.failure = "session " + std::to_string(k + 1) +
                             (run.Ok() ? std::string(" was interrupted") : " " + run.Describe()) +
                             " (log: " + log + ")";
            break;
        }
    }
    // Done after a failed or interrupted schedule too, so the report can show how far the player
    // came. No stop flag is passed, so an interrupt does not cut this short; the limit is 120 s.
    std::vector<std::string> show{o.gameBinary, "save", "show", "--data-dir", player.dataDir};
    if (!o.assetsDir.empty()) show.insert(show.end(), {"--assets", o.assetsDir});
    std::string recordFile = player.logDir + "/record.json";
    // RunChild appends to its output file, and text already there would stand before the new JSON
    // and spoil the parse. For the same reason the child's stderr goes to a file of its own.
    fs::remove(recordFile, ec);
    ChildResult shown = RunChild(show, recordFile, 120, player.logDir + "/record.log");
    if (shown.Ok()) player.stored = ParseRecord(ReadText(recordFile));
    // Only a player without a failure gets this message; an earlier one names the real cause and
    // must not be overwritten.
    if (!player.stored && player.ok())
        player.failure = "the stored record could not be read (" + recordFile + ")";
}

}  // namespace

// Only sets the flag and returns at once, without waiting for the workers. Run clears the flag
// when it starts, so a call made before Run has no effect on it.
void EconomyReport::Interrupt() {
    gInterrupted = true;
}

// Blocks until the last player is done. A failed player does not stop the others: the failure is
// kept in its own figures and shows in Failed().
EconomyReport EconomyReport::Run(const ReportOptions& options) {
    gInterrupted = false;
    auto began = std::chrono::steady_clock::now();
    // Given its full size before the threads start and not resized afterwards, so the workers can
    // hold references into it. Each one writes only to the element whose index it drew, which is
    // why no lock is needed.
    std::vector<PlayerFigures> players(static_cast<size_t>(options.players));
    std::error_code ec;
    for (int i = 0; i < options.players; ++i) {
        PlayerFigures& p = players[static_cast<size_t>(i)];
        p.index = i;
        std::string root = options.outDir + "/players/p" + std::to_string(i + 1);
        // A report starts its players afresh: the folder of an earlier report goes.
        fs::remove_all(root, ec);
        p.dataDir = root + "/data";
        p.samplesFile = root + "/samples.csv";
        p.logDir = root + "/logs";
    }
    // The next player to hand out. The atomic increment gives each index to one worker, so a
    // worker that finishes early takes the next player at once. After an interrupt the remaining
    // players are still drawn, and each notes that it was interrupted before session 1.
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < options.Parallel(); ++w)
        workers.emplace_back([&] {
            for (int i = next++; i < options.players; i = next++)
                PlayPlayer(options, players[static_cast<size_t>(i)]);
        });
    // The joins must come before Read, which takes the players over by move while the threads
    // still hold references to them.
    for (std::thread& t : workers) t.join();
    EconomyReport report = Read(options, std::move(players));
    report._realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return report;
}

// Does not play anything, so it also serves players whose files exist already. The options are
// stored first because the loaders take the assets folder and start time from them, and the
// samples are read before LoadTiers, which looks through the players' milestones for tiers the
// table lacks.
EconomyReport EconomyReport::Read(const ReportOptions& options,
                                  std::vector<PlayerFigures> players) {
    EconomyReport report;
    report._options = options;
    report._players = std::move(players);
    for (PlayerFigures& p : report._players) {
        ReadSamples(p.samplesFile, options.start, p);
        report.LoadPayouts(p);
        if (p.ok() && p.series.empty())
            p.failure = "no figures in " + p.samplesFile + " (the boot did not reach the game)";
    }
    report.LoadTiers();
    report.LoadLevelTable();
    report.LoadRevenue();
    report.LoadWithdrawalLimit();
    return report;
}

// Reads the samples file line by line: a kind, the session number, then fields that depend on the
// kind. Lines of an unknown kind or with too few fields, such as a last line cut off by a killed
// session, are passed over. Figures are added to those already in the player, so a file must be
// read once only.
void EconomyReport::ReadSamples(const std::string& path, const std::string& start,
                                PlayerFigures& into) {
    std::optional<engine::DateTime> origin = engine::DateTime::Parse(start);
    // Minutes between the schedule's start and a line's local clock, nights between sessions
    // included: a start at 08:00 and a clock of 08:30 the next day give 1470. A time that does not
    // parse gives 0.
    auto calendar = [&](const std::string& clock) {
        std::optional<engine::DateTime> at = engine::DateTime::Parse(clock);
        return at && origin ? (*at - *origin).TotalMinutes() : 0.0;
    };
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f = Split(line);
        if (f.size() < 3) continue;
        int session = static_cast<int>(ToInt(f[1]));
        const std::string& kind = f[0];
        if (kind == "row" && f.size() >= 12) {
            SamplePoint s;
            s.session = session;
            s.playMinutes = std::atof(f[2].c_str()) / 60.0;
            s.calendarMinutes = calendar(f[3]);
            s.money = ToInt(f[4]);
            s.ingots = ToInt(f[5]);
            s.gold = static_cast<int>(ToInt(f[6]));
            s.energy = static_cast<int>(ToInt(f[7]));
            s.hero = static_cast<int>(ToInt(f[8]));
            s.battle = static_cast<int>(ToInt(f[9]));
            s.videos = static_cast<int>(ToInt(f[10]));
            s.adCoin = static_cast<int>(ToInt(f[11]));
            into.series.push_back(s);
            // The largest value so far is kept, whatever the order of the lines. The "end" line
            // below can raise it past the last row, which is how play after that row is counted.
            into.playMinutes = std::max(into.playMinutes, s.playMinutes);
        } else if (kind == "mark" && f.size() >= 6) {
            MilestoneTime m{std::atof(f[2].c_str()) / 60.0, calendar(f[3]),
                            static_cast<int>(ToInt(f[4]))};
            // emplace leaves an existing name alone, so the first line in the file that names a
            // milestone counts and repeats from later sessions change nothing.
            into.milestones.emplace(f[5], m);
        } else if (kind == "withdraw" && f.size() >= 6) {
            int tier = static_cast<int>(ToInt(f[4]));
            into.withdrawals.push_back({session, tier, game::IsCashTier(tier), ToInt(f[5]),
                                        std::atof(f[2].c_str()) / 60.0, calendar(f[3])});
        } else if (kind == "source" && f.size() >= 4) {
            // Summed, because the sessions append to one file and the same source can have a line
            // from each of them.
            into.moneyBySource[static_cast<int>(ToInt(f[2]))] += ToInt(f[3]);
        } else if (kind == "spent" && f.size() >= 4) {
            into.moneySpent[static_cast<int>(ToInt(f[2]))] += ToInt(f[3]);
        } else if ((kind == "energy" || kind == "gold") && f.size() >= 5) {
            // Energy and gold are kept by session so that Flows can pick out single days; the
            // ingots below are summed over the whole run and keyed by the source's text.
            auto& bySession = kind == "energy" ? into.energyBySession : into.goldBySession;
            ResourceFlow& flow = bySession[session][static_cast<int>(ToInt(f[2]))];
            flow.gained += ToInt(f[3]);
            flow.spent += ToInt(f[4]);
        } else if (kind == "ingots" && f.size() >= 5) {
            ResourceFlow& flow = into.ingotsBySource[f[2]];
            flow.gained += ToInt(f[3]);
            flow.spent += ToInt(f[4]);
        } else if (kind == "end") {
            into.playMinutes = std::max(into.playMinutes, std::atof(f[2].c_str()) / 60.0);
        }
    }
    // The first tier of any kind allowed, and the first withdrawal.
    for (const char* prefix : {"allowed", "withdrawn"}) {
        // Only names longer than the prefix are compared, so "allowed3" takes part and a bare
        // "allowed" does not. With allowed3 at 12 minutes and allowed5 at 9, "allowed" becomes 9.
        // It is stored after the inner loop, when the map is no longer being walked.
        std::optional<MilestoneTime> first;
        for (const auto& [name, when] : into.milestones)
            if (name.size() > std::char_traits<char>::length(prefix) &&
                name.rfind(prefix, 0) == 0 && (!first || when.playMinutes < first->playMinutes))
                first = when;
        if (first) into.milestones[prefix] = *first;
    }
}

void EconomyReport::LoadTiers() {
    engine::json::Json doc = engine::json::Json::parse(
        ReadText(AssetsDir() + "/Config/WithDraw.json"), nullptr, false);
    if (doc.is_array())
        for (size_t i = 0; i < doc.size(); ++i) {
            const auto& row = doc[i];
            if (!row.is_object()) continue;
            ReportTier tier{Field<int>(row, "id"), Field<double>(row, "amount"), true,
                            static_cast<int>(i)};
            tier.maxCount = Field<int>(row, "maxCount");
            // A missing maxCount reads as 0 and is skipped as well. Such a tier can still come
            // back through the milestones below, then without an amount.
            if (tier.maxCount == 0) continue;  // disabled
            tier.cash = game::IsCashTier(tier.id);
            tier.costAdCoin = TextField(row, "costAdCoin");
            tier.songCount = TextField(row, "songCount");
            _tiers.push_back(tier);
        }
    // Tiers a player reached that the table no longer lists still show.
    for (const PlayerFigures& p : _players)
        for (const auto& [name, when] : p.milestones)
            for (const char* prefix : {"allowed", "withdrawn"})
                if (name.size() > std::char_traits<char>::length(prefix) &&
                    name.rfind(prefix, 0) == 0) {
                    // The number after the prefix is the tier: "allowed12" gives 12. The search
                    // also covers tiers this loop has just added, so one reached by several
                    // players is listed once. Row -1 marks it as not from the table.
                    int id = std::atoi(name.c_str() + std::char_traits<char>::length(prefix));
                    if (std::none_of(_tiers.begin(), _tiers.end(),
                                     [&](const ReportTier& t) { return t.id == id; }))
                        _tiers.push_back({id, 0, game::IsCashTier(id), -1});
                }
    std::sort(_tiers.begin(), _tiers.end(),
              [](const ReportTier& a, const ReportTier& b) { return a.id < b.id; });
}

std::string EconomyReport::AssetsDir() const {
    return _options.assetsDir.empty() ? std::string(PROJECT_ASSETS_DIR) : _options.assetsDir;
}

void EconomyReport::LoadLevelTable() {
    // The game's own computation over the tables of the report's assets, put in
    // this process's table registry (the report uses it for nothing else).
    for (const char* name : {"Hero", "Enemy", "Level"}) {
        // Any of these three being missing or empty ends the method before read is set, which
        // marks the level figures as unavailable.
        std::string text = ReadText(AssetsDir() + "/Config/" + name + ".json");
        if (text.empty()) return;
        game::TableManager::RefreshTbl(name, text);
    }
    // The bought upgrades' tables, for what they are worth (none: worth nothing).
    for (const char* name : {"HeroUpgrade", "ResearchValue"})
        if (std::string text = ReadText(AssetsDir() + "/Config/" + name + ".json"); !text.empty())
            game::TableManager::RefreshTbl(name, text);
    if (!game::TableManager::HasTable("LevelTbl") || !game::TableManager::HasTable("EnemyTbl") ||
        !game::TableManager::HasTable("HeroTbl"))
        return;
    _levelTable.read = true;
    _levelTable.levels = TargetThresholds::kLevels;
    // A negative start means there is no level before the first, so shares begin at level 2.
    double before = -1;
    for (int level = 1; level <= TargetThresholds::kLevels; ++level) {
        // A level without health is listed, and no share is taken into it or out of it. With
        // healths 100, 150, 0 and 300, level 2 has the share 1.5, level 3 is listed, and level 4
        // has none, which also avoids a division by zero.
        double health = game::LevelEnemyHealth(level);
        if (health <= 0) _levelTable.withoutRows.push_back(level);
        if (before > 0 && health > 0) {
            double share = health / before;
            // lowestAt 0 means nothing found yet, which works because levels count from 1. On
            // equal shares the earlier level stays.
            if (_levelTable.lowestAt == 0 || share < _levelTable.lowestShare)
                _levelTable.lowestShare = share, _levelTable.lowestAt = level;
            // The highest rise is looked for only from kRiseFromLevel on, while the lowest takes
            // in the earlier levels too.
            if (level >= TargetThresholds::kRiseFromLevel &&
                (_levelTable.highestAt == 0 || share > _levelTable.highestShare))
                _levelTable.highestShare = share, _levelTable.highestAt = level;
        }
        before = health;
    }
}

void EconomyReport::LoadRevenue() {
    std::string file = AssetsDir() + "/settings.json";
    engine::json::Json doc = engine::json::Json::parse(ReadText(file), nullptr, false);
    if (!doc.is_object()) return;
    auto host = doc.find("desktopHost");
    if (host == doc.end() || !host->is_object()) return;
    auto revenue = host->find("revenue");
    if (revenue == host->end() || !revenue->is_object()) return;
    _revenue.ecpmMin = Field<double>(*revenue, "ecpmMin");
    _revenue.ecpmMax = Field<double>(*revenue, "ecpmMax");
    if (_revenue.ecpmMin > _revenue.ecpmMax) std::swap(_revenue.ecpmMin, _revenue.ecpmMax);
    // With both settings missing the values are 0 and 0 and read is false, so an absent setting is
    // not taken for a revenue of nothing.
    _revenue.read = _revenue.ecpmMin >= 0 && _revenue.ecpmMax > 0;
    _revenue.setting = file + ": desktopHost.revenue.ecpmMin / ecpmMax";
}

void EconomyReport::LoadWithdrawalLimit() {
    // The game's default where the settings do not name it.
    _withdrawalLimit = 2;
    // The value may be a text or a whole number in the table, as TextField takes both. If the key
    // occurs more than once the last row wins, and an unreadable file leaves the default set
    // above.
    engine::json::Json doc = engine::json::Json::parse(
        ReadText(AssetsDir() + "/Config/Config.json"), nullptr, false);
    if (!doc.is_array()) return;
    for (const auto& row : doc)
        if (row.is_object() && TextField(row, "key") == "DailyWithDrawCount")
            _withdrawalLimit = std::atoi(TextField(row, "value").c_str());
}

namespace {
// Entry n (from 0) of a comma list of ints; the whole text as one int when
// whole; 0 where there is no such entry.
int ListEntry(const std::string& list, size_t n, bool whole) {
    // Traced for "10,20,30": n 1 gives 20 and n 3 gives 0.
    if (whole) return std::atoi(list.c_str());
    std::vector<std::string> entries = Split(list);
    return n < entries.size() ? std::atoi(entries[n].c_str()) : 0;
}
}  // namespace

// The price in ad coins of the nth withdrawal from this tier, counted from 1; anything lower is
// treated as the first. With "10,20,30" the second costs 20 and the fourth, past the list, gives
// 0. A tier without limit (maxCount -1) has one price for each time.
int ReportTier::CostOf(int n) const {
    return ListEntry(costAdCoin, static_cast<size_t>(std::max(n - 1, 0)), maxCount == -1);
}

// Counts n as CostOf does. With "3,8" the second withdrawal gives 8, or 3 when maxCount is -1.
int ReportTier::LevelOf(int n) const {
    // A tier without limit asks the first entry's level every time.
    return ListEntry(songCount, maxCount == -1 ? 0 : static_cast<size_t>(std::max(n - 1, 0)), false);
}

void EconomyReport::LoadPayouts(PlayerFigures& player) const {
    // The game program keeps its in-process services' store in a folder of the player's.
    std::string services = player.dataDir + "/devservices";
    std::error_code ec;
    if (player.dataDir.empty() || !fs::exists(fs::path(services) / "devservices.db", ec)) return;
    auto entries = devservices::ReadLedger(services);
    if (!entries) return;
    // Set as soon as the ledger could be read, even with no entries, so that "nothing was paid
    // out" can be told from "there was no ledger".
    player.ledgerRead = true;
    // The ledger keeps Unix seconds; the schedule starts at a local time.
    double origin = 0;
    if (std::optional<engine::DateTime> start = engine::DateTime::Parse(_options.start)) {
        std::tm local{};
        // std::tm counts years from 1900 and months from 0. The -1 for tm_isdst lets mktime work
        // out whether summer time holds on that day; a fixed 0 would shift the origin by an hour
        // on summer dates.
        local.tm_year = start->Year() - 1900;
        local.tm_mon = start->Month() - 1;
        local.tm_mday = start->Day();
        local.tm_hour = start->Hour();
        local.tm_min = start->Minute();
        local.tm_sec = start->Second();
        local.tm_isdst = -1;
        origin = static_cast<double>(std::mktime(&local));
    }
    for (const devservices::LedgerEntry& e : *entries)
        player.payouts.push_back({e.kind, e.amount, (static_cast<double>(e.at) - origin) / 60.0});
    // Brought to minutes since the schedule's start like the payouts: a refusal 5400 s after it is
    // stored as 90.
    if (auto refused = devservices::ReadRefusals(services))
        for (int64_t at : *refused) player.refusals.push_back((static_cast<double>(at) - origin) / 60.0);
}

int EconomyReport::Days() const {
    // Without a schedule of days the run is one session, which counts as day 1.
    return _options.days ? *_options.days : 1;
}

std::pair<int, int> EconomyReport::DaySessions(int day) const {
    if (!_options.days) return {1, 1};
    // Days and sessions count from 1 and both ends belong to the day: with three sessions a day,
    // day 2 gives 1 * 3 + 1 = 4 up to 6.
    int first = (day - 1) * _options.sessionsPerDay + 1;
    return {first, first + _options.sessionsPerDay - 1};
}

ResourceFlows EconomyReport::Flows(const PlayerFigures& player, Resource resource,
                                   std::optional<int> day) const {
    const auto& bySession =
        resource == Resource::Energy ? player.energyBySession : player.goldBySession;
    // No day means no bound, so the flows of the whole run are summed. Sessions that did not run
    // have no entry and add nothing.
    auto [first, last] = day ? DaySessions(*day) : std::pair{1, INT_MAX};
    ResourceFlows sum;
    for (const auto& [session, flows] : bySession) {
        if (session < first || session > last) continue;
        for (const auto& [source, flow] : flows) {
            sum[source].gained += flow.gained;
            sum[source].spent += flow.spent;
        }
    }
    return sum;
}

const game::ResourceSourceInfo& SourceInfo(int source) {
    return game::DescribeSource(static_cast<game::EResourceSource>(source));
}

// What came in from the sources the game itself describes as videos; spending in the same flows is
// left out, so this is not a net figure.
int64_t EconomyReport::VideoGained(const ResourceFlows& flows) {
    int64_t sum = 0;
    for (const auto& [source, flow] : flows)
        if (SourceInfo(source).video)
            sum += flow.gained;
    return sum;
}

int EconomyReport::Failed() const {
    return static_cast<int>(std::count_if(_players.begin(), _players.end(),
                                          [](const PlayerFigures& p) { return !p.ok(); }));
}

// The order here is the order for showing them, with tiers by rising id as LoadTiers sorted them.
// Names a player did not reach are included, and Milestone() gives nothing for those.
std::vector<std::string> EconomyReport::MilestoneNames() const {
    std::vector<std::string> names{"main", "merge", "win"};
    for (int level : game::EconomySampler::kHeroMilestones)
        names.push_back("hero" + std::to_string(level));
    names.push_back("allowed");
    names.push_back("withdrawn");
    for (const ReportTier& t : _tiers) {
        names.push_back("allowed" + std::to_string(t.id));
        names.push_back("withdrawn" + std::to_string(t.id));
    }
    return names;
}

std::string EconomyReport::MilestoneLabel(const std::string& name) const {
    if (name == "main") return "the boot over (the game's main screen)";
    if (name == "merge") return "first merge";
    if (name == "win") return "first won level";
    if (name.rfind("hero", 0) == 0) return "hero level " + name.substr(4);
    // The exact names have to be tested before the prefixes below, where a bare "allowed" would
    // come out as tier 0.
    if (name == "allowed") return "first withdrawal tier allowed (any tier)";
    if (name == "withdrawn") return "first withdrawal (any tier)";
    // With tier 3 listed as 0.5 in cash, "allowed3" becomes "tier 3 (0.5 yuan cash) allowed". A
    // tier not in the list is shown by its number alone.
    for (const char* prefix : {"allowed", "withdrawn"}) {
        if (name.rfind(prefix, 0) != 0) continue;
        int id = std::atoi(name.c_str() + std::char_traits<char>::length(prefix));
        std::string what = "tier " + std::to_string(id);
        for (const ReportTier& t : _tiers)
            if (t.id == id)
                what += " (" + Number(t.amount) + (t.cash ? " yuan cash)" : " yuan of ingots)");
        return what + (prefix[0] == 'a' ? " allowed" : " withdrawn");
    }
    return name;
}

// Play minutes spent at each battle level, from the rows of the series. Rows at level 1 from
// minute 0, level 3 at minute 8 and an end at minute 12 give 8 minutes for level 1, 0 for level 2
// and 4 for level 3.
std::map<int, double> PlayerFigures::MinutesAtLevels() const {
    std::map<int, double> minutes;
    if (series.empty()) return minutes;
    int level = series.front().battle;
    double since = series.front().playMinutes;
    for (const SamplePoint& s : series) {
        // Only a rise closes a level; a row with a lower one is passed over, and its time goes to
        // the highest level reached so far.
        if (s.battle <= level) continue;
        minutes[level] += s.playMinutes - since;
        // Adding 0 creates the entry, so levels jumped between two rows appear with no time and
        // leave no gap.
        for (int skipped = level + 1; skipped < s.battle; ++skipped) minutes[skipped] += 0;
        level = s.battle;
        since = s.playMinutes;
    }
    minutes[level] += std::max(0.0, std::max(playMinutes, series.back().playMinutes) - since);
    return minutes;
}

std::optional<MilestoneTime> PlayerFigures::Milestone(const std::string& name) const {
    auto it = milestones.find(name);
    if (it == milestones.end()) return std::nullopt;
    return it->second;
}

std::optional<MilestoneTime> EconomyReport::Milestone(int player, const std::string& name) const {
    // The sign is tested first, because a negative index turned into size_t would become a huge
    // number.
    if (player < 0 || static_cast<size_t>(player) >= _players.size()) return std::nullopt;
    return _players[static_cast<size_t>(player)].Milestone(name);
}

// Turns the source numbers that ReadSamples stores in moneyBySource into words. A number not named
// in the switch falls through to "source N", so a new kind of income shows up in the report before
// it has a name here.
std::string EconomyReport::SourceName(int source) {
    using T = game::EGetMoneyType;
    switch (static_cast<T>(source)) {
        case T::LevelUp:
            return "player level-up";
        case T::Task:
            return "tasks";
        case T::Roulette:
            return "wheel";
        case T::Sign:
            return "sign-in";
        case T::OnlineReward:
            return "online time";
        case T::Board:
            return "red packet bags";
        case T::Sell:
            return "selling heroes";
        case T::Seven:
            return "seven-day goals";
        case T::WinPhone:
            return "phone lottery";
        case T::WithDraw:
            return "withdrawal refunds";
        case T::Enemy:
            return "kills";
        case T::Merge:
            return "merges";
        case T::WithDrawNewPlayer:
            return "new player's withdrawal";
        case T::DailyBenifit:
            return "daily benefits";
        case T::FlyRed:
            return "wandering red packet";
        case T::MapUp:
            return "battle level-up";
        case T::Tech:
            return "technology";
        case T::studySkill:
            return "studies";
        case T::RoleUpgrade:
            return "hero upgrades";
    }
    return "source " + std::to_string(source);
}

// Names the keys of moneySpent. Some numbers need other words than in SourceName, so they are
// tested first: WithDraw is "withdrawal refunds" as income but "withdrawals" as spending. What is
// left falls back on the income names.
std::string EconomyReport::SpendingName(int source) {
    if (source == 0) return "unnamed spendings";
    if (source == static_cast<int>(game::MoneyUse::Fortune)) return "fortunes";
    if (source == static_cast<int>(game::MoneyUse::Shop)) return "shop";
    if (source == static_cast<int>(game::EGetMoneyType::Tech)) return "technology";
    if (source == static_cast<int>(game::EGetMoneyType::studySkill)) return "skill studies";
    if (source == static_cast<int>(game::EGetMoneyType::RoleUpgrade)) return "role upgrades";
    if (source == static_cast<int>(game::EGetMoneyType::WithDraw)) return "withdrawals";
    return SourceName(source);
}

}  // namespace app
