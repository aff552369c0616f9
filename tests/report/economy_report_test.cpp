// The economy report: its options, a short run of real players checked against
// their stored records, a schedule of sessions, and failed players on the page.
#include "apps/game/report/economy_report.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>

#include "apps/game/report/report_page.h"
#include "game/data/player_data.h"
#include "tests/support/test_world.h"

namespace {

using app::EconomyReport;
using app::PlayerFigures;
using app::ReportOptions;

using testsupport::ReadText;

// Every change of energy and gold has a source, and a new record's starting
// balances are changes from nothing: what the sources gave less what the uses
// took is what the stored record holds.
void ExpectFlowsAddUpToTheRecord(const EconomyReport& report, const PlayerFigures& p) {
    // ASSERT_TRUE returns from this helper only, so a calling test carries on after it fails. It
    // must come before the loop, whose list already dereferences the stored record.
    ASSERT_TRUE(p.stored);
    // The two pairs must deduce to one type for the braced list to compile, so energy and gold
    // need the same integer type in the stored record.
    for (auto [resource, held] : {std::pair{app::Resource::Energy, p.stored->energy},
                                  std::pair{app::Resource::Gold, p.stored->gold}}) {
        int64_t net = 0;
        // No day is passed, so the flows cover the whole run; the tests below pass 1 to get the
        // first day alone. With 40 gained at the start, 30 spent on heroes and 10 gained from
        // videos, the net would be 20, and the record must hold exactly that.
        for (const auto& [source, flow] : report.Flows(p, resource, std::nullopt))
            net += flow.gained - flow.spent;
        EXPECT_EQ(net, held) << (resource == app::Resource::Energy ? "energy" : "gold");
    }
}

// Taking the arguments by value lets each test write them as a braced list at the call.
bool Parse(std::vector<std::string> args, ReportOptions& out, std::string& error) {
    return app::ParseReportOptions(args, out, error);
}

TEST(ReportOptions, ReadsEveryOption) {
    ReportOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--players",  "8",       "--minutes",
                       "12.5",       "--days",  "7",
                       "--sessions", "2",       "--gap",
                       "6",          "--seed",  "42",
                       "--pace",     "0.5,3",   "--video-seconds",
                       "15",         "--start", "2026-05-01 08:30:00",
                       "--jobs",     "3",       "--sample-seconds",
                       "2",          "--video-share", "0.3",
                       "--out",   "/tmp/x"},
                      o, error))
        << error;
    EXPECT_EQ(o.players, 8);
    EXPECT_DOUBLE_EQ(o.minutes, 12.5);
    ASSERT_TRUE(o.days);
    EXPECT_EQ(*o.days, 7);
    // 7 days of 2 sessions each make 14.
    EXPECT_EQ(o.Sessions(), 14);
    // Sessions count from zero here. With two a day, session 3 is the second one of the second
    // day: one day of 86400 s plus one gap of 6 hours. The gap runs from start to start, so the
    // 12.5 minutes of play are not added.
    EXPECT_DOUBLE_EQ(o.SessionStartSeconds(3), 86400 + 6 * 3600);
    // The expected sum is the base seed 42, 1000 for each step of the first argument and 1 for
    // each step of the second, so different pairs get different seeds as long as the second stays
    // below 1000.
    EXPECT_EQ(o.Seed(2, 3), 42u + 2000u + 3u);
    EXPECT_DOUBLE_EQ(o.paceMin, 0.5);
    EXPECT_DOUBLE_EQ(o.paceMax, 3);
    EXPECT_DOUBLE_EQ(o.videoSeconds, 15);
    EXPECT_DOUBLE_EQ(o.videoShare, 0.3);
    EXPECT_EQ(o.start, "2026-05-01 08:30:00");
    EXPECT_EQ(o.Parallel(), 3);
    EXPECT_EQ(o.outDir, "/tmp/x");
}

TEST(ReportOptions, DefaultsAreAPersonsPaceAndOneSession) {
    ReportOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--players", "20", "--out", "d"}, o, error)) << error;
    // Without a number of days the run is a single session, whatever the default sessions per day.
    EXPECT_EQ(o.Sessions(), 1);
    EXPECT_DOUBLE_EQ(o.paceMin, 1);
    EXPECT_DOUBLE_EQ(o.paceMax, 2);
    EXPECT_DOUBLE_EQ(o.videoSeconds, 30);
    EXPECT_DOUBLE_EQ(o.videoShare, 1);
    // The default number of parallel jobs is not pinned to a value, only to its range: at least
    // one, and no more than there are players.
    EXPECT_GE(o.Parallel(), 1);
    EXPECT_LE(o.Parallel(), 20);
    // Sessions() works from the fields at the time of the call, so setting the days afterwards is
    // enough. The default of three sessions a day gives 2 * 3 = 6.
    o.days = 2;
    EXPECT_EQ(o.Sessions(), 6);
}

