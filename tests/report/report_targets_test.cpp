// The balance targets at the top of the report, measured on hand-written samples
// of two players over two days: one pair that meets every target, and one whose
// second player misses several, which the page and the table must show.
#include "apps/game/report/report_targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/json.h"
#include "game/data/resource_source.h"
#include "tests/support/test_world.h"

namespace {

namespace fs = std::filesystem;
using app::EconomyReport;
using app::PlayerFigures;
using app::TargetResult;
using game::EResourceSource;

using testsupport::ReadText;

// What one hand-written player does; the defaults meet every target.
struct Play {
    double mergeAfterMain = 5, winAfterMain = 14;  // seconds
    // Minutes of play at which tiers 1 and 2 (cash) and 11 (ingots) are withdrawn; < 0: never.
    double tier1 = 6, tier2 = 30, tier11 = 8;
    int battleDay1 = 12, battleDay2 = 20;
    int videoEnergy = 10;  // of 30 spent on heroes
    // Yuan sent to review on day 2; with 0.8 paid on day 1 against the 2 + 1 yuan
    // that 100 + 50 videos earn at the fixture's eCPM of 10-30.
    double reviewDay2 = 0.5;
    bool outOfEnergy = true;  // energy at 0 in the middle of day 1
    double firstPayout = 6;   // calendar minutes of the first booked payout
    int64_t moneyHeld = 0;    // money units held through the run
    // Research, skill studies and role upgrades in the stored record at the
    // end, and technology energy on day 1; otherwise nothing bought.
    bool bought = true;
};

// Play seconds of a session (1 from 0 s, 2 from 1200 s) as the clock of its day:
// each session starts at 09:00 of a day of its own.
std::string Clock(int session, double seconds) {
    int s = static_cast<int>(seconds) - (session - 1) * 1200;
    char text[32];
    std::snprintf(text, sizeof text, "2026-03-%02d %02d:%02d:%02d", 1 + session, 9 + s / 3600,
                  s / 60 % 60, s % 60);
    return text;
}

std::string Line(const std::string& kind, int session, double seconds, const std::string& rest) {
    return kind + "," + std::to_string(session) + "," + std::to_string(seconds) + "," +
           Clock(session, seconds) + "," + rest + "\n";
}

std::string Row(int session, double seconds, int battle, int videos = 0, int energy = 40,
                int64_t money = 0) {
    return Line("row", session, seconds,
                std::to_string(money) + ",0,10," + std::to_string(energy) + ",1," +
                    std::to_string(battle) + "," + std::to_string(videos) + ",0");
}

// A row a minute over a session's play, the battle level and the videos rising evenly.
// The row at emptyAt (seconds) has no energy left.
std::string Rows(int session, double from, double to, int battleFrom, int battleTo, int videosFrom,
                 int videosTo, double emptyAt = -1, int64_t money = 0) {
    std::string s;
    for (double t = from; t <= to; t += 60) {
        double f = (t - from) / (to - from);
        s += Row(session, t, battleFrom + static_cast<int>(f * (battleTo - battleFrom)),
                 videosFrom + static_cast<int>(f * (videosTo - videosFrom)), t == emptyAt ? 0 : 40,
                 money);
    }
    return s;
}

// A flow line has no time: it gives a session's total for one source, written as the number of its
// enumerator.
std::string Flow(const char* kind, int session, EResourceSource source, int gained, int spent) {
    return std::string(kind) + "," + std::to_string(session) + "," +
           std::to_string(static_cast<int>(source)) + "," + std::to_string(gained) + "," +
           std::to_string(spent) + "\n";
}

std::string Samples(const Play& p) {
    const double main = 6;
    std::string s = Row(1, 0, 1) + Line("mark", 1, main, "0,main") +
                    Line("mark", 1, main + p.mergeAfterMain, "0,merge") +
                    Line("mark", 1, main + p.winAfterMain, "0,win") +
                    Line("mark", 1, 300, "2,allowed1");
    for (auto [tier, minutes] : {std::pair{1, p.tier1}, std::pair{11, p.tier11}})
        if (minutes >= 0)
            s += Line("mark", 1, minutes * 60, "3,withdrawn" + std::to_string(tier)) +
                 Line("withdraw", 1, minutes * 60, std::to_string(tier) + ",3000");
    s += Rows(1, 0, 1200, 1, p.battleDay1, 0, 100, p.outOfEnergy ? 600 : -1, p.moneyHeld);
    s += Flow("energy", 1, EResourceSource::NewPlayer, 40, 0) +
         Flow("energy", 1, EResourceSource::HeroBought, 0, 30) +
         Flow("energy", 1, EResourceSource::FreeEnergyVideo, p.videoEnergy, 0) +
         Flow("energy", 1, EResourceSource::TechnologyStudy, p.bought ? 5 : 0, 0) +
         Flow("gold", 1, EResourceSource::DailyGold, 10, 0) +
         Flow("gold", 1, EResourceSource::TaskReward, 3, 0) +
         Flow("gold", 1, EResourceSource::FortunePrice, 0, 1) +
         Flow("gold", 1, EResourceSource::Research, 0, 5) + Line("end", 1, 1200, "");
    if (p.tier2 >= 0) {
        int session = p.tier2 * 60 < 1200 ? 1 : 2;
        s += Line("mark", session, p.tier2 * 60, "5,withdrawn2") +
             Line("withdraw", session, p.tier2 * 60, "2,10000");
    }
    s += Rows(2, 1200, 2400, p.battleDay1, p.battleDay2, 100, 150, -1, p.moneyHeld) +
         Line("end", 2, 2400, "");
    return s;
}

class ReportTargets : public ::testing::Test {
protected:
    // A withdrawal table of two cash tiers and one ingot tier, with the shipped
    // level, enemy and hero tables.
    ReportTargets() {
        fs::create_directories(assets() + "/Config");
        std::ofstream(assets() + "/Config/WithDraw.json")
            << R"([{"id": 1, "amount": 0.3, "maxCount": 1}, {"id": 2, "amount": 1, "maxCount": 1},
                   {"id": 11, "amount": 0.3, "maxCount": 1}, {"id": 12, "amount": 1, "maxCount": 0}])";
        for (const char* table : {"Level", "Enemy", "Hero", "HeroUpgrade", "ResearchValue"})
            fs::copy_file(std::string(PROJECT_ASSETS_DIR) + "/Config/" + table + ".json",
                          assets() + "/Config/" + table + ".json");
        std::ofstream(assets() + "/settings.json")
            << R"({"desktopHost": {"revenue": {"ecpmMin": 30, "ecpmMax": 10}}})";
        WithdrawalCount(100);
    }
    void WithdrawalCount(int count) {
        std::ofstream(assets() + "/Config/Config.json")
            << R"([{"key": "DailyWithDrawCount", "value": ")" << count << R"(", "desc": ""}])";
    }
    std::string assets() const { return dir_.path() + "/assets"; }

    EconomyReport Read(const std::vector<Play>& plays) {
        app::ReportOptions o;
        o.players = static_cast<int>(plays.size());
        o.days = 2;
        o.sessionsPerDay = 1;
        o.assetsDir = assets();
        o.outDir = dir_.path() + "/out";
        std::vector<PlayerFigures> players(plays.size());
        for (size_t i = 0; i < plays.size(); ++i) {
            players[i].index = static_cast<int>(i);
            players[i].samplesFile = dir_.path() + "/samples" + std::to_string(i + 1) + ".csv";
            std::ofstream(players[i].samplesFile) << Samples(plays[i]);
            // What the game server booked (no services' store in the fixture).
            players[i].ledgerRead = true;
            app::StoredRecord record;
            record.hero = 20;
            record.researchLevels = {0, 0, 0, 0, 0, 0};
            record.studyLevels = {1, 1, 1, 1, 1, 1};
            record.roleLevels = {0, 0, 0, 0};
            if (plays[i].bought) {
                record.researchLevels[0] = 2;  // attack +10 %
                record.studyLevels[0] = 15;    // attack +7 %
                record.roleLevels[2] = 4;
            }
            players[i].stored = record;
            players[i].payouts = {{"tier", 0.3, plays[i].firstPayout},
                                  {"daily_benefit", 0.5, plays[i].firstPayout + 4},
                                  {"review", plays[i].reviewDay2, 1440 + 30}};
            players[i].refusals = {12, 1440 + 40, 1440 + 50};
        }
        EconomyReport report = EconomyReport::Read(o, std::move(players));
        std::string error;
        EXPECT_TRUE(report.WritePage(error)) << error;
        return report;
    }
    static const TargetResult& Find(const std::vector<TargetResult>& targets, const std::string& key) {
        for (const TargetResult& t : targets)
            if (t.key == key) return t;
        ADD_FAILURE() << "no target " << key;
        return targets.front();
    }

    testsupport::TempDir dir_;
};

