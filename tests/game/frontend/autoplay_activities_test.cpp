// The autoplay player's activities in one seeded run of twenty game minutes at
// a fixed clock: what its summary says it did in each activity, and the player
// record and the game server's ledger showing that it was so.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "devservices/ledger.h"
#include "tests/game/frontend/game_run.h"
#include "tests/support/test_world.h"

namespace {

// Panel key -> what -> how many, from the summary's "; activities: ..." part.
using Tallies = std::map<std::string, std::map<std::string, int>>;

// Splits the summary in three steps: entries at semicolons, the panel key at the first space, the
// counts at commas. "ui_sign opened 1, online rewards 2" gives ui_sign two tallies, opened = 1 and
// online rewards = 2. Output without the activities part gives an empty map.
Tallies ParseActivities(const std::string& output) {
    Tallies tallies;
    auto line = output.find("autoplay: ");
    // When the summary line is absent, npos is passed on, so the one check below covers both a
    // missing line and a missing activities part.
    auto at = line == std::string::npos ? line : output.find("; activities: ", line);
    if (at == std::string::npos) return tallies;
    std::string rest = output.substr(at + std::string("; activities: ").size());
    rest = rest.substr(0, rest.find('\n'));
    std::istringstream activities(rest);
    for (std::string entry; std::getline(activities, entry, ';');) {
        entry.erase(0, entry.find_first_not_of(' '));
        auto space = entry.find(' ');
        std::string panel = entry.substr(0, space);
        std::istringstream counts(entry.substr(space + 1));
        for (std::string count; std::getline(counts, count, ',');) {
            count.erase(0, count.find_first_not_of(' '));
            // The number follows the last space, because the description before it can hold spaces
            // itself, as in "online rewards 2".
            auto last = count.rfind(' ');
            tallies[panel][count.substr(0, last)] = std::stoi(count.substr(last + 1));
        }
    }
    return tallies;
}

// What the run left behind: its output, the parsed tallies, the saved player record and the
// server's ledger. The record stays null and the ledger empty if they could not be read, so tests
// check player.is_object() before using it.
struct PlayedRun {
    frontend::Outcome outcome;
    Tallies tallies;
    nlohmann::json player;
    std::vector<devservices::LedgerEntry> ledger;
};

// One run shared by the tests below: a new player on a Monday morning with
// the in-process services and the demo's short videos.
const PlayedRun& TwentyMinutes() {
    // Both statics are set up on the first call and kept until the program ends, so whichever test
    // comes first pays for the run. The folder comes first because the run writes into it.
    static testsupport::TempDir dir;
    static const PlayedRun run = [] {
        PlayedRun r;
        // The clock value is quoted because it contains a space and the options travel as one
        // string.
        r.outcome = frontend::RunGame("--headless --seed 3 --autoplay 20 --clock \"2026-03-02 09:00:00\" "
                                      "--data-dir " + dir.path());
        r.tallies = ParseActivities(r.outcome.output);
        // Asked for after the play run has ended, so it shows the record that run saved in the
        // same folder.
        frontend::Outcome shown = frontend::RunGame("save show --data-dir " + dir.path());
        auto all = nlohmann::json::parse(shown.output, nullptr, false);
        if (all.is_object())
            for (auto& [key, value] : all.items())
                if (key.rfind("Player", 0) == 0) r.player = value;
        if (auto ledger = devservices::ReadLedger(dir.path() + "/devservices")) r.ledger = *ledger;
        return r;
    }();
    return run;
}

TEST(AutoplayActivities, EachActivityIsOpenedThroughItsButtonsAndPlayed) {
    const PlayedRun& run = TwentyMinutes();
    ASSERT_EQ(run.outcome.status, 0) << run.outcome.output;
    EXPECT_EQ(frontend::Joined(frontend::UnexpectedErrors(run.outcome.output)), "");
    struct Case {
        const char* panel;
        const char* did;
    };
    // Each row pairs a panel with one thing that must have been done in it; opening the panel
    // alone is not enough.
    const Case cases[] = {
        {"ui_sign", "online rewards"},        {"ui_task", "claimed"},
        {"ui_sevengoal", "claimed"},          {"ui_roulette", "spun"},
        {"ui_winPhone", "drew"},              {"ui_zhanbu", "told"},
        {"ui_research", "levels bought"},     {"ui_technology", "studies started"},
        {"ui_studyskill", "skills studied"},  {"ui_shop", "bought with a video"},
        {"ui_hcjl", "claimed"},               {"ui_pig", "fed"},
        {"ui_bonus", "water collected"},      {"ui_withdraw", "WeChat bound"},
    };
    for (const Case& c : cases) {
        auto it = run.tallies.find(c.panel);
        // Fatal, since the iterator is dereferenced right after.
        ASSERT_NE(it, run.tallies.end()) << c.panel << "\n" << run.outcome.output;
        // The tallies are const, so operator[] is not available; a missing entry is read as 0 and
        // then fails the minimum of 1.
        EXPECT_GE(it->second.count("opened") ? it->second.at("opened") : 0, 1) << c.panel;
        EXPECT_GE(it->second.count(c.did) ? it->second.at(c.did) : 0, 1) << c.panel << " " << c.did;
    }
}

TEST(AutoplayActivities, TheRecordHoldsWhatTheSummaryCounts) {
    const PlayedRun& run = TwentyMinutes();
    ASSERT_TRUE(run.player.is_object()) << run.outcome.output;
    // A const JSON object cannot gain keys through operator[], so each field read below has to
    // exist in the record.
    const nlohmann::json& p = run.player;
    // Gives 0 for a panel or action the summary leaves out, so the comparisons still hold the
    // record to zero in that case.
    auto tally = [&](const char* panel, const char* what) {
        auto it = run.tallies.find(panel);
        if (it == run.tallies.end() || !it->second.count(what)) return 0;
        return it->second.at(what);
    };
    int claimed = 0;
    // Each true flag adds one, which makes the sum the number of tasks whose reward was taken.
    for (const auto& task : p["TaskData"]["Tasks"]) claimed += task["Rewarded"].get<bool>();
    EXPECT_EQ(claimed, tally("ui_task", "claimed"));
    EXPECT_EQ(p["RouletteData"]["TodayCount"].get<int>(), tally("ui_roulette", "spun"));
    EXPECT_EQ(p["WinPhoneData"]["PlayCount"].get<int>(), tally("ui_winPhone", "drew"));
    EXPECT_TRUE(p["BindWeChat"].get<bool>());
    int levels = 0;
    for (const auto& line : p["ResearshList"]) levels += line["Level"].get<int>();
    // Only a lower bound: the sum takes in every level on the record's lines, however it came
    // about, while the tally covers just those the player bought.
    EXPECT_GE(levels, tally("ui_research", "levels bought"));
    // Twenty minutes from 09:00 stay within one day, so exactly one sign-in date is expected.
    EXPECT_EQ(p["SignData"]["SignTimeList"], nlohmann::json::array({"2026-03-02"}));
}

// A withdrawal the summary names is one the game server accepted: the same
// tier and amount in its ledger, and no more of them there.
TEST(AutoplayActivities, WithdrawalsInTheSummaryAreThoseTheServerPaid) {
    const PlayedRun& run = TwentyMinutes();
    // Both maps use the same text as key, so comparing them checks amount, tier and number of
    // withdrawals at once.
    std::map<std::string, int> summary, ledger;
    // The empty map stands in when the panel has no tallies, and the loop then does nothing.
    // Mixing it with at() makes the result a temporary copy, which the range-for keeps alive.
    for (const auto& [what, n] : run.tallies.count("ui_withdraw") ? run.tallies.at("ui_withdraw")
                                                                 : std::map<std::string, int>{})
        if (what.rfind("withdrew ", 0) == 0) summary[what] = n;
    for (const devservices::LedgerEntry& e : run.ledger) {
        if (e.kind != "tier") continue;
        char amount[32];
        // %g drops trailing zeros, so an amount of 5.0 in row 2 becomes "withdrew 5 yuan (tier
        // 2)", the wording the summary must match exactly.
        std::snprintf(amount, sizeof amount, "%g", e.amount);
        ++ledger["withdrew " + std::string(amount) + " yuan (tier " + std::to_string(e.row) + ")"];
    }
    // Two empty maps would compare equal, so at least one withdrawal is required first.
    EXPECT_FALSE(summary.empty()) << run.outcome.output;
    EXPECT_EQ(summary, ledger);
    ASSERT_TRUE(run.player.is_object());
    int made = 0;
    for (const auto& [what, n] : summary) made += n;
    // Ties the third source to the other two: the record's own count must equal the sum of the
    // summary's withdrawals over all tiers.
    EXPECT_EQ(run.player["TotalWithDrawCount"].get<int>(), made);
}

}  // namespace