TEST(ReportOptions, RefusesBadValues) {
    // The less obvious rows: nan is false in every ordered comparison, so a plain test for values
    // at or below zero would let it through. Sessions of 90 minutes started 1 hour apart overlap
    // by 30 minutes. Five sessions 6 hours apart start at 0, 6, 12, 18 and 24 hours, and the fifth
    // falls into the next day.
    const std::vector<std::vector<std::string>> bad = {
        {"--out", "d"},                    // no players
        {"--players", "2"},                // no folder
        {"--players", "0", "--out", "d"},  // no one plays
        {"--players", "-3", "--out", "d"},
        {"--players", "2x", "--out", "d"},
        {"--players", "2", "--minutes", "0", "--out", "d"},
        {"--players", "2", "--minutes", "nan", "--out", "d"},
        {"--players", "2", "--days", "1.5", "--out", "d"},
        {"--players", "2", "--pace", "2,1", "--out", "d"},
        {"--players", "2", "--pace", "0", "--out", "d"},
        {"--players", "2", "--video-seconds", "-1", "--out", "d"},
        {"--players", "2", "--video-share", "1.5", "--out", "d"},
        {"--players", "2", "--video-share", "-0.1", "--out", "d"},
        {"--players", "2", "--start", "tomorrow", "--out", "d"},
        {"--players", "2", "--jobs", "0", "--out", "d"},
        {"--players", "2", "--seed", "-1", "--out", "d"},
        {"--players", "2", "--out"},                          // value missing
        {"--players", "2", "--out", "d", "--colour", "red"},  // unknown
        // Sessions that overlap, or a day that does not hold them.
        {"--players", "2", "--days", "1", "--minutes", "90", "--gap", "1", "--out", "d"},
        {"--players", "2", "--days", "1", "--sessions", "5", "--gap", "6", "--out", "d"},
    };
    for (const auto& args : bad) {
        // Options and error are new for each row, so an error text left by an earlier row cannot
        // satisfy the check below.
        ReportOptions o;
        std::string error;
        std::string line;
        for (const auto& a : args) line += a + " ";
        EXPECT_FALSE(Parse(args, o, error)) << line;
        // A refusal must also say why; returning false with an empty text is not enough.
        EXPECT_FALSE(error.empty()) << line;
    }
}

TEST(ReportPage, EscapesTextAndQuotesCsvFields) {
    // The ampersand has to be replaced first or in the same pass as the rest; replaced last, it
    // would mangle the entities already written for the brackets and quotes.
    EXPECT_EQ(app::HtmlEscape("<a href=\"x\">Tom & 'Jerry'</a>"),
              "&lt;a href=&quot;x&quot;&gt;Tom &amp; &#39;Jerry&#39;&lt;/a&gt;");
    EXPECT_EQ(app::CsvField("plain"), "plain");
    EXPECT_EQ(app::CsvField("a,b"), "\"a,b\"");
    // A quote alone forces quoting, even without a comma: each inner quote is doubled and the
    // whole field is wrapped in quotes.
    EXPECT_EQ(app::CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
}

TEST(ReportPage, TickStepsAreRound) {
    struct Case {
        double max, step;
    };
    // Each step is 1, 2 or 2.5 times a power of ten and gives at most five steps up to the
    // maximum: 7 / 2 is 3.5 and 1234 / 250 is about 4.9. A maximum of 0, as for a value that never
    // left zero, must still give a positive step.
    for (Case c : {Case{100, 20}, Case{7, 2}, Case{0.3, 0.1}, Case{1234, 250}, Case{0, 1}})
        EXPECT_DOUBLE_EQ(app::TickStep(c.max), c.step) << c.max;
}

// Runs the real game once for two players and shares the result between the tests of the suite,
// which only read it. The members are static because the suite's set-up and tear-down are static
// functions.
class ShortReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir();
        ReportOptions o;
        o.players = 2;
        o.minutes = 3;
        o.seed = 7;
        o.outDir = dir_->path() + "/out";
        o.gameBinary = GAME_BINARY;
        report_ = new EconomyReport(EconomyReport::Run(o));
        std::string error;
        // Writing the page also writes the CSV table next to it; the page test reads both files
        // from the output folder.
        written_ = report_->WritePage(error);
        ASSERT_TRUE(written_) << error;
    }
    static void TearDownTestSuite() {
        // The report goes before the folder that holds its files, in reverse order of creation.
        delete report_;
        delete dir_;
    }
    static inline testsupport::TempDir* dir_ = nullptr;
    static inline EconomyReport* report_ = nullptr;
    static inline bool written_ = false;
};