TEST_F(ReportTargets, PlayersThatKeepTheTargetsMeetThemAll) {
    EconomyReport report = Read({Play{}, Play{}});
    std::vector<TargetResult> targets = app::EvaluateTargets(report);
    for (const TargetResult& t : targets) {
        EXPECT_TRUE(t.met) << t.name << ": " << t.measured;
        if (t.perPlayer) {
            EXPECT_EQ(t.Meeting(), 2) << t.name;
        }
    }
    EXPECT_EQ(Find(targets, "tiers_in_order").players[0].measured, "all 3 in order");
    EXPECT_EQ(Find(targets, "battle_rises_daily").players[0].measured, "1 → 12 → 20");
    EXPECT_EQ(Find(targets, "payout_share").players[0].measured, "1.30 of 3.00 yuan (43 %)");
    EXPECT_EQ(Find(targets, "first_payout").players[0].measured, "6.0 min (0.30 yuan, tier)");
    // Nothing held, so within what is left even once both cash tiers are used up;
    // the first sample after the boot, before any withdrawal, could take both (1.3 yuan).
    EXPECT_EQ(Find(targets, "cash_withdrawable").players[0].measured,
              "most held: 0.00 yuan (day 1), 1.30 withdrawable then");
    // 88 cash days of 90 and tier 11; no ingot tier without limit.
    EXPECT_EQ(Find(targets, "withdrawal_count").players[0].measured,
              "89 needed of 100 (88 cash, 1 ingot ladder, 0 open ingot tier)");
    EXPECT_EQ(app::TargetStatus(targets), "met: all targets met by every player");
    std::string html = ReadText(report.options().outDir + "/report.html");
    EXPECT_NE(html.find("<p class=\"status met\">met: all targets met by every player</p>"),
              std::string::npos);
    EXPECT_LT(html.find("<h2>Targets</h2>"), html.find("<h2>In short</h2>"));
    std::string csv = ReadText(report.options().outDir + "/report.csv");
    EXPECT_NE(csv.find("target,all,all targets,,,,1\n"), std::string::npos);
    // The refused requests: one on day 1, two on day 2.
    EXPECT_NE(csv.find("payout_refused,1,day 1,,,,1\n"), std::string::npos);
    EXPECT_NE(csv.find("payout_refused,1,day 2,,,,2\n"), std::string::npos);
    EXPECT_NE(csv.find("payout_refused,1,run,,,,3\n"), std::string::npos);
    EXPECT_NE(html.find("<th>refused (requests)</th>"), std::string::npos);
}

TEST_F(ReportTargets, ALifetimeCountShortOfNinetyDaysIsNotMet) {
    WithdrawalCount(88);
    std::vector<TargetResult> targets = app::EvaluateTargets(Read({Play{}}));
    const TargetResult& count = Find(targets, "withdrawal_count");
    EXPECT_FALSE(count.met);
    EXPECT_EQ(count.players[0].measured, "89 needed of 88 (88 cash, 1 ingot ladder, 0 open ingot tier)");
}

TEST_F(ReportTargets, APlayerMissingTargetsShowsWhichAndByHowMuch) {
    Play late;
    late.mergeAfterMain = 12;
    late.tier2 = 5;     // before tier 1 (6 min)
    late.tier11 = -1;   // never
    late.battleDay2 = 12;
    late.videoEnergy = 20;  // of 30 spent
    late.reviewDay2 = 5;
    late.outOfEnergy = false;
    late.firstPayout = 1440 + 10;  // the next day
    late.moneyHeld = 20000;        // 2 yuan against at most the 1.3 of both cash tiers
    late.bought = false;
    EconomyReport report = Read({Play{}, late});
    std::vector<TargetResult> targets = app::EvaluateTargets(report);

    struct Case {
        const char* key;
        const char* measured;  // the second player's
    };
    for (Case c : {Case{"first_merge", "12.0 s"},
                   Case{"tiers_in_order", "missing tiers 11; out of order: tier 2 before 1"},
                   Case{"battle_rises_daily", "1 → 12 → 12; not higher on day 2"},
                   Case{"day1_video_energy", "20 of 30 spent (67 %)"},
                   Case{"payout_share", "5.80 of 3.00 yuan (193 %); over in week 1 193 %"},
                   Case{"energy_runs_out", "never out: least 40 (session 1 at 1.0 min of play)"},
                   Case{"first_payout", "1450.0 min (0.30 yuan, tier); the first session ends at 20.0 min"},
                   Case{"cash_withdrawable",
                        "furthest over: 2.00 held, 0.00 yuan withdrawable (day 1); over at 100 % of the samples"},
                   Case{"upgrades_climb",
                        "research 0.0, skills 0.0, role upgrades 0.0, technology 0.0 levels"}}) {
        const TargetResult& t = Find(targets, c.key);
        EXPECT_FALSE(t.met) << c.key;
        EXPECT_EQ(t.Meeting(), 1) << c.key;
        EXPECT_TRUE(t.players[0].met) << c.key;
        EXPECT_EQ(t.players[1].measured, c.measured);
        EXPECT_EQ(t.measured, "not player 2") << c.key;
    }
    for (const char* key : {"first_win", "first_tier_allowed", "health_falls", "level_rows", "day1_gold"})
        EXPECT_TRUE(Find(targets, key).met) << key;
    // Flat on day 2 at level 12: a median of the two players above ten minutes there.
    const TargetResult& stuck = Find(targets, "level_stuck");
    EXPECT_FALSE(stuck.met);
    EXPECT_EQ(stuck.measured.rfind("longest median: level 12, ", 0), 0u) << stuck.measured;
    EXPECT_EQ(Find(targets, "day1_gold").players[1].measured,
              "2 sources (daily gold, task reward), 2 uses (fortune price, research)");

    const std::string status = app::TargetStatus(targets);
    EXPECT_EQ(status.rfind("not met: first merge within 10 s of the main screen; ", 0), 0u) << status;
    std::string html = ReadText(report.options().outDir + "/report.html");
    EXPECT_NE(html.find("<p class=\"status fail\">not met: "), std::string::npos);
    EXPECT_NE(html.find("<td class=\"fail\">missing tiers 11; out of order: tier 2 before 1</td>"),
              std::string::npos);
    std::string csv = ReadText(report.options().outDir + "/report.csv");
    const std::string tiers = app::CsvField(Find(targets, "tiers_in_order").name);
    EXPECT_NE(csv.find("target,1," + tiers + ",,,,1\n"), std::string::npos);
    EXPECT_NE(csv.find("target,2," + tiers + ",,,,0\n"), std::string::npos);
    EXPECT_NE(csv.find("target,all," + tiers + ",,,,0\n"), std::string::npos);
    EXPECT_NE(csv.find("target,all,all targets,,,,0\n"), std::string::npos);
}

// A boss level with three times its enemies is a wall: the rise target names
// it with its factor, while the shipped tables (every test above) keep it.
TEST_F(ReportTargets, ALevelFarHarderThanTheOneBeforeFailsTheRiseTarget) {
    const std::string file = assets() + "/Config/Level.json";
    engine::json::Json rows = engine::json::Json::parse(ReadText(file));
    for (auto& row : rows)
        if (row["id"] == 20) row["num"] = row["num"].get<int>() * 3;
    std::ofstream(file, std::ios::trunc) << rows.dump();
    EconomyReport report = Read({Play{}});
    std::vector<TargetResult> targets = app::EvaluateTargets(report);
    const TargetResult& rise = Find(targets, "health_rises");
    EXPECT_FALSE(rise.met);
    EXPECT_EQ(rise.measured.rfind("largest rise: level 20 has ", 0), 0u) << rise.measured;
}

}  // namespace