TEST_F(ShortReport, EveryPlayerRanAndItsFiguresMatchItsStoredRecord) {
    ASSERT_EQ(report_->players().size(), 2u);
    EXPECT_EQ(report_->Failed(), 0);
    for (const PlayerFigures& p : report_->players()) {
        // Indexes start at zero, while players are numbered from one in messages and in the table.
        SCOPED_TRACE("player " + std::to_string(p.index + 1));
        ASSERT_TRUE(p.ok()) << p.failure;
        ASSERT_TRUE(p.stored);
        ASSERT_FALSE(p.series.empty());
        const app::SamplePoint& last = p.series.back();
        // From here the last sampled row is compared with the saved record, so a change that
        // reaches one and not the other shows up as a difference.
        EXPECT_EQ(last.money, p.stored->money);
        EXPECT_EQ(last.ingots, p.stored->ingots);
        EXPECT_EQ(last.gold, p.stored->gold);
        EXPECT_EQ(last.energy, p.stored->energy);
        EXPECT_EQ(last.hero, p.stored->hero);
        EXPECT_EQ(last.battle, p.stored->battle);
        EXPECT_EQ(last.videos, p.stored->videos);
        EXPECT_EQ(last.adCoin, p.stored->adCoin);
        // The tolerance of 0.01 minutes is 0.6 seconds of play.
        EXPECT_NEAR(p.playMinutes, 3.0, 0.01);
        // A new record starts without money: what the sources granted is what
        // it holds, plus what it spent; cash withdrawals are spendings of their own.
        int64_t granted = 0, spent = 0, withdrawn = 0;
        for (const auto& [source, units] : p.moneyBySource) granted += units;
        for (const auto& [source, units] : p.moneySpent) spent += units;
        // Only cash withdrawals are taken from the money; the units of the others belong to
        // another balance.
        for (const app::Withdrawal& w : p.withdrawals)
            if (w.cash) withdrawn += w.units;
        EXPECT_GT(granted, 0);
        EXPECT_EQ(granted, p.stored->money + spent);
        // The figures are const here, so the entry is looked up with find, and a player who
        // withdrew nothing counts as 0.
        auto onWithdrawals = p.moneySpent.find(static_cast<int>(game::EGetMoneyType::WithDraw));
        EXPECT_EQ(onWithdrawals == p.moneySpent.end() ? 0 : onWithdrawals->second, withdrawn);
        // This count covers withdrawals of both kinds, unlike the cash sum above.
        EXPECT_EQ(static_cast<int>(p.withdrawals.size()), p.stored->withdrawals);
        ExpectFlowsAddUpToTheRecord(*report_, p);
        // Heroes bought are energy spent, on the first day as over the run (one day here).
        app::ResourceFlows day1 = report_->Flows(p, app::Resource::Energy, 1);
        const app::ResourceFlow bought = day1[static_cast<int>(game::EResourceSource::HeroBought)];
        EXPECT_GT(bought.spent, 0);
        EXPECT_EQ(bought.gained, 0);
        // Play time only rises; a single session's calendar moves with it.
        for (size_t i = 1; i < p.series.size(); ++i) {
            EXPECT_GE(p.series[i].playMinutes, p.series[i - 1].playMinutes);
            EXPECT_GE(p.series[i].calendarMinutes, p.series[i - 1].calendarMinutes);
        }
        // One session has no gaps, so both clocks must agree at the end; the 0.05 minutes (3 s)
        // leave room for a calendar kept in whole seconds.
        EXPECT_NEAR(last.calendarMinutes, last.playMinutes, 0.05);
        // The first minutes of a new player: the guide's merge and the first battles.
        auto merge = report_->Milestone(p.index, "merge");
        auto win = report_->Milestone(p.index, "win");
        // Both milestones must exist before they are dereferenced below.
        ASSERT_TRUE(merge);
        ASSERT_TRUE(win);
        EXPECT_LE(merge->playMinutes, 3.0);
        EXPECT_LE(merge->videos, last.videos);
    }
}

TEST_F(ShortReport, PageHasEverySectionAndTheTableTheSameFigures) {
    std::string html = ReadText(report_->options().outDir + "/report.html");
    for (const char* section :
         {"<h2>In short</h2>", "<h2>Milestones</h2>", "<h2>Over game time</h2>",
          "<h2>Money earned by source</h2>", "<h2>Energy by source</h2>",
          "<h2>Gold by source and use</h2>", "<h2>Rewarded videos</h2>",
          "<h2>Withdrawals made</h2>", "<h2>Stored records at the end</h2>"})
        EXPECT_NE(html.find(section), std::string::npos) << section;
    for (const char* chart :
         {"Money (cash counter)", "Ingots", "Gold", "Energy", "Highest hero level", "Battle level"})
        EXPECT_NE(html.find(std::string("<title>") + chart + "</title>"), std::string::npos)
            << chart;
    // Self-contained: nothing is fetched.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);
    // One polyline per player and the mean, in each of the eight charts.
    size_t lines = 0;
    // Searching again from one past the last match moves the scan on to the next polyline.
    for (size_t at = html.find("<polyline"); at != std::string::npos;
         at = html.find("<polyline", at + 1))
        ++lines;
    // Two players and the mean give three lines in a chart, so 8 * 3 = 24.
    EXPECT_EQ(lines, 8u * 3u);

    std::string csv = ReadText(report_->options().outDir + "/report.csv");
    for (const PlayerFigures& p : report_->players()) {
        std::string who = std::to_string(p.index + 1);
        EXPECT_NE(csv.find("final," + who + ",money,3.000,,,"), std::string::npos);
        char money[64];
        // Money is stored in units of 1/10000 yuan and written in yuan with two decimals. The
        // newline in the expected text pins the value as the last field of its row; without it,
        // 1.20 would also match a longer number.
        std::snprintf(money, sizeof money, "final,%s,money,3.000,,,%.2f\n", who.c_str(),
                      p.stored->money / 10000.0);
        EXPECT_NE(csv.find(money), std::string::npos) << money;
        std::string hero =
            "final," + who + ",hero,3.000,,," + std::to_string(p.stored->hero) + "\n";
        EXPECT_NE(csv.find(hero), std::string::npos) << hero;
        EXPECT_NE(csv.find("milestone," + who + ",first merge,"), std::string::npos);
        EXPECT_NE(csv.find("videos_per_hour," + who + ","), std::string::npos);
        EXPECT_NE(csv.find("energy_by_source_day1," + who + ",starting energy,"), std::string::npos);
        EXPECT_NE(csv.find("energy_spent," + who + ",hero bought,"), std::string::npos);
        EXPECT_NE(csv.find("gold_by_source," + who + ",daily gold,"), std::string::npos);
    }
    // Besides a row for each player, the table has a median row over the players.
    EXPECT_NE(csv.find("milestone,median,first merge,"), std::string::npos);
}

TEST(EconomyReportRun, SessionsAcrossDaysAppendToOneSeriesWithTheClockMoving) {
    testsupport::TempDir dir;
    ReportOptions o;
    o.players = 1;
    o.minutes = 1;
    o.days = 2;
    o.sessionsPerDay = 2;
    o.gapHours = 3;
    o.outDir = dir.path() + "/out";
    o.gameBinary = GAME_BINARY;
    EconomyReport report = EconomyReport::Run(o);
    ASSERT_EQ(report.Failed(), 0) << report.players()[0].failure;
    const PlayerFigures& p = report.players()[0];
    EXPECT_EQ(p.sessionsRun, 4);
    EXPECT_NEAR(p.playMinutes, 4.0, 0.01);
    // Each session's first row: play time goes on, the calendar jumps by the schedule.
    std::map<int, app::SamplePoint> first;
    // emplace leaves an existing key alone, so the map keeps the earliest row of each session.
    for (const app::SamplePoint& s : p.series) first.emplace(s.session, s);
    // Checked before the loop because indexing the map with a missing session would quietly insert
    // an empty sample.
    ASSERT_EQ(first.size(), 4u);
    // Two days of two sessions 3 hours apart: day one at 0 and 180 minutes, day two at 1440 and
    // 1440 + 180 = 1620.
    const double startMinutes[] = {0, 180, 1440, 1620};
    for (int k = 1; k <= 4; ++k) {
        // Minutes into the session by both clocks (the calendar's to the second).
        double intoPlay = first[k].playMinutes - (k - 1);
        double intoCalendar = first[k].calendarMinutes - startMinutes[k - 1];
        EXPECT_GE(intoPlay, 0) << k;
        EXPECT_LT(intoPlay, 1) << k;
        // The allowance is 1.5 seconds, expressed in minutes.
        EXPECT_NEAR(intoCalendar, intoPlay, 1.5 / 60) << k;
    }
    // Milestones once each, at their first reaching in the first session.
    std::string samples = ReadText(p.samplesFile);
    size_t merges = 0;
    // The comma before and the newline after limit the match to lines whose last field is exactly
    // this milestone.
    for (size_t at = samples.find(",merge\n"); at != std::string::npos;
         at = samples.find(",merge\n", at + 1))
        ++merges;
    EXPECT_EQ(merges, 1u);
    ASSERT_TRUE(report.Milestone(0, "merge"));
    EXPECT_LT(report.Milestone(0, "merge")->playMinutes, 1.0);
    ASSERT_TRUE(p.stored);
    EXPECT_EQ(p.series.back().money, p.stored->money);
    // Across sessions too, with the energy regenerated between them.
    ExpectFlowsAddUpToTheRecord(report, p);
    // The 3 hours between the first two sessions lie within day one, so energy regenerated while
    // the game was closed must already appear in that day's flows.
    auto offline = static_cast<int>(game::EResourceSource::OfflineRegen);
    EXPECT_GT(report.Flows(p, app::Resource::Energy, 1)[offline].gained, 0);
    // The page has a table of the two days.
    std::string error;
    ASSERT_TRUE(report.WritePage(error)) << error;
    std::string html = ReadText(o.outDir + "/report.html");
    EXPECT_NE(html.find("<h2>Day by day</h2>"), std::string::npos);
    EXPECT_NE(html.find("<tr><td>2</td><td>1</td>"), std::string::npos);
}

TEST(EconomyReportRun, AFailedPlayerIsOnThePageWithItsTextEscaped) {
    testsupport::TempDir dir;
    ReportOptions o;
    o.players = 2;
    o.minutes = 1;
    // Folders whose names are markup; the game refuses content that is not there.
    o.outDir = dir.path() + "/<b>out&";
    o.assetsDir = dir.path() + "/<i>no-assets";
    o.gameBinary = GAME_BINARY;
    // Run returns a report even when every player fails; the failures are kept with the players,
    // and the page can still be written.
    EconomyReport report = EconomyReport::Run(o);
    EXPECT_EQ(report.Failed(), 2);
    for (const PlayerFigures& p : report.players())
        EXPECT_NE(p.failure.find("session 1 exited with status"), std::string::npos) << p.failure;
    std::string error;
    ASSERT_TRUE(report.WritePage(error)) << error;
    std::string html = ReadText(o.outDir + "/report.html");
    EXPECT_NE(html.find("Failed players"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;out&amp;"), std::string::npos);
    // This holds only as long as the page's own layout uses no bold element either, since the
    // search cannot tell it from the folder name.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
}

}  // namespace

namespace {

// Runs the game through the shell with its output discarded and returns its exit status, or -1 if
// the command did not end by exiting. The arguments are split by the shell, so a value with a
// space needs its own quotes, as the clock below has.
int RunGameCommand(const std::string& args) {
    std::string command = std::string(GAME_BINARY) + " " + args + " >/dev/null 2>&1";
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(ReportCommand, ExitStatusSaysWhetherEveryPlayerRan) {
    testsupport::TempDir dir;
    // The statuses differ by cause: 0 when every player ran, 1 when the report ran but a player
    // failed, 2 when the options were refused.
    EXPECT_EQ(RunGameCommand("report --players 1 --minutes 0.5 --out " + dir.path() + "/ok"), 0);
    EXPECT_EQ(RunGameCommand("report --players 1 --minutes 0.5 --assets " + dir.path() +
                             "/none --out " + dir.path() + "/failed"),
              1);
    EXPECT_EQ(RunGameCommand("report --players many --out " + dir.path() + "/bad"), 2);
    std::ifstream page(dir.path() + "/ok/report.html");
    EXPECT_TRUE(page.good());
}

}  // namespace

namespace {

// A player who earned the first cash tier in a session of autoplay withdraws it
// by hand two days later: the samples hold the withdrawal, the spending and the
// milestone, and the money still adds up.
TEST(EconomySamples, AWithdrawalIsSampledAsASpendingAndAMilestone) {
    testsupport::TempDir dir;
    // Both runs of the game use the same data folder and samples file, so the second continues the
    // saved player and its rows follow as session 2.
    const std::string data = dir.path() + "/data", samples = dir.path() + "/samples.csv";
    std::string common = " --headless --seed 3 --data-dir " + data + " --samples " + samples;
    // Three minutes of autoplay earn the money that the scripted run then withdraws.
    ASSERT_EQ(RunGameCommand(common + " --clock \"2026-03-02 09:00:00\" --autoplay 3 --pace 1,2"),
              0);

    const std::string press = "click ui_withdraw/Window/GetMoneyBtn\nframes 2\n";
    std::string script = dir.path() + "/withdraw.txt";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the game reads it. The script's clock starts at 10:00, an hour after the first session
    // began, and two steps of 86400 s bring it to the third day at 10:00.
    std::ofstream(script) << "clock 2026-03-02 10:00:00\n"
                             "expect-scene start\nwait-for StartBtn\nwait 0.5\nclick StartBtn\n"
                             "wait-for UIManager 15\nexpect-scene main\nwait 2\nclose-panels 10\n"
                             "click WithdrawBtn\nwait 0.5\n" +
                                 press +  // binds WeChat
                                 "wait 1.5\nclick ui_withdraw/Window/RedContent/WithDrawToggle1\n" +
                                 press + "clock +86400\n" +
                                 press +  // the gate opens on the third day
                                 "clock +86400\nad complete\n" + press + "wait 4\nquit\n";
    ASSERT_EQ(RunGameCommand(common + " --script " + script), 0);

    PlayerFigures p;
    // Calendar minutes are counted from the start time given here, so the last press comes at
    // about 2 * 1440 + 60 = 2940 minutes, past the 2880 checked below. Only the samples are read,
    // without a stored record, so the balances are compared with the last row instead.
    EconomyReport::ReadSamples(samples, "2026-03-02 09:00:00", p);
    ASSERT_EQ(p.withdrawals.size(), 1u) << ReadText(samples);
    const app::Withdrawal& w = p.withdrawals[0];
    EXPECT_EQ(w.session, 2);
    EXPECT_EQ(w.tier, 1);
    EXPECT_TRUE(w.cash);
    EXPECT_EQ(w.units, 1000);  // the first cash tier, 0.1 yuan
    EXPECT_GT(w.calendarMinutes, 2 * 1440.0);
    // Play time goes on from the first session's three minutes rather than starting again.
    EXPECT_GT(w.playMinutes, 3.0);
    EXPECT_EQ(p.moneySpent[static_cast<int>(game::EGetMoneyType::WithDraw)], 1000);
    // The keys are tested with count first, because indexing a missing milestone would add an
    // empty one instead of failing.
    ASSERT_TRUE(p.milestones.count("withdrawn1"));
    ASSERT_TRUE(p.milestones.count("allowed1"));
    // Not on the registration day: the once-a-day gate opens on the third day at the earliest.
    EXPECT_GT(p.milestones["allowed1"].calendarMinutes, 2 * 1440.0);
    // The gate may open at the same moment as the withdrawal, but not after it.
    EXPECT_LE(p.milestones["allowed1"].playMinutes, p.milestones["withdrawn1"].playMinutes);
    int64_t granted = 0, spent = 0;
    for (const auto& [source, units] : p.moneyBySource) granted += units;
    for (const auto& [source, units] : p.moneySpent) spent += units;
    ASSERT_FALSE(p.series.empty());
    EXPECT_EQ(granted - spent, p.series.back().money);
    // Ingots likewise: the videos gave them, and every change has its name.
    EXPECT_GT(p.ingotsBySource["video"].gained, 0);
    int64_t ingots = 0;
    // Ingot changes are keyed by name and hold both directions in one flow, so a single sum
    // replaces the separate granted and spent totals used for money.
    for (const auto& [name, flow] : p.ingotsBySource) ingots += flow.gained - flow.spent;
    EXPECT_EQ(ingots, p.series.back().ingots);
}

}  // namespace
